#include "exercise_window.h"

#include "book_list.h"
#include "chapter_field.h"
#include "contents_list.h"
#include "error_box.h"
#include "font_size_spinner.h"
#include "image_button.h"
#include "push_button.h"
#include "resizer_panel.h"
#include "text_pane.h"
#include "windows1252.h"

#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>

#include <exception>

#ifndef FRASORIO_PUBLISHER_ADDRESS
#define FRASORIO_PUBLISHER_ADDRESS "www.example.org"
#endif

namespace {

const QString kFontFamily = QStringLiteral("Courier New");

QFont designFont(int points, bool bold = false)
{
    QFont font(kFontFamily, points, bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

template <class Control>
Control *named(Control *control, const char *name, int points = 10, bool bold = false)
{
    control->setObjectName(QLatin1String(name));
    control->setFont(designFont(points, bold));
    return control;
}

QLabel *label(QWidget *parent, const char *name, const char *text)
{
    auto *caption = named(new QLabel(QString::fromLatin1(text), parent), name);
    caption->setTextFormat(Qt::PlainText);
    return caption;
}

void setColour(QWidget *control, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
    , m_reportError([this](const QString &message) { showErrorBox(this, message); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kApplicationTitle + QStringLiteral("   ") + QStringLiteral(FRASORIO_PUBLISHER_ADDRESS));
    setFont(designFont(10));
    createControls();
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
    m_reportError = std::move(reporter);
}

void TForm1::createControls()
{
    const QColor panelColour(240, 202, 166);
    Schermo = new ResizerPanel(this);
    Schermo->setObjectName(QStringLiteral("Schermo"));
    Schermo->setAutoFillBackground(true);
    setColour(Schermo, QPalette::Window, panelColour);

    GroupBox1 = named(new QGroupBox(QStringLiteral(" FRASORIO 1.0  "), Schermo), "GroupBox1");
    GroupBox1->setAutoFillBackground(true);
    setColour(GroupBox1, QPalette::Window, panelColour);

    Label1 = label(GroupBox1, "Label1", "TESTO CON PAROLE DISORDINATE");
    Label2 = label(GroupBox1, "Label2", "INTERPRETAZIONE");

    GrandezzaCaratteri = named(new FontSizeSpinner(GroupBox1), "GrandezzaCaratteri");
    GrandezzaCaratteri->setToolTip(QStringLiteral("Grandezza dei caratteri"));
    GrandezzaCaratteri->setAccessibleName(GrandezzaCaratteri->toolTip());

    Attivo = new ImageButton(GroupBox1);
    Attivo->setObjectName(QStringLiteral("Attivo"));
    Attivo->setGlyph(loadGlyph(QStringLiteral(":/grassetto_attivo.xpm")));
    Attivo->hide();
    Inattivo = new ImageButton(GroupBox1);
    Inattivo->setObjectName(QStringLiteral("Inattivo"));
    Inattivo->setGlyph(loadGlyph(QStringLiteral(":/grassetto_inattivo.xpm")));
    Inattivo->hide();
    Grassetto = new ImageButton(GroupBox1);
    Grassetto->setObjectName(QStringLiteral("Grassetto"));
    Grassetto->setFocusPolicy(Qt::NoFocus);
    Grassetto->setGlyph(Inattivo->glyph());
    Grassetto->setToolTip(boldSwitchTip(false));
    Grassetto->setAccessibleName(Grassetto->toolTip());

    Capitoletti = named(new ChapterField(GroupBox1), "Capitoletti", 14, true);
    Capitoletti->setText(QStringLiteral("1"));
    Capitoletti->setEnabled(false);

    RzButton1 = named(new PushButton(QStringLiteral("ESCI"), GroupBox1), "RzButton1");
    setColour(RzButton1, QPalette::Button, QColor(180, 180, 180));

    Memo2 = named(new TextPane(GroupBox1), "Memo2", 12);
    Memo2->setReadOnly(true);
    Italiano = named(new TextPane(GroupBox1), "Italiano", 12);
    Italiano->setAccessibleName(Label1->text());
    Memo3 = named(new TextPane(GroupBox1), "Memo3", 12);
    Memo3->setAccessibleName(Label2->text());

    Capitoli = named(new ContentsList(GroupBox1), "Capitoli", 11, true);
    setColour(Capitoli, QPalette::Base, QColor(240, 251, 255));
    setColour(Capitoli, QPalette::Button, QColor(240, 251, 255));
    Label4 = label(GroupBox1, "Label4", "CAPITOLI");
    Capitoli->setAccessibleName(Label4->text());

    CheckBox1 = named(new QCheckBox(QStringLiteral("INTERPRETAZIONE"), GroupBox1), "CheckBox1");
    Label3 = label(GroupBox1, "Label3", "CONTROLLO");
    Label5 = label(GroupBox1, "Label5", "TESTI");

    RichEdit1 = named(new TextPane(GroupBox1), "RichEdit1", 9, true);
    RichEdit1->setReadOnly(true);
    RichEdit1->setAccessibleName(Label3->text());

    CaricaSchemi = named(new BookList(GroupBox1), "CaricaSchemi", 9);
    setColour(CaricaSchemi, QPalette::Base, QColor(255, 251, 240));
    CaricaSchemi->setAccessibleName(Label5->text());

    // The scrambled text lies over the reference text, which is never seen.
    Italiano->raise();
    Schermo->setDesignLayout(DesignLayout::fromFile(QStringLiteral(":/layout.tsv")));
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
    wire(RzButton1, &PushButton::clicked, &TForm1::RzButton1Click);
}

void TForm1::runHandler(void (TForm1::*handler)())
{
    if (m_handlerDepth > 0) {
        (this->*handler)();
        return;
    }
    QString message;
    ++m_handlerDepth;
    try {
        (this->*handler)();
    } catch (const std::exception &error) {
        message = windows1252::decode(error.what());
    }
    --m_handlerDepth;
    if (!message.isNull())
        m_reportError(message);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A window manager may carry out a handler's maximise after the handler
    // has placed the focus; that focus stands. Any other size change takes
    // the focus away with the rearranged controls.
    const QPointer<QWidget> handlerFocus = m_maximiseRequested ? QApplication::focusWidget() : nullptr;
    m_maximiseRequested = false;
    runHandler(&TForm1::FormResize);
    if (handlerFocus)
        handlerFocus->setFocus();
}

void TForm1::FormCreate()
{
    Schermo->setGeometry(rect());
    const QString programFolder = QCoreApplication::applicationDirPath() + QDir::separator();
    CaricaSchemi->setDirectory(programFolder + QStringLiteral("libri"));
    GrandezzaCaratteri->setValue(Italiano->font().pointSize());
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
    if (!(windowState() & Qt::WindowMaximized))
        m_maximiseRequested = true;
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}
