/*
 * Shows a modal box with the programs' button sets, icons, default button and Id answer codes.
 * When a test handler is set, it instead passes the box's record to the handler and returns its
 * answer. Presses in progress end first either way, and an empty caption falls back to AppName().
 * Masks split the type word into button set, icon and default button. AnswerBox refuses Escape and
 * the close box on a Yes/No box.
 */
#include "platform/MessageBox.h"

#include "platform/HeldPress.h"
#include "platform/Latin1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace platform {

namespace {

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

// Once SetAppName has run, AppName stops reading the application's name.
bool g_appNameSet = false;

std::string& AppNameStorage()
{
    static std::string name;
    return name;
}

// A box without a Cancel button of its own (Yes/No) can be left only by
// answering: Escape and the close box do nothing.
class AnswerBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool mustAnswer = false;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (mustAnswer && event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (mustAnswer) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

// Both "\r\n" and a lone "\r" become "\n", so "a\r\nb\rc" shows as three lines.
QString BoxText(const std::string& text)
{
    QString shown = FromLatin1(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace

const std::string& AppName()
{
    // Read again on each call until a name is set. Before an application exists, whatever is
    // stored is returned, which is empty at first.
    if (!g_appNameSet && QCoreApplication::instance())
        AppNameStorage() = ToLatin1(QCoreApplication::applicationName());
    return AppNameStorage();
}

void SetAppName(std::string name)
{
    AppNameStorage() = std::move(name);
    g_appNameSet = true;
}

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

int MessageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned type)
{
    const std::string shownCaption = caption.empty() ? AppName() : caption;
    // A release may rebuild the page owner is on.
    QWidget* over = EndAllPressesUnder(owner);
    if (Handler()) {
        // A copy: the handler may install another handler while answering.
        MessageBoxHandler handler = Handler();
        return handler(MessageBoxRecord{text, shownCaption, type});
    }

    AnswerBox box(over);
    box.setWindowTitle(FromLatin1(shownCaption));
    // Plain text: a path or a device text must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(BoxText(text));

    // Icon values outside the four known ones show no icon.
    switch (type & MbIconMask) {
    case MbIconStop: box.setIcon(QMessageBox::Critical); break;
    case MbIconQuestion: box.setIcon(QMessageBox::Question); break;
    case MbIconExclamation: box.setIcon(QMessageBox::Warning); break;
    case MbIconInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }

    struct Choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Choice> choices;
    // Type values outside the three listed sets, such as 0x2, get a single OK button.
    switch (type & MbTypeMask) {
    case MbOkCancel:
        choices = {{QMessageBox::Ok, IdOk}, {QMessageBox::Cancel, IdCancel}};
        break;
    case MbYesNoCancel:
        choices = {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}, {QMessageBox::Cancel, IdCancel}};
        break;
    case MbYesNo:
        choices = {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}};
        box.mustAnswer = true;
        break;
    default:
        choices = {{QMessageBox::Ok, IdOk}};
        break;
    }
    for (const Choice& c : choices)
        box.addButton(c.button);

    // Only MbDefButton2 selects the second button; for example, MbYesNoCancel|MbDefButton2 makes
    // No the default. Every other value selects the first button.
    const std::size_t defaultIndex = (type & MbDefMask) == MbDefButton2 ? 1 : 0;
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices[defaultIndex].button);
    // Escape means the last button: Cancel where the box has one, OK on an OK-only box.
    if (!box.mustAnswer)
        box.setEscapeButton(box.button(choices.back().button));

    box.exec();
    // A box closed without clicking any button matches no choice and falls through to the return
    // below.
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const Choice& c : choices)
        if (c.button == clicked)
            return c.answer;
    // Only reachable when the box was closed by other means than a button.
    return box.mustAnswer ? IdNo : (choices.size() == 1 ? IdOk : IdCancel);
}

} // namespace platform
