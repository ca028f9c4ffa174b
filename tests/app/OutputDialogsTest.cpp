// The CH Link and PEQ Flat (Output Ch) dialogs, opened from the Output page
// and from the Edit menu, with the frames they send.
#include "tests/app/OutputPageFixture.h"

#include "core/ControllerApp.h"
#include "pages/ChLinkDlg.h"
#include "pages/OutputEqFlatDlg.h"
#include "resources/OutputDialogTemplates.h"

namespace {

using OutputDialogsTest = OutputPageFixture;

// m_cell holds rectangles in the client widget's coordinates, so the cell centre is mapped from
// the client into dialog coordinates before the click is sent to the dialog.
void ClickCell(CChLinkDlg& d, int row, int output)
{
    const QPoint inClient = d.m_cell[row][output].center();
    testinput::Click(&d, d.Client()->mapTo(&d, inClient));
}

// Opens the CH Link dialog through the Link Ch picture and runs act in it.
void RunFromPicture(OutputDialogsTest& t, std::function<void(CChLinkDlg&)> act)
{
    // The handler runs only once the dialog has gone modal, so act sees the dialog fully built.
    // The press and release on the Link Ch picture below are what open it, and processEvents lets
    // work queued by the release run before the caller checks results.
    platform::SetModalHandler([act](platform::Dialog& d) {
        auto* dlg = dynamic_cast<CChLinkDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        act(*dlg);
    });
    const QRect pic = t.Page().GetDlgItem(resources::IdcLinkPicture)->geometry();
    t.PressPage(pic.center());
    t.ReleasePage(pic.center());
    QApplication::processEvents();
}

TEST_F(OutputDialogsTest, RowsFromInconsistentMasksAndOkWritesAPartition)
{
    // A names B and C, C names A (without its own bit), E names D: overlapping groups.
    const std::uint8_t masks[6] = {0x38, 0x10, 0x20, 0x04, 0x06, 0x01};
    // Bit 0x20 is A, down to 0x01 for F: 0x38 is A, B and C, 0x10 is B, 0x04 is D and 0x06 is D
    // and E.
    for (int k = 0; k < 6; ++k)
        Out(k).linkMask = masks[k];
    Show(0);
    LinkRows rows{};
    // The dialog turns the overlapping masks into disjoint rows. A's row takes 0x38, and C is
    // absorbed into it. D, E and F each get a row of their own, and the last two rows stay empty.
    // Each token starts in its own output's column.
    RunFromPicture(*this, [&](CChLinkDlg& d) {
        rows = d.m_rows;
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(d.m_token[c]->geometry().left(), d.m_cell[0][c].left()) << "own column " << c;
        d.Item<QAbstractButton>(platform::IdOk)->click();
    });
    EXPECT_EQ(rows, (LinkRows{0x38, 0x04, 0x02, 0x01, 0, 0}));
    // After OK each member stores its whole row, so A, B and C all hold 0x38. One 054 frame
    // carries the masks as three-digit decimals, with 0x38 sent as 056.
    const std::uint8_t want[6] = {0x38, 0x38, 0x38, 0x04, 0x02, 0x01};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Out(k).linkMask, want[k]) << k;
    EXPECT_EQ(Params(), std::vector<std::string>{"054056056056004002"});
}

TEST_F(OutputDialogsTest, MovingAnOutputIntoARowCopiesTheLowestOutputsSettings)
{
    Out(0).hpfFrequency = 44;
    Out(0).eq[2] = {EqTypeNotch, 90, 24, 60};
    Out(0).level = 150;
    Out(0).limiter = 9;
    Out(0).delay = 4800;
    Out(0).phase = 1;
    // B's source and muting differ from A's, so the copy can be shown to leave them alone.
    Out(1).source = 0;
    Out(1).outputOn = 0;
    // A kept Off-button value for A's first band; the copy carries it to B as well.
    g_offButtonMemory.output[0].eq[0].type = EqTypeLoShelf;
    Show(0);
    RunFromPicture(*this, [&](CChLinkDlg& d) {
        // Row 0 is A's row, so moving B into it makes A, the lowest output there, the one whose
        // settings B takes.
        ClickCell(d, 0, 1);  // B into group 1
        ClickCell(d, 1, 4);  // E into group 2, which B left: alone
        d.Item<QAbstractButton>(platform::IdOk)->click();
    });
    // A and B end with 0x30 (048 in the frame), and E, now alone, gets 0x02 (002).
    EXPECT_EQ(Out(0).linkMask, 0x30);
    EXPECT_EQ(Out(1).linkMask, 0x30);
    EXPECT_EQ(Out(4).linkMask, 0x02);
    const OutputRecord& b = Out(1);
    EXPECT_EQ(b.hpfFrequency, 44);
    EXPECT_EQ(b.eq[2], Out(0).eq[2]);
    EXPECT_EQ(b.level, 150);
    EXPECT_EQ(b.limiter, 9);
    EXPECT_EQ(b.delay, 4800u);
    EXPECT_EQ(b.phase, 1);
    EXPECT_EQ(b.source, 0) << "keeps its own source";
    EXPECT_EQ(b.outputOn, 0) << "keeps its own muting";
    // The Off-button memory is copied along with the record's values.
    EXPECT_EQ(g_offButtonMemory.output[1].eq[0].type, EqTypeLoShelf);
    EXPECT_EQ(Params(), std::vector<std::string>{"054048048008004002"});
    // The page was rebuilt after the press: its letters show A and B.
    ASSERT_TRUE(Page().IsWindowCreated());
    EXPECT_TRUE(Page().GetDlgItem(resources::IdcLinkLetterA + 1)->isVisible());
    EXPECT_FALSE(Page().GetDlgItem(resources::IdcLinkLetterA + 2)->isVisible());
}

// A cell click followed by Cancel must leave the whole program record equal and send nothing.
TEST_F(OutputDialogsTest, CancelChangesNothing)
{
    const ProgramRecord before = Rec();
    Show(0);
    RunFromPicture(*this, [&](CChLinkDlg& d) {
        ClickCell(d, 0, 5);
        d.Item<QAbstractButton>(platform::IdCancel)->click();
    });
    EXPECT_EQ(Rec(), before);
    EXPECT_TRUE(Params().empty());
}

TEST_F(OutputDialogsTest, EqFlatChecksWholeGroupsAndSendsEachBand)
{
    // A and B are linked, and every output gets the same peaking band so that flattening shows by
    // comparison.
    Out(0).linkMask = Out(1).linkMask = 0x30;
    for (int k = 0; k < 6; ++k)
        for (EqBand& b : Out(k).eq)
            b = {EqTypePeaking, 10, 40, 5};
    g_offButtonMemory.output[0].eq[1].type = EqTypeNotch;
    Show(0);
    platform::SetModalHandler([](platform::Dialog& d) {
        auto* dlg = dynamic_cast<COutputEqFlatDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(d.Template().id, resources::IddOutputEqFlat);
        // Checking A's box also checks B's, because they form one group. D is then checked on its
        // own.
        d.Item<QAbstractButton>(resources::IdcOutputFlatCheck0)->click();
        EXPECT_TRUE(d.Item<QAbstractButton>(resources::IdcOutputFlatCheck0 + 1)->isChecked());
        d.Item<QAbstractButton>(resources::IdcOutputFlatCheck0 + 3)->click();
        d.Item<QAbstractButton>(platform::IdOk)->click();
    });
    CControllerApp app;
    app.OnPeqFlatOutput();
    std::vector<std::string> want;
    // Each checked output gets one 045 frame per band, three bands each, all carrying type 000 and
    // the neutral band's values.
    for (int k : {0, 1, 3})
        for (int e = 0; e < 3; ++e)
            want.push_back("045" + std::to_string(k) + "0" + std::to_string(e) + "000069024046");
    EXPECT_EQ(Params(), want);
    for (int k : {0, 1, 3})
        for (const EqBand& b : Out(k).eq)
            EXPECT_EQ(b, NeutralBand) << k;
    // C was not checked and keeps its band.
    EXPECT_EQ(Out(2).eq[0].type, EqTypePeaking);
    // Flattening also clears the kept Off-button memory for that band.
    EXPECT_EQ(g_offButtonMemory.output[0].eq[1].type, EqTypeOff);
}

TEST_F(OutputDialogsTest, MenuLinkChRebuildsTheShownPage)
{
    Show(2);
    platform::SetModalHandler([](platform::Dialog& d) {
        auto* dlg = dynamic_cast<CChLinkDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        // C is shown. Putting C into row 0, A's row, gives A and C mask 0x28 (040 in the frame)
        // and leaves B with 0x10 (016).
        ClickCell(*dlg, 0, 2);
        d.Item<QAbstractButton>(platform::IdOk)->click();
    });
    CControllerApp app;
    // The Edit-menu handler opens the same dialog and then rebuilds the page shown for C, whose
    // letters now include A.
    app.OnOutputLinkCh();
    EXPECT_EQ(Out(2).linkMask, 0x28);
    ASSERT_TRUE(Page().IsWindowCreated());
    EXPECT_TRUE(Page().GetDlgItem(resources::IdcLinkLetterA)->isVisible());
    EXPECT_EQ(Params(), std::vector<std::string>{"054040016040004002"});
}

} // namespace
