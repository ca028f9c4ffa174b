/*
 * Checks MessageBox, first through a scripted handler that records each box and gives its answer,
 * then through real QMessageBox windows. A zero-delay timer acts on each real box once it is the
 * active modal widget. The fixture clears the handler and restores the app name after each test.
 */
#include "platform/MessageBox.h"

#include "WidgetEvents.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <vector>

using namespace platform;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetMessageBoxHandler(nullptr);
        // The app name serves as the caption of boxes that have none, so it is put back for the
        // other tests.
        SetAppName("platform_tests");
    }
};

TEST_F(MessageBoxTest, ScriptedBoxIsRecordedAndAnswered)
{
    std::vector<MessageBoxRecord> seen;
    // The handler's answer is passed through as it is, even IdCancel from a box with OK alone.
    SetMessageBoxHandler([&](const MessageBoxRecord& r) {
        seen.push_back(r);
        return IdCancel;
    });
    // A box with an empty caption takes this name.
    SetAppName("A480C");
    EXPECT_EQ(MessageBox(nullptr, "Please enter a number.", "", MbOk | MbIconExclamation), IdCancel);
    EXPECT_EQ(MessageBox(nullptr, "Now GEQ mode.", "EQ Mode Warning", MbOkCancel | MbIconQuestion | MbDefButton2),
              IdCancel);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "Please enter a number.");
    EXPECT_EQ(seen[0].caption, "A480C");  // the framework's caption
    // MbIconMask selects only the icon bits of the type.
    EXPECT_EQ(seen[0].type & MbIconMask, unsigned(MbIconExclamation));
    EXPECT_EQ(seen[1].caption, "EQ Mode Warning");
    // The type is recorded whole, with button set, icon and default button.
    EXPECT_EQ(seen[1].type, unsigned(MbOkCancel | MbIconQuestion | MbDefButton2));
}

// Runs a real box and acts on it once it is open.
int RunBox(unsigned type, const std::function<void(QMessageBox*)>& act, const std::string& text = "text")
{
    // A zero-delay timer fires only once MessageBox's modal loop is running, so the box is then
    // the active modal widget.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(box);
    });
    return MessageBox(nullptr, text, "Caption", type);
}

TEST_F(MessageBoxTest, EscapeAndEnterAnswerByButtonSet)
{
    struct Case {
        unsigned type;
        int key;
        int expected;
    };
    // Escape answers Cancel where there is one, and IdOk for a box with OK alone. Enter answers
    // the default button, which is the first one unless MbDefButton2 makes it the second.
    const Case cases[] = {
        {MbOk, Qt::Key_Escape, IdOk},
        {MbOkCancel, Qt::Key_Escape, IdCancel},
        {MbYesNoCancel, Qt::Key_Escape, IdCancel},
        {MbOkCancel, Qt::Key_Return, IdOk},
        {MbOkCancel | MbDefButton2, Qt::Key_Return, IdCancel},
        {MbYesNo | MbDefButton2, Qt::Key_Return, IdNo},
        {MbYesNoCancel, Qt::Key_Return, IdYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.key);
        EXPECT_EQ(RunBox(c.type, [&](QMessageBox* box) { testinput::Key(box, c.key); }), c.expected);
    }
}

TEST_F(MessageBoxTest, YesNoBoxMustBeAnswered)
{
    bool stillOpen = false;
    // Neither Escape nor close shuts a Yes/No box; only clicking a button answers it.
    const int answer = RunBox(MbYesNo | MbIconQuestion, [&](QMessageBox* box) {
        testinput::Key(box, Qt::Key_Escape);
        box->close();
        stillOpen = box->isVisible();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answer, IdNo);
}

// The text bytes are Latin-1, so \xE9 shows as é, and CR LF becomes a single line break. The
// markup is shown as plain text, and MbIconStop gives the Critical icon.
TEST_F(MessageBoxTest, TextIsLatin1PlainTextWithCrLfBreaks)
{
    QString shown, caption;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    RunBox(MbOk | MbIconStop, [&](QMessageBox* box) {
        shown = box->text();
        caption = box->windowTitle();
        format = box->textFormat();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    }, "<b>Caf\xE9</b>\r\nline 2");
    EXPECT_EQ(shown, QString::fromUtf8("<b>Caf\u00e9</b>\nline 2"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(caption, QStringLiteral("Caption"));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

} // namespace
