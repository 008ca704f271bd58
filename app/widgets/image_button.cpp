// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_button.h"

#include <QBitmap>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>
#include <stdexcept>

ImageButton::ImageButton(QWidget *parent)
    : QAbstractButton(parent)
{
}

QPixmap ImageButton::glyph() const
{
    return m_glyphs.isNull() ? QPixmap() : m_glyphs.pixmap(m_glyphSize, 1.0);
}

void ImageButton::setGlyph(const QPixmap &glyph)
{
    setGlyphs(glyph.isNull() ? QIcon() : QIcon(glyph));
}

void ImageButton::setGlyphs(const QIcon &glyphs)
{
    m_glyphs = glyphs;
    const QList<QSize> sizes = glyphs.availableSizes();
    m_glyphSize
        = sizes.isEmpty() ? QSize() : *std::min_element(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
              return a.width() * a.height() < b.width() * b.height();
          });
    update();
}

QSize ImageButton::sizeHint() const
{
    return m_glyphSize.expandedTo(QSize(0, 0)) + QSize(9, 8);
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    if (m_glyphs.isNull())
        return;
    QRect target(QPoint(), m_glyphSize);
    target.moveCenter(rect().center());
    if (isDown())
        target.translate(1, 1);
    // The density of what is painted on: the window's backing store, or the
    // image of a grab, which has its own.
    const qreal density = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    painter.drawPixmap(target, m_glyphs.pixmap(m_glyphSize, density));
}

QPixmap loadGlyph(const QString &path)
{
    // Named by the suffix, the format needs no image plugin loaded to tell
    // it: asked to guess, Qt loads every plugin it has, which takes longer
    // than the rest of the window's set-up. QImage's own loader guesses even
    // with the format named, so the reader is told not to.
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    const QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error("Cannot read the image " + path.toStdString());
    QPixmap glyph = QPixmap::fromImage(image);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    glyph.setMask(QBitmap::fromImage(image.createMaskFromColor(transparent, Qt::MaskInColor)));
    return glyph;
}

QIcon loadGlyphs(const QStringList &paths)
{
    QIcon glyphs;
    for (const QString &path : paths)
        glyphs.addPixmap(loadGlyph(path));
    return glyphs;
}
