#pragma once
// Message boxes with the button sets, icons, default button and answers the
// programs were written against. Texts are 8-bit (Latin-1); "\r\n" breaks a
// line. A test installs a handler that records and answers every box.
#include <functional>
#include <string>

class QWidget;

namespace platform {

enum : unsigned {
    MbOk = 0x0,
    MbOkCancel = 0x1,
    MbYesNoCancel = 0x3,
    MbYesNo = 0x4,
    MbIconStop = 0x10,
    MbIconQuestion = 0x20,
    MbIconExclamation = 0x30,
    MbIconInformation = 0x40,
    MbDefButton2 = 0x100,

    MbTypeMask = 0xF,
    MbIconMask = 0xF0,
    MbDefMask = 0xF00,
};

enum : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

// Shows the box modally over owner's window (or over no window) and
// returns the button chosen. An empty caption shows AppName(). Escape and
// the close box answer IdCancel where the box has Cancel and IdOk on an
// OK-only box; a Yes/No box has neither and must be answered. Presses in
// progress end first (EndAllPresses), also under a handler.
int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
               unsigned type = MbOk);

// The framework's caption for boxes: the executable's name unless set.
const std::string& AppName();
void SetAppName(std::string name);

struct MessageBoxRecord {
    std::string text, caption;
    unsigned type;
};
using MessageBoxHandler = std::function<int(const MessageBoxRecord&)>;
// While set, MessageBox shows nothing and returns what the handler answers.
// The record holds the caption as it would be shown. Empty: real boxes.
void SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace platform
