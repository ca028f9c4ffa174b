#pragma once
// Drawing helpers for the drawn controls: the application's fixed palette,
// masked pictures (one colour drawn transparent), the pictures compiled
// into the program, and an off-screen canvas that is composed once and
// copied to the window in one go, so frequent repaints do not flicker.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <memory>

namespace platform {

constexpr int PaletteSize = 7;
// Entries 0-5 are the output channel colours A-F, 6 the lamp colour.
// An index outside 0-6 gives an invalid colour.
QColor PaletteColor(int index);

// The face colour of buttons and dialogs, which masked pixels show.
QColor ButtonFace();

// A copy of image in which every pixel of maskColour (alpha ignored) is
// fully transparent.
QImage WithMaskTransparent(const QImage& image, QRgb maskColour);
// Draws image at (x, y) leaving the pixels under maskColour as they were.
void DrawMasked(QPainter& painter, int x, int y, const QImage& image, QRgb maskColour);

// Draws the part source of image (all of it when source is null) at (x, y),
// leaving the pixels under maskColour as they were.
void DrawMasked(QPainter& painter, int x, int y, const QImage& image, QRgb maskColour, const QRect& source);

// The picture with resource id: the one file in the resource folder
// ":/art/" whose name starts with "<id>-". SVG is rendered at its own width
// and height in pixels; PNG is loaded as it is. Null when there is none.
// Resource pictures are read and rendered once per id and size and kept for
// the life of the program: the QImage returned shares the kept pixels, and
// DrawMasked of a kept picture draws its masked form, which is also made
// only once per mask colour. So a paint may ask for its pictures every time.
QImage LoadImageResource(int id);
// An icon: icons and bitmaps number apart, so where a bitmap has an icon's
// id the icon's file is "icon-<id>-<purpose>"; otherwise as LoadImageResource.
QImage LoadIconResource(int id);
// The same picture rendered at size (an SVG drawn to that size, any other
// picture scaled to it); an empty size is the picture's own.
QImage LoadImageResource(int id, const QSize& size);
// The kept picture id with every pixel of maskColour transparent
// (WithMaskTransparent, premultiplied for quick drawing). Null when there is none.
QImage MaskedImageResource(int id, QRgb maskColour);
// Draws the part source (all when null) of the kept picture id at (x, y)
// with the pixels of maskColour transparent.
void DrawMaskedResource(QPainter& painter, int x, int y, int id, QRgb maskColour, const QRect& source = QRect());
// The same lookup in another folder (a directory or a resource path).
QString FindImageFile(const QString& folder, int id);
// Loads one picture file as LoadImageResource does.
QImage LoadImageFile(const QString& path);

class OffscreenCanvas {
public:
    // A width x height picture filled with fill (the button face by default).
    OffscreenCanvas(int width, int height, const QColor& fill = ButtonFace());
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    QPainter& Painter();
    // Ends the drawing and copies the whole picture to (x, y) of target.
    void BlitTo(QPainter& target, int x, int y);
    // The picture as drawn so far (ends the drawing).
    const QImage& Image();
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }

private:
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace platform
