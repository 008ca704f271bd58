// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exercise window.
//
// TForm1 is the program's one window. It owns every control as a named
// member whose objectName is its own name, and one handler per event, named
// after the control and the event. The handlers read books through the book
// library (book/book_file.h) and keep nothing of a book between events: the
// controls hold all the state.
//
// - ResizerPanel (Schermo) keeps the design proportions from the layout
//   table in resources/ as the window's size changes.
// - BookList (CaricaSchemi) lists the books; picking one runs CaricaSchemiClick.
// - ChapterField (Capitoletti) holds the chapter number; every change of its
//   text runs CapitolettiChange, which loads the chapter. The book click and
//   the contents list (ContentsList, Capitoli) both end up there.
// - TextPane: Memo2 (reference text, under Italiano), Italiano (scrambled
//   text), Memo3 (the learner's typing), RichEdit1 (the line check).
// - FontSizeSpinner and ImageButton serve the display options.
// - For assistive technology: CheckAnnouncer announces the line check's
//   result while the learner types, and Memo2 is kept from it while
//   Italiano covers it (covered_pane_accessibility.h).
//
// Errors are exceptions. Every handler that Qt calls runs inside a
// HandlerGuard (handler_guard.h), which keeps them from Qt: a failure in a
// handler run from inside another one (a change event fired by a handler
// that changed a control) also ends the outer handler at that statement,
// and the error box shows it once, when the outermost handler has ended.

#include "handler_guard.h"

#include <QWidget>

#include <string>

class BookList;
class CheckAnnouncer;
class ChapterField;
class ContentsList;
class DesignLayout;
class FontSizeSpinner;
class ImageButton;
class IncrementalLineCheck;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class ResizerPanel;
class TextPane;

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    using ErrorReporter = HandlerGuard::Reporter;
    // Replaces the error box, for example to read the message in a test.
    void setErrorReporter(ErrorReporter reporter);

    ResizerPanel *Schermo;
    QGroupBox *GroupBox1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    FontSizeSpinner *GrandezzaCaratteri;
    ImageButton *Grassetto;
    ImageButton *Attivo;
    ImageButton *Inattivo;
    ChapterField *Capitoletti;
    QPushButton *RzButton1;
    TextPane *Memo2;
    TextPane *Italiano;
    TextPane *Memo3;
    ContentsList *Capitoli;
    QCheckBox *CheckBox1;
    TextPane *RichEdit1;
    BookList *CaricaSchemi;

    void FormCreate();
    void FormResize();
    void CaricaSchemiClick();
    void CapitolettiChange();
    void CapitoliChange();
    void GrandezzaCaratteriChange();
    void GrassettoClick();
    void Memo3KeyUp();
    void CheckBox1Click();
    void RzButton1Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void describeControls();
    void applyDesign(const DesignLayout &design);
    void connectHandlers();
    void setFocusOrder();

    // Runs a handler called by Qt inside the guard.
    void runHandler(void (TForm1::*handler)());
    template <class Signal, class Sender> void wire(Sender *sender, Signal signal, void (TForm1::*handler)());

    std::string chosenBookPath() const;
    void reloadContents(const std::string &bookPath);
    void maximise();
    void runLineCheck();
    static QString boldSwitchTip(bool boldIsOn);

    HandlerGuard m_guard;
    IncrementalLineCheck *m_lineCheck = nullptr;
    CheckAnnouncer *m_checkAnnouncer = nullptr;
};
