// SPDX-License-Identifier: GPL-3.0-or-later
// The window's design layout and its proportional placement: the pure
// arithmetic of DesignLayout, and the same rules seen on the real window.

#include "book_list.h"
#include "book_pair_fixture.h"
#include "chapter_field.h"
#include "contents_list.h"
#include "design_layout.h"
#include "exercise_window.h"
#include "font_size_spinner.h"
#include "image_button.h"
#include "resizer_panel.h"
#include "text_pane.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <stdexcept>

namespace {

// The design, read from the window's own table with a reader of this
// test's, so that DesignLayout's parsing is checked against it; the
// placement arithmetic below is this test's own.
struct DesignRow
{
    // One field per table column, in column order: name, parent, rect, points, weight, colour and
    // item height.
    QByteArray name;
    QByteArray parent;
    // points 0 means the row gives no font size, and expectedFor then leaves Expected::points at
    // 0.
    int left, top, width, height, points;
    bool bold;
    // Kept as text: "-" stands for no colour, and anything else is handed to QColor::fromString.
    QByteArray colour;
    // 0 means no item height; a positive value is a row height for a list.
    int itemHeight;
};

// Reads the table apart from DesignLayout: it skips blank and '#' lines and needs exactly ten
// tab-separated fields; numbers go through toInt, which gives 0 for text that is not a number, and
// the weight is bold only for the exact word "bold".
QList<DesignRow> readDesign()
{
    QFile file(QStringLiteral(":/layout.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no :/layout.tsv");
    QList<DesignRow> rows;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 10)
            throw std::runtime_error("a row of :/layout.tsv has not ten fields");
        rows.append({ f[0], f[1], f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt(),
            f[7] == "bold", f[8], f[9].toInt() });
    }
    return rows;
}

const QList<DesignRow> &design()
{
    // A function-local static: the file is read on the first call only, and if reading throws, the
    // next call tries again.
    static const QList<DesignRow> rows = readDesign();
    return rows;
}

const DesignRow &designRow(const QString &name)
{
    // Linear search by name; the name must be in the table, as the assertion requires.
    const auto it = std::find_if(design().begin(), design().end(),
        [&name](const DesignRow &row) { return name == QLatin1String(row.name); });
    Q_ASSERT(it != design().end());
    return *it;
}

QRect designRect(const DesignRow &row)
{
    return { row.left, row.top, row.width, row.height };
}

// value * newReference / designReference, rounded half up, in whole numbers.
int proportion(int value, int newReference, int designReference)
{
    // Adding designReference to twice the product before dividing by twice the reference adds a
    // half before the cut. GroupBox1's width at a 1280x800 panel: 681 * 1280 / 683 is about
    // 1276.25, plus a half 1276.75, cut to 1276. With a doubled reference the half never reaches a
    // whole, so the result is exactly twice the value.
    return (2 * value * newReference + designReference) / (2 * designReference);
}

// Left, top, width and height are each scaled on their own, each against its own axis.
QRect scaledRect(const QRect &design, QSize parentDesign, QSize parentNew)
{
    return { proportion(design.left(), parentNew.width(), parentDesign.width()),
        proportion(design.top(), parentNew.height(), parentDesign.height()),
        proportion(design.width(), parentNew.width(), parentDesign.width()),
        proportion(design.height(), parentNew.height(), parentDesign.height()) };
}

// Whole-number division cuts, so the smaller of the two cut values is the
// design points times the smaller ratio, cut.
int scaledPoints(int points, QSize design, QSize now)
{
    // Memo3 at 1280x800 goes from its design size 329x249 to 616x387: 12 * 616 / 329 cuts to 22
    // and 12 * 387 / 249 cuts to 18, so 18 points; the floor of one keeps a font at the tiniest
    // sizes.
    return std::max(
        1, std::min(points * now.width() / design.width(), points * now.height() / design.height()));
}

// Zero in points or itemHeight stands for a row that gives none.
struct Expected
{
    QRect rect;
    int points = 0;
    int itemHeight = 0;
};

// Where a control must go when the panel has the given size, worked out
// from the design: its parent's new size first, then the control itself.
Expected expectedFor(const QString &name, QSize panelSize)
{
    // The parent's new size comes first, by recursion up to Schermo, whose new size is the panel
    // size itself; for a control in GroupBox1 at a 1280x800 panel the parent goes from 681x513 to
    // 1276x797 and the control scales between those.
    const DesignRow &row = designRow(name);
    const QString parent = QLatin1String(row.parent);
    const QSize parentDesign(designRow(parent).width, designRow(parent).height);
    const QSize parentNew
        = parent == QLatin1String("Schermo") ? panelSize : expectedFor(parent, panelSize).rect.size();
    Expected expected;
    expected.rect = scaledRect(designRect(row), parentDesign, parentNew);
    if (row.points > 0)
        expected.points = scaledPoints(row.points, designRect(row).size(), expected.rect.size());
    if (row.itemHeight > 0)
        expected.itemHeight = proportion(row.itemHeight, expected.rect.height(), row.height);
    return expected;
}

QString designTable()
{
    // Turns the rows back into table text, with the header as a '#' line, so the parser can be fed
    // the design directly; the weight is written as "bold" or "regular".
    QString table
        = QStringLiteral("# name\tparent\tleft\ttop\twidth\theight\tpoints\tbold\tcolour\titem_height\n");
    for (const DesignRow &row : design())
        table += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t%10\n")
                     .arg(QLatin1String(row.name), QLatin1String(row.parent))
                     .arg(row.left)
                     .arg(row.top)
                     .arg(row.width)
                     .arg(row.height)
                     .arg(row.points)
                     .arg(row.bold ? QStringLiteral("bold") : QStringLiteral("regular"),
                         QLatin1String(row.colour))
                     .arg(row.itemHeight);
    return table;
}

// The window at its design size, shown, in its normal state, so that size
// changes of the panel reach it at once; false when it does not get there.
bool showAtDesignSize(TForm1 &window)
{
    // The window may start maximised, which keeps it from taking the design size; clearing the
    // state lets the resize below reach it.
    window.setWindowState(Qt::WindowNoState);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.resize(683, 515);
    // 683x515 is the panel's design size; waiting until the panel reaches it shows that the
    // window's new size got through.
    return QTest::qWaitFor([&window] { return window.Schermo->size() == QSize(683, 515); });
}

void addControlRows()
{
    QTest::addColumn<QString>("name");
    for (const DesignRow &row : design()) {
        if (QLatin1String(row.name) != QLatin1String("Schermo"))
            QTest::newRow(row.name.constData()) << QString::fromLatin1(row.name);
    }
}

} // namespace

// Slots whose data come from addControlRows run once per control of the design table.
class LayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // DesignLayout's own parsing of the resource must give the same rows in the same order as this
    // test's reader, with "-" turned into an invalid colour.
    void resourceTableIsTheDesign()
    {
        const DesignLayout layout = DesignLayout::fromFile(QStringLiteral(":/layout.tsv"));
        QCOMPARE(layout.items().size(), design().size());
        for (qsizetype i = 0; i < layout.items().size(); ++i) {
            const DesignItem &item = layout.items()[i];
            const DesignRow &row = design()[i];
            QCOMPARE(item.name, QLatin1String(row.name));
            QCOMPARE(item.parent, QLatin1String(row.parent));
            QCOMPARE(item.rect, designRect(row));
            QCOMPARE(item.pointSize, row.points);
            QCOMPARE(item.bold, row.bold);
            QCOMPARE(
                item.colour, row.colour == QLatin1String("-") ? QColor() : QColor::fromString(row.colour));
            QCOMPARE(item.itemHeight, row.itemHeight);
        }
    }

    void placementsFollowProportions_data()
    {
        QTest::addColumn<QSize>("panel");
        // Worked out by hand for a few controls, besides the full check.
        QTest::addColumn<QRect>("groupBox");
        QTest::addColumn<QRect>("memo3");
        QTest::addColumn<int>("memo3Points");
        QTest::addColumn<int>("label1Points");
        QTest::addColumn<int>("capitoliItemHeight");

        // At the design size every ratio is one and the added half is cut away again, so each rect
        // stays as designed.
        QTest::newRow("design 683x515")
            << QSize(683, 515) << QRect(1, 1, 681, 513) << QRect(344, 48, 329, 249) << 12 << 10 << 17;
        // Doubling is exact in whole numbers: GroupBox1 goes from (1, 1, 681, 513) to (2, 2, 1362,
        // 1026) and Memo3 from 12 to 24 points.
        QTest::newRow("double 1366x1030")
            << QSize(1366, 1030) << QRect(2, 2, 1362, 1026) << QRect(688, 96, 658, 498) << 24 << 20 << 34;
        // Memo3's width scales against GroupBox1's new width, not the panel's: 329 * 1276 / 681 is
        // about 616.45, plus a half cut to 616.
        QTest::newRow("uneven 1280x800")
            << QSize(1280, 800) << QRect(2, 2, 1276, 797) << QRect(645, 75, 616, 387) << 18 << 15 << 27;
        // At 100x80 GroupBox1's left of 1 scales to about 0.15 and cuts to 0 even after the half,
        // and every font falls to the floor of one point.
        QTest::newRow("tiny 100x80") << QSize(100, 80) << QRect(0, 0, 100, 80) << QRect(51, 7, 48, 39) << 1
                                     << 1 << 3;
        // Label1 gets no height at all here: its font would be 0 points.
        QTest::newRow("minute 20x16")
            << QSize(20, 16) << QRect(0, 0, 20, 16) << QRect(10, 1, 10, 8) << 1 << 1 << 1;
        // The height ratio is the smaller one: the fonts keep their size.
        QTest::newRow("wide 2000x515")
            << QSize(2000, 515) << QRect(3, 1, 1994, 513) << QRect(1007, 48, 963, 249) << 12 << 10 << 17;
    }

    void placementsFollowProportions()
    {
        QFETCH(QSize, panel);
        QFETCH(QRect, groupBox);
        QFETCH(QRect, memo3);
        QFETCH(int, memo3Points);
        QFETCH(int, label1Points);
        QFETCH(int, capitoliItemHeight);

        // The design rows are turned back into text and parsed, so placementsFor works on what
        // parse makes of them.
        const DesignLayout layout = DesignLayout::parse(designTable());
        const QList<Placement> placements = layout.placementsFor(panel);

        // Every control but the panel, in table order: parents first.
        QCOMPARE(placements.size(), design().size() - 1);
        for (qsizetype i = 0; i < placements.size(); ++i) {
            const Placement &placement = placements[i];
            // The panel is the table's first row and gets no placement, hence the shift by one.
            QCOMPARE(placement.name, QLatin1String(design()[i + 1].name));
            // Each placement is checked against this test's own arithmetic, which works every
            // parent out afresh.
            const Expected expected = expectedFor(placement.name, panel);
            QVERIFY2(placement.rect == expected.rect, qPrintable(placement.name));
            QVERIFY2(placement.pointSize == expected.points, qPrintable(placement.name));
            QVERIFY2(placement.itemHeight == expected.itemHeight, qPrintable(placement.name));
        }

        // The search result is dereferenced, so every name asked for must have a placement.
        const auto placementOf = [&placements](const char *name) {
            return *std::find_if(placements.cbegin(), placements.cend(),
                [name](const Placement &p) { return p.name == QLatin1String(name); });
        };
        QCOMPARE(placementOf("GroupBox1").rect, groupBox);
        QCOMPARE(placementOf("Memo3").rect, memo3);
        QCOMPARE(placementOf("Memo3").pointSize, memo3Points);
        QCOMPARE(placementOf("Label1").pointSize, label1Points);
        QCOMPARE(placementOf("Capitoli").itemHeight, capitoliItemHeight);
        // Grassetto's row gives no points, so its placement carries 0.
        QCOMPARE(placementOf("Grassetto").pointSize, 0);
    }

    void parseReadsTableWithCommentsAndBlankLines()
    {
        // Comment lines, empty lines and lines of spaces alone are skipped; Window, named only as
        // Panel's parent, becomes no item.
        const DesignLayout layout
            = DesignLayout::parse(QStringLiteral("# a comment\n"
                                                 "\n"
                                                 "Panel\tWindow\t0\t0\t100\t50\t10\tregular\t-\t0\n"
                                                 "   \n"
                                                 "List\tPanel\t5\t6\t40\t20\t9\tbold\t#fffbf0\t18\n"));
        QCOMPARE(layout.items().size(), qsizetype(2));
        const DesignItem *list = layout.find(QStringLiteral("List"));
        QVERIFY(list);
        QCOMPARE(list->parent, QStringLiteral("Panel"));
        QCOMPARE(list->rect, QRect(5, 6, 40, 20));
        QCOMPARE(list->pointSize, 9);
        QVERIFY(list->bold);
        // "#fffbf0" reads as red 255, green 251, blue 240.
        QCOMPARE(list->colour, QColor(255, 251, 240));
        QCOMPARE(list->itemHeight, 18);
        QVERIFY(!layout.find(QStringLiteral("Panel"))->bold);
        QVERIFY(!layout.find(QStringLiteral("Panel"))->colour.isValid());
        QVERIFY(!layout.find(QStringLiteral("Window")));
    }

    void parseRefusesFaultyTable_data()
    {
        // Each row holds a single fault, and parse must refuse the whole table with
        // std::runtime_error.
        QTest::addColumn<QString>("table");
        const QString panel = QStringLiteral("Panel\tWindow\t0\t0\t100\t50\t10\tregular\t-\t0\n");
        QTest::newRow("a column short") << panel + QStringLiteral("A\tPanel\t1\t2\t3\t4\t5\tregular\t-\n");
        QTest::newRow("a column too many")
            << panel + QStringLiteral("A\tPanel\t1\t2\t3\t4\t5\tregular\t-\t0\t7\n");
        QTest::newRow("spaces instead of tabs") << QStringLiteral("Panel Window 0 0 100 50 10 regular - 0\n");
        QTest::newRow("word for a number")
            << panel + QStringLiteral("A\tPanel\tten\t2\t3\t4\t5\tregular\t-\t0\n");
        QTest::newRow("fraction for a number")
            << panel + QStringLiteral("A\tPanel\t1\t2.5\t3\t4\t5\tregular\t-\t0\n");
        QTest::newRow("unknown weight") << panel + QStringLiteral("A\tPanel\t1\t2\t3\t4\t5\theavy\t-\t0\n");
        QTest::newRow("colour by name")
            << panel + QStringLiteral("A\tPanel\t1\t2\t3\t4\t5\tregular\tred\t0\n");
        QTest::newRow("colour not hex")
            << panel + QStringLiteral("A\tPanel\t1\t2\t3\t4\t5\tregular\t#ggg\t0\n");
        // A parent must come above its children, even when its own row follows later.
        QTest::newRow("child before parent") << panel + QStringLiteral("A\tB\t1\t2\t3\t4\t5\tregular\t-\t0\n")
                + QStringLiteral("B\tPanel\t1\t2\t30\t40\t5\tregular\t-\t0\n");
        QTest::newRow("duplicate name") << panel + QStringLiteral("A\tPanel\t1\t2\t3\t4\t5\tregular\t-\t0\n")
                + QStringLiteral("A\tPanel\t5\t6\t7\t8\t9\tregular\t-\t0\n");
        // A table with no rows at all is refused as well.
        QTest::newRow("only comments") << QStringLiteral("# nothing here\n\n");
    }

    void parseRefusesFaultyTable()
    {
        QFETCH(QString, table);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DesignLayout::parse(table));
    }

    void fromFileRefusesMissingFile()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, DesignLayout::fromFile(folder.filePath(QStringLiteral("none.tsv"))));
    }

    void designMatchesControls_data()
    {
        // Each row pairs a table with the widgets handed to setDesign; the table parses, and
        // setDesign must throw on the mismatch.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("controls");
        const QString panel = QStringLiteral("Panel\tWindow\t0\t0\t100\t50\t10\tregular\t-\t0\n");
        const QString a = QStringLiteral("A\tPanel\t1\t2\t30\t40\t5\tregular\t-\t0\n");
        const QString b = QStringLiteral("B\tPanel\t1\t2\t30\t40\t5\tregular\t-\t0\n");
        QTest::newRow("row without a control") << panel + a + b << QStringList { "Panel", "A" };
        QTest::newRow("control without a row") << panel + a << QStringList { "Panel", "A", "B" };
        QTest::newRow("panel without a row") << a << QStringList { "A" };
        // B's row names A as its parent, while the widget B is a child of the panel.
        QTest::newRow("control in another parent")
            << panel + a + QStringLiteral("B\tA\t1\t2\t3\t4\t5\tregular\t-\t0\n")
            << QStringList { "Panel", "A", "B" };
        // A label is given an item height, which setDesign must refuse.
        QTest::newRow("item height for a label")
            << panel + QStringLiteral("A\tPanel\t1\t2\t30\t40\t5\tregular\t-\t18\n")
            << QStringList { "Panel", "A" };
    }

    void designMatchesControls()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, controls);
        // A small tree of the shape the tables describe: Window holds Panel, which holds labels A
        // and B.
        QWidget window;
        window.setObjectName(QStringLiteral("Window"));
        auto *panel = new ResizerPanel(&window);
        panel->setObjectName(QStringLiteral("Panel"));
        for (const char *name : { "A", "B" })
            (new QLabel(panel))->setObjectName(QLatin1String(name));
        const DesignLayout layout = DesignLayout::parse(table);
        QList<QWidget *> named;
        for (const QString &name : controls)
            named.append(name == QLatin1String("Panel") ? panel : panel->findChild<QWidget *>(name));
        // Every listed name must resolve to a widget, so that the throw below comes from setDesign
        // and not from a missing control.
        QVERIFY(!named.contains(nullptr));

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, panel->setDesign(layout, named));
    }

    void designColours_data()
    {
        // Each control's table colour must land in the palette role its kind of widget paints
        // with.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::newRow("Schermo") << QStringLiteral("Schermo") << int(QPalette::Window);
        QTest::newRow("GroupBox1") << QStringLiteral("GroupBox1") << int(QPalette::Window);
        QTest::newRow("RzButton1") << QStringLiteral("RzButton1") << int(QPalette::Button);
        QTest::newRow("Capitoli") << QStringLiteral("Capitoli") << int(QPalette::Base);
        QTest::newRow("CaricaSchemi") << QStringLiteral("CaricaSchemi") << int(QPalette::Base);
    }

    void designColours()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        TForm1 window;
        auto *control = window.findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(
            control->palette().color(QPalette::ColorRole(role)), QColor::fromString(designRow(name).colour));
    }

    void windowStartsAtDesign_data() { addControlRows(); }

    // Before any show or resize, each control sits at its design rect under the parent the table
    // names, in Courier New, with its design points and item height where its row gives them.
    void windowStartsAtDesign()
    {
        QFETCH(QString, name);
        TForm1 window;
        auto *control = window.findChild<QWidget *>(name);
        QVERIFY(control);
        const DesignRow &row = designRow(name);
        QCOMPARE(control->geometry(), designRect(row));
        QCOMPARE(control->parentWidget()->objectName(), QLatin1String(row.parent));
        QCOMPARE(control->font().family(), QStringLiteral("Courier New"));
        if (row.points > 0)
            QCOMPARE(control->font().pointSize(), row.points);
        if (row.itemHeight > 0)
            QCOMPARE(control->property("itemHeight").toInt(), row.itemHeight);
    }

    void panelStartsAtDesign()
    {
        TForm1 window;
        // The panel starts at the window's origin at 683x515, the size every proportion is taken
        // against.
        QCOMPARE(window.Schermo->geometry(), QRect(0, 0, 683, 515));
        QCOMPARE(window.Schermo->parentWidget(), &window);
    }

    void boldDesignFonts_data()
    {
        // Capitoletti, Capitoli and RichEdit1 are bold by design; the other controls listed are
        // regular.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bold");
        QTest::newRow("Capitoletti") << QStringLiteral("Capitoletti") << true;
        QTest::newRow("Capitoli") << QStringLiteral("Capitoli") << true;
        QTest::newRow("RichEdit1") << QStringLiteral("RichEdit1") << true;
        QTest::newRow("Memo2") << QStringLiteral("Memo2") << false;
        QTest::newRow("Italiano") << QStringLiteral("Italiano") << false;
        QTest::newRow("Memo3") << QStringLiteral("Memo3") << false;
        QTest::newRow("CaricaSchemi") << QStringLiteral("CaricaSchemi") << false;
        QTest::newRow("Label1") << QStringLiteral("Label1") << false;
        QTest::newRow("RzButton1") << QStringLiteral("RzButton1") << false;
    }

    void boldDesignFonts()
    {
        QFETCH(QString, name);
        QFETCH(bool, bold);
        TForm1 window;
        auto *control = window.findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->font().bold(), bold);
    }

    void textPanesWrapAtWidth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("Memo2") << QStringLiteral("Memo2") << true;
        QTest::newRow("Italiano") << QStringLiteral("Italiano") << false;
        QTest::newRow("Memo3") << QStringLiteral("Memo3") << false;
        QTest::newRow("RichEdit1") << QStringLiteral("RichEdit1") << true;
    }

    void textPanesWrapAtWidth()
    {
        QFETCH(QString, name);
        // Memo2 and RichEdit1 are read-only, the other two editable; all four wrap at the widget's
        // width and never scroll sideways.
        QFETCH(bool, readOnly);
        TForm1 window;
        auto *pane = window.findChild<TextPane *>(name);
        QVERIFY(pane);
        QCOMPARE(pane->isReadOnly(), readOnly);
        QCOMPARE(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(pane->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }

    void listsAtDesign()
    {
        TForm1 window;
        // Capitoli shows up to twelve entries when open and takes no typed text; Capitoletti's
        // range, read as properties, runs from 1 to 100.
        QCOMPARE(window.Capitoli->maxVisibleItems(), 12);
        QVERIFY(!window.Capitoli->isEditable());
        QCOMPARE(window.Capitoletti->property("minimum").toInt(), 1);
        QCOMPARE(window.Capitoletti->property("maximum").toInt(), 100);
    }

    void italianoLiesOverMemo2()
    {
        TForm1 window;
        QVERIFY(showAtDesignSize(window));
        // Italiano's centre in GroupBox1's coordinates; the widget found there must be Italiano or
        // one of its children, such as its viewport, so nothing else is stacked above it at that
        // point.
        const QPoint middle = window.Italiano->geometry().center();
        QWidget *shown = window.GroupBox1->childAt(middle);
        QVERIFY(shown);
        QVERIFY(shown == window.Italiano || window.Italiano->isAncestorOf(shown));
    }

    void panelResizePlacesControls_data() { addControlRows(); }

    void panelResizePlacesControls()
    {
        QFETCH(QString, name);
        TForm1 window;
        QVERIFY(showAtDesignSize(window));
        const QSize panel(1280, 800);
        // The panel itself is resized, not the window, and the checks follow with no wait: placing
        // happens within the resize.
        window.Schermo->resize(panel);

        auto *control = window.findChild<QWidget *>(name);
        QVERIFY(control);
        // Worked out from the design alone, with the same arithmetic as the placement check, and
        // compared with the live control.
        const Expected expected = expectedFor(name, panel);
        QCOMPARE(control->geometry(), expected.rect);
        if (expected.points > 0)
            QCOMPARE(control->font().pointSize(), expected.points);
        if (expected.itemHeight > 0)
            QCOMPARE(control->property("itemHeight").toInt(), expected.itemHeight);
        QCOMPARE(control->font().family(), QStringLiteral("Courier New"));
    }

    void doubleSizeDoublesEverything_data() { addControlRows(); }

    void doubleSizeDoublesEverything()
    {
        QFETCH(QString, name);
        TForm1 window;
        QVERIFY(showAtDesignSize(window));
        window.Schermo->resize(1366, 1030);

        auto *control = window.findChild<QWidget *>(name);
        QVERIFY(control);
        const DesignRow &row = designRow(name);
        if (name == QLatin1String("GroupBox1")) {
            QCOMPARE(control->geometry(), QRect(2, 2, 1362, 1026));
        } else {
            // Doubling is exact in whole numbers, since the added half is always cut away, so each
            // design value simply doubles.
            QCOMPARE(control->geometry(), QRect(2 * row.left, 2 * row.top, 2 * row.width, 2 * row.height));
        }
        if (row.points > 0)
            QCOMPARE(control->font().pointSize(), 2 * row.points);
        if (row.itemHeight > 0)
            QCOMPARE(control->property("itemHeight").toInt(), 2 * row.itemHeight);
    }

    void backToDesignSizeRestoresDesign()
    {
        TForm1 window;
        QVERIFY(showAtDesignSize(window));
        window.Schermo->resize(1280, 800);
        // Back at 683x515 every control must return exactly to its design, so the rounding done at
        // 1280x800 leaves no trace.
        window.Schermo->resize(683, 515);
        for (const DesignRow &row : design()) {
            if (QLatin1String(row.name) == QLatin1String("Schermo"))
                continue;
            auto *control = window.findChild<QWidget *>(QLatin1String(row.name));
            QVERIFY(control);
            QVERIFY2(control->geometry() == designRect(row), row.name);
            if (row.points > 0)
                QVERIFY2(control->font().pointSize() == row.points, row.name);
        }
    }

    void windowResizeCarriesThePanel_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("larger 1000x700") << QSize(1000, 700);
        QTest::newRow("smaller 500x400") << QSize(500, 400);
    }

    void windowResizeCarriesThePanel()
    {
        QFETCH(QSize, windowSize);
        TForm1 window;
        QVERIFY(showAtDesignSize(window));
        window.resize(windowSize);
        // The window manager may apply the size later, so the comparison is retried until it
        // holds.
        QTRY_COMPARE(window.size(), windowSize);

        // The panel fills the window from its corner, so the window size is the panel size used
        // for the expected placements.
        QCOMPARE(window.Schermo->geometry(), QRect(QPoint(0, 0), windowSize));
        for (const char *name : { "GroupBox1", "Memo3", "Capitoli", "CaricaSchemi", "RzButton1" }) {
            auto *control = window.findChild<QWidget *>(QLatin1String(name));
            const Expected expected = expectedFor(QLatin1String(name), windowSize);
            QVERIFY2(control->geometry() == expected.rect, name);
            QVERIFY2(control->font().pointSize() == expected.points, name);
        }
        // The placing must not show the hidden images nor hide the rest.
        QVERIFY(window.Memo3->isVisible());
        QVERIFY(window.Italiano->isVisible());
        QVERIFY(window.Schermo->isVisible());
        QVERIFY(!window.Attivo->isVisible());
        QVERIFY(!window.Inattivo->isVisible());
    }

    void maximisedWindowFillsPanel()
    {
        TForm1 window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Shown without any earlier resize, the window starts maximised.
        QVERIFY(window.windowState() & Qt::WindowMaximized);
        // The panel reaches the window's size once the maximised geometry arrives, hence the
        // retried comparison.
        QTRY_COMPARE(window.Schermo->size(), window.size());
        const QSize panel = window.Schermo->size();
        const Expected memo3 = expectedFor(QStringLiteral("Memo3"), panel);
        QCOMPARE(window.Memo3->geometry(), memo3.rect);
        QCOMPARE(window.Memo3->font().pointSize(), memo3.points);
    }

    void resizeTakesTheKeyboardFocusAway_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Memo3") << QStringLiteral("Memo3");
        QTest::newRow("CaricaSchemi") << QStringLiteral("CaricaSchemi");
        QTest::newRow("GrandezzaCaratteri") << QStringLiteral("GrandezzaCaratteri");
    }

    void resizeTakesTheKeyboardFocusAway()
    {
        // The controls are hidden while they move, and the focus goes with
        // them until the learner clicks a control or a handler sets it.
        QFETCH(QString, name);
        TForm1 window;
        QVERIFY(showAtDesignSize(window));
        // The window is made active so that setFocus below gives the control real keyboard focus.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *control = window.findChild<QWidget *>(name);
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());

        window.resize(900, 700);
        QTRY_COMPARE(window.Schermo->size(), QSize(900, 700));

        // After the resize no widget has the focus, although the window is active.
        QCOMPARE(QApplication::focusWidget(), nullptr);
        // A click on Memo3 gives it the focus back.
        QTest::mouseClick(window.Memo3, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), window.Memo3);
    }

    // A size chosen with the spinner holds until the window's size changes;
    // then the design's proportion sets the size, and the spinner keeps its value.
    void runTimeFontSizeGivesWayToDesign()
    {
        TForm1 window;
        QVERIFY(showAtDesignSize(window));
        window.GrandezzaCaratteri->setValue(30);
        // The spinner's value goes straight to Memo3's font.
        QCOMPARE(window.Memo3->font().pointSize(), 30);

        window.Schermo->resize(1366, 1030);

        // After the resize each text pane takes the design's proportion: 24 is twice the 12 design
        // points, whatever the spinner chose.
        for (TextPane *pane : { window.Memo2, window.Italiano, window.Memo3 })
            QCOMPARE(pane->font().pointSize(), 24);
        // The spinner keeps 30 although no pane shows that size now.
        QCOMPARE(window.GrandezzaCaratteri->value(), 30);
    }

    void boldSurvivesResize()
    {
        TForm1 window;
        QVERIFY(showAtDesignSize(window));
        QTest::mouseClick(window.Grassetto, Qt::LeftButton);
        // The bold button makes Memo3 bold at once.
        QVERIFY(window.Memo3->font().bold());

        window.Schermo->resize(1280, 800);

        for (TextPane *pane : { window.Memo2, window.Italiano, window.Memo3 }) {
            QVERIFY(pane->font().bold());
            // 18 points is the size worked out for 12 design points at 1280x800; size and family
            // change while the bold weight stays.
            QCOMPARE(pane->font().pointSize(), 18);
            QCOMPARE(pane->font().family(), QStringLiteral("Courier New"));
        }
    }

    void listRowsTakeItemHeight()
    {
        testsupport::BookPairFolder folder;
        // Two empty files give CaricaSchemi two rows to measure.
        for (const char *name : { "a.txt", "b.txt" })
            QVERIFY(folder.write(QLatin1String(name), {}));
        TForm1 window;
        QVERIFY(showAtDesignSize(window));
        window.CaricaSchemi->setDirectory(folder.path());
        window.Capitoli->setEntries({ QStringLiteral("one"), QStringLiteral("two") });
        // At the design size rows are 18 pixels high in CaricaSchemi and 17 in Capitoli, each
        // list's design item height.
        QCOMPARE(window.CaricaSchemi->visualItemRect(window.CaricaSchemi->item(1)).height(), 18);
        QCOMPARE(window.Capitoli->view()->sizeHintForRow(0), 17);

        window.Schermo->resize(1366, 1030);

        // At double size the heights double to 36 and 34, and the second row starts right below
        // the first, so rows neither overlap nor leave gaps.
        QCOMPARE(window.CaricaSchemi->visualItemRect(window.CaricaSchemi->item(1)).height(), 36);
        QCOMPARE(window.CaricaSchemi->visualItemRect(window.CaricaSchemi->item(1)).top(),
            window.CaricaSchemi->visualItemRect(window.CaricaSchemi->item(0)).bottom() + 1);
        QCOMPARE(window.Capitoli->view()->sizeHintForRow(0), 34);
    }
};

QTEST_MAIN(LayoutTest)
#include "test_layout.moc"
