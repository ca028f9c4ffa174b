// The Compressor page's drawings, checked on the pictures they paint: each
// input's transfer curve through its points A, B and C in its colour, which
// curves a link mode shows, and the gain-reduction bar widths with the link
// modes' swaps.
#include "controls/CompCurves.h"

#include "controls/kvd/CompressorDrawing.h"
#include "core/kvd/LevelData.h"
#include "core/kvd/ProgramRecord.h"
#include "platform/Drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The curve colours by input: input 1 draws in magenta and input 2 in cyan.
constexpr QRgb Magenta = qRgb(255, 0, 255);
constexpr QRgb Cyan = qRgb(0, 255, 255);
constexpr QRgb Green = qRgb(0, 255, 0);
const QRgb CurveColour[2] = {Magenta, Cyan};

class CompCurvesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = g_programs[0];
        savedLevels = g_levels;
        ResetLevels(g_levels);
        // Gain make -Inf puts a curve wholly below the plot: nothing drawn.
        Rec().gainMake[0] = Rec().gainMake[1] = 0;
        Rec().compLinkMode = CompLinkIndividual;
        // The picture with both gain makes at -Inf. Drawn and Changed measure what a curve adds
        // against this baseline.
        bare = graph.RenderPicture();
    }
    void TearDown() override
    {
        g_programs[0] = saved;
        g_levels = savedLevels;
    }
    static ProgramRecord& Rec() { return g_programs[0]; }
    static void SetInput(int input, int threshold, int ratio, int gainMake)
    {
        Rec().threshold[input] = std::uint8_t(threshold);
        Rec().ratio[input] = std::uint8_t(ratio);
        Rec().gainMake[input] = std::uint8_t(gainMake);
    }
    // The colours the curves added to the bare picture.
    static int Drawn(const QImage& img, const QImage& bare, QRgb colour)
    {
        // A pixel counts only if it changed from the bare picture and now has exactly the colour.
        // Pixels of that colour already in the artwork are not counted.
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != bare.pixel(x, y) && img.pixel(x, y) == colour)
                    ++n;
        return n;
    }
    static int Changed(const QImage& img, const QImage& bare)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) != bare.pixel(x, y);
        return n;
    }

    ProgramRecord saved{};
    LevelData savedLevels{};
    CCompCurveGraph graph;
    QImage bare;
};

// Curve height at column x of the straight pieces A-B and B-C.
double IdealY(const CompCurve& c, int x)
{
    // At or right of B, interpolates on the A-B segment, and returns B's y when A and B share a
    // column, as they do for the defaults at (144, 4). Left of B, interpolates on the C-B segment.
    // For the 20 dB, ratio 2 case at x 124: 44 + (24 - 44) * (124 - 104) / (144 - 104) = 34.
    if (x >= c.b.x)
        return c.a.x == c.b.x ? c.b.y : c.b.y + double(c.a.y - c.b.y) * (x - c.b.x) / (c.a.x - c.b.x);
    return c.c.y + double(c.b.y - c.c.y) * (x - c.c.x) / (c.b.x - c.c.x);
}

struct CurveCase {
    const char* name;
    int threshold, ratio, gainMake;
    CompCurve points;  // as the drawing rule gives them
};

class CompCurveShapeTest : public CompCurvesTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(CompCurveShapeTest, PassesThroughItsPointsInTheInputsColourInsideThePlot)
{
    const CurveCase& c = GetParam();
    // The drawing rule must give exactly the tabled points before the picture is examined.
    const CompCurve got = CompCurveOf(c.threshold, c.ratio, c.gainMake);
    EXPECT_EQ((std::vector<int>{got.a.x, got.a.y, got.b.x, got.b.y, got.c.x, got.c.y}),
              (std::vector<int>{c.points.a.x, c.points.a.y, c.points.b.x, c.points.b.y, c.points.c.x, c.points.c.y}));
    for (int input = 0; input < 2; ++input) {
        SCOPED_TRACE(input);
        // IN-1 or IN-2 link mode shows only that input's curve, as the link-mode test checks, so
        // each input is examined alone in its own colour.
        Rec().compLinkMode = input == 0 ? CompLinkIn1 : CompLinkIn2;
        SetInput(input, c.threshold, c.ratio, c.gainMake);
        const QImage img = graph.RenderPicture();
        // Every column of the plot holds the curve within a pixel of the
        // ideal line where that lies inside, and nothing is drawn outside.
        int columns = 0;
        // Columns where the ideal line leaves the plot are skipped. Elsewhere, one of the three
        // rows around the rounded ideal y must hold the input's colour.
        for (int x = CompPlotMin; x < CompPlotMax; ++x) {
            const double y = IdealY(got, x);
            if (y < CompPlotMin || y > CompPlotMax - 1)
                continue;
            bool hit = false;
            for (int dy = -1; dy <= 1 && !hit; ++dy) {
                const int py = int(std::lround(y)) + dy;
                hit = py >= CompPlotMin && py < CompPlotMax && img.pixel(x, py) == CurveColour[input];
            }
            EXPECT_TRUE(hit) << "column " << x << " near " << y;
            ++columns;
        }
        // At least one column must fall inside, so a curve drawn wholly outside the plot cannot
        // pass.
        EXPECT_GT(columns, 0);
        // Everything in the 150 x 150 picture outside the plot square must match the bare picture,
        // which shows the curve is clipped to the plot.
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 150; ++x)
                if (x < CompPlotMin || y < CompPlotMin || x >= CompPlotMax || y >= CompPlotMax) {
                    ASSERT_EQ(img.pixel(x, y), bare.pixel(x, y)) << x << "," << y;
                }
        if (got.b.x >= CompPlotMin && got.b.x < CompPlotMax && got.b.y >= CompPlotMin && got.b.y < CompPlotMax) {
            EXPECT_EQ(img.pixel(got.b.x, got.b.y), CurveColour[input]);
        }
        // A gain make of 0 drops this input's curve below the plot again, so the next input's
        // picture holds only its own curve.
        SetInput(input, 0, 0, 0);
    }
}

// The scale is 2 px per dB and 0.5 dB per stored step. Threshold 40 (-20 dB) puts B at x = 144 -
// 40 = 104. Ratio 2 halves the rise to the right of B, so A.y = 44 - 40 / 2 = 24. Gain make 141
// (-20 dB) moves C from y 144 down to 184. In the last case, gain make 250 lifts C by 60 px (+30
// dB) to y 84, and B.x of 48 sits 48 dB down.
const CurveCase CurveCases[] = {
    {"Defaults_OnTheDiagonal", 0, 0, 181, {{144, 4}, {144, 4}, {4, 144}}},
    {"Threshold20dB_Ratio2", 40, 50, 181, {{144, 24}, {104, 44}, {4, 144}}},
    {"Threshold20dB_RatioInf_Flat", 40, 100, 181, {{144, 44}, {104, 44}, {4, 144}}},
    {"Ratio33_Threshold7_Truncated", 7, 33, 181, {{144, 6}, {137, 11}, {4, 144}}},
    {"GainMakePlus10dB_ClippedAtTop", 20, 60, 201, {{144, -4}, {124, 4}, {4, 124}}},
    {"GainMakeMinus20dB", 60, 75, 141, {{144, 89}, {84, 104}, {4, 184}}},
    {"StoredBytesOutOfRange_Clamped", 200, 250, 250, {{144, 40}, {48, 40}, {4, 84}}},
};
// The suffix is the case name, so each name must be unique and a valid test-name identifier.
INSTANTIATE_TEST_SUITE_P(Curves, CompCurveShapeTest, ::testing::ValuesIn(CurveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompCurvesTest, TheLinkModeDecidesWhichCurvesShow)
{
    SetInput(0, 40, 50, 181);
    SetInput(1, 20, 100, 170);
    struct Case {
        int mode;
        bool magenta, cyan;
    };
    // STEREO and IN-1 show only input 1's curve, and IN-2 shows only input 2's. The unknown mode 9
    // shows both, as INDIVIDUAL does.
    for (const Case& c : {Case{CompLinkIndividual, true, true}, Case{CompLinkStereo, true, false},
                          Case{CompLinkIn1, true, false}, Case{CompLinkIn2, false, true}, Case{9, true, true}}) {
        SCOPED_TRACE(c.mode);
        Rec().compLinkMode = std::uint8_t(c.mode);
        const QImage img = graph.RenderPicture();
        EXPECT_EQ(Drawn(img, bare, Magenta) > 0, c.magenta);
        EXPECT_EQ(Drawn(img, bare, Cyan) > 0, c.cyan);
        // Nothing but the curves' colours is added.
        EXPECT_EQ(Changed(img, bare), Drawn(img, bare, Magenta) + Drawn(img, bare, Cyan));
    }
    // Equal settings in INDIVIDUAL: IN-1 is drawn last, over IN-2.
    SetInput(1, 40, 50, 181);
    Rec().compLinkMode = CompLinkIndividual;
    // With identical curves, input 1's magenta covers every pixel of input 2's cyan.
    const QImage img = graph.RenderPicture();
    EXPECT_GT(Drawn(img, bare, Magenta), 0);
    EXPECT_EQ(Drawn(img, bare, Cyan), 0);
}

// The green bar's extent in a bar picture: left edge and width of the green
// run on row 4, and whether rows 2-7 (and only they) carry it.
struct Bar {
    // left -1 and width 0 stand for a bar with no green pixel on row 4.
    int left = -1, width = 0;
    bool rowsExact = true;
};
Bar Measure(const QImage& img)
{
    Bar b;
    // Counts every green pixel on row 4, whether contiguous or not. left is the first such column.
    for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, 4) == Green) {
            if (b.left < 0)
                b.left = x;
            ++b.width;
        }
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // rowsExact turns false if any green lies outside rows 2-7 of the run's columns, or if
            // any pixel inside that box is not green.
            const bool inBar = b.width > 0 && x >= b.left && x < b.left + b.width && y >= 2 && y < 8;
            if ((img.pixel(x, y) == Green) != inBar)
                b.rowsExact = false;
        }
    return b;
}

TEST_F(CompCurvesTest, BarWidthFollowsTheReductionTable)
{
    CGainReductionBar bar(0);
    const int empty = Measure(bar.RenderPicture()).width;
    EXPECT_EQ(empty, 0);
    struct Case {
        int value, width;
    };
    // Values of 90 and above draw nothing. From 89 down to 80 each step adds 4 px (89 gives 4, 80
    // gives 40). From 80 down to 56 each step adds 2 px (70 gives 60). Below that the width rises
    // in single 2 px steps to its cap of 94, reached at 50 and held to 0. The bar grows leftwards
    // from the fixed right edge GainBarRight.
    for (const Case& c : {Case{255, 0}, Case{90, 0}, Case{89, 4}, Case{80, 40}, Case{79, 42}, Case{70, 60},
                          Case{57, 86}, Case{56, 88}, Case{55, 88}, Case{54, 90}, Case{52, 92}, Case{51, 92},
                          Case{50, 94}, Case{0, 94}}) {
        SCOPED_TRACE(c.value);
        g_levels.compGr[0] = std::uint8_t(c.value);
        const Bar b = Measure(bar.RenderPicture());
        EXPECT_EQ(b.width, c.width);
        if (c.width > 0) {
            EXPECT_EQ(b.left + b.width, GainBarRight);
        }
        EXPECT_TRUE(b.rowsExact);
    }
}

TEST_F(CompCurvesTest, LinkModesSwapTheBarsValues)
{
    // Bar k shows input k's reduction: 80 draws 40 px, and 90 draws nothing.
    CGainReductionBar bars[2] = {CGainReductionBar(0), CGainReductionBar(1)};
    g_levels.compGr[0] = 80;  // 40 px
    g_levels.compGr[1] = 90;  // none
    struct Case {
        int mode;
        int width1, width2;
    };
    // STEREO and IN-1 give both bars input 1's value, IN-2 gives both input 2's value, and
    // INDIVIDUAL keeps each bar's own value.
    for (const Case& c : {Case{CompLinkIndividual, 40, 0}, Case{CompLinkStereo, 40, 40}, Case{CompLinkIn1, 40, 40},
                          Case{CompLinkIn2, 0, 0}}) {
        SCOPED_TRACE(c.mode);
        Rec().compLinkMode = std::uint8_t(c.mode);
        EXPECT_EQ(Measure(bars[0].RenderPicture()).width, c.width1);
        EXPECT_EQ(Measure(bars[1].RenderPicture()).width, c.width2);
    }
}

TEST(CompressorArtTest, PicturesHaveTheSizesAndPlacesTheDrawingRelyOn)
{
    struct Case {
        int id, width, height;
    };
    std::vector<Case> cases = {{140, 150, 150}, {249, 100, 10}, {141, 20, 281}, {134, 14, 16},
                               {211, 14, 14},   {212, 14, 14},  {1250, 14, 14}, {1251, 14, 14}};
    for (int id : {255, 256, 257, 287, 288, 289, 290, 299, 300, 301})
        cases.push_back({id, 32, 32});
    for (int id = 271; id <= 279; ++id)
        cases.push_back({id, 32, 32});
    for (int id = 291; id <= 298; ++id)
        cases.push_back({id, 32, 32});
    for (const Case& c : cases) {
        const QImage img = platform::LoadImageResource(c.id);
        EXPECT_EQ(img.size(), QSize(c.width, c.height)) << c.id;
    }
    // The bar lights rows 2-7 from x = 3 to 96: the empty bar is black there.
    const QImage bar = platform::LoadImageResource(249);
    for (int y = 2; y < 8; ++y)
        for (int x = 3; x < 97; ++x)
            ASSERT_EQ(bar.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
    // The plot square is black, grid lines every 20 pixels from 4 to 144 grey.
    const QImage graph = platform::LoadImageResource(140);
    EXPECT_EQ(graph.pixel(74, 60), qRgb(0, 0, 0));
    for (int k = 0; k <= 7; ++k) {
        int grey = 0;
        for (int y = 64; y < 72; ++y) {
            // Grid column k lies at x = 4 + 20k. At least two of the eight rows at y 64-71 must be
            // non-black for the line to count as present.
            const QRgb p = graph.pixel(4 + 20 * k, y);
            grey += p != qRgb(0, 0, 0);
        }
        EXPECT_GE(grey, 2) << "grid line " << k;
    }
}

} // namespace
