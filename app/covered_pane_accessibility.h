// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPlainTextEdit;
class QWidget;

// Keeps a text pane that lies under another control away from assistive
// technology while it is covered: it reports itself as neither visible nor
// showing, and its text cannot be read through it. Uncovered, it is a
// read-only text again, with its text. Nothing changes on the screen or in
// the focus order. Call it before anything asks for the pane's accessible
// interface (Qt keeps the first one it makes), that is right after making
// the pane.
void hideFromAssistiveTechnologyWhileCovered(QPlainTextEdit *pane, QWidget *cover);
