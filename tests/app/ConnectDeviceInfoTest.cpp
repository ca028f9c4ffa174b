// Device Information from the menu: the text filter of the edit, and the
// 256-character text sent to the unit.
#include "ConnectTestFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstring>

using platform::IdCancel;
using platform::IdOk;
using namespace resources;

namespace {

void Type(QPlainTextEdit* edit, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
}

void PlaceCaret(QPlainTextEdit* edit, int pos)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(pos);
    edit->setTextCursor(cursor);
}

int Caret(QPlainTextEdit* edit) { return edit->textCursor().position(); }
std::string Text(QPlainTextEdit* edit) { return edit->toPlainText().toStdString(); }

} // namespace

TEST_F(ConnectFixture, InformationEditRemovesEveryForbiddenCharacterAndKeepsTheCaret)
{
    // The seeded text is what the dialog must show, and it must survive unchanged because this run
    // ends with Cancel.
    std::strcpy(main->m_deviceInfo, "ABCDEF");
    // The fixture runs this action when the Device Information dialog opens; `Connected()` is not
    // called, so the ID field reads "00" rather than the "07" of the next test.
    actions[IddDeviceInfo] = [](platform::Dialog& d) {
        auto* edit = d.Item<QPlainTextEdit>(IdcInfoEdit);
        ASSERT_TRUE(edit->isEnabled());
        EXPECT_EQ(d.GetDlgItemText(IdcIdText), "00");
        EXPECT_EQ(Text(edit), "ABCDEF");

        // Caret at 3 sits between "C" and "D": "(" is dropped with text and caret untouched, then
        // "x" goes in at 3 and the caret moves to 4.
        PlaceCaret(edit, 3);
        Type(edit, '(');
        EXPECT_EQ(Text(edit), "ABCDEF");
        EXPECT_EQ(Caret(edit), 3);
        Type(edit, 'x');
        EXPECT_EQ(Text(edit), "ABCxDEF");
        EXPECT_EQ(Caret(edit), 4);

        // Pasted text: every offending character goes, not only the first.
        edit->insertPlainText(QString("a(b\tc~d") + QChar(0xE9) + "\n");
        // Of "a(b", tab, "c~d", é and newline only a, b, c and d remain, so four characters land
        // at position 4 and the caret ends at 4 + 4 = 8.
        EXPECT_EQ(Text(edit), "ABCxabcdDEF");
        EXPECT_EQ(Caret(edit), 8);

        // 300 letters cycling A to Z replace the whole text; the edit keeps only the first 256 and
        // leaves the caret at the end.
        QString long300;
        for (int i = 0; i < 300; ++i)
            long300 += QChar('A' + i % 26);
        edit->selectAll();
        edit->insertPlainText(long300);
        EXPECT_EQ(Text(edit), long300.left(256).toStdString());
        EXPECT_EQ(Caret(edit), 256);

        // Cancel sends nothing, so `m_deviceInfo` keeps "ABCDEF" and the device records no frame.
        Click(d, IdCancel);
    };

    RunDeviceInformation(*main);

    EXPECT_EQ(opened, std::vector<int>{IddDeviceInfo});
    EXPECT_STREQ(main->m_deviceInfo, "ABCDEF");
    EXPECT_TRUE(device->Frames().empty());
}

TEST_F(ConnectFixture, InformationIsSentPaddedWithDotsAndKept)
{
    Connected();
    // The ten typed characters are padded with 246 dots to the fixed 256 characters.
    const std::string sent = "0123456789" + std::string(246, '.');
    actions[IddDeviceInfo] = [](platform::Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IdcIdText), "07");
        d.Item<QPlainTextEdit>(IdcInfoEdit)->setPlainText("0123456789");
        Click(d, IdcSendInfo);
        Click(d, IdCancel);  // ignored while the exchange runs
    };

    RunDeviceInformation(*main);

    ASSERT_FALSE(device->Frames().empty());
    // The Y frame carries the padded text directly after the "(07Y" header.
    EXPECT_EQ(device->Frames()[0], "(07Y" + sent);
    EXPECT_EQ(device->DeviceInfo(), sent);
    // Only a successful exchange copies the padded text into `m_deviceInfo`.
    EXPECT_EQ(std::string(main->m_deviceInfo), sent);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "That devices information were renewed.");
    EXPECT_EQ(boxes.Shown()[0].caption, "Devices Information");
    // The level stream comes back after the exchange.
    clock.advance(1000);
    EXPECT_EQ(device->Frames().back(), "(07ME");
    EXPECT_TRUE(device->LevelStreamOn());
}

TEST_F(ConnectFixture, RefusedOrUnansweredInformationKeepsTheOldText)
{
    Connected();
    struct Case {
        sim::Fault fault;
        int error;
        const char* text;
    };
    // An error reply shows the device's reason for its code (2 here); silence and a garbled reply
    // both give the same generic message.
    for (const Case c : {Case{sim::Fault::Error, 2, "The argument of the command is wrong."},
                         Case{sim::Fault::Silent, 0, "Can not renew the information of the devices."},
                         Case{sim::Fault::Garble, 0, "Can not renew the information of the devices."}}) {
        SCOPED_TRACE(c.text);
        boxes.Clear();
        // Taken anew each round, so every case checks that its own failure left the text as it
        // was.
        const std::string old = main->m_deviceInfo;
        device->SetFault("Y", c.fault, c.error);
        actions[IddDeviceInfo] = [](platform::Dialog& d) {
            d.Item<QPlainTextEdit>(IdcInfoEdit)->setPlainText("new text");
            Click(d, IdcSendInfo);
        };
        RunDeviceInformation(*main);

        EXPECT_EQ(std::string(main->m_deviceInfo), old);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.text);
        EXPECT_EQ(boxes.Shown()[0].caption, "Devices Information");
        EXPECT_EQ(boxes.Shown()[0].type & platform::MbIconMask, unsigned(platform::MbIconExclamation));
        // The fault is removed and the clock moved on before the next case sets its own.
        device->ClearFaults();
        clock.advance(2000);
    }
}
