// The main window's level meter panel, checked on the pictures it paints:
// bar heights, lamps and their columns in both meter modes, and the two
// scale bitmaps it draws onto.
#include "controls/LevelMeter.h"

#include "core/kvd/LevelData.h"
#include "core/kvd/Settings.h"
#include "platform/Drawing.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

// Colours the meter lights with; Mask is the colour its bitmaps leave to show the button face.
constexpr QRgb Green = qRgb(0, 255, 0);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Orange = qRgb(255, 153, 0);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Mask = qRgb(0xC0, 0xC0, 0xC0);

// Meters in paint order: IN 1, IN 2, A-F.
constexpr std::array<int, 8> BarColumns{4, 53, 116, 139, 162, 185, 208, 231};
// Coarse mode moves the six output columns 9 pixels right of their bar columns; the two inputs
// keep theirs.
constexpr std::array<int, 8> LampColumns{4, 53, 125, 148, 171, 194, 217, 240};

// True only if every pixel of the w by h rectangle is exactly the colour; an empty rectangle
// counts as filled.
bool Filled(const QImage& img, int x, int y, int w, int h, QRgb colour)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (img.pixel(i, j) != colour)
                return false;
    return true;
}

// Every lamp is 6 by 3 pixels, with its top left corner at (x, y).
bool Lamp(const QImage& img, int x, int y, QRgb colour) { return Filled(img, x, y, 6, 3, colour); }

// Height of the green bar standing on y = 91, over the meter's full width;
// -1 when a green pixel stands above it (a broken bar).
int BarHeight(const QImage& img, int x)
{
    int h = 0;
    // Counts whole 6-pixel green rows upward from y = 90, at most 91 rows; the loop below then
    // checks that no green is left above the counted bar.
    while (h < 91 && Filled(img, x, 90 - h, 6, 1, Green))
        ++h;
    for (int y = 0; y < 91 - h; ++y)
        for (int i = x; i < x + 6; ++i)
            if (img.pixel(i, y) == Green)
                return -1;
    return h;
}

std::vector<int> LitLamps(const QImage& img, int x)
{
    std::vector<int> lit;
    // Coarse lamp k sits at y = 34 + 12k: k = 0 is the red top lamp at 34, and k = 4 is the bottom
    // lamp at 82, which lights first.
    for (int k = 0; k < 5; ++k)
        if (Lamp(img, x, 34 + 12 * k, k == 0 ? Red : Green))
            lit.push_back(k);
    return lit;
}

class LevelMeterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The meter draws from the globals g_levels and g_levelMeterMode, so they are saved here
        // and restored in TearDown for the tests that follow.
        savedLevels = g_levels;
        savedMode = g_levelMeterMode;
        ResetLevels(g_levels);
        g_levelMeterMode = 0;
    }
    void TearDown() override
    {
        g_levels = savedLevels;
        g_levelMeterMode = savedMode;
    }
    static void SetAllMeters(std::uint8_t v)
    {
        for (auto& l : g_levels.inLevel)
            l = v;
        for (auto& l : g_levels.outLevel)
            l = v;
    }
    // Sets the mode first, because RenderPicture reads the global mode; every picture is 290 by
    // 95.
    QImage Render(std::uint32_t mode)
    {
        g_levelMeterMode = mode;
        QImage picture = meter.RenderPicture();
        EXPECT_EQ(picture.size(), QSize(290, 95));
        return picture;
    }

    CLevelMeter meter;
    LevelData savedLevels{};
    std::uint32_t savedMode = 0;
};

TEST_F(LevelMeterTest, FineBarHeightFollowsTheSegmentTable)
{
    struct Case {
        int v, height;
        bool over;
    };
    // Fine bar heights: 0 to 29 show 2, and 30 jumps to 4. From there 30 to 59 climb in steps of 2
    // up to 22, 60 to 79 up to 42, and 80 to 89 up to 62. At 90 and above the bar stays 62 and the
    // red OVER lamp at y = 26 lights.
    const Case cases[] = {
        {0, 2, false},   {29, 2, false},  {30, 4, false},  {59, 22, false}, {60, 24, false},
        {79, 42, false}, {80, 44, false}, {89, 62, false}, {90, 62, true},  {255, 62, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        SetAllMeters(static_cast<std::uint8_t>(c.v));
        const QImage img = Render(0);
        for (const int x : BarColumns) {
            SCOPED_TRACE(x);
            EXPECT_EQ(BarHeight(img, x), c.height);
            EXPECT_EQ(Lamp(img, x, 26, Red), c.over);
        }
    }
}

TEST_F(LevelMeterTest, EachMeterShowsItsOwnValue)
{
    const std::uint8_t in[2] = {90, 0};
    const std::uint8_t out[6] = {30, 60, 80, 89, 0, 255};
    std::copy(std::begin(in), std::end(in), g_levels.inLevel);
    std::copy(std::begin(out), std::end(out), g_levels.outLevel);
    const int heights[8] = {62, 2, 4, 24, 44, 62, 2, 62};
    const bool over[8] = {true, false, false, false, false, false, false, true};
    // Lamp lists follow CoarseLamps' thresholds: 60 lights only lamp 4, 80 lights 2 to 4, 89
    // lights 1 to 4, and 90 or more lights all five.
    const std::vector<int> lamps[8] = {{0, 1, 2, 3, 4}, {}, {}, {4}, {2, 3, 4}, {1, 2, 3, 4}, {}, {0, 1, 2, 3, 4}};

    const QImage fine = Render(0);
    const QImage coarse = Render(1);
    for (int m = 0; m < 8; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(BarHeight(fine, BarColumns[m]), heights[m]);
        EXPECT_EQ(Lamp(fine, BarColumns[m], 26, Red), over[m]);
        EXPECT_EQ(LitLamps(coarse, LampColumns[m]), lamps[m]);
    }
}

TEST_F(LevelMeterTest, CoarseLampsLightByThreshold)
{
    struct Case {
        int v;
        std::vector<int> lit;
    };
    // Coarse thresholds: 50 lights lamp 4, 70 adds 3, 83 adds 2 and 84 adds 1; the red lamp 0
    // needs 90.
    const Case cases[] = {
        {0, {}}, {49, {}}, {50, {4}}, {70, {3, 4}}, {83, {2, 3, 4}}, {84, {1, 2, 3, 4}},
        {89, {1, 2, 3, 4}}, {90, {0, 1, 2, 3, 4}}, {255, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        SetAllMeters(static_cast<std::uint8_t>(c.v));
        const QImage img = Render(1);
        for (const int x : LampColumns) {
            SCOPED_TRACE(x);
            EXPECT_EQ(LitLamps(img, x), c.lit);
        }
    }
}

TEST_F(LevelMeterTest, OutputColumnsMoveWithTheMode)
{
    g_levels.outLevel[0] = 90;
    const QImage fine = Render(0);
    EXPECT_EQ(BarHeight(fine, 116), 62);
    // In fine mode nothing is drawn in the coarse lamp column of output A, x = 125.
    EXPECT_FALSE(Filled(fine, 125, 34, 6, 55, Green) || Lamp(fine, 125, 34, Red));

    const QImage coarse = Render(1);
    EXPECT_EQ(LitLamps(coarse, 125), (std::vector<int>{0, 1, 2, 3, 4}));
    for (int y = 0; y < 95; ++y)
        EXPECT_NE(coarse.pixel(118, y), Green) << y;  // no bar in lamp style

    // Inputs keep their column in both styles.
    g_levels.inLevel[1] = 90;
    EXPECT_EQ(BarHeight(Render(0), 53), 62);
    EXPECT_EQ(LitLamps(Render(1), 53).size(), 5u);
}

TEST_F(LevelMeterTest, CompAndLimiterLamps)
{
    // compGr below 90 lights the orange COMP lamp (IN 1) and 90 does not (IN 2). limiter[3]
    // non-zero lights meter 5, because outputs start at meter 2; limiter[5] = 0 stays black.
    g_levels.compGr[0] = 89;
    g_levels.compGr[1] = 90;
    g_levels.limiter[3] = 3;
    g_levels.limiter[5] = 0;
    for (const std::uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        const auto& cols = mode ? LampColumns : BarColumns;
        const QImage img = Render(mode);
        for (int m = 0; m < 8; ++m)
            EXPECT_TRUE(Lamp(img, cols[m], 17, m == 0 || m == 5 ? Orange : Black)) << m;
    }
    // compGr 255 leaves the COMP lamp black, while limiter 255 still lights it.
    g_levels.compGr[0] = 255;
    g_levels.limiter[3] = 255;
    const QImage img = Render(0);
    EXPECT_TRUE(Lamp(img, BarColumns[0], 17, Black));
    EXPECT_TRUE(Lamp(img, BarColumns[5], 17, Orange));
}

TEST_F(LevelMeterTest, ResetLevelsReturnsTheMetersToRest)
{
    SetAllMeters(255);
    // compGr 0 would light every COMP lamp before the reset, so the black lamps below show that
    // ResetLevels cleared it.
    for (auto& c : g_levels.compGr)
        c = 0;
    for (auto& l : g_levels.limiter)
        l = 1;
    ResetLevels(g_levels);

    const QImage fine = Render(0);
    const QImage coarse = Render(1);
    for (int m = 0; m < 8; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(BarHeight(fine, BarColumns[m]), 2);
        EXPECT_FALSE(Lamp(fine, BarColumns[m], 26, Red));
        EXPECT_TRUE(Lamp(fine, BarColumns[m], 17, Black));
        EXPECT_TRUE(LitLamps(coarse, LampColumns[m]).empty());
        EXPECT_TRUE(Lamp(coarse, LampColumns[m], 17, Black));
    }
}

TEST_F(LevelMeterTest, PictureIsCopiedTenPixelsIn)
{
    // Sets a distinct button colour so the test can see where the face shows through the mask
    // colour.
    QPalette p = meter.palette();
    p.setColor(QPalette::Button, QColor(10, 200, 30));
    meter.setPalette(p);
    g_levels.inLevel[0] = 90;
    meter.resize(398, 106);
    const QImage expected = Render(0);
    const QImage shown = meter.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The widget is 398 by 106, larger than the picture, and the picture appears 10 pixels in from
    // the top left.
    EXPECT_EQ(shown.copy(10, 10, 290, 95), expected);
    // The mask-coloured gap between the panels shows the button face.
    EXPECT_EQ(expected.pixel(66, 50), qRgb(10, 200, 30));
}

// Counts the paints that reach the control's window.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        // Returning false lets each paint go through to the meter; the filter only counts.
        return false;
    }
};

TEST_F(LevelMeterTest, RepaintsOnlyWhenWhatItShowsChanges)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        bool repaints;
    };
    // Each case builds on the state left by the one before. The bar segment 30 to 32 draws the
    // same as 30, and 50 to 69 light the same lamps, so neither repaints. The meter mode stays
    // coarse from the mode case on, which is why the last output cases are lamp cases.
    const Case cases[] = {
        {"same bar segment (30 to 32)", [] { g_levels.inLevel[0] = 32; }, false},
        {"next bar segment", [] { g_levels.inLevel[0] = 33; }, true},
        {"output bar", [] { g_levels.outLevel[5] = 90; }, true},
        {"no gain reduction either way", [] { g_levels.compGr[1] = 255; }, false},
        {"COMP lamp lights", [] { g_levels.compGr[1] = 89; }, true},
        {"limiter stays lit", [] { g_levels.limiter[2] = 3; }, false},
        {"limiter goes out", [] { g_levels.limiter[2] = 0; }, true},
        {"meter mode", [] { g_levelMeterMode = 1; }, true},
        {"same lamps (50 to 69)", [] { g_levels.outLevel[0] = 69; }, false},
        {"one more lamp", [] { g_levels.outLevel[0] = 70; }, true},
        {"field not shown (PEQ over)", [] { g_levels.peqOver[0] = 1; }, false},
    };
    g_levels.inLevel[0] = 30;
    g_levels.outLevel[0] = 50;
    g_levels.limiter[2] = 1;
    PaintCounter counter;
    meter.resize(310, 115);
    meter.installEventFilter(&counter);
    meter.show();
    // The first UpdateIfChanged always repaints, so later comparisons start from what was actually
    // shown.
    meter.UpdateIfChanged();  // before its first paint it always repaints
    QApplication::processEvents();
    ASSERT_GE(counter.paints, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        counter.paints = 0;
        meter.UpdateIfChanged();
        QApplication::processEvents();
        EXPECT_EQ(counter.paints > 0, c.repaints);
    }
}

// The drawing only adds lit parts: the bitmaps must print the tracks and
// dark lamps exactly where it draws, in colours it never lights with.
TEST(LevelMeterArtworkTest, TracksAndLampsArePrintedWhereTheMeterDraws)
{
    struct Rect {
        int x, y, w, h;
    };
    const auto check = [](const QImage& art, const std::vector<Rect>& rects) {
        for (const Rect& r : rects)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    // The alpha is forced to 255 so the colour test ignores it; opacity is checked
                    // on its own just below.
                    const QRgb px = art.pixel(x, y) | 0xFF000000u;
                    EXPECT_TRUE(px != Mask && px != Green && px != Red && px != Orange)
                        << "(" << x << ", " << y << ")";
                    EXPECT_EQ(qAlpha(art.pixel(x, y)), 255) << "(" << x << ", " << y << ")";
                }
    };
    const QImage fine = platform::LoadImageResource(442);
    const QImage coarse = platform::LoadImageResource(443);
    ASSERT_EQ(fine.size(), QSize(290, 95));
    ASSERT_EQ(coarse.size(), QSize(290, 95));

    std::vector<Rect> fineRects, coarseRects;
    for (const int x : BarColumns) {
        fineRects.push_back({x, 17, 6, 3});  // COMP / LIMITER
        fineRects.push_back({x, 26, 6, 3});  // OVER
        fineRects.push_back({x, 29, 6, 62}); // bar track
    }
    for (const int x : LampColumns) {
        coarseRects.push_back({x, 17, 6, 3});
        for (int k = 0; k < 5; ++k)
            coarseRects.push_back({x, 34 + 12 * k, 6, 3});
    }
    check(fine, fineRects);
    check(coarse, coarseRects);
    // Both leave the button face around and between their panels.
    EXPECT_EQ(fine.pixel(66, 50) | 0xFF000000u, Mask);
    EXPECT_EQ(coarse.pixel(66, 50) | 0xFF000000u, Mask);
}

} // namespace
