// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

// A raised button that shows an image only, at the image's design size.
// The image is a set of pixmaps of one drawing (a QIcon): the smallest one
// gives the design size and is shown at one device pixel per pixel; a screen
// of higher pixel density gets the set's larger pixmap for its density.
class ImageButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QPixmap glyph READ glyph WRITE setGlyph)

public:
    explicit ImageButton(QWidget *parent = nullptr);

    // The image at its design size, one pixmap pixel per device pixel.
    QPixmap glyph() const;
    // An image of one size only.
    void setGlyph(const QPixmap &glyph);

    const QIcon &glyphs() const { return m_glyphs; }
    void setGlyphs(const QIcon &glyphs);
    QSize glyphSize() const { return m_glyphSize; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_glyphs;
    QSize m_glyphSize;
};

// The image as a glyph: its bottom-left pixel's colour is transparent.
// Throws std::runtime_error when the image cannot be read.
QPixmap loadGlyph(const QString &path);

// The images as glyphs of one drawing at several sizes, the design size
// first. Throws std::runtime_error when one cannot be read.
QIcon loadGlyphs(const QStringList &paths);
