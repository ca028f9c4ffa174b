#pragma once
// Test helpers that answer the program's message boxes and modal dialogs by
// script and record what was shown. A box or dialog that nobody scripted
// fails the test instead of hanging it.
#include "platform/MessageBox.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // The next box is answered with result (IdOk, IdCancel, ...).
    void Answer(int result) { m_answers.push_back(result); }
    // Every box from now on that is not scripted is answered with result
    // (for boxes a test does not care about).
    void AnswerAllWith(int result) { m_default = result; }

    const std::vector<platform::MessageBoxRecord>& Shown() const { return m_shown; }
    std::vector<std::string> Texts() const;
    void Clear() { m_shown.clear(); }

private:
    std::deque<int> m_answers;
    std::vector<platform::MessageBoxRecord> m_shown;
    int m_default = 0;
};

} // namespace testsupport
