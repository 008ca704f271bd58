// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise_window.h"

#include "book_list.h"
#include "chapter_field.h"
#include "check_announcer.h"
#include "contents_list.h"
#include "covered_pane_accessibility.h"
#include "design_layout.h"
#include "error_box.h"
#include "frasorio_config.h"
#include "font_size_spinner.h"
#include "image_button.h"
#include "incremental_line_check.h"
#include "resizer_panel.h"
#include "text_pane.h"
#include "user_book_folder.h"
#include "windows1252.h"

#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

namespace {

QLabel *label(QWidget *parent, const char *name, const char *text)
{
    auto *caption = new QLabel(QString::fromLatin1(text), parent);
    caption->setObjectName(QLatin1String(name));
    caption->setTextFormat(Qt::PlainText);
    return caption;
}

template <class Control> Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
    , m_guard([this](const QString &message) { showErrorBox(this, message); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kApplicationTitle + QStringLiteral("   ") + QStringLiteral(FRASORIO_PUBLISHER_ADDRESS));
    const DesignLayout design = DesignLayout::fromFile(QStringLiteral(":/layout.tsv"));
    // Controls made in the design font measure their text in it once,
    // instead of in the application's font first.
    const DesignItem &panel = design.items().first();
    setFont(designFont(panel.pointSize, panel.bold));
    createControls();
    applyDesign(design);
    m_lineCheck = new IncrementalLineCheck({ Memo2, Italiano, Memo3, RichEdit1 }, this);
    m_checkAnnouncer = new CheckAnnouncer(Memo3);
    setFocusOrder();
    connectHandlers();

    // The window's client area at design size is the panel's design size.
    resize(Schermo->size());
    if (const QScreen *screen = this->screen()) {
        QRect frame(QPoint(), frameSize());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    setWindowState(Qt::WindowMaximized);
    runHandler(&TForm1::FormCreate);
}

void TForm1::setErrorReporter(ErrorReporter reporter)
{
    m_guard.setReporter(std::move(reporter));
}

void TForm1::createControls()
{
    Schermo = named(new ResizerPanel(this), "Schermo");
    GroupBox1
        = named(new QGroupBox(QLatin1Char(' ') + kApplicationTitle.toUpper() + QStringLiteral("  "), Schermo),
            "GroupBox1");

    Label1 = label(GroupBox1, "Label1", "TESTO CON PAROLE DISORDINATE");
    Label2 = label(GroupBox1, "Label2", "INTERPRETAZIONE");

    GrandezzaCaratteri = named(new FontSizeSpinner(GroupBox1), "GrandezzaCaratteri");
    GrandezzaCaratteri->setToolTip(QStringLiteral("Grandezza dei caratteri"));

    Attivo = named(new ImageButton(GroupBox1), "Attivo");
    Attivo->setGlyphs(loadGlyphs(
        { QStringLiteral(":/grassetto_attivo.xpm"), QStringLiteral(":/grassetto_attivo@2x.xpm") }));
    Attivo->hide();
    Inattivo = named(new ImageButton(GroupBox1), "Inattivo");
    Inattivo->setGlyphs(loadGlyphs(
        { QStringLiteral(":/grassetto_inattivo.xpm"), QStringLiteral(":/grassetto_inattivo@2x.xpm") }));
    Inattivo->hide();
    Grassetto = named(new ImageButton(GroupBox1), "Grassetto");
    Grassetto->setFocusPolicy(Qt::NoFocus);
    Grassetto->setGlyphs(Inattivo->glyphs());
    Grassetto->setToolTip(boldSwitchTip(false));

    Capitoletti = named(new ChapterField(GroupBox1), "Capitoletti");
    Capitoletti->setText(QStringLiteral("1"));
    Capitoletti->setEnabled(false);

    RzButton1 = named(new QPushButton(QStringLiteral("ESCI"), GroupBox1), "RzButton1");
    // Enter clicks it as well as Space, also outside a dialog.
    RzButton1->setAutoDefault(true);

    Memo2 = named(new TextPane(GroupBox1), "Memo2");
    Italiano = named(new TextPane(GroupBox1), "Italiano");
    hideFromAssistiveTechnologyWhileCovered(Memo2, Italiano);
    Memo2->setReadOnly(true);
    Memo3 = named(new TextPane(GroupBox1), "Memo3");

    Capitoli = named(new ContentsList(GroupBox1), "Capitoli");
    Label4 = label(GroupBox1, "Label4", "CAPITOLI");

    CheckBox1 = named(new QCheckBox(QStringLiteral("INTERPRETAZIONE"), GroupBox1), "CheckBox1");
    Label3 = label(GroupBox1, "Label3", "CONTROLLO");
    Label5 = label(GroupBox1, "Label5", "TESTI");

    RichEdit1 = named(new TextPane(GroupBox1), "RichEdit1");
    RichEdit1->setReadOnly(true);

    CaricaSchemi = named(new BookList(GroupBox1), "CaricaSchemi");

    // The scrambled text lies over the reference text, which is never seen.
    Italiano->raise();
    describeControls();
}

void TForm1::applyDesign(const DesignLayout &design)
{
    // Attivo and Inattivo only store the bold images: never shown, not placed.
    Schermo->setDesign(design,
        { Schermo, GroupBox1, Label1, Label2, Label3, Label4, Label5, GrandezzaCaratteri, Grassetto,
            Capitoletti, RzButton1, Memo2, Italiano, Memo3, Capitoli, CheckBox1, RichEdit1, CaricaSchemi });
    // The window's own font is the panel's.
    setFont(Schermo->font());
}

void TForm1::setFocusOrder()
{
    const QList<QWidget *> order { RzButton1, Capitoletti, CaricaSchemi, Capitoli, GrandezzaCaratteri, Memo2,
        Italiano, Memo3, RichEdit1, CheckBox1 };
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

template <class Signal, class Sender>
void TForm1::wire(Sender *sender, Signal signal, void (TForm1::*handler)())
{
    connect(sender, signal, this, [this, handler] { runHandler(handler); });
}

void TForm1::connectHandlers()
{
    wire(CaricaSchemi, &BookList::chosen, &TForm1::CaricaSchemiClick);
    wire(Capitoletti, &ChapterField::textChanged, &TForm1::CapitolettiChange);
    wire(Capitoli, &ContentsList::picked, &TForm1::CapitoliChange);
    wire(GrandezzaCaratteri, &FontSizeSpinner::valueChanged, &TForm1::GrandezzaCaratteriChange);
    wire(Grassetto, &ImageButton::clicked, &TForm1::GrassettoClick);
    wire(Memo3, &TextPane::keyReleased, &TForm1::Memo3KeyUp);
    wire(CheckBox1, &QCheckBox::toggled, &TForm1::CheckBox1Click);
    wire(RzButton1, &QPushButton::clicked, &TForm1::RzButton1Click);
}

void TForm1::runHandler(void (TForm1::*handler)())
{
    m_guard.run([this, handler] { (this->*handler)(); });
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Decided from this event alone: a resize that leaves the window
    // maximised carries out a maximise (a maximised window cannot be dragged
    // to another size), which the window system may do after the handler
    // has placed the focus; that focus stands. A size change of the normal
    // window is the learner's and takes the focus away with the rearranged
    // controls.
    const QPointer<QWidget> handlerFocus = isMaximized() ? QApplication::focusWidget() : nullptr;
    runHandler(&TForm1::FormResize);
    if (handlerFocus)
        handlerFocus->setFocus();
}

void TForm1::FormCreate()
{
    Schermo->setGeometry(rect());
    const QString programFolder = QCoreApplication::applicationDirPath() + QDir::separator();
    CaricaSchemi->setDirectories(
        programFolder + QStringLiteral("libri"), QByteArray::fromStdString(book::userBookFolder()));
    m_guard.changeNested([this] { GrandezzaCaratteri->setValue(Italiano->font().pointSize()); });
}

void TForm1::FormResize()
{
    Schermo->setGeometry(rect());
}

void TForm1::RzButton1Click()
{
    close();
}

void TForm1::maximise()
{
    // A window system that resizes at once runs FormResize inside this call.
    m_guard.changeNested(
        [this] { setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized); });
}
