// The drawn control base: one picture composed off screen (button face,
// masked background, the control's drawing) and copied in one go.
#include "controls/DrawnStatic.h"

#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// A base control over a real background bitmap that records what its
// drawing step saw.
class ProbeStatic : public CDrawnStatic {
public:
    ProbeStatic(int bitmapId, int width, int height, int blitX = 0, int blitY = 0)
    {
        m_bitmapId = bitmapId;
        m_imageWidth = width;
        m_width = width;
        m_height = height;
        m_blitX = blitX;
        m_blitY = blitY;
    }
    bool ObjectsReleased() const { return m_pMemDC == nullptr && m_pMemBitmap == nullptr; }

    int contentCalls = 0;
    bool drewInPaint = false;

protected:
    void DrawContent(QPainter& painter) override
    {
        ++contentCalls;
        drewInPaint = InPaint() && m_pMemBitmap != nullptr && painter.isActive();
        painter.fillRect(0, 0, 2, 2, QColor(1, 2, 3));
    }
};

void SetButtonFace(QWidget& w, const QColor& c)
{
    QPalette p = w.palette();
    p.setColor(QPalette::Button, c);
    w.setPalette(p);
}

// 442 is the Fine meter scale: (66, 50) lies in the mask-coloured gap between
// its two panels, (30, 5) on a printed panel.
constexpr int MaskX = 66, MaskY = 50;
constexpr int PanelX = 30, PanelY = 5;

TEST(DrawnStaticTest, MaskColourShowsTheCurrentButtonFace)
{
    ProbeStatic control(442, 290, 95);
    for (const QColor face : {QColor(10, 200, 30), QColor(250, 240, 200)}) {
        SetButtonFace(control, face);
        const QImage picture = control.RenderPicture();
        ASSERT_EQ(picture.size(), QSize(290, 95));
        EXPECT_EQ(picture.pixel(MaskX, MaskY), face.rgb());
        EXPECT_NE(picture.pixel(PanelX, PanelY), face.rgb());
        EXPECT_NE(qRed(picture.pixel(PanelX, PanelY)), 0xC0);
    }
}

TEST(DrawnStaticTest, PaintComposesOncePerPaintAndReleasesItsObjects)
{
    ProbeStatic control(442, 290, 95, 7, 5);
    SetButtonFace(control, QColor(10, 200, 30));
    control.resize(310, 110);
    EXPECT_TRUE(control.ObjectsReleased());

    const QImage expected = control.RenderPicture();
    control.contentCalls = 0;
    const QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);

    EXPECT_EQ(control.contentCalls, 1);
    EXPECT_TRUE(control.drewInPaint);
    EXPECT_FALSE(control.InPaint());
    EXPECT_TRUE(control.ObjectsReleased());
    // The whole picture lands at (m_blitX, m_blitY), the control's own drawing included.
    EXPECT_EQ(shown.copy(7, 5, 290, 95), expected);
    EXPECT_EQ(shown.pixel(7, 5), qRgb(1, 2, 3));
}

TEST(DrawnStaticTest, NoBitmapIdPaintsNothing)
{
    for (const int id : {0, -1}) {
        ProbeStatic control(id, 40, 30);
        EXPECT_TRUE(control.RenderPicture().isNull());
        control.resize(40, 30);
        control.grab();
        EXPECT_EQ(control.contentCalls, 0);
        EXPECT_TRUE(control.ObjectsReleased());
    }
}

TEST(DrawnStaticTest, MissingBitmapLeavesTheButtonFaceAndStillDraws)
{
    ProbeStatic control(9999, 40, 30);
    SetButtonFace(control, QColor(10, 200, 30));
    const QImage picture = control.RenderPicture();
    ASSERT_EQ(picture.size(), QSize(40, 30));
    EXPECT_EQ(control.contentCalls, 1);
    EXPECT_EQ(picture.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(picture.pixel(39, 29), qRgb(10, 200, 30));
}

} // namespace
