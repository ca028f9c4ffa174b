// GEQ Flat, GEQ/PEQ Link and Link Off: what they write, what reaches the
// unit, and the rebuild of the shown page; opened from the GEQ page's
// Ch Link button and from the Edit menu.
#include "GeqFixture.h"

#include "core/ControllerApp.h"
#include "pages/EqDialogs.h"
#include "resources/EqDialogTemplates.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

using namespace resources;
using platform::IdCancel;
using platform::IdOk;

namespace {

// Every test builds on GeqFixture, so each starts with the IN-1 GEQ page shown and the frames sent
// during setup already drained. TearDown there removes the modal handler installed here.
class EqDialogsTest : public GeqFixture {
protected:
    void SetUp() override
    {
        GeqFixture::SetUp();
        // Each modal dialog is recorded before the test's action runs, so a test can check which
        // dialogs opened and in what order even when it sets no action. The action presses the
        // dialog's buttons, and DoModal returns through them.
        platform::SetModalHandler([this](platform::Dialog& d) {
            opened.push_back(d.Template().id);
            titles.push_back(d.windowTitle().toStdString());
            if (action)
                action(d);
        });
    }

    // Both inputs with values of their own, GEQ mode, shown on tab 1.
    void Program(std::uint8_t geqLink, std::uint8_t peqLink = 0)
    {
        main->setFocus(Qt::OtherFocusReason);
        ProgramRecord& rec = Rec();
        // The GEQ gains differ between inputs (30 to 39 against 10 to 16) and neither equals 24.
        // That lets a test tell a flattened band, a copied band and an untouched band apart.
        rec.eqMode = 0;
        rec.geqLink = geqLink;
        rec.peqLink = peqLink;
        for (int b = 0; b < 31; ++b) {
            rec.geqGain[b][0] = std::uint8_t(30 + b % 10);
            rec.geqGain[b][1] = std::uint8_t(10 + b % 7);
        }
        rec.geqLevel[0] = 181;
        rec.geqLevel[1] = 120;
        rec.geqOn[0] = 1;
        rec.geqOn[1] = 0;
        rec.peqOn[0] = 1;
        rec.peqOn[1] = 0;
        rec.peqLevel[0] = 181;
        rec.peqLevel[1] = 150;
        for (int b = 0; b < 11; ++b) {
            rec.peqBand[b][0] = EqBand{1, std::uint8_t(20 + b), 30, 40};
            // Every PEQ band also differs between inputs, so a PEQ link can be checked to copy one
            // whole input over the other.
            rec.peqBand[b][1] = EqBand{std::uint8_t(b % 6), std::uint8_t(60 + b), 10, 20};
        }
        // Show rebuilds the page from this record and drains the frames, so Sent() afterwards
        // holds only what the dialog caused.
        Show(1);
    }

    static void Click(platform::Dialog& d, int id)
    {
        auto* button = d.Item<QAbstractButton>(id);
        // The ASSERT only leaves this helper, not the test. The dialog then stays open without the
        // click, and the failure is still reported.
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // Unlike Click, this does not check the button first, so the id must exist in the dialog.
    static bool Checked(platform::Dialog& d, int id) { return d.Item<QAbstractButton>(id)->isChecked(); }

    // The page window was built again since old was taken.
    bool Rebuilt(const QPointer<QWidget>& old) { return Page().IsWindowCreated() && GainEdit(0) != old.data(); }

    // Covers the GEQ gains of all 31 bands, the level and the on switch. The PEQ values are not
    // compared.
    static bool InputsEqual(const ProgramRecord& rec)
    {
        for (const auto& band : rec.geqGain)
            if (band[0] != band[1])
                return false;
        return rec.geqLevel[0] == rec.geqLevel[1] && rec.geqOn[0] == rec.geqOn[1];
    }

    std::function<void(platform::Dialog&)> action;
    std::vector<int> opened;
    std::vector<std::string> titles;
};

TEST_F(EqDialogsTest, GeqFlatSetsTheTickedInputsToZeroDb)
{
    struct Case {
        const char* name;
        std::uint8_t link;
        std::vector<int> clicks;
        bool flat1, flat2;
        std::vector<std::string> frames;
    };
    // Read with BandFrame's layout, each frame carries channel 1 or 2, or 0 while linked, then
    // band field 31 and gain 24. So one frame goes out per flattened input, and a single frame
    // covers both when linked.
    const Case cases[] = {
        {"GEQ1", 0, {IdcFlatGeq1}, true, false, {"(01$012131024(01ME"}},
        {"GEQ2", 0, {IdcFlatGeq2}, false, true, {"(01$012231024(01ME"}},
        {"both, unlinked", 0, {IdcFlatGeq1, IdcFlatGeq2}, true, true, {"(01$012131024(01ME", "(01$012231024(01ME"}},
        {"GEQ1, linked", 1, {IdcFlatGeq1}, true, true, {"(01$012031024(01ME"}},
        {"GEQ2, linked", 1, {IdcFlatGeq2}, true, true, {"(01$012031024(01ME"}},
        {"none", 0, {}, false, false, {}},
    };
    for (const Case& c : cases) {
        Program(c.link);
        const ProgramRecord before = Rec();
        QPointer<QWidget> old = GainEdit(0);
        action = [&c](platform::Dialog& d) {
            for (int id : c.clicks)
                Click(d, id);
            // The action runs inside DoModal, so `c` stays in scope. OK with no box ticked still
            // ends the dialog with IdOk.
            Click(d, IdOk);
        };
        CGeqFlatDlg dlg(main.get());
        EXPECT_EQ(dlg.DoModal(), IdOk) << c.name;
        for (int b = 0; b < 31; ++b) {
            EXPECT_EQ(Rec().geqGain[b][0], c.flat1 ? 24 : before.geqGain[b][0]) << c.name << " band " << b;
            EXPECT_EQ(Rec().geqGain[b][1], c.flat2 ? 24 : before.geqGain[b][1]) << c.name << " band " << b;
        }
        EXPECT_EQ(Sent(), c.frames) << c.name;
        // The page shows the result, even when nothing changed.
        EXPECT_TRUE(Rebuilt(old)) << c.name;
        // The knob sits at 204 - 2 * gain. A flattened band gives 204 - 48 = 156; untouched, IN-1
        // band 17 (gain 37) gives 130.
        EXPECT_EQ(KnobTop(17), c.flat1 ? 156 : 204 - 2 * before.geqGain[17][0]) << c.name;
    }
}

TEST_F(EqDialogsTest, GeqFlatTicksBothBoxesWhileLinked)
{
    Program(1);
    action = [](platform::Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "GEQ Flat");
        EXPECT_FALSE(Checked(d, IdcFlatGeq1));
        EXPECT_FALSE(Checked(d, IdcFlatGeq2));
        // While linked, either box drives both, both on ticking and on clearing.
        Click(d, IdcFlatGeq2);
        EXPECT_TRUE(Checked(d, IdcFlatGeq1));
        EXPECT_TRUE(Checked(d, IdcFlatGeq2));
        Click(d, IdcFlatGeq1);
        EXPECT_FALSE(Checked(d, IdcFlatGeq1));
        EXPECT_FALSE(Checked(d, IdcFlatGeq2));
        Click(d, IdCancel);
    };
    CGeqFlatDlg dlg(main.get());
    EXPECT_EQ(dlg.DoModal(), IdCancel);

    // Unlinked, each box goes its own way.
    Program(0);
    action = [](platform::Dialog& d) {
        Click(d, IdcFlatGeq2);
        EXPECT_FALSE(Checked(d, IdcFlatGeq1));
        EXPECT_TRUE(Checked(d, IdcFlatGeq2));
        Click(d, IdCancel);
    };
    CGeqFlatDlg unlinked(main.get());
    unlinked.DoModal();
}

TEST_F(EqDialogsTest, LinkCopiesTheChosenInputAndTellsTheUnitWhichWasKept)
{
    struct Case {
        int mode;
        int radio;
        int kept;  // input whose values both get
        const char* frame;
    };
    // Each case picks GEQ or PEQ mode and a radio; the frame differs by mode and by the input
    // kept.
    for (const Case& c : {Case{0, IdcLinkSecondRadio, 1, "(01$0112001(01ME"}, Case{0, IdcLinkFirstRadio, 0, "(01$0111001(01ME"},
                          Case{1, IdcLinkSecondRadio, 1, "(01$0202001(01ME"}, Case{1, IdcLinkFirstRadio, 0, "(01$0201001(01ME"}}) {
        Program(0);
        const ProgramRecord before = Rec();
        // The off-button memory is global and not part of the record. It is given a known value
        // here so the link can be shown to leave it alone.
        g_offButtonMemory.peqBand[3][0] = EqBand{2, 50, 30, 10};
        const OffButtonMemory kept = g_offButtonMemory;
        QPointer<QWidget> old = GainEdit(0);
        action = [&c](platform::Dialog& d) {
            const bool peq = c.mode == 1;
            EXPECT_EQ(d.windowTitle().toStdString(), peq ? "PEQ Link" : "GEQ Link");
            EXPECT_EQ(d.GetDlgItemText(IdcLinkFirstRadio), peq ? "PEQ1 parameters values" : "GEQ1 parameters values");
            EXPECT_EQ(d.GetDlgItemText(IdcLinkSecondRadio), peq ? "PEQ2 parameters values" : "GEQ2 parameters values");
            // The first input's radio is chosen when the dialog opens.
            EXPECT_TRUE(Checked(d, IdcLinkFirstRadio));
            EXPECT_FALSE(Checked(d, IdcLinkSecondRadio));
            Click(d, c.radio);
            Click(d, IdOk);
        };
        CLinkDlg dlg(main.get());
        dlg.m_mode = c.mode;
        EXPECT_EQ(dlg.DoModal(), IdOk);
        EXPECT_EQ(Sent(), std::vector<std::string>{c.frame}) << c.frame;
        const ProgramRecord& rec = Rec();
        const int k = c.kept;
        if (c.mode == 0) {
            EXPECT_EQ(rec.geqLink, 1);
            EXPECT_TRUE(InputsEqual(rec)) << c.frame;
            EXPECT_EQ(rec.geqGain[5][0], before.geqGain[5][k]) << c.frame;
            EXPECT_EQ(rec.geqLevel[0], before.geqLevel[k]) << c.frame;
            EXPECT_EQ(rec.geqOn[1], before.geqOn[k]) << c.frame;
            // A GEQ link leaves the PEQ bands as they were, and a PEQ link leaves geqLink and the
            // GEQ gains as they were.
            EXPECT_EQ(rec.peqBand[4][0], before.peqBand[4][0]) << c.frame;
        } else {
            EXPECT_EQ(rec.peqLink, 1);
            EXPECT_EQ(rec.geqLink, 0);
            for (int b = 0; b < 11; ++b)
                for (int in : {0, 1})
                    EXPECT_EQ(rec.peqBand[b][in], before.peqBand[b][k]) << c.frame << " band " << b;
            // The input not kept takes the kept input's PEQ level and on switch.
            EXPECT_EQ(rec.peqLevel[1 - k], before.peqLevel[k]);
            EXPECT_EQ(rec.peqOn[1 - k], before.peqOn[k]);
            EXPECT_EQ(rec.geqGain[5][1], before.geqGain[5][1]) << c.frame;
        }
        EXPECT_TRUE(g_offButtonMemory == kept) << c.frame;
        EXPECT_TRUE(Rebuilt(old)) << c.frame;
    }
    // The global memory was changed above, so it is reset so later tests start from the default.
    ResetOffButtonMemory();
}

TEST_F(EqDialogsTest, LinkOffReleasesTheLinkAndKeepsBothInputs)
{
    struct Case {
        int mode;
        const char* title;
        const char* message;
        const char* frame;
    };
    for (const Case& c : {Case{0, "GEQ Link Off", "Are you sure you want to release GEQ Link?", "(01$0110000(01ME"},
                          Case{1, "PEQ Link Off", "Are you sure you want to release PEQ Link?", "(01$0200000(01ME"}}) {
        // Both links are on, so releasing one can be seen to leave the other set.
        Program(1, 1);
        ProgramRecord before = Rec();
        action = [&c](platform::Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), c.title);
            EXPECT_EQ(d.GetDlgItemText(IdcLinkOffMessage), c.message);
            Click(d, IdOk);
        };
        CLinkOffDlg dlg(main.get());
        dlg.m_mode = c.mode;
        EXPECT_EQ(dlg.DoModal(), IdOk);
        EXPECT_EQ(Sent(), std::vector<std::string>{c.frame});
        (c.mode == 0 ? before.geqLink : before.peqLink) = 0;
        EXPECT_TRUE(Rec() == before) << c.title;
        // The rebuilt page shows the GEQ link as it now stands.
        EXPECT_EQ(Page().Item<QAbstractButton>(IdcGeqChLink)->isChecked(), c.mode == 1) << c.title;
    }
}

TEST_F(EqDialogsTest, CancelChangesNothingSendsNothingAndKeepsThePage)
{
    Program(1, 1);
    const ProgramRecord before = Rec();
    QPointer<QWidget> old = GainEdit(0);
    action = [](platform::Dialog& d) {
        if (d.Template().id == IddGeqFlat)
            Click(d, IdcFlatGeq1);
        if (d.Template().id == IddLink)
            Click(d, IdcLinkSecondRadio);
        Click(d, IdCancel);
    };
    CGeqFlatDlg flat(main.get());
    EXPECT_EQ(flat.DoModal(), IdCancel);
    for (int mode : {0, 1}) {
        CLinkDlg link(main.get());
        link.m_mode = mode;
        EXPECT_EQ(link.DoModal(), IdCancel);
        CLinkOffDlg off(main.get());
        off.m_mode = mode;
        EXPECT_EQ(off.DoModal(), IdCancel);
    }
    // One flat dialog plus a Link and a Link Off dialog for each mode gives five; every one was
    // shown and cancelled.
    EXPECT_EQ(opened.size(), 5u);
    EXPECT_TRUE(Rec() == before);
    EXPECT_TRUE(Sent().empty());
    // The edit is the same widget as before, so cancelling did not rebuild the page.
    EXPECT_EQ(GainEdit(0), old.data());
}

TEST_F(EqDialogsTest, ChLinkButtonOpensTheDialogForTheLinkStateAndThePageShowsTheResult)
{
    Program(0);
    // With the inputs unlinked, the button opens the Link dialog, and the second input is kept.
    action = [](platform::Dialog& d) {
        Click(d, IdcLinkSecondRadio);
        Click(d, IdOk);
    };
    Page().Item<QAbstractButton>(IdcGeqChLink)->click();
    EXPECT_EQ(Sent(), std::vector<std::string>{"(01$0112001(01ME"});
    QApplication::processEvents();  // the old window goes now
    ASSERT_TRUE(Page().IsWindowCreated());
    EXPECT_TRUE(Page().Item<QAbstractButton>(IdcGeqChLink)->isChecked());
    // IN-2's band 0 gain is 10 + 0 % 7 = 10, so the knob sits at 184. The IN-2 level of 120 sets
    // the level knob at 253 - 120 = 133.
    EXPECT_EQ(KnobTop(0), 204 - 2 * 10);  // IN-2's band 0 on the IN-1 page
    EXPECT_EQ(LevelKnobTop(), 253 - 120);

    // Now linked, the same button opens Link Off instead, and its OK clears the GEQ link.
    action = [](platform::Dialog& d) { Click(d, IdOk); };
    Page().Item<QAbstractButton>(IdcGeqChLink)->click();
    EXPECT_EQ(Sent(), std::vector<std::string>{"(01$0110000(01ME"});
    QApplication::processEvents();
    EXPECT_FALSE(Page().Item<QAbstractButton>(IdcGeqChLink)->isChecked());
    EXPECT_EQ(opened, (std::vector<int>{IddLink, IddLinkOff}));
    EXPECT_EQ(titles, (std::vector<std::string>{"GEQ Link", "GEQ Link Off"}));
}

TEST_F(EqDialogsTest, EditMenuCommandsOpenTheGeqDialogs)
{
    // The app's menu handlers reach the window through g_pMainDlg. This guard sets it for the test
    // and clears it on scope exit, including when an ASSERT ends the test early.
    struct MainPointer {
        explicit MainPointer(CControllerDlg* dlg) { g_pMainDlg = dlg; }
        ~MainPointer() { g_pMainDlg = nullptr; }
    } mainPointer(main.get());
    Program(0);
    action = [](platform::Dialog& d) { Click(d, IdCancel); };
    CControllerApp app;
    app.OnGeqFlat();
    app.OnGeqLinkOn();
    app.OnGeqLinkOff();
    EXPECT_EQ(opened, (std::vector<int>{IddGeqFlat, IddLink, IddLinkOff}));
    EXPECT_EQ(titles, (std::vector<std::string>{"GEQ Flat", "GEQ Link", "GEQ Link Off"}));

    // From another tab the flat reaches the record and the unit all the same.
    main->SelectPage(0);
    // Drains anything sent by the cancelled commands and the tab change, so only the flat's frame
    // is checked.
    Sent();
    action = [](platform::Dialog& d) {
        Click(d, IdcFlatGeq2);
        Click(d, IdOk);
    };
    app.OnGeqFlat();
    EXPECT_EQ(Rec().geqGain[0][1], 24);
    EXPECT_EQ(Sent(), std::vector<std::string>{"(01$012231024(01ME"});
    // Only the shown tab's page is rebuilt; the input page on the selected tab stays created.
    EXPECT_TRUE(main->m_inputPage.IsWindowCreated());
}

TEST_F(EqDialogsTest, ABurstWhileAReplyIsAwaitedReachesTheUnitWholeAndInOrder)
{
    Program(0);
    // With the reply held back, the link stays busy after the version request, so the dialogs'
    // frames must queue behind it.
    device->SetFault("A", sim::Fault::Late, 300);
    ASSERT_EQ(main->SendCommand(CmdGetVersion), 1);
    ASSERT_FALSE(main->IsLinkIdle());
    action = [](platform::Dialog& d) {
        Click(d, IdcFlatGeq1);
        Click(d, IdcFlatGeq2);
        Click(d, IdOk);
    };
    CGeqFlatDlg flat(main.get());
    flat.DoModal();
    action = [](platform::Dialog& d) { Click(d, IdOk); };
    CLinkDlg link(main.get());
    link.DoModal();
    // Without advancing the clock nothing has gone out yet. Sent() then delivers the three frames
    // whole and in the order the dialogs produced them.
    EXPECT_TRUE(SentSoFar().empty());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"(01$012131024(01ME", "(01$012231024(01ME", "(01$0111001(01ME"}));
}

TEST_F(EqDialogsTest, DisconnectedTheDialogsChangeTheRecordAndSendNothing)
{
    Program(0);
    // With no unit connected, the record still changes but no frame is queued.
    g_connectedId = 0;
    action = [](platform::Dialog& d) {
        if (d.Template().id == IddGeqFlat)
            Click(d, IdcFlatGeq1);
        Click(d, IdOk);
    };
    CGeqFlatDlg flat(main.get());
    flat.DoModal();
    CLinkDlg link(main.get());
    link.DoModal();
    // The flat sets IN-1's bands to 24. The link then keeps the first input, so IN-2's band 3 also
    // becomes 24.
    EXPECT_EQ(Rec().geqGain[3][1], 24);
    EXPECT_EQ(Rec().geqLink, 1);
    EXPECT_TRUE(Sent().empty());
}

} // namespace
