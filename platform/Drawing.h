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

// The picture with resource id: the one file in the resource folder
// ":/art/" whose name starts with "<id>-". SVG is rendered at its own width
// and height in pixels; PNG is loaded as it is. Null when there is none.
QImage LoadImageResource(int id);
// An icon: icons and bitmaps number apart, so where a bitmap has an icon's
// id the icon's file is "icon-<id>-<purpose>"; otherwise as LoadImageResource.
QImage LoadIconResource(int id);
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
