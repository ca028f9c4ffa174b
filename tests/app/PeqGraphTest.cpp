// The PEQ page's graph: what it draws from the record, and the three drags
// as a user makes them, with what reaches the unit at every move.
#include "tests/app/PeqPageFixture.h"

#include "controls/PeqGraph.h"
#include "platform/Drawing.h"

#include <cmath>

using namespace resources;

namespace {

bool IsGreen(QRgb c) { return c == qRgb(0, 255, 0); }
bool IsRed(QRgb c) { return c == qRgb(255, 0, 0); }
bool IsCyan(QRgb c) { return c == qRgb(0, 255, 255); }

EqBand Peq(EqType type, int frequency, int gain, int q = 46)
{
    return EqBand{type, std::uint8_t(frequency), std::uint8_t(gain), std::uint8_t(q)};
}

class PeqGraphTest : public PeqPageFixture {
protected:
    // Band b of IN-1 (and the page rebuilt from it), then band b selected.
    void SetBand(int b, EqBand band, int input = 0)
    {
        Band(b, input) = band;
        ShowTab(3 + input);
        SelectBand(b);
        Sent();
    }
    QImage Picture() { return Graph().RenderPicture(); }
    void Move(QPoint at) { testinput::Mouse(&Graph(), QEvent::MouseMove, at, Qt::LeftButton); }
    void Press(QPoint at) { testinput::Press(&Graph(), at); }
    void Release(QPoint at) { testinput::Release(&Graph(), at); }
    struct Points {
        QPoint handle, leftQ, rightQ;
    };
    // The selected band's handle points.
    Points Handles()
    {
        const GraphHandles h = Graph().SelectedHandles();
        EXPECT_TRUE(h.shown);
        auto at = [&](GraphHandle which) { return QPoint(h.Point(which).x, h.Point(which).y); };
        return {at(GraphHandle::Diamond), at(GraphHandle::LeftQ), at(GraphHandle::RightQ)};
    }
};

TEST_F(PeqGraphTest, PeakingBandAtOneKilohertzPeaksAtColumn213WithItsHandleOnThePeak)
{
    Band(0, 0) = Peq(EqTypePeaking, 69, 36);  // +6 dB
    ShowTab(3);
    ASSERT_EQ(Page().FrequencyToGraphColumn(0), 213);

    QImage img = Picture();
    const double* total = Graph().m_response[CPeqGraph::BandCount];
    EXPECT_EQ(std::max_element(total, total + GraphPointCount) - total, 213);
    EXPECT_DOUBLE_EQ(total[213], 6.0);
    // 4 pixels a dB from 0 dB at y 102, axis point p at x = p + 38.
    EXPECT_TRUE(IsGreen(img.pixel(251, 78)));
    for (int y = 7; y < 78; ++y)
        ASSERT_FALSE(IsGreen(img.pixel(251, y))) << y;
    EXPECT_TRUE(IsGreen(img.pixel(38 + 381, 102)));  // flat far away
    // No band selected: no marker, no red curve, no handle; the band's label is green.
    EXPECT_FALSE(IsCyan(img.pixel(251, 150)));
    EXPECT_FALSE(IsRed(img.pixel(251, 78)));
    auto labelHas = [&](const QImage& pic, bool (*colour)(QRgb)) {
        for (int y = 225; y < 235; ++y)
            for (int x = 245; x < 258; ++x)
                if (colour(pic.pixel(x, y)))
                    return true;
        return false;
    };
    EXPECT_TRUE(labelHas(img, IsGreen));

    SelectBand(0);
    img = Picture();
    const Points h = Handles();
    EXPECT_EQ(h.handle, QPoint(251, 78));
    EXPECT_EQ(h.leftQ, QPoint(251 - 62, 78));  // q 46: 10 + 2 x 26 pixels
    EXPECT_EQ(h.rightQ, QPoint(251 + 62, 78));
    EXPECT_TRUE(IsCyan(img.pixel(251, 150)));  // marker
    EXPECT_TRUE(IsCyan(img.pixel(246, 77)) || IsCyan(img.pixel(247, 77)));  // the diamond's edge
    EXPECT_TRUE(IsCyan(img.pixel(220, 78)));   // the Q line
    EXPECT_TRUE(IsRed(img.pixel(251 + 100, 102)) || IsRed(img.pixel(251 + 100, 101)));
    EXPECT_TRUE(labelHas(img, IsCyan));
    EXPECT_FALSE(labelHas(img, IsGreen));

    // GEQ mode draws the curves and labels but no handles.
    Rec().eqMode = 0;
    img = Picture();
    EXPECT_TRUE(IsCyan(img.pixel(251, 150)));
    EXPECT_FALSE(IsCyan(img.pixel(220, 78)));
    EXPECT_FALSE(IsCyan(img.pixel(246, 78)));
    Press(QPoint(251, 78));
    Move(QPoint(251, 60));
    Release(QPoint(251, 60));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Band(0, 0), Peq(EqTypePeaking, 69, 36));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(PeqGraphTest, ExactCentresAndBadBytesDrawWithoutNotANumber)
{
    // Every type at 100 Hz, 1 kHz and 10 kHz, where the section's t is unbounded.
    const int centres[] = {29, 69, 109};
    int b = 0;
    for (int i : centres)
        for (EqType type : {EqTypePeaking, EqTypeBandpass, EqTypeHiShelf})
            Band(b++, 0) = Peq(type, i, 40, 30);
    Band(9, 0) = Peq(EqTypeLoShelf, 69, 10);
    Band(10, 0) = Peq(EqTypeNotch, 69, 24, 30);
    ShowTab(3);
    Picture();
    for (int s = 0; s <= CPeqGraph::BandCount; ++s)
        for (int p = 0; p < GraphPointCount; ++p)
            ASSERT_FALSE(std::isnan(Graph().m_response[s][p])) << "row " << s << " point " << p;
    // The notch's minus infinity draws the total down to the lower edge.
    const double centre = Graph().m_response[CPeqGraph::BandCount][213];
    EXPECT_TRUE(std::isinf(centre) && centre < 0);
    EXPECT_EQ(CPeqGraph::HeightOf(centre), 198);
    EXPECT_EQ(CPeqGraph::HeightOf(std::nan("")), 198);

    // Bytes out of range: an unknown type and a frequency past the table
    // draw as Off; gain and q are cut to their tables.
    for (int k = 0; k < CPeqGraph::BandCount; ++k)
        Band(k, 0) = Peq(EqTypeOff, 69, 24);
    Band(0, 0) = Peq(EqType(9), 69, 48);
    Band(1, 0) = Peq(EqTypePeaking, 200, 48);
    Band(2, 0) = Peq(EqTypePeaking, 69, 250, 250);
    ShowTab(3);
    Picture();
    const double* total = Graph().m_response[CPeqGraph::BandCount];
    EXPECT_DOUBLE_EQ(total[213], 12.0);
    SelectBand(2);
    EXPECT_EQ(Handles().handle, QPoint(251, 102 - 48));
    EXPECT_EQ(Handles().leftQ.x(), 251 - 10);
    EXPECT_EQ(Band(2, 0).gain, 250);  // kept until the user edits it
}

TEST_F(PeqGraphTest, HandleDragSendsFrequencyAndGainAtEveryMoveEvenUnchanged)
{
    SetBand(0, Peq(EqTypePeaking, 69, 36));
    Press(QPoint(252, 79));  // one pixel off the handle's centre
    Move(QPoint(252, 71));   // the handle to y 70: 16 steps of 2 pixels above 0 dB
    Move(QPoint(252, 71));
    EXPECT_EQ(Sent(), (std::vector<std::string>{Frame("022100069"), Frame("023100040"), Frame("022100069"),
                                                Frame("023100040")}));
    EXPECT_EQ(Band(0, 0), Peq(EqTypePeaking, 69, 40));
    EXPECT_EQ(Text(IdcPeqGainEdit), Page().FormatValue("%sdB", GainText(40)));

    // Far out of the plot both clamp: frequency 121, gain +12 dB.
    Move(QPoint(2000, -500));
    Release(QPoint(2000, -500));
    EXPECT_EQ(Sent(), (std::vector<std::string>{Frame("022100121"), Frame("023100048")}));
    EXPECT_EQ(Text(IdcPeqFrequencyEdit), Page().FormatValue("%sHz", FrequencyText(121)));
    EXPECT_EQ(Graph().m_dragHandle, 0);
    Move(QPoint(100, 100));  // released: nothing more
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PeqGraphTest, FrequencyDragTakesTheNearestColumnWithinTheTypesLimits)
{
    struct Case {
        const char* name;
        EqBand band;
        int toX;  // pointer x, grabbed on the handle's centre
        int frequency;
    };
    // Column 6 + 3i is index i; the handle of index i is at x = 44 + 3i.
    const Case cases[] = {
        {"vertical drag at 18.8 kHz stays", Peq(EqTypePeaking, 120, 24), 404, 120},
        {"one pixel right is still 120", Peq(EqTypePeaking, 120, 24), 405, 120},
        {"two pixels right is 121", Peq(EqTypePeaking, 120, 24), 406, 121},
        {"one pixel left of 1 kHz", Peq(EqTypeNotch, 69, 24), 250, 69},
        {"far left stops at 1", Peq(EqTypeBandpass, 40, 24), -300, 1},
        {"Hi-Shelf far right stops at 110", Peq(EqTypeHiShelf, 100, 30), 900, 110},
        {"Lo-Shelf far left stops at 12", Peq(EqTypeLoShelf, 30, 30), 0, 12},
        {"Lo-Shelf far right reaches 121", Peq(EqTypeLoShelf, 30, 30), 900, 121},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBand(3, c.band);
        const QPoint h = Handles().handle;
        Press(h);
        Move(QPoint(c.toX, h.y()));
        Release(QPoint(c.toX, h.y()));
        EXPECT_EQ(Band(3, 0).frequency, c.frequency);
        const std::vector<std::string> sent = Sent();
        ASSERT_FALSE(sent.empty());
        char code[16];
        std::snprintf(code, sizeof code, "022103%03d", c.frequency);
        EXPECT_EQ(sent[0], Frame(code));
        // Bandpass and Notch have no gain to drag.
        const bool hasGain = c.band.type != EqTypeBandpass && c.band.type != EqTypeNotch;
        EXPECT_EQ(sent.size(), hasGain ? 2u : 1u);
    }
}

TEST_F(PeqGraphTest, QHandlesSetQByTheirSpread)
{
    SetBand(5, Peq(EqTypePeaking, 69, 36));
    const Points h = Handles();
    // Grabbed 3 pixels inside the left handle; 10 pixels further out is q 41.
    Press(QPoint(h.leftQ.x() - 3, h.leftQ.y()));
    Move(QPoint(h.leftQ.x() - 13, h.leftQ.y() + 30));
    Release(QPoint(h.leftQ.x() - 13, h.leftQ.y() + 30));
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame("024105041")});
    EXPECT_EQ(Band(5, 0).q, 41);
    EXPECT_EQ(Band(5, 0).frequency, 69);
    EXPECT_EQ(Text(IdcPeqQEdit), QText(41));

    // At q 72 the handles are 10 pixels from the centre; inward keeps 72.
    SetBand(5, Peq(EqTypeNotch, 69, 24, 72));
    const Points tight = Handles();
    EXPECT_EQ(tight.rightQ.x() - tight.handle.x(), 10);
    Press(QPoint(tight.rightQ.x() + 2, tight.rightQ.y()));
    Move(QPoint(tight.handle.x() - 40, tight.rightQ.y()));
    Move(QPoint(tight.rightQ.x() + 2 + 300, tight.rightQ.y()));
    Release(QPoint(0, 0));
    EXPECT_EQ(Sent(), (std::vector<std::string>{Frame("024105072"), Frame("024105000")}));

    // Shelves have no Q handles: a press there does nothing.
    SetBand(5, Peq(EqTypeHiShelf, 69, 36, 46));
    Press(QPoint(251 - 65, 102 - 24));
    Move(QPoint(150, 50));
    Release(QPoint(150, 50));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PeqGraphTest, LinkedDragWritesBothInputsAndSendsChannelZero)
{
    for (int linked : {1, 0}) {
        SCOPED_TRACE(linked ? "linked" : "not linked");
        Rec().peqLink = std::uint8_t(linked);
        Band(4, 0) = Peq(EqTypePeaking, 50, 24);
        SetBand(4, Peq(EqTypePeaking, 50, 24), 1);
        const QPoint h = Handles().handle;
        Press(h);
        Move(QPoint(h.x() + 30, h.y()));  // ten indices up
        Release(QPoint(h.x() + 30, h.y()));
        const char ch = linked ? '0' : '2';
        EXPECT_EQ(Sent(), (std::vector<std::string>{Frame(std::string("022") + ch + "04060"),
                                                    Frame(std::string("023") + ch + "04024")}));
        EXPECT_EQ(Band(4, 1).frequency, 60);
        EXPECT_EQ(Band(4, 0).frequency, linked ? 60 : 50);
    }
}

TEST_F(PeqGraphTest, ADragStepRecomputesOnlyTheMovedBand)
{
    for (int b = 0; b < CPeqGraph::BandCount; ++b)
        Band(b, 0) = Peq(EqTypePeaking, 10 + 10 * b, 30);
    SetBand(6, Band(6, 0));
    Picture();
    const long long before = Graph().ComputedSections();
    Picture();
    EXPECT_EQ(Graph().ComputedSections(), before);
    const QPoint h = Handles().handle;
    Press(h);
    for (int k = 1; k <= 5; ++k)
        Move(QPoint(h.x() + 3 * k, h.y()));
    Release(h);
    EXPECT_EQ(Graph().ComputedSections(), before + 5);
}

} // namespace
