// The Output graph on the Output page: the responses it computes and keeps,
// the curves on the grabbed picture, and the drags with their sends.
#include "tests/app/OutputPageFixture.h"

#include "controls/OutputGraph.h"
#include "controls/kvd/EqResponse.h"

#include <functional>

namespace {

using OutputGraphTest = OutputPageFixture;

// Output k flat at 0 dB plus level: no filters, no bands.
void Flat(int k, int level = 181)
{
    // Flat writes straight into the program record, so the caller must Show the page afterwards
    // for the graph to read it. HPF 0 and LPF 122 are the filters' off values.
    OutputRecord& o = g_programs[0].output[k];
    o.hpfFrequency = 0;
    o.lpfFrequency = 122;
    for (EqBand& b : o.eq)
        b = NeutralBand;
    // Level 181 is 0 dB at 0.5 dB a step: 193 is +6 dB, 141 is -20 dB and 121 is -30 dB.
    o.level = std::uint8_t(level);
}

// NearColour also accepts the pixel one row above or below y, so a curve rounded to the
// neighbouring row still matches.
bool NearColour(const QImage& img, int x, int y, const QColor& c)
{
    for (int dy = -1; dy <= 1; ++dy)
        if (img.pixelColor(x, y + dy).rgb() == c.rgb())
            return true;
    return false;
}

// X maps a plot column to a picture x; the plot starts 39 pixels in.
int X(int column) { return column + 39; }

TEST_F(OutputGraphTest, HpfBendsTheTotalWhereTheFilterTableSays)
{
    for (int type : {0, 4, 9, 11}) {
        SCOPED_TRACE(type);
        Flat(0);
        Out(0).hpfType = std::uint8_t(type);
        Out(0).hpfFrequency = 40;
        Show(0);
        COutputGraph& g = Page().m_graph;
        const QImage img = g.RenderPicture();
        // Column p reads table entry p - 3*40 + 366, so p 7 reads entry 253. Each frequency index
        // shifts the curve by three columns.
        const double* row = FilterResponseTable()[type];
        int drawn = 0;
        for (int p = 7; p < GraphPointCount; p += 7) {
            const double want = row[p - 3 * 40 + 366];
            EXPECT_DOUBLE_EQ(g.m_response[0][COutputGraph::TotalSection][p], want) << p;
            // Inside the plot the curve is where the value says (off it, under the frame).
            if (want > -58.0 && want < 22.0) {
                EXPECT_TRUE(NearColour(img, X(p), COutputGraph::Height(want), platform::PaletteColor(0))) << p;
                ++drawn;
            }
        }
        // At least 21 points must land inside the plot and be found on the picture, so a curve
        // drawn entirely off the plot cannot pass.
        EXPECT_GT(drawn, 20);
    }
}

// A filter or band the page shows as Off gets no label under the plot,
// whatever byte is stored.
TEST_F(OutputGraphTest, BytesShownOffDrawNoLabel)
{
    // Renders the picture for a record changed by set and keeps only the strip from y 180 down,
    // where the labels sit. Two equal strips mean the setting drew no label.
    const auto labels = [this](const std::function<void(OutputRecord&)>& set) {
        Flat(0);
        set(Out(0));
        Show(0);
        const QImage img = Page().m_graph.RenderPicture();
        return img.copy(0, 180, img.width(), img.height() - 180);
    };
    // HPF 200 and LPF 0 lie past the frequency tables and draw like the off values 0 and 122. A
    // peaking band at frequency 0 draws like an Off band.
    EXPECT_EQ(labels([](OutputRecord& o) { o.hpfFrequency = 200; }),
              labels([](OutputRecord& o) { o.hpfFrequency = 0; }));
    EXPECT_EQ(labels([](OutputRecord& o) { o.lpfFrequency = 0; }),
              labels([](OutputRecord& o) { o.lpfFrequency = 122; }));
    EXPECT_EQ(labels([](OutputRecord& o) { o.eq[1] = {EqTypePeaking, 0, 24, 46}; }),
              labels([](OutputRecord& o) { o.eq[1] = {EqTypeOff, 0, 24, 46}; }));
    // A band in use does get one.
    EXPECT_NE(labels([](OutputRecord& o) { o.eq[1] = {EqTypePeaking, 1, 24, 46}; }),
              labels([](OutputRecord& o) { o.eq[1] = {EqTypeOff, 1, 24, 46}; }));
}

TEST_F(OutputGraphTest, HeightsClipToTheFrame)
{
    struct Case {
        double db;
        int y;
    } cases[] = {{0.0, 54}, {24.0, 6}, {24.1, 5}, {-60.0, 174}, {-60.1, 175}, {-0.25, 55}, {0.25, 53}, {-1000, 175}};
    for (const Case& c : cases)
        EXPECT_EQ(COutputGraph::Height(c.db), c.y) << c.db;
}

TEST_F(OutputGraphTest, DisplayMaskAddsOtherOutputsInTheirColours)
{
    // A at 0 dB, C at -20 dB (y 94), E at -30 dB (y 114).
    Flat(0);
    // C at 141 is 40 steps below 181, so -20 dB and y 54 + 40 = 94. E at 121 is -30 dB and y 114.
    Flat(2, 141);
    Flat(4, 121);
    // displayMask uses the link masks' bits: 0x08 adds C, E (0x02) is left out, and 0x20 is A's
    // own bit.
    Out(0).displayMask = 0x20 | 0x08;
    Show(0);
    const QImage img = Page().m_graph.RenderPicture();
    EXPECT_TRUE(NearColour(img, X(200), 54, platform::PaletteColor(0)));
    EXPECT_TRUE(NearColour(img, X(200), 94, platform::PaletteColor(2)));
    EXPECT_FALSE(NearColour(img, X(200), 114, platform::PaletteColor(4)));

    // The selector: a click on E's box adds E, on A's own box changes nothing.
    CDisplayChSelector& sel = Page().m_selector;
    // Boxes start at x 5, 14 pixels apart. E's box (index 4) starts at 61, so the click lands at
    // 66; the second click lands on A's own box.
    testinput::Click(&sel, QPoint(5 + 14 * 4 + 5, 9));
    testinput::Click(&sel, QPoint(5 + 5, 9));
    EXPECT_EQ(Out(0).displayMask, 0x20 | 0x08 | 0x02);
    const QImage more = Page().m_graph.RenderPicture();
    EXPECT_TRUE(NearColour(more, X(200), 114, platform::PaletteColor(4)));
    EXPECT_TRUE(Params().empty()) << "the mask is never sent";
    const QImage boxesImg = sel.RenderPicture();
    // An output in the mask has its box filled in its colour at y 5; B, not in the mask, does not.
    EXPECT_EQ(boxesImg.pixelColor(5 + 14 * 4 + 5, 5).rgb(), platform::PaletteColor(4).rgb());
    EXPECT_NE(boxesImg.pixelColor(5 + 14 * 1 + 5, 5).rgb(), platform::PaletteColor(1).rgb());
}

TEST_F(OutputGraphTest, SelectorBoxesEndBetweenTheirRightEdges)
{
    struct Case {
        int x, y, box;
    } cases[] = {{5, 4, 0}, {15, 14, 0}, {16, 9, -1}, {17, 9, -1}, {19, 9, 1}, {85, 9, 5}, {86, 9, -1}, {10, 3, -1}, {10, 15, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(CDisplayChSelector::BoxAt(c.x, c.y), c.box) << c.x << "," << c.y;
}

TEST_F(OutputGraphTest, ResponsesAreRecomputedOnlyWhereTheRecordChanged)
{
    Show(0);
    COutputGraph& g = Page().m_graph;
    // The first update after Show may compute; the second, with nothing changed, must not.
    g.UpdateResponses();
    const int before = g.ComputeCount();
    g.UpdateResponses();
    EXPECT_EQ(g.ComputeCount(), before);
    // Two fields of D change, yet the count rises by one, not two.
    Out(3).eq[1].gain = 30;
    Out(3).level = 100;
    g.UpdateResponses();
    EXPECT_EQ(g.ComputeCount(), before + 1);
}

// Drags go to every member of the group, one command per move for the
// shown output, and forget the HPF values the members kept.
TEST_F(OutputGraphTest, HpfDragWritesTheGroupClearsKeptValuesAndSendsEachMove)
{
    // A, C and E are linked (0x2A). C and E keep HPF values in the Off-button memory that the drag
    // must clear.
    for (int k : {0, 2, 4})
        Out(k).linkMask = 0x2A;
    Flat(0);
    Out(0).hpfFrequency = 40;
    g_offButtonMemory.output[2].hpfFrequency = 70;
    g_offButtonMemory.output[4].hpfFrequency = 71;
    Show(0);
    // Selecting the HPF is what makes its handle draggable.
    Click(IdcFilterButton0);
    COutputGraph& g = Page().m_graph;
    g.UpdateResponses();
    const GraphPoint h = g.Handles(0).h;
    // The handle's column is 6 plus 3 per frequency index, so index 40 sits at column 126.
    ASSERT_EQ(h.x, X(6 + 3 * 40));
    // Pressing two pixels right of the handle still grabs it.
    testinput::Press(&g, QPoint(h.x + 2, h.y));
    // Each three-pixel move right is one frequency step, and vertical movement does nothing for an
    // HPF. So 40 becomes 41, then 42, and x 0, left of the lowest column, turns the filter Off.
    // Each move sends its own 042 frame, and the release sends none.
    testinput::Mouse(&g, QEvent::MouseMove, QPoint(h.x + 2 + 3, h.y + 30), Qt::LeftButton);
    testinput::Mouse(&g, QEvent::MouseMove, QPoint(h.x + 2 + 6, h.y), Qt::LeftButton);
    testinput::Mouse(&g, QEvent::MouseMove, QPoint(0, h.y), Qt::LeftButton);
    testinput::Release(&g, QPoint(0, h.y));
    EXPECT_EQ(Params(), (std::vector<std::string>{"0420041", "0420042", "0420000"}));
    for (int k : {0, 2, 4}) {
        EXPECT_EQ(Out(k).hpfFrequency, 0) << k;
        EXPECT_EQ(g_offButtonMemory.output[k].hpfFrequency, 0) << k;
    }
    // The page follows the drag: the filter reads Off and its Off button is disabled.
    EXPECT_EQ(Text(IdcOutFrequencyEdit), " Off  ");
    EXPECT_EQ(Button(IdcFilterOff0)->text().toStdString(), "OFF");
    EXPECT_FALSE(Button(IdcFilterOff0)->isEnabled());
}

TEST_F(OutputGraphTest, LpfDragStopsAtTheLastColumnAndTurnsOffPastIt)
{
    Flat(0);
    Out(0).lpfFrequency = 100;
    Show(0);
    Click(IdcFilterButton0 + 1);
    COutputGraph& g = Page().m_graph;
    g.UpdateResponses();
    const GraphPoint h = g.Handles(1).h;
    testinput::Press(&g, QPoint(h.x, h.y));
    // Column 370 is the last one, index 121. Dragging past it, to x 430, gives 122, the LPF's off
    // value.
    testinput::Mouse(&g, QEvent::MouseMove, QPoint(X(370), h.y), Qt::LeftButton);
    EXPECT_EQ(Out(0).lpfFrequency, 121);
    testinput::Mouse(&g, QEvent::MouseMove, QPoint(430, h.y), Qt::LeftButton);
    testinput::Release(&g, QPoint(430, h.y));
    EXPECT_EQ(Out(0).lpfFrequency, 122);
    EXPECT_EQ(Params(), (std::vector<std::string>{"0440121", "0440122"}));
}

TEST_F(OutputGraphTest, EqDragsMoveFrequencyGainAndQWithTheLevelOffset)
{
    for (int k : {0, 2, 4})
        Out(k).linkMask = 0x2A;
    Flat(0, 193);  // +6.0 dB: handles 12 pixels higher
    for (int k : {0, 2, 4})
        Out(k).eq[1] = {EqTypePeaking, 69, 24, 46};
    Show(0);
    Click(IdcFilterButton0 + 3);
    COutputGraph& g = Page().m_graph;
    g.UpdateResponses();
    const GraphHandles hs = g.Handles(3);
    // A peaking band shows both the main handle and the Q handles.
    ASSERT_TRUE(hs.shown && hs.hasQ);
    // The +6 dB level lifts the handle of the 0 dB band by 12 pixels, at two pixels per dB.
    EXPECT_EQ(hs.h.y, 54 - 12);
    testinput::Press(&g, QPoint(hs.h.x, hs.h.y));
    // One move three right and six up gives one frequency step (69 to 70) and six gain steps (24
    // to 30, 3 dB at 0.5 dB a step). They are sent as a 046 frame, then a 047 frame, for output 0
    // band 01, and reach C and E.
    testinput::Mouse(&g, QEvent::MouseMove, QPoint(hs.h.x + 3, hs.h.y - 6), Qt::LeftButton);
    testinput::Release(&g, QPoint(hs.h.x + 3, hs.h.y - 6));
    EXPECT_EQ(Params(), (std::vector<std::string>{"046001070", "047001030"}));
    for (int k : {0, 2, 4})
        EXPECT_EQ(Out(k).eq[1], (EqBand{EqTypePeaking, 70, 30, 46})) << k;
    EXPECT_EQ(Text(IdcOutLevelEdit), std::string(GainText(30)) + "dB");

    // The right Q handle pulled out by 4 pixels: q 2 lower.
    g.UpdateResponses();
    const GraphHandles q = g.Handles(3);
    const GraphRect r = q.RightQRect();
    testinput::Press(&g, QPoint(r.left + 1, r.top + 5));
    testinput::Mouse(&g, QEvent::MouseMove, QPoint(r.left + 5, r.top + 5), Qt::LeftButton);
    testinput::Release(&g, QPoint(r.left + 5, r.top + 5));
    // Pulling the handle 4 pixels outward lowers q by two indices, 46 to 44, and the change
    // reaches E through the group.
    EXPECT_EQ(Params(), std::vector<std::string>{"048001044"});
    EXPECT_EQ(Out(4).eq[1].q, 44);
}

TEST_F(OutputGraphTest, MinusInfLevelPutsTheHandlesOutOfReach)
{
    Flat(0, 0);
    Out(0).hpfFrequency = 40;
    Show(0);
    Click(IdcFilterButton0);
    COutputGraph& g = Page().m_graph;
    g.UpdateResponses();
    // At level 0 (-Inf) the handles sit far below the picture, so presses over the whole height
    // find nothing to drag.
    EXPECT_GT(g.Handles(0).h.y, 1000);
    for (int y = 0; y < 217; y += 4)
        testinput::Press(&g, QPoint(g.Handles(0).h.x, y));
    EXPECT_EQ(g.m_dragHandle, 0);
    // The total runs under the bottom of the frame, nowhere inside the plot.
    const QImage img = g.RenderPicture();
    // Every row from the top of the frame to the bottom of the plot is checked for the curve's
    // colour.
    for (int y = 6; y < 174; ++y)
        EXPECT_NE(img.pixelColor(X(200), y).rgb(), platform::PaletteColor(0).rgb()) << y;
}

} // namespace
