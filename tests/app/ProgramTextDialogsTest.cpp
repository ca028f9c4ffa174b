// Edit/Name... and Edit/Information...: the filter of both edits, the texts
// sent to the unit padded with '.', and what the current program keeps.
#include "ConnectTestFixture.h"

#include "core/ProgramTextDialogs.h"
#include "resources/ProgramTextTemplates.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstring>

using platform::IdCancel;
using platform::IdOk;
using namespace resources;

namespace {

// Builds a key press carrying only the character as its text (key code 0, no modifiers) and sends
// it straight to the widget, so the edit's key filter sees it as typed input, unlike setText or
// insert; no release event follows.
void Type(QWidget* edit, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
}

void SetName(const std::string& name)
{
    // Blanks the whole fixed name field first, then copies at most the field's size, so a short
    // name such as "OLD" ends in spaces and a longer one is cut; the field carries no terminator.
    std::memset(g_programs[0].name, ' ', sizeof g_programs[0].name);
    std::memcpy(g_programs[0].name, name.data(), std::min(name.size(), sizeof g_programs[0].name));
}

void SetInfo(const std::string& info)
{
    // Unlike SetName, the rest of the info field is zero-filled rather than blanked, and info is
    // likewise cut to the field's size.
    std::memset(g_programs[0].info, 0, sizeof g_programs[0].info);
    std::memcpy(g_programs[0].info, info.data(), std::min(info.size(), sizeof g_programs[0].info));
}

// Both readers take the whole fixed field, padding included, so every comparison below checks the
// padding bytes too.
std::string Name() { return std::string(g_programs[0].name, sizeof g_programs[0].name); }
std::string InfoText() { return std::string(g_programs[0].info, sizeof g_programs[0].info); }

} // namespace

TEST_F(ConnectFixture, ProgramNameIsSentPaddedWithDotsAndKeptOnceAccepted)
{
    Connected();
    struct Case {
        std::string stored;  // the current name when the dialog opens
        std::string typed;   // typed key by key after clearing; empty: left as shown
        bool clear;
        std::string sent;
    };
    const std::string full21 = "ABCDEFGHIJKLMNOPQRSTU";
    // The sent text is always 21 characters: typed text is padded with '.' ("ABC" plus 18 dots), a
    // cleared edit sends 21 dots, and a full 21-character name gets no padding. An untouched name
    // keeps its blanks instead.
    for (const Case& c : {Case{"OLD", "ABC", true, "ABC" + std::string(18, '.')},
                          Case{"OLD", "", true, std::string(21, '.')},
                          Case{"OLD", full21, true, full21},
                          // A name from a file keeps its trailing blanks.
                          Case{"FROM FILE", "", false, "FROM FILE" + std::string(12, ' ')}}) {
        SCOPED_TRACE(c.sent);
        SetName(c.stored);
        // Frames and boxes are emptied per case so Frames()[0] and the single expected box belong
        // to this case alone.
        device->ClearFrames();
        boxes.Clear();
        actions[IddProgramName] = [&c](platform::Dialog& d) {
            auto* edit = d.Item<QLineEdit>(IdcProgramNameEdit);
            ASSERT_NE(edit, nullptr);
            // The edit opens with the stored name padded with blanks to 21 characters, e.g. "OLD"
            // followed by 18 spaces.
            EXPECT_EQ(edit->text().toStdString(), std::string(c.stored + std::string(21 - c.stored.size(), ' ')));
            if (c.clear)
                edit->clear();
            for (char ch : c.typed)
                Type(edit, QChar(ch));
            // OK starts the exchange; the Cancel click that follows must leave the dialog open.
            Click(d, IdOk);
            Click(d, IdCancel);  // ignored while the exchange runs
            EXPECT_TRUE(d.isVisible());
        };
        RunProgramName(*main);

        ASSERT_FALSE(device->Frames().empty());
        // The first frame is the fixed prefix followed by exactly the padded text, and the stored
        // name then equals that same text.
        EXPECT_EQ(device->Frames()[0], "(07J0002" + c.sent);
        EXPECT_EQ(Name(), c.sent);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Program name was renewed.");
        EXPECT_EQ(boxes.Shown()[0].caption, "Program Name");
        EXPECT_EQ(boxes.Shown()[0].type & platform::MbIconMask, unsigned(platform::MbIconInformation));
        clock.advance(1000);
    }
    // The level stream comes back after the exchange.
    EXPECT_TRUE(device->LevelStreamOn());
}

TEST_F(ConnectFixture, ProgramInformationIsSentFromButtonFourOnly)
{
    Connected();
    SetInfo("old info");
    // The action captures this so it can check, while the dialog is still open, that nothing has
    // reached the unit yet.
    actions[IddProgramInfo] = [this](platform::Dialog& d) {
        auto* edit = d.Item<QPlainTextEdit>(IdcProgramInfoEdit);
        EXPECT_EQ(edit->toPlainText().toStdString(), "old info");
        edit->setPlainText("new info");
        // OnOK stands for Enter here: the dialog must stay visible and send no frame; only the
        // send button starts the exchange.
        d.OnOK();  // Enter only moves into the text
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(device->Frames().empty());
        Click(d, IdcSendProgramInfo);
    };
    RunProgramInformation(*main);

    // "new info" is 8 characters plus 248 dots, so the information text is sent and kept as 256
    // characters.
    const std::string sent = "new info" + std::string(248, '.');
    ASSERT_FALSE(device->Frames().empty());
    EXPECT_EQ(device->Frames()[0], "(07J0003" + sent);
    EXPECT_EQ(InfoText(), sent);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Program information was renewed.");
    EXPECT_EQ(boxes.Shown()[0].caption, "Program Information");
}

TEST_F(ConnectFixture, WithoutAUnitTextsAreKeptAtOnceAndNothingIsSent)
{
    // No Connected() call here, so both dialogs run with no unit attached.
    SetName("OLD");
    SetInfo("old");
    actions[IddProgramName] = [](platform::Dialog& d) {
        d.Item<QLineEdit>(IdcProgramNameEdit)->setText("NEW");
        Click(d, IdOk);
    };
    actions[IddProgramInfo] = [](platform::Dialog& d) {
        d.Item<QPlainTextEdit>(IdcProgramInfoEdit)->setPlainText("info");
        Click(d, IdcSendProgramInfo);
    };
    RunProgramName(*main);
    RunProgramInformation(*main);

    // The padded texts are stored at once: "NEW" plus 18 dots makes 21, "info" plus 252 dots makes
    // 256, with no frame and no message box.
    EXPECT_EQ(Name(), "NEW" + std::string(18, '.'));
    EXPECT_EQ(InfoText(), "info" + std::string(252, '.'));
    EXPECT_TRUE(device->Frames().empty());
    EXPECT_TRUE(boxes.Shown().empty());

    // Cancel keeps the texts.
    actions[IddProgramName] = [](platform::Dialog& d) {
        d.Item<QLineEdit>(IdcProgramNameEdit)->setText("OTHER");
        Click(d, IdCancel);
    };
    RunProgramName(*main);
    EXPECT_EQ(Name(), "NEW" + std::string(18, '.'));
}

TEST_F(ConnectFixture, RefusedOrUnansweredProgramTextKeepsTheOldText)
{
    Connected();
    struct Case {
        bool name;
        sim::Fault fault;
        int error;
        const char* text;
    };
    // Error with code 2 shows the unit's argument-error text; Garble and Silent both show the
    // generic "Can not renew" text for whichever dialog ran.
    for (const Case c : {Case{true, sim::Fault::Error, 2, "The argument of the command is wrong."},
                         Case{true, sim::Fault::Garble, 0, "Can not renew the Program name."},
                         Case{false, sim::Fault::Silent, 0, "Can not renew the Program information."},
                         Case{false, sim::Fault::Error, 2, "The argument of the command is wrong."}}) {
        SCOPED_TRACE(c.text);
        boxes.Clear();
        SetName("OLD");
        SetInfo("old");
        // Taken after SetName and SetInfo so the old values include their padding and the full
        // fields can be compared afterwards.
        const std::string oldName = Name(), oldInfo = InfoText();
        // The fault is set for "J" commands, which both texts are sent with, as the frame prefixes
        // in the earlier tests show.
        device->SetFault("J", c.fault, c.error);
        actions[IddProgramName] = [](platform::Dialog& d) {
            d.Item<QLineEdit>(IdcProgramNameEdit)->setText("NEW");
            Click(d, IdOk);
        };
        actions[IddProgramInfo] = [](platform::Dialog& d) {
            d.Item<QPlainTextEdit>(IdcProgramInfoEdit)->setPlainText("new");
            Click(d, IdcSendProgramInfo);
        };
        if (c.name)
            RunProgramName(*main);
        else
            RunProgramInformation(*main);

        // Name and information are checked in every case, so a failed name exchange must not touch
        // the information either, and the reverse.
        EXPECT_EQ(Name(), oldName);
        EXPECT_EQ(InfoText(), oldInfo);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.text);
        EXPECT_EQ(boxes.Shown()[0].caption, c.name ? "Program Name" : "Program Information");
        EXPECT_EQ(boxes.Shown()[0].type & platform::MbIconMask, unsigned(platform::MbIconExclamation));
        // Faults are cleared so the next case starts with only its own fault in place.
        device->ClearFaults();
        clock.advance(2000);
    }
}

TEST_F(ConnectFixture, ProgramTextEditsDropFrameStartsAndCutToTheField)
{
    SetName("AB");
    SetInfo("xy");
    actions[IddProgramName] = [](platform::Dialog& d) {
        auto* edit = d.Item<QLineEdit>(IdcProgramNameEdit);
        edit->setText("AB");
        edit->setCursorPosition(1);
        // With the cursor after "A", '(' and tab are both dropped: text and cursor stay as they
        // were, while 'x' is then inserted at position 1, giving "AxB".
        Type(edit, '(');
        Type(edit, '\t');
        EXPECT_EQ(edit->text().toStdString(), "AB");
        EXPECT_EQ(edit->cursorPosition(), 1);
        Type(edit, 'x');
        EXPECT_EQ(edit->text().toStdString(), "AxB");

        edit->selectAll();
        // Pasted text is filtered too: '(', '~' and the accented letter are dropped, leaving "abc"
        // plus 18 digits, which fills the 21-character field; the cursor ends at 21.
        edit->insert(QString("a(b~c") + QChar(0xE9) + "0123456789012345678901234567");
        EXPECT_EQ(edit->text().toStdString(), "abc012345678901234567");
        EXPECT_EQ(edit->cursorPosition(), 21);
        Click(d, IdCancel);
    };
    actions[IddProgramInfo] = [](platform::Dialog& d) {
        auto* edit = d.Item<QPlainTextEdit>(IdcProgramInfoEdit);
        // The insert lands before the existing "xy"; '(', tab and newline are dropped, giving
        // "abcxy".
        edit->insertPlainText("a(b\tc\n");
        EXPECT_EQ(edit->toPlainText().toStdString(), "abcxy");
        Click(d, IdCancel);
    };
    RunProgramName(*main);
    RunProgramInformation(*main);
    // Both dialogs were cancelled, so the name still begins with "AB".
    EXPECT_EQ(Name().substr(0, 2), "AB");
}
