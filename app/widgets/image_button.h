#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A raised button that shows an image only.
class ImageButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QPixmap glyph READ glyph WRITE setGlyph)

public:
    explicit ImageButton(QWidget *parent = nullptr);

    const QPixmap &glyph() const { return m_glyph; }
    void setGlyph(const QPixmap &glyph);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_glyph;
};

// The image as a glyph: its bottom-left pixel's colour is transparent.
// Throws std::runtime_error when the image cannot be read.
QPixmap loadGlyph(const QString &path);
