// The Block tab's diagram: clicks that select tabs, the overlays lit from
// the current program on the painted picture, and the two bitmaps the
// overlays copy from.
#include "controls/BlockDiagram.h"
#include "tests/app/ControllerAppFixture.h"

#include "core/kvd/ProgramRecord.h"
#include "platform/Drawing.h"
#include "tests/platform/WidgetEvents.h"

#include <QPalette>

#include <gtest/gtest.h>

namespace {

struct Region {
    int x, y, w, h;
};

// The green channel must exceed both red and blue by more than 60. qRgb(40, 200, 40) counts; the
// mask grey 0xC0C0C0 does not. Reddish needs a margin of 100.
bool Greenish(QRgb c) { return qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60; }
bool Reddish(QRgb c) { return qRed(c) > qGreen(c) + 100 && qRed(c) > qBlue(c) + 100; }

// Scans the half-open rectangle from x to x + w and from y to y + h, and counts the pixels the
// predicate accepts.
int Count(const QImage& img, Region r, bool (*pred)(QRgb))
{
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            n += pred(img.pixel(x, y)) ? 1 : 0;
    return n;
}
// One qualifying pixel is enough to call a region lit, or red for Red.
bool Lit(const QImage& img, Region r) { return Count(img, r, Greenish) > 0; }
bool Red(const QImage& img, Region r) { return Count(img, r, Reddish) > 0; }

bool SamePixels(const QImage& a, const QImage& b, Region r)
{
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// Blocks of the diagram and the regions the overlays copy.
const Region InputSelect{1, 11, 20, 179};
const Region Generator{1, 200, 58, 32};
const Region Select{31, 11, 20, 179};
const Region SwitchBefore{54, 26, 22, 152};
const Region SwitchAfter{185, 26, 22, 152};
const Region Matrix{249, 1, 25, 222};
// Channel 1's blocks sit 101 pixels below channel 0's. For example, Geq(1) is {78, 116, 105, 32}.
Region Geq(int n) { return {78, 15 + 101 * n, 105, 32}; }
Region Peq(int n) { return {78, 56 + 101 * n, 54, 32}; }
Region Comp(int n) { return {137, 56 + 101 * n, 46, 32}; }
Region Delay(int n) { return {210, 36 + 101 * n, 35, 32}; }
enum OutBlock { Hpf, Lpf, Eq3, Level, Limiter, OutDelay, Phase, Muting };
// The six output rows are 38 pixels apart, and x and w are indexed by OutBlock, so the enum order
// must follow the arrays. For example, Out(2, Level) is {403, 77, 45, 32}.
Region Out(int k, OutBlock b)
{
    static const int x[] = {284, 320, 356, 403, 453, 499, 538, 580};
    static const int w[] = {32, 32, 43, 45, 42, 35, 38, 40};
    return {x[b], 1 + 38 * k, w[b], 32};
}

// The picture with the mask colour shown as the widget's button face.
QImage OnFace(int bitmapId, const QColor& face)
{
    // Paints the bitmap over the face colour with 0xC0C0C0 treated as the mask colour, so the
    // comparison sees the same pixels the widget shows.
    QImage img(677, 233, QImage::Format_RGB32);
    img.fill(face);
    QPainter p(&img);
    platform::DrawMasked(p, 0, 0, platform::LoadImageResource(bitmapId), qRgb(0xC0, 0xC0, 0xC0));
    return img;
}

class BlockDiagramTest : public ::testing::Test {
protected:
    // Program 0 and the current slot are globals. They are saved here and restored in TearDown, so
    // a test's changes do not carry into the next test.
    void SetUp() override
    {
        saved = g_programs[0];
        savedSlot = g_currentSlot;
        SetDefaultProgram();
    }
    void TearDown() override
    {
        g_programs[0] = saved;
        g_currentSlot = savedSlot;
    }
    ProgramRecord& P() { return g_programs[0]; }
    CBlockDiagram diagram;
    ProgramRecord saved{};
    std::uint32_t savedSlot = 0;
};

TEST_F(BlockDiagramTest, DefaultProgramLightsInputGeqMatrixAndTheSetFilters)
{
    const QImage img = diagram.RenderPicture();
    ASSERT_EQ(img.size(), QSize(677, 233));
    EXPECT_TRUE(Lit(img, InputSelect));
    EXPECT_FALSE(Lit(img, Generator));
    EXPECT_TRUE(Lit(img, Select));
    EXPECT_TRUE(Lit(img, Matrix));
    for (int n = 0; n < 2; ++n) {
        EXPECT_TRUE(Lit(img, Geq(n))) << n;
        EXPECT_FALSE(Lit(img, Peq(n))) << n;
        EXPECT_FALSE(Lit(img, Comp(n))) << n;
        EXPECT_FALSE(Lit(img, Delay(n))) << n;
    }
    // In the default program, the switches before the EQ match the unlit bitmap 453 exactly.
    EXPECT_TRUE(SamePixels(img, OnFace(453, diagram.palette().color(QPalette::Button)), SwitchBefore));
    for (int k = 0; k < 6; ++k) {
        const OutputRecord& o = P().output[k];
        EXPECT_EQ(Lit(img, Out(k, Hpf)), o.hpfFrequency != 0) << k;
        // The expected state comes from the default record's own bytes: HPF is lit when its
        // frequency byte is nonzero, and LPF is lit below 122.
        EXPECT_EQ(Lit(img, Out(k, Lpf)), o.lpfFrequency < 122) << k;
        for (OutBlock b : {Eq3, Level, Limiter, OutDelay, Phase})
            EXPECT_FALSE(Lit(img, Out(k, b))) << k << "/" << b;
        EXPECT_FALSE(Red(img, Out(k, Muting))) << k;
    }

    // sourceMode 1 moves the light from the input select to the generator. A nonzero
    // masterDelay[1] lights only channel 1's delay.
    P().sourceMode = 1;
    P().masterDelay[1] = 96;
    const QImage gen = diagram.RenderPicture();
    EXPECT_FALSE(Lit(gen, InputSelect));
    EXPECT_TRUE(Lit(gen, Generator));
    EXPECT_FALSE(Lit(gen, Delay(0)));
    EXPECT_TRUE(Lit(gen, Delay(1)));
}

TEST_F(BlockDiagramTest, AnyNonzeroEqModeByteShowsThePeqPath)
{
    P().geqOn[0] = P().geqOn[1] = 1;
    P().peqOn[0] = 1;
    P().compOn[1] = 1;
    P().eqMode = 1;
    // The eqMode 1 picture is the reference. Stored bytes 2 and 255 must draw it pixel for pixel,
    // and 0 must differ from it.
    const QImage peq = diagram.RenderPicture();
    for (const std::uint8_t stored : {std::uint8_t(2), std::uint8_t(255)}) {
        P().eqMode = stored;
        EXPECT_EQ(diagram.RenderPicture(), peq) << int(stored);
    }
    P().eqMode = 0;
    EXPECT_NE(diagram.RenderPicture(), peq);
}

TEST_F(BlockDiagramTest, PeqModeMovesTheSwitchesAndLightsPeqAndCompressorByLinkMode)
{
    P().eqMode = 1;
    P().geqOn[0] = P().geqOn[1] = 1;
    P().peqOn[0] = 1;
    P().peqLevel[1] = 181;
    P().peqOn[1] = 0;
    const QColor face = diagram.palette().color(QPalette::Button);
    // The lit bitmap on the widget's face, used to check that both switch areas take the lit
    // artwork in PEQ mode.
    const QImage lit = OnFace(454, face);

    struct Case {
        int link, on0, on1, gain1;
        bool comp0, comp1;
    };
    // Each case gives a link mode, both compressor on flags and input 2's gain make, with input
    // 1's gain make fixed at 181. The PEQ and GEQ expectations stay the same throughout, so only
    // the compressor blocks depend on the case.
    for (const Case& c : {Case{0, 0, 1, 181, false, true}, Case{1, 1, 0, 181, true, true},
                          Case{2, 1, 0, 181, true, true}, Case{2, 0, 1, 181, false, false},
                          Case{3, 0, 1, 181, true, true}, Case{3, 1, 0, 190, false, true}}) {
        P().compLinkMode = std::uint8_t(c.link);
        P().compOn[0] = std::uint8_t(c.on0);
        P().compOn[1] = std::uint8_t(c.on1);
        P().gainMake[0] = 181;
        P().gainMake[1] = std::uint8_t(c.gain1);
        const QImage img = diagram.RenderPicture();
        EXPECT_EQ(Lit(img, Comp(0)), c.comp0) << "link " << c.link;
        EXPECT_EQ(Lit(img, Comp(1)), c.comp1) << "link " << c.link;
        EXPECT_TRUE(Lit(img, Peq(0)));
        EXPECT_FALSE(Lit(img, Peq(1)));
        EXPECT_FALSE(Lit(img, Geq(0)));
        EXPECT_FALSE(Lit(img, Geq(1)));
        EXPECT_TRUE(SamePixels(img, lit, SwitchBefore));
        EXPECT_TRUE(SamePixels(img, lit, SwitchAfter));
    }
}

TEST_F(BlockDiagramTest, OutputBlocksFollowTheirOutputAndMutingShowsRed)
{
    for (auto& o : P().output) {
        // Every output starts with HPF 0 and LPF 122, which both draw unlit, so only the changes
        // below can light anything.
        o.hpfFrequency = 0;
        o.lpfFrequency = 122;
    }
    OutputRecord& o = P().output[3];
    o.eq[2].type = EqTypeNotch;
    o.level = 180;
    o.limiter = 1;
    o.delay = 1;
    o.phase = 1;
    // outputOn 0 is what turns output 3's muting block red.
    o.outputOn = 0;
    // 121 is one below 122, the lowest LPF byte that stays unlit, so output 1's LPF lights.
    P().output[1].lpfFrequency = 121;
    // Bytes past the tables are off, as the Output page shows them.
    P().output[0].hpfFrequency = 200;
    P().output[0].lpfFrequency = 0;
    P().output[0].eq[0] = {EqTypePeaking, 0, 24, 46};
    const QImage img = diagram.RenderPicture();
    // Output 0's out-of-table HPF, LPF and EQ bytes leave its blocks unlit. The loop below also
    // checks its HPF and EQ blocks.
    EXPECT_FALSE(Lit(img, Out(0, Lpf)));
    for (OutBlock b : {Eq3, Level, Limiter, OutDelay, Phase})
        EXPECT_TRUE(Lit(img, Out(3, b))) << b;
    EXPECT_TRUE(Red(img, Out(3, Muting)));
    EXPECT_FALSE(Lit(img, Out(3, Hpf)));
    EXPECT_TRUE(Lit(img, Out(1, Lpf)));
    for (int k : {0, 1, 2, 4, 5}) {
        for (OutBlock b : {Hpf, Eq3, Level, Limiter, OutDelay, Phase})
            EXPECT_FALSE(Lit(img, Out(k, b))) << k << "/" << b;
        EXPECT_FALSE(Red(img, Out(k, Muting))) << k;
    }
}

// The overlays copy these regions of 454 over 453: each must hold its
// block, unlit in 453 and lit in 454; the click rectangles lie on blocks.
TEST(BlockDiagramArtworkTest, LitBitmapMatchesTheUnlitLayoutInEveryOverlayRegion)
{
    // The overlays copy regions from 454 onto 453, so both bitmaps must share the 677 x 233
    // picture size.
    const QImage unlit = platform::LoadImageResource(453);
    const QImage lit = platform::LoadImageResource(454);
    ASSERT_EQ(unlit.size(), QSize(677, 233));
    ASSERT_EQ(lit.size(), QSize(677, 233));

    std::vector<Region> regions{InputSelect, Generator, Select, Matrix};
    for (int n = 0; n < 2; ++n)
        for (Region r : {Geq(n), Peq(n), Comp(n), Delay(n)})
            regions.push_back(r);
    for (int k = 0; k < 6; ++k)
        for (OutBlock b : {Hpf, Lpf, Eq3, Level, Limiter, OutDelay, Phase})
            regions.push_back(Out(k, b));
    for (Region r : regions) {
        EXPECT_FALSE(Lit(unlit, r)) << r.x << "," << r.y;
        EXPECT_TRUE(Lit(lit, r)) << r.x << "," << r.y;
    }
    for (int k = 0; k < 6; ++k) {
        EXPECT_FALSE(Red(unlit, Out(k, Muting))) << k;
        EXPECT_TRUE(Red(lit, Out(k, Muting))) << k;
    }
    // Never lit: the D/A blocks and the output letters.
    EXPECT_TRUE(SamePixels(unlit, lit, {620, 0, 57, 233}));
    // The switch regions must differ between the bitmaps, or moving the switches would not show.
    EXPECT_FALSE(SamePixels(unlit, lit, SwitchBefore));
    EXPECT_FALSE(SamePixels(unlit, lit, SwitchAfter));

    // Every pixel inside a click rectangle, with right and bottom excluded, must be drawn block in
    // the unlit bitmap, never the mask grey.
    const CBlockDiagram d;
    std::vector<CBlockDiagram::Rect> rects{d.m_inputRect, d.m_generatorRect};
    for (int n = 0; n < 2; ++n)
        for (const auto& r : {d.m_geqRect[n], d.m_peqRect[n], d.m_compRect[n], d.m_delayRect[n]})
            rects.push_back(r);
    const QRgb mask = qRgb(0xC0, 0xC0, 0xC0);
    for (const auto& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ASSERT_NE(unlit.pixel(x, y) & 0xFFFFFF, mask & 0xFFFFFF) << "gap in block at " << x << "," << y;
}

class BlockPageTest : public ControllerAppFixture {};

TEST_F(BlockPageTest, ClicksOnBlocksSelectTheirTabs)
{
    RunController([&](CControllerDlg& main) {
        CBlockDiagram& diagram = main.m_blockPage.m_blockDiagram;
        ASSERT_EQ(g_currentPage, 14);
        EXPECT_EQ(diagram.geometry(), QRect(9, 22, 677, 233));
        EXPECT_EQ(diagram.m_pOwner, &main.m_blockPage);

        struct Case {
            int x, y, tab;  // -1: nothing selected
        };
        // The cases probe edges. (1, 11) is the input block's corner and selects tab 0, while (21,
        // 11) lies just past it and selects nothing. (132, 60) falls between the PEQ and
        // compressor blocks. (400, 33) falls in the gap between output rows 0 and 1, while (400,
        // 39) is on row 1's top edge and selects tab 8.
        for (const Case& c : {Case{1, 11, 0}, Case{21, 11, -1}, Case{40, 100, -1}, Case{30, 210, 0},
                              Case{100, 20, 1}, Case{182, 146, 2}, Case{78, 56, 3}, Case{131, 187, 4},
                              Case{137, 56, 5}, Case{182, 187, 5}, Case{132, 60, -1}, Case{210, 36, 6},
                              Case{244, 167, 6}, Case{260, 100, -1}, Case{284, 1, 7}, Case{400, 33, -1},
                              Case{400, 39, 8}, Case{575, 222, 12}, Case{600, 10, -1}, Case{660, 100, -1}}) {
            // Each click starts from the Block tab (14), so a click that selects nothing must
            // leave the page at 14.
            ChooseTab(main, 14);
            ASSERT_TRUE(main.m_blockPage.IsWindowCreated());
            testinput::Click(&diagram, QPoint(c.x, c.y));
            // Lets the deferred deletions queued by the tab change run before the page is checked.
            FlushDeferredDeletes();
            EXPECT_EQ(g_currentPage, c.tab < 0 ? 14 : c.tab) << c.x << "," << c.y;
            // The tab control's selection must agree with g_currentPage, not just the global.
            EXPECT_EQ(main.TabCtrl()->GetCurSel(), g_currentPage) << c.x << "," << c.y;
        }
    });
}

} // namespace
