// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of each control: its name, its label's text or
// else its tooltip (or a name of its own where it has neither), and a
// description of what it is for. The check pane's description is the check's
// result, set by the line check (and announced while the learner types by
// CheckAnnouncer).

#include "exercise_window.h"

#include "book_list.h"
#include "chapter_field.h"
#include "contents_list.h"
#include "font_size_spinner.h"
#include "image_button.h"
#include "text_pane.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

void TForm1::describeControls()
{
    RzButton1->setAccessibleName(RzButton1->text());
    RzButton1->setAccessibleDescription(QStringLiteral("Chiude il programma"));
    Capitoletti->setAccessibleName(QStringLiteral("NUMERO DEL CAPITOLO"));
    Capitoletti->setAccessibleDescription(
        QStringLiteral("Il capitolo da svolgere; frecce su e gi\u00f9 per cambiarlo"));
    CaricaSchemi->setAccessibleName(Label5->text());
    CaricaSchemi->setAccessibleDescription(
        QStringLiteral("I libri; scegliendone uno si apre la sua sezione del titolo"));
    Capitoli->setAccessibleName(Label4->text());
    Capitoli->setAccessibleDescription(
        QStringLiteral("L'indice del libro; scegliendo una voce si apre il capitolo"));
    GrandezzaCaratteri->setAccessibleName(GrandezzaCaratteri->toolTip());
    GrandezzaCaratteri->setAccessibleDescription(
        QStringLiteral("Grandezza dei caratteri dei testi, da 8 a 64"));
    Grassetto->setAccessibleName(Grassetto->toolTip());
    Grassetto->setAccessibleDescription(QStringLiteral("Grassetto dei testi, s\u00ec o no"));
    Memo2->setAccessibleName(QStringLiteral("TESTO ORIGINALE"));
    Memo2->setAccessibleDescription(
        QStringLiteral("Il capitolo con le parole nell'ordine giusto: la soluzione"));
    Italiano->setAccessibleName(Label1->text());
    Italiano->setAccessibleDescription(QStringLiteral("Il capitolo con le parole di ogni riga in disordine"));
    Memo3->setAccessibleName(Label2->text());
    Memo3->setAccessibleDescription(
        QStringLiteral("Qui si scrive ogni riga del testo disordinato con le parole nell'ordine giusto"));
    RichEdit1->setAccessibleName(Label3->text());
    CheckBox1->setAccessibleName(CheckBox1->text());
    CheckBox1->setAccessibleDescription(
        QStringLiteral("Il controllo elenca le righe del testo originale invece di quelle disordinate"));
}
