// SPDX-License-Identifier: GPL-3.0-or-later
// The display options: font size and bold.

#include "exercise_window.h"

#include "font_size_spinner.h"
#include "image_button.h"
#include "text_pane.h"

void TForm1::GrandezzaCaratteriChange()
{
    for (TextPane *pane : { Memo2, Memo3, Italiano }) {
        QFont font = pane->font();
        font.setPointSize(GrandezzaCaratteri->value());
        pane->setFont(font);
    }
}

QString TForm1::boldSwitchTip(bool boldIsOn)
{
    // The tip says what the next click does.
    return boldIsOn ? QStringLiteral("Togli il grassetto per i caratteri")
                    : QStringLiteral("Inserisci il grassetto per i caratteri");
}

void TForm1::GrassettoClick()
{
    // The panes carry no style or bold alone, so bold is all there is to read.
    const bool styleIsEmpty = !Italiano->font().bold();
    for (TextPane *pane : { Memo2, Memo3, Italiano }) {
        QFont font = pane->font();
        font.setBold(styleIsEmpty);
        pane->setFont(font);
    }
    Grassetto->setGlyphs(styleIsEmpty ? Attivo->glyphs() : Inattivo->glyphs());
    Grassetto->setToolTip(boldSwitchTip(styleIsEmpty));
    Grassetto->setAccessibleName(Grassetto->toolTip());
    Memo3->setFocus();
}
