// SPDX-License-Identifier: GPL-3.0-or-later
// The image button and the glyphs it shows.

#include "image_button.h"
#include "widget_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <stdexcept>

// Qt Test runs each private slot as a test function; a slot whose name ends in _data supplies rows
// to the slot of the same name, which reads them with QFETCH.
class ImageButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void imageButtonClicks()
    {
        ImageButton button;
        button.resize(25, 24);
        // The clicks below must reach a shown, active button; the test stops here if the window
        // never gets that far.
        QVERIFY(showAndActivate(&button));
        QSignalSpy clicked(&button, &ImageButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        // A right click must leave the count at one, because only the left button counts as a
        // click.
        QTest::mouseClick(&button, Qt::RightButton);
        QCOMPARE(clicked.count(), 1);
    }

    // The smallest image of the set is the design size, shown one pixel per
    // device pixel; a device of twice the density gets the larger image.
    void imageButtonDrawsTheImageForTheDensity_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("single density") << 1.0 << QColor(Qt::red);
        QTest::newRow("double density") << 2.0 << QColor(Qt::blue);
    }

    void imageButtonDrawsTheImageForTheDensity()
    {
        QFETCH(qreal, ratio);
        QFETCH(QColor, drawn);
        QPixmap single(16, 16);
        single.fill(Qt::red);
        QPixmap twice(32, 32);
        twice.fill(Qt::blue);
        // The 32-pixel image is added first, so the checks below show that the design size and the
        // glyph come from the smallest image, whatever the order of adding.
        QIcon glyphs;
        glyphs.addPixmap(twice);
        glyphs.addPixmap(single);
        ImageButton button;
        button.resize(25, 24);
        button.setGlyphs(glyphs);
        QCOMPARE(button.glyphSize(), QSize(16, 16));
        QCOMPARE(button.glyph().toImage().pixelColor(0, 0), QColor(Qt::red));

        // At ratio 2 the image is 50x48 device pixels for the 25x24 button, and the ratio set on
        // it makes render draw in logical coordinates.
        QImage shown(button.size() * ratio, QImage::Format_ARGB32);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Qt::white);
        button.render(&shown);

        // The rect centre of a 25x24 button is (12, 11), which is (24, 22) in device pixels at
        // ratio 2.
        const QPoint centre = button.rect().center() * ratio;
        QCOMPARE(shown.pixelColor(centre), drawn);
        // The image keeps its design size at any density.
        QCOMPARE(shown.pixelColor(centre + QPoint(7, 7) * ratio), drawn);
        // Nine logical pixels from the centre lies past half of the 16-pixel design size, so the
        // image must not reach it; at ratio 2 that point is 18 device pixels away.
        QVERIFY(shown.pixelColor(centre + QPoint(9, 9) * ratio) != drawn);
    }

    void glyphsLoadAllSizes()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Both sizes are magenta everywhere, the bottom left included, with one green pixel at (1,
        // 1).
        for (int side : { 4, 8 }) {
            QImage image(side, side, QImage::Format_RGB32);
            image.fill(Qt::magenta);
            image.setPixelColor(1, 1, Qt::green);
            QVERIFY(image.save(folder.filePath(QStringLiteral("g%1.png").arg(side))));
        }

        const QIcon glyphs = loadGlyphs(
            { folder.filePath(QStringLiteral("g4.png")), folder.filePath(QStringLiteral("g8.png")) });

        QCOMPARE(glyphs.availableSizes(), (QList<QSize> { QSize(4, 4), QSize(8, 8) }));
        const QImage large = glyphs.pixmap(QSize(8, 8)).toImage();
        // The magenta corner, being the bottom-left colour, loads as fully transparent, while the
        // green pixel keeps its colour.
        QCOMPARE(large.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(large.pixelColor(1, 1), QColor(Qt::green));
        // One missing file makes the whole set fail with an exception rather than give a smaller
        // set.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
            loadGlyphs(
                { folder.filePath(QStringLiteral("g4.png")), folder.filePath(QStringLiteral("none.png")) }));
    }

    void glyphMakesBottomLeftColourTransparent_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << QByteArray("PNG");
        // The same picture is saved in three file formats, and each must load to the same result.
        QTest::newRow("bmp") << QByteArray("BMP");
        QTest::newRow("xpm") << QByteArray("XPM");
    }

    void glyphMakesBottomLeftColourTransparent()
    {
        QFETCH(QByteArray, format);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // 4 x 3: red at the bottom left and once more at the top right,
        // green at the top left, blue elsewhere.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.setPixelColor(0, 2, Qt::red);
        image.setPixelColor(3, 0, Qt::red);
        image.setPixelColor(0, 0, Qt::green);
        const QString path
            = folder.filePath(QStringLiteral("glyph.") + QString::fromLatin1(format).toLower());
        QVERIFY(image.save(path, format.constData()));

        const QImage glyph = loadGlyph(path).toImage();

        QCOMPARE(glyph.size(), QSize(4, 3));
        QCOMPARE(glyph.pixelColor(0, 2).alpha(), 0);
        // The second red pixel, far from the corner, turns transparent too: every pixel of the
        // bottom-left colour does, not just the corner.
        QCOMPARE(glyph.pixelColor(3, 0).alpha(), 0);
        QCOMPARE(glyph.pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(glyph.pixelColor(1, 1), QColor(Qt::blue));
        QCOMPARE(glyph.pixelColor(3, 2), QColor(Qt::blue));
    }

    void glyphOfMissingImageThrows()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, loadGlyph(folder.filePath(QStringLiteral("none.xpm"))));
        const QString notAnImage = folder.filePath(QStringLiteral("text.png"));
        {
            // The inner block closes the file, so its bytes are written before loadGlyph reads
            // them.
            QFile file(notAnImage);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not an image");
        }
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, loadGlyph(notAnImage));
    }
};

// QTEST_MAIN supplies main; the moc include that follows is needed because the Q_OBJECT class is
// defined in this file.
QTEST_MAIN(ImageButtonTest)
#include "test_image_button.moc"
