#pragma once
// The one filter of every edit whose text goes to the device inside a frame
// (program name, program information, device information): only 0x20 to
// 0x7D stay, and never "(", which would start a new frame.
#include <QString>

// Returns text without the characters outside that set. caret is moved left
// by the characters removed before it.
QString FilterTypedText(const QString& text, int& caret);
