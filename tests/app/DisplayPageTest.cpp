// The Display page in the real main window: the front-panel LEDs of the
// current program, their pictures, the muting buttons' updates and the
// read-only table.
#include "core/ControllerDlg.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "pages/DisplayPage.h"
#include "resources/PageTemplates.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include <array>
#include <memory>
#include <string>

using namespace resources;

namespace {

class DisplayPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetAppName("A480C");
        g_connectedId = 0;
        main = std::make_unique<CControllerDlg>();
        main->ShowModeless();
        QApplication::processEvents();
        main->SelectPage(13);
        ASSERT_TRUE(Page().IsWindowCreated());
    }
    void TearDown() override
    {
        main->DestroyWindow();
        main.reset();
    }

    CDisplayPage& Page() { return main->m_displayPage; }
    static ProgramRecord& Rec() { return g_programs[0]; }
    template <class F>
    void Rebuild(F change)
    {
        main->HidePage(13);
        change();
        main->RefreshMainWindow();
    }
    // The lit LEDs of an output as shown, bit 5 = IN-1 ... bit 0 = SLF.
    int Shown(int output)
    {
        int bits = 0;
        for (int led = 0; led < 6; ++led)
            if (Page().m_ledPicture[output][led] && Page().m_ledPicture[output][led]->isVisible())
                bits |= 1 << (5 - led);
        return bits;
    }
    std::array<int, 6> States() const
    {
        std::array<int, 6> s{};
        for (int o = 0; o < 6; ++o)
            s[std::size_t(o)] = Rec().ledState[o];
        return s;
    }

    testsupport::ScriptedMessageBoxes boxes;
    std::unique_ptr<CControllerDlg> main;
};

TEST_F(DisplayPageTest, DefaultProgramLightsItsLedsAndFillsTheTable)
{
    const std::array<int, 6> want{0x21, 0x26, 0x28, 0x11, 0x16, 0x18};
    EXPECT_EQ(States(), want);
    for (int o = 0; o < 6; ++o)
        EXPECT_EQ(Shown(o), want[std::size_t(o)]) << o;

    const char* const table[6][3] = {
        {"IN-1", " Off  ", " 100.0Hz"}, {"IN-1", " 100.0Hz", " 1.00kHz"}, {"IN-1", " 1.00kHz", " Off  "},
        {"IN-2", " Off  ", " 100.0Hz"}, {"IN-2", " 100.0Hz", " 1.00kHz"}, {"IN-2", " 1.00kHz", " Off  "},
    };
    for (int o = 0; o < 6; ++o)
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(Page().GetDlgItemText(IdcTableEditFirst + 3 * o + row), table[o][row]) << o << row;
            EXPECT_FALSE(Page().m_tableEdit[o][row]->isEnabled());
        }
    // The pictures: orange IN-1, red IN-2, green bands, on the cells.
    const QRect cell = Page().m_ledCell[1][3];
    EXPECT_EQ(cell.size(), QSize(26, 10));
    EXPECT_EQ(Page().m_ledCell[1][5].top() - Page().m_ledCell[1][0].top(), 74);
    EXPECT_EQ(Page().m_ledPicture[1][3]->geometry(), cell);
    EXPECT_TRUE(Page().rect().contains(Page().m_tableEdit[5][2]->geometry()));
}

// Filter bytes past the table read as Off, as the Output page shows them:
// the text without a unit and the LEDs of a filter that is off.
TEST_F(DisplayPageTest, FilterBytesPastTheTableShowAsOff)
{
    Rebuild([] {
        Rec().output[0].hpfFrequency = 200;
        Rec().output[0].lpfFrequency = 122;
        Rec().output[1].hpfFrequency = 0;
        Rec().output[1].lpfFrequency = 0;
    });
    EXPECT_EQ(Page().GetDlgItemText(IdcTableEditFirst + 1), " Off  ");
    EXPECT_EQ(Page().GetDlgItemText(IdcTableEditFirst + 3 + 2), " Off  ");
    EXPECT_EQ(Rec().ledState[0], 0x2F);
    EXPECT_EQ(Rec().ledState[1], 0x2F);
    EXPECT_EQ(Rec().output[0].hpfFrequency, 200);  // kept as stored
}

TEST_F(DisplayPageTest, MutingWhileShownUpdatesTheLedsAndElsewhereWaitsForTheNextOpen)
{
    main->MuteButton(1)->click();  // output 2 off: only its source LED stays
    EXPECT_EQ(Rec().ledState[1], 0x20);
    EXPECT_EQ(Shown(1), 0x20);
    EXPECT_EQ(Rec().ledState[0], 0x21);

    Rebuild([] { Rec().output[0].source = 0; });  // MIX
    main->OnAllMuting();
    EXPECT_EQ(States(), (std::array<int, 6>{0x30, 0x20, 0x20, 0x10, 0x10, 0x10}));
    EXPECT_EQ(Shown(0), 0x30);

    // On another tab the record keeps what was last computed.
    main->SelectPage(0);
    main->MuteButton(2)->click();  // back on
    EXPECT_EQ(Rec().ledState[2], 0x20);
    main->SelectPage(13);
    EXPECT_EQ(Rec().ledState[2], 0x28);
    EXPECT_EQ(Shown(2), 0x28);
}

TEST_F(DisplayPageTest, SignalGeneratorLightsNoInputLed)
{
    Rebuild([] { Rec().sourceMode = 1; });
    for (int o = 0; o < 6; ++o)
        EXPECT_EQ(Shown(o) & 0x30, 0) << o;
}

TEST_F(DisplayPageTest, LitIn1LedIsFilledOrangeOnThePicture)
{
    Rebuild([] { Rec().output[1].source = 0; });  // MIX: IN-1 and IN-2
    const QImage shot = Page().grab().toImage();
    const QColor orange(255, 153, 0);
    for (int o = 0; o < 6; ++o) {
        const QRect in1 = Page().m_ledCell[o][0];
        const bool lit = o < 3;
        // The whole face inside the shrunk cell, and nothing of it outside.
        for (const QPoint p : {in1.topLeft() + QPoint(2, 2), in1.center(), QPoint(in1.left() + 23, in1.top() + 8)})
            EXPECT_EQ(shot.pixelColor(p) == orange, lit) << o;
        EXPECT_NE(shot.pixelColor(in1.topLeft()), orange) << o;
    }
    const QRect in2 = Page().m_ledCell[1][1];
    EXPECT_NE(shot.pixelColor(in2.center()), orange);
    EXPECT_EQ(Shown(1) & 0x10, 0x10);
}

} // namespace
