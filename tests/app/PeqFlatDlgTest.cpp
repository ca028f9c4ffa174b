// Edit/PEQ Flat...: the dialog run from the menu, the bands it flattens and
// the exact frames the unit receives around them.
#include "tests/app/ControllerAppFixture.h"
#include "tests/app/PageTestHelpers.h"

#include "pages/PeqFlatDlg.h"
#include "platform/Menu.h"
#include "resources/PageTemplates.h"
#include "resources/PeqFlatTemplate.h"

#include <QAbstractButton>

using namespace resources;

namespace {

// One menu run. link 1 ties the inputs, and the click flags say which boxes the handler ticks.
// sourceMode and generatorOn are the record's values before the run, and the test expects them
// restored afterwards.
struct FlatCase {
    const char* name;
    int link;
    bool clickPeq1;
    bool clickPeq2;
    int sourceMode;
    int generatorOn;
    // Expected frames: "G0" generator off, "S1" source to generator,
    // "B<ch>" eleven bands with that channel digit, "S<n>"/"G1" the restore.
    std::vector<std::string> plan;
};

// The same wrapping as the page fixture's Frame: the body goes between the two fixed markers.
std::string Frame(const std::string& body) { return "(01$" + body + "(01ME"; }

// Turns the plan's shorthand into frames. "B" with channel digit c gives eleven frames, one for
// each band 00 to 10: "021", then c, then the band, then a fixed tail. That tail is the whole-band
// frame PeqPageTest expects for a band set Off; for "B1", band 3 is "021103000069024046". "S" and
// "G" give one frame each from their digit, so "S1" becomes "001001" and "G0" becomes "006000".
std::vector<std::string> Expand(const std::vector<std::string>& plan)
{
    std::vector<std::string> out;
    for (const std::string& step : plan) {
        if (step[0] == 'B') {
            for (int b = 0; b < 11; ++b) {
                char code[32];
                std::snprintf(code, sizeof code, "021%c%02d000069024046", step[1], b);
                out.push_back(Frame(code));
            }
        } else if (step[0] == 'S') {
            out.push_back(Frame(std::string("00100") + step[1]));
        } else {
            out.push_back(Frame(std::string("00600") + step[1]));
        }
    }
    return out;
}

class PeqFlatDlgTest : public ControllerAppFixture, public ::testing::WithParamInterface<FlatCase> {};

TEST_P(PeqFlatDlgTest, FlattensTheChosenInputsBetweenSilenceAndRestore)
{
    const FlatCase& c = GetParam();
    RunController([&](CControllerDlg& main) {
        ConnectSimulated(main);
        ProgramRecord& rec = g_programs[0];
        // PEQ mode, then every band of both inputs set to Peaking with frequency 10 + b, so a band
        // that was not flattened differs from NeutralBand and the check below can tell them apart.
        rec.eqMode = 1;
        rec.peqLink = std::uint8_t(c.link);
        rec.sourceMode = std::uint8_t(c.sourceMode);
        rec.generatorOn = std::uint8_t(c.generatorOn);
        for (int b = 0; b < 11; ++b)
            for (int n = 0; n < 2; ++n)
                rec.peqBand[b][n] = EqBand{EqTypePeaking, std::uint8_t(10 + b), 30, 20};
        // Band 5 of each input is held off by its Off button.
        for (int n = 0; n < 2; ++n) {
            // Band 5 is held off: Off in the record, with Notch kept in the Off-button memory. The
            // checks below expect that kept type cleared only on flattened inputs.
            rec.peqBand[5][n].type = EqTypeOff;
            g_offButtonMemory.peqBand[5][n].type = EqTypeNotch;
        }
        // Refreshes the menu so the PEQ Flat item can be triggered, shows the PEQ page, and drains
        // the frames sent so far so that only the dialog's frames are compared.
        main.UpdateMenuStates();
        ChooseTab(main, 3);
        clock.advance(1000);
        testpages::TakeParamFrames(*device);

        dialogs[IddPeqFlat] = [&](platform::Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "PEQ Flat (Input Ch)");
            auto* peq1 = d.Item<QAbstractButton>(IdcPeqFlat1);
            auto* peq2 = d.Item<QAbstractButton>(IdcPeqFlat2);
            EXPECT_FALSE(peq1->isChecked());
            EXPECT_FALSE(peq2->isChecked());
            if (c.clickPeq1)
                Click(d, IdcPeqFlat1);
            if (c.clickPeq2)
                Click(d, IdcPeqFlat2);
            // Linked, the two boxes go together.
            if (c.link == 1) {
                EXPECT_EQ(peq1->isChecked(), peq2->isChecked());
            }
            Click(d, platform::IdOk);
        };
        ASSERT_TRUE(main.GetMenuBar()->Trigger(MenuPeqFlatInput));
        // Two seconds of simulated time let the whole plan reach the unit before the frames are
        // taken.
        clock.advance(2000);
        EXPECT_EQ(testpages::TakeParamFrames(*device), Expand(c.plan));

        // When linked, one tick sets both boxes, so either click flattens both inputs. For
        // example, LinkedFromPeq2 gives flat1 true with only clickPeq2.
        const bool flat1 = c.clickPeq1 || (c.link == 1 && c.clickPeq2);
        const bool flat2 = c.clickPeq2 || (c.link == 1 && c.clickPeq1);
        for (int n = 0; n < 2; ++n) {
            const bool flat = n == 0 ? flat1 : flat2;
            SCOPED_TRACE(n == 0 ? "IN-1" : "IN-2");
            EXPECT_EQ(rec.peqBand[0][n] == NeutralBand, flat);
            EXPECT_EQ(g_offButtonMemory.peqBand[5][n].type, flat ? 0 : EqTypeNotch);
        }
        EXPECT_EQ(rec.sourceMode, c.sourceMode);
        EXPECT_EQ(rec.generatorOn, c.generatorOn);
        // The page was rebuilt from the flattened record.
        ASSERT_TRUE(main.m_peqPage.IsWindowCreated());
        // NeutralBand is Off, so a flattened input shows band 0's Off button unchecked. Band 5's
        // Off button is disabled because its kept type was cleared.
        auto* off0 = main.m_peqPage.Item<QAbstractButton>(IdcPeqBandOff0);
        EXPECT_EQ(off0->isChecked(), !flat1);
        EXPECT_EQ(main.m_peqPage.GetDlgItem(IdcPeqBandOff0 + 5)->isEnabled(), !flat1);
    });
}

// With sourceMode 1 no "S" frames are sent, and with generatorOn 0 no "G1" restore follows. Linked
// inputs go once as channel 0. Ticking nothing sends nothing, not even "G0".
INSTANTIATE_TEST_SUITE_P(
    Cases, PeqFlatDlgTest,
    ::testing::Values(
        FlatCase{"Peq1SourceInputGeneratorOn", 0, true, false, 0, 1, {"G0", "S1", "B1", "S0", "G1"}},
        FlatCase{"Peq2SourceInputGeneratorOff", 0, false, true, 0, 0, {"G0", "S1", "B2", "S0"}},
        FlatCase{"BothUnlinked", 0, true, true, 0, 1, {"G0", "S1", "B1", "B2", "S0", "G1"}},
        FlatCase{"BothLinkedSendChannelZeroOnce", 1, true, false, 0, 1, {"G0", "S1", "B0", "S0", "G1"}},
        FlatCase{"LinkedFromPeq2", 1, false, true, 0, 0, {"G0", "S1", "B0", "S0"}},
        FlatCase{"GeneratorSounding", 0, true, false, 1, 1, {"G0", "B1", "G1"}},
        FlatCase{"GeneratorSilent", 0, false, true, 1, 0, {"G0", "B2"}},
        FlatCase{"NothingChosen", 0, false, false, 0, 1, {}}),
    [](const ::testing::TestParamInfo<FlatCase>& info) { return std::string(info.param.name); });

class PeqFlatCommandTest : public ControllerAppFixture {};

TEST_F(PeqFlatCommandTest, WhileDisconnectedFlattensAndSendsNothing)
{
    RunController([&](CControllerDlg& main) {
        g_programs[0].eqMode = 1;
        g_programs[0].peqLink = 0;
        g_programs[0].peqBand[3][1] = EqBand{EqTypeNotch, 20, 30, 40};
        main.UpdateMenuStates();
        dialogs[IddPeqFlat] = [&](platform::Dialog& d) {
            Click(d, IdcPeqFlat2);
            Click(d, platform::IdOk);
        };
        ASSERT_TRUE(main.GetMenuBar()->Trigger(MenuPeqFlatInput));
        // While disconnected, the record is still flattened even though no frame is sent.
        EXPECT_EQ(g_programs[0].peqBand[3][1], NeutralBand);
        clock.advance(1000);
        EXPECT_TRUE(device->Frames().empty());
    });
}

} // namespace
