#pragma once

#include <QString>

#include <string>
#include <string_view>

// Book text is 8-bit Windows-1252. These two functions are the only place
// where bytes become display text and back. The mapping is one to one for all
// 256 bytes (the five unassigned bytes map to the control characters of the
// same value), so decoding a line and encoding it again gives the same bytes.

QString fromAnsi(std::string_view bytes);

// Characters that Windows-1252 cannot hold become "?".
std::string toAnsi(const QString &text);
