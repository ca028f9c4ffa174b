/*
 * Tests the drawing helpers: the fixed palette, masked image drawing through an offscreen canvas,
 * and finding image files by numeric id. They also cover dialog font mapping and the nesting of
 * the wait cursor. Each test calls the functions directly and checks pixels, sizes or counters.
 */
#include "platform/Drawing.h"
#include "platform/Fonts.h"
#include "platform/WaitCursor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>

using namespace platform;

namespace {

TEST(Drawing, PaletteHasTheSevenFixedEntries)
{
    const QRgb expected[] = {qRgb(255, 0, 0),   qRgb(255, 153, 0), qRgb(204, 204, 0), qRgb(204, 0, 0),
                             qRgb(255, 0, 153), qRgb(153, 0, 255), qRgb(140, 140, 189)};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(PaletteColor(i).rgb(), expected[i]) << i;
    // Only indices 0 to 6 exist, and any other index gives an invalid colour.
    EXPECT_FALSE(PaletteColor(7).isValid());
    EXPECT_FALSE(PaletteColor(-1).isValid());
}

TEST(Drawing, DrawMaskedLeavesMaskPixelsUntouched)
{
    const QRgb mask = qRgb(0xC0, 0xC0, 0xC0);
    QImage picture(4, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, mask);
    picture.setPixel(1, 0, qRgb(10, 20, 30));
    picture.setPixel(2, 0, mask);
    picture.setPixel(3, 0, qRgb(0xC0, 0xC0, 0xC1));  // one step off: drawn

    // The canvas face colour fills wherever the picture leaves a pixel unpainted. Blitting the
    // whole canvas at x 0 covers the target, so the target's own fill never shows.
    OffscreenCanvas canvas(6, 1, QColor(1, 2, 3));
    DrawMasked(canvas.Painter(), 1, 0, picture, mask);
    QImage target(6, 1, QImage::Format_RGB32);
    target.fill(qRgb(50, 60, 70));
    QPainter painter(&target);
    canvas.BlitTo(painter, 0, 0);
    painter.end();

    const QRgb face = qRgb(1, 2, 3);
    // The picture is drawn from x 1, so picture pixel i lands at target x i+1. Its two mask
    // pixels, at x 1 and x 3, show the face colour.
    const QRgb expected[] = {face, face, qRgb(10, 20, 30), face, qRgb(0xC0, 0xC0, 0xC1), face};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(target.pixel(x, 0), expected[x]) << x;
}

TEST(Drawing, ImageFilesAreFoundByIdPrefix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage png(3, 2, QImage::Format_RGB32);
    png.fill(Qt::blue);
    ASSERT_TRUE(png.save(dir.filePath("123-meter.png")));
    QFile svg(dir.filePath("12-knob.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='17' height='9'>"
              "<rect width='17' height='9' fill='#ff0000'/></svg>");
    svg.close();

    // 12 finds 12-knob.svg and not 123-meter.png, and 1 finds neither file. Matching is by the
    // whole id before the '-', not by any leading digits.
    EXPECT_TRUE(FindImageFile(dir.path(), 12).endsWith("12-knob.svg"));
    EXPECT_TRUE(FindImageFile(dir.path(), 123).endsWith("123-meter.png"));
    EXPECT_TRUE(FindImageFile(dir.path(), 1).isEmpty());
    const QImage knob = LoadImageFile(FindImageFile(dir.path(), 12));
    // The SVG is rendered at its declared 17 by 9 size.
    EXPECT_EQ(knob.size(), QSize(17, 9));
    EXPECT_EQ(knob.pixel(8, 4), qRgb(255, 0, 0));
    EXPECT_EQ(LoadImageFile(FindImageFile(dir.path(), 123)).size(), QSize(3, 2));
    EXPECT_TRUE(LoadImageResource(987654).isNull());
}

TEST(Fonts, DialogFontsMapToLiberationSansAtFixedPixelSizes)
{
    for (const char* face : {"Arial", "MS Sans Serif"}) {
        const QFont font = DialogFont(face, 8);
        EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans")) << face;
        EXPECT_EQ(font.pixelSize(), 11) << face;
        EXPECT_EQ(font.weight(), QFont::Normal);
        // QFontInfo checks that the resolved font really is Liberation Sans, not just the
        // requested family.
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    }
    EXPECT_EQ(DialogFont("Arial", 12).pixelSize(), 16);
}

TEST(WaitCursorTest, NestsAndNeverGoesBelowZero)
{
    EXPECT_EQ(WaitCursorDepth(), 0);
    BeginWaitCursor();
    BeginWaitCursor();
    EXPECT_EQ(WaitCursorDepth(), 2);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    EndWaitCursor();
    EndWaitCursor();
    // A third End with the depth already at 0 leaves it at 0. The override cursor is removed only
    // when the depth returns to 0.
    EndWaitCursor();
    EXPECT_EQ(WaitCursorDepth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
