#pragma once
// Test helpers that answer the program's message boxes and modal dialogs by
// script and record what was shown. A box or dialog that nobody scripted
// fails the test instead of hanging it.
#include "platform/MessageBox.h"

#include <cstdint>
#include <map>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Dialog;
class ManualClock;
} // namespace platform

namespace testsupport {

using DialogAction = std::function<void(platform::Dialog&)>;

// Runs time until done() holds or limitMs have passed.
using RunTime = std::function<void(const std::function<bool()>& done, int limitMs)>;

// RunTime on a manual clock, in steps of stepMs.
void RunClockUntil(platform::ManualClock& clock, const std::function<bool()>& done, int limitMs, int stepMs);

// Hands a modal dialog to the action registered for its template id
// (recording the id in opened), then runs time until the dialog has ended,
// at most 30 s, far beyond every time-out of the link. False (and the test
// failed) when no action was registered.
bool RunScriptedDialog(platform::Dialog& d, const std::map<int, DialogAction>& actions, std::vector<int>& opened,
                       const RunTime& run);
// The same on clock in 10 ms steps; returns how long the dialog ran, or -1.
std::int64_t RunScriptedDialog(platform::Dialog& d, const std::map<int, DialogAction>& actions,
                               std::vector<int>& opened, platform::ManualClock& clock);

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
    // "caption: text" of every box shown so far, which are then forgotten.
    std::vector<std::string> Take();

private:
    std::deque<int> m_answers;
    std::vector<platform::MessageBoxRecord> m_shown;
    int m_default = 0;
};

} // namespace testsupport
