// The Input page in the real main window, driven as a user would, with the
// simulated unit behind the port.
#include "core/ControllerDlg.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "pages/InputPage.h"
#include "platform/Controls.h"
#include "platform/Drawing.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "resources/PageTemplates.h"
#include "sim/Device.h"
#include "sim/SimSerialDevice.h"
#include "tests/app/PageTestHelpers.h"
#include "tests/platform/WidgetEvents.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

using namespace resources;

namespace {

class InputPageTest : public testpages::PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // SelectPage(0) shows and builds the Input page, so the assertion below guards every
        // helper that looks up the page's controls.
        main->SelectPage(0);
        ASSERT_TRUE(Page().IsWindowCreated());
    }

    // The page object lives in the main window for the whole test; its child widgets are rebuilt
    // each time the page is selected again.
    CInputPage& Page() { return main->m_inputPage; }
    // The program record the page reads and edits: clicks, spins and typing change it, and the
    // simulated unit's CurrentProgram() follows whatever frames were sent.
    static ProgramRecord& Rec() { return g_programs[0]; }

    QAbstractButton* Button(int id) { return Page().Item<QAbstractButton>(id); }
    QLineEdit* Edit(int id) { return Page().Item<QLineEdit>(id); }
    std::string Text(int id) { return Edit(id)->text().toStdString(); }

    void Click(int id)
    {
        QAbstractButton* b = Button(id);
        // A failed ASSERT here only returns from this helper, not from the calling test, so the
        // test goes on and fails at its own later checks.
        ASSERT_NE(b, nullptr) << id;
        b->click();
    }
    // One press of the upper (+1) or lower (-1) arrow.
    void Spin(int id, int delta)
    {
        auto* spin = Page().Item<platform::UpDownControl>(id);
        ASSERT_NE(spin, nullptr) << id;
        testinput::ClickArrow(spin, delta);
    }
    // Focus into the edit, replace its text by typing.
    void Type(int id, const std::string& text) { testpages::TypeInto(Edit(id), text); }
    // The picture on the Off button is the icon id's.
    bool OffIconIs(int iconId)
    {
        // Returns false when the resource or the Off button is missing, so a missing picture can
        // never pass as a match.
        const QImage want = platform::LoadImageResource(iconId);
        if (want.isNull() || !Page().m_offButton)
            return false;
        // The icon is rendered at the resource's own size, and both images are converted to
        // ARGB32, so only pixels are compared and not storage formats.
        const QImage shown = Page().m_offButton->icon().pixmap(want.size()).toImage();
        return shown.convertToFormat(QImage::Format_ARGB32) == want.convertToFormat(QImage::Format_ARGB32);
    }

};

TEST_F(InputPageTest, ShowsTheDefaultProgram)
{
    // Default program: source Input, input select 4, sine wave, generator off, sine level index
    // 141 (-20.0 dBFS), frequency index 69 (1.00 kHz) and pink level index 181 (0.0 dB).
    EXPECT_TRUE(Button(IdcInputRadio)->isChecked());
    EXPECT_FALSE(Button(IdcSignalGeneratorRadio)->isChecked());
    EXPECT_TRUE(Button(IdcInputSelect0 + 4)->isChecked());
    EXPECT_TRUE(Button(IdcSineWaveRadio)->isChecked());
    EXPECT_FALSE(Button(IdcPinkNoiseRadio)->isChecked());
    EXPECT_TRUE(Page().m_offButton->isChecked());
    EXPECT_TRUE(OffIconIs(IconGeneratorOff));
    EXPECT_EQ(Text(IdcSineLevelEdit), "-20.0dBFS");
    EXPECT_EQ(Text(IdcSineFrequencyEdit), " 1.00kHz");
    EXPECT_EQ(Text(IdcPinkLevelEdit), "  0.0dB");
    // Opening the tab puts the focus in none of the page's controls.
    QWidget* focus = QApplication::focusWidget();
    EXPECT_FALSE(focus && Page().isAncestorOf(focus));
    EXPECT_EQ(Page().geometry(), g_pageRect);
}

TEST_F(InputPageTest, SignalGeneratorSwitchesTheGeneratorOffBeforeTheSource)
{
    // With the generator off, a click on the Off button turns it on; Sent() then drains that frame
    // so the next check sees only what the radio sends.
    Click(IdcGeneratorOffButton);  // sounding
    Sent();
    Click(IdcSignalGeneratorRadio);
    // Switching to the signal generator first sends the same frame the Off button sends when it
    // turns the generator off, then the source frame; the order matters.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"(01$006000(01ME", "(01$001001(01ME"}));
    EXPECT_EQ(Rec().sourceMode, 1);
    EXPECT_EQ(Rec().generatorOn, 0);
    EXPECT_TRUE(Page().m_offButton->isChecked());
    EXPECT_TRUE(OffIconIs(IconGeneratorOff));
    EXPECT_EQ(device->CurrentProgram().sourceMode, 1);

    // Input leaves the generator alone.
    Click(IdcGeneratorOffButton);
    Sent();
    Click(IdcInputRadio);
    // Going back to Input sends only the source frame, and generatorOn stays 1.
    EXPECT_EQ(Sent(), std::vector<std::string>{"(01$001000(01ME"});
    EXPECT_EQ(Rec().sourceMode, 0);
    EXPECT_EQ(Rec().generatorOn, 1);
    EXPECT_FALSE(Page().m_offButton->isChecked());
}

TEST_F(InputPageTest, GeneratorTypeRadiosSwitchOffFirstEvenWhenAlreadySelected)
{
    struct Case {
        int radio;
        int type;
        const char* typeFrame;
    };
    // The third case clicks Pink Noise while it is already selected; it still sends the off frame
    // and then the type frame.
    for (const Case& c : {Case{IdcSineWaveRadio, 1, "(01$002001(01ME"}, Case{IdcPinkNoiseRadio, 0, "(01$002000(01ME"},
                          Case{IdcPinkNoiseRadio, 0, "(01$002000(01ME"}}) {
        // Each pass turns the generator on first, so the off frame is always a real change.
        Click(IdcGeneratorOffButton);
        ASSERT_EQ(Rec().generatorOn, 1);
        Sent();
        Click(c.radio);
        EXPECT_EQ(Sent(), (std::vector<std::string>{"(01$006000(01ME", c.typeFrame})) << c.radio;
        EXPECT_EQ(Rec().generatorType, c.type);
        EXPECT_EQ(Rec().generatorOn, 0);
        EXPECT_TRUE(OffIconIs(IconGeneratorOff));
    }
}

TEST_F(InputPageTest, OffButtonTogglesIconAndGeneratorAndSendsEachClick)
{
    Click(IdcGeneratorOffButton);
    EXPECT_EQ(Rec().generatorOn, 1);
    EXPECT_TRUE(OffIconIs(IconGeneratorOn));
    EXPECT_FALSE(OffIconIs(IconGeneratorOff));
    EXPECT_EQ(Sent(), std::vector<std::string>{"(01$006001(01ME"});
    Click(IdcGeneratorOffButton);
    EXPECT_EQ(Rec().generatorOn, 0);
    EXPECT_TRUE(OffIconIs(IconGeneratorOff));
    EXPECT_EQ(Sent(), std::vector<std::string>{"(01$006000(01ME"});
}

TEST_F(InputPageTest, InputSelectSendsEveryClickAndAnUnknownValueChecksNone)
{
    // Clicking the same input twice sends two frames; unlike the spins, every click is sent, not
    // only changes.
    Click(IdcInputSelect0 + 2);
    Click(IdcInputSelect0 + 2);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"(01$007002(01ME", "(01$007002(01ME"}));
    EXPECT_EQ(Rec().inputSelect[0], 2);
    EXPECT_EQ(device->CurrentProgram().inputSelect[0], 2);
    EXPECT_FALSE(Button(IdcInputSelect0 + 4)->isChecked());

    // 7 is outside the five radios 0 to 4; selecting the page again rebuilds it from the record,
    // so no radio ends up checked.
    Rec().inputSelect[0] = 7;
    main->SelectPage(0);
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(Button(IdcInputSelect0 + k)->isChecked()) << k;
}

TEST_F(InputPageTest, SpinsStepWithinTheirLimitsAndSendOnlyChanges)
{
    struct Case {
        int spin, edit;
        std::uint8_t ProgramRecord::*field;
        int start, delta, expected;
        const char* text;
        const char* frame;  // null: nothing sent
    };
    // Level steps are 0.5 dB: sine 141 is -20.0 dBFS, so 142 is -19.5 dBFS, and 181 (0.0 dBFS) is
    // the top; 0 is -Inf and the bottom. Frequency 1 is its lowest index, and pink level 205 is
    // +12.0 dB, its top. A spin at a limit stays put and sends nothing.
    const Case cases[] = {
        {IdcSineLevelSpin, IdcSineLevelEdit, &ProgramRecord::sineLevel, 141, +1, 142, "-19.5dBFS", "(01$005142(01ME"},
        {IdcSineLevelSpin, IdcSineLevelEdit, &ProgramRecord::sineLevel, 181, +1, 181, "  0.0dBFS", nullptr},
        {IdcSineLevelSpin, IdcSineLevelEdit, &ProgramRecord::sineLevel, 0, -1, 0, "-Inf dBFS", nullptr},
        {IdcSineFrequencySpin, IdcSineFrequencyEdit, &ProgramRecord::sineFrequency, 1, -1, 1, nullptr, nullptr},
        {IdcSineFrequencySpin, IdcSineFrequencyEdit, &ProgramRecord::sineFrequency, 69, -1, 68, nullptr, "(01$004068(01ME"},
        {IdcPinkLevelSpin, IdcPinkLevelEdit, &ProgramRecord::pinkNoiseLevel, 205, +1, 205, " 12.0dB", nullptr},
        {IdcPinkLevelSpin, IdcPinkLevelEdit, &ProgramRecord::pinkNoiseLevel, 204, +1, 205, " 12.0dB", "(01$003205(01ME"},
    };
    for (const Case& c : cases) {
        // The start value is written through the pointer to member, then the page is reselected so
        // it shows that value, and Sent() drains whatever was sent before the spin.
        Rec().*c.field = std::uint8_t(c.start);
        main->SelectPage(0);
        Sent();
        Spin(c.spin, c.delta);
        EXPECT_EQ(Rec().*c.field, c.expected) << c.spin << " from " << c.start;
        if (c.text) {
            EXPECT_EQ(Text(c.edit), c.text) << c.spin << " from " << c.start;
        }
        EXPECT_EQ(Sent(), c.frame ? std::vector<std::string>{c.frame} : std::vector<std::string>{})
            << c.spin << " from " << c.start;
    }
}

TEST_F(InputPageTest, ArrowKeysInAnEditStepItsValue)
{
    // Up steps the frequency like the upper arrow, 69 to 70; two Downs then give 68, and each step
    // sends its own frame.
    Edit(IdcSineFrequencyEdit)->setFocus(Qt::MouseFocusReason);
    testinput::Key(Edit(IdcSineFrequencyEdit), Qt::Key_Up);
    EXPECT_EQ(Rec().sineFrequency, 70);
    testinput::Key(Edit(IdcSineFrequencyEdit), Qt::Key_Down);
    testinput::Key(Edit(IdcSineFrequencyEdit), Qt::Key_Down);
    EXPECT_EQ(Rec().sineFrequency, 68);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"(01$004070(01ME", "(01$004069(01ME", "(01$004068(01ME"}));
}

TEST_F(InputPageTest, TypedValueCommitsOnEnterAndKeepsTheCaret)
{
    // The focus checks below are only meaningful while the main window is the active window.
    ASSERT_TRUE(main->isActiveWindow());
    // Starting from 100 makes -20 (index 141) a change, so it is sent.
    Rec().sineLevel = 100;
    main->SelectPage(0);
    Type(IdcSineLevelEdit, "-20");
    testinput::Key(Edit(IdcSineLevelEdit), Qt::Key_Return);
    EXPECT_EQ(Rec().sineLevel, 141);
    EXPECT_EQ(Text(IdcSineLevelEdit), "-20.0dBFS");
    EXPECT_EQ(Sent(), std::vector<std::string>{"(01$005141(01ME"});
    EXPECT_EQ(QApplication::focusWidget(), Edit(IdcSineLevelEdit));
    EXPECT_EQ(Page().m_pLastEdit, Edit(IdcSineLevelEdit));
    EXPECT_TRUE(Page().IsWindowCreated());

    // The other fields and their special words.
    struct Case {
        int edit;
        const char* typed;
        std::uint8_t ProgramRecord::*field;
        int index;
        const char* shown;
    };
    // "-inf" matches whatever its case and gives index 0. "40" is above the +12 dB top and is
    // clamped to 205. "2k" gives index 81, which is 2.00 kHz.
    for (const Case& c : {Case{IdcSineLevelEdit, "-inf", &ProgramRecord::sineLevel, 0, "-Inf dBFS"},
                          Case{IdcPinkLevelEdit, "-INF", &ProgramRecord::pinkNoiseLevel, 0, "-Inf dB"},
                          Case{IdcPinkLevelEdit, "40", &ProgramRecord::pinkNoiseLevel, 205, " 12.0dB"},
                          Case{IdcSineFrequencyEdit, "2k", &ProgramRecord::sineFrequency, 81, " 2.00kHz"}}) {
        Type(c.edit, c.typed);
        testinput::Key(Edit(c.edit), Qt::Key_Return);
        EXPECT_EQ(Rec().*c.field, c.index) << c.typed;
        EXPECT_EQ(Text(c.edit), c.shown) << c.typed;
    }
    // One frame per case; the frame from the first commit was already drained.
    EXPECT_EQ(Sent().size(), 4u);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(InputPageTest, InvalidTextIsRefusedWithTheMessageAndTheFocusStays)
{
    // Queues an OK answer for the refusal's message box.
    boxes.Answer(platform::IdOk);
    Type(IdcSineFrequencyEdit, "abc");
    // Moving the focus away commits the text; the invalid text is refused, the old text comes back
    // and the focus returns to the edit.
    Button(IdcInputRadio)->setFocus(Qt::MouseFocusReason);  // the focus moves on
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Please enter a number.");
    EXPECT_EQ(boxes.Shown()[0].caption, "A480C");
    EXPECT_EQ(boxes.Shown()[0].type, platform::MbOk | platform::MbIconExclamation);
    EXPECT_EQ(Text(IdcSineFrequencyEdit), " 1.00kHz");
    EXPECT_EQ(Rec().sineFrequency, 69);
    EXPECT_EQ(QApplication::focusWidget(), Edit(IdcSineFrequencyEdit));
    EXPECT_EQ(Page().m_pLastEdit, Edit(IdcSineFrequencyEdit));

    // An empty text likewise.
    boxes.Answer(platform::IdOk);
    Type(IdcSineFrequencyEdit, "");
    // OnOK commits the empty text the same way Return would; it brings up a second refusal.
    Page().OnOK();
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(Text(IdcSineFrequencyEdit), " 1.00kHz");
    // Neither refusal sent anything.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(InputPageTest, TheStoredValueTypedAgainIsNormalisedAndNotSent)
{
    // "1000 hz" parses to index 69, the stored value, so the text is normalised to " 1.00kHz" but
    // no frame is sent.
    Type(IdcSineFrequencyEdit, "1000 hz");
    testinput::Key(Edit(IdcSineFrequencyEdit), Qt::Key_Return);
    EXPECT_EQ(Text(IdcSineFrequencyEdit), " 1.00kHz");
    Type(IdcPinkLevelEdit, "0");
    testinput::Key(Edit(IdcPinkLevelEdit), Qt::Key_Return);
    EXPECT_EQ(Text(IdcPinkLevelEdit), "  0.0dB");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(InputPageTest, EnterWithNothingCommittedAndEscapeChangeNothing)
{
    Page().setFocus();
    testinput::Key(&Page(), Qt::Key_Return);
    // Return with no edit pending leaves the focus on the main window.
    EXPECT_EQ(QApplication::focusWidget(), main.get());
    // Escape neither closes the page nor closes the main window.
    testinput::Key(Edit(IdcPinkLevelEdit), Qt::Key_Escape);
    EXPECT_TRUE(Page().IsWindowCreated());
    EXPECT_TRUE(Page().isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(InputPageTest, LeavingTheTabAndComingBackShowsTheSameValues)
{
    Click(IdcSignalGeneratorRadio);
    Click(IdcPinkNoiseRadio);
    Click(IdcGeneratorOffButton);
    Click(IdcInputSelect0 + 3);
    Spin(IdcPinkLevelSpin, -1);
    // A value still being typed when the tab changes is committed, not lost.
    Type(IdcSineLevelEdit, "-30");
    // Selecting another tab destroys the page's window; the -30 still being typed is committed
    // first, as index 121 (141 minus 20 steps of 0.5 dB).
    main->SelectPage(14);
    EXPECT_FALSE(Page().IsWindowCreated());
    EXPECT_EQ(Rec().sineLevel, 121);
    // Lets the destroyed page's widgets be deleted before the page is built again.
    QApplication::processEvents();
    main->SelectPage(0);

    EXPECT_TRUE(Button(IdcSignalGeneratorRadio)->isChecked());
    EXPECT_FALSE(Button(IdcInputRadio)->isChecked());
    EXPECT_TRUE(Button(IdcPinkNoiseRadio)->isChecked());
    EXPECT_FALSE(Button(IdcSineWaveRadio)->isChecked());
    EXPECT_FALSE(Page().m_offButton->isChecked());
    EXPECT_TRUE(OffIconIs(IconGeneratorOn));
    EXPECT_TRUE(Button(IdcInputSelect0 + 3)->isChecked());
    EXPECT_EQ(Text(IdcPinkLevelEdit), " -0.5dB");
    EXPECT_EQ(Text(IdcSineLevelEdit), "-30.0dBFS");
    // A rebuilt page has no last edit.
    EXPECT_EQ(Page().m_pLastEdit, nullptr);
    const std::vector<std::string> sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "(01$005121(01ME");
    EXPECT_EQ(device->CurrentProgram().sineLevel, 121);
    // One Down on the pink level took it from 181 (0.0 dB) to 180 (-0.5 dB).
    EXPECT_EQ(device->CurrentProgram().pinkNoiseLevel, 180);
}

TEST_F(InputPageTest, APageRebuiltFromInsideItsOwnHandlerCarriesOn)
{
    // The refusal's message box stands for a dialog opened from a page
    // handler that changes the program and rebuilds the shown page.
    int shown = 0;
    // Runs inside the edit's refusal handler: it changes the record and rebuilds the page while
    // that handler is still on the stack.
    platform::SetMessageBoxHandler([&](const platform::MessageBoxRecord&) {
        ++shown;
        Rec().sineLevel = 100;
        main->HidePage(g_currentPage);
        main->RefreshMainWindow();
        return platform::IdOk;
    });
    Type(IdcSineLevelEdit, "abc");
    testinput::Key(Edit(IdcSineLevelEdit), Qt::Key_Return);
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(Page().IsWindowCreated());
    EXPECT_EQ(Page().m_pLastEdit, nullptr);
    // Index 100 is -40.5 dBFS (41 steps of 0.5 dB below index 141), so the page shows the record
    // written inside the handler.
    EXPECT_EQ(Text(IdcSineLevelEdit), "-40.5dBFS");
    QApplication::processEvents();  // the old window's widgets go now
    // A spin on the new page steps 100 to 101 and sends it, so the rebuilt controls are live.
    Spin(IdcSineLevelSpin, +1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"(01$005101(01ME"});
    // Clears the handler so later tests get the default message box handling.
    platform::SetMessageBoxHandler({});
}

TEST_F(InputPageTest, DisconnectedChangesTheRecordAndSendsNothing)
{
    // g_connectedId 0 means disconnected: the record still changes, but nothing is sent.
    g_connectedId = 0;
    Click(IdcSignalGeneratorRadio);
    Spin(IdcSineLevelSpin, +1);
    Type(IdcPinkLevelEdit, "-10");
    testinput::Key(Edit(IdcPinkLevelEdit), Qt::Key_Return);
    EXPECT_EQ(Rec().sourceMode, 1);
    EXPECT_EQ(Rec().sineLevel, 142);
    // -10 dB is 20 steps of 0.5 dB below 181, which is 161.
    EXPECT_EQ(Rec().pinkNoiseLevel, 161);
    EXPECT_EQ(Text(IdcSineLevelEdit), "-19.5dBFS");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace
