// The image button and the glyphs it shows.

#include "image_button.h"
#include "widget_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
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

class ImageButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void imageButtonClicks()
    {
        ImageButton button;
        button.resize(25, 24);
        QVERIFY(showAndActivate(&button));
        QSignalSpy clicked(&button, &ImageButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QTest::mouseClick(&button, Qt::RightButton);
        QCOMPARE(clicked.count(), 1);
    }

    void glyphMakesBottomLeftColourTransparent_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << QByteArray("PNG");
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
            QFile file(notAnImage);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not an image");
        }
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, loadGlyph(notAnImage));
    }
};

QTEST_MAIN(ImageButtonTest)
#include "test_image_button.moc"
