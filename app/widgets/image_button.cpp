#include "image_button.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>

#include <stdexcept>

ImageButton::ImageButton(QWidget *parent)
    : QAbstractButton(parent)
{
}

void ImageButton::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    update();
}

QSize ImageButton::sizeHint() const
{
    return m_glyph.size() + QSize(9, 8);
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    if (m_glyph.isNull())
        return;
    QRect target(QPoint(), m_glyph.size());
    target.moveCenter(rect().center());
    if (isDown())
        target.translate(1, 1);
    painter.drawPixmap(target, m_glyph);
}

QPixmap loadGlyph(const QString &path)
{
    const QImage image(path);
    if (image.isNull())
        throw std::runtime_error("Cannot read the image " + path.toStdString());
    QPixmap glyph = QPixmap::fromImage(image);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    glyph.setMask(QBitmap::fromImage(image.createMaskFromColor(transparent, Qt::MaskInColor)));
    return glyph;
}
