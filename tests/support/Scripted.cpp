/*
 * Answers the program's message boxes and modal dialogs from a test script and records them. The
 * constructor installs a global message box handler that records each box, answers it from the
 * queued answers first, then from the default, and otherwise fails the test; the destructor
 * removes the handler. RunClockUntil steps a manual clock until a condition holds or a limit
 * passes. RunScriptedDialog hands a dialog to the action for its template id, then runs time until
 * the dialog is hidden.
 */
#include "tests/support/Scripted.h"

#include "platform/Dialog.h"
#include "platform/Timers.h"

#include <gtest/gtest.h>

namespace testsupport {

ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    platform::SetMessageBoxHandler([this](const platform::MessageBoxRecord& box) {
        m_shown.push_back(box);
        if (!m_answers.empty()) {
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        // A default of 0 means none was set, so 0 itself can never serve as the default answer.
        if (m_default != 0)
            return m_default;
        ADD_FAILURE() << "unexpected message box: [" << box.caption << "] " << box.text;
        // Cancel lets the program carry on after the failure is recorded.
        return static_cast<int>(platform::IdCancel);
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    // Removes the handler, because it captures this and must not outlive the object.
    platform::SetMessageBoxHandler({});
}

std::vector<std::string> ScriptedMessageBoxes::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& box : m_shown)
        texts.push_back(box.text);
    return texts;
}

std::vector<std::string> ScriptedMessageBoxes::Take()
{
    std::vector<std::string> out;
    for (const auto& box : m_shown)
        out.push_back(box.caption + ": " + box.text);
    m_shown.clear();
    return out;
}

void RunClockUntil(platform::ManualClock& clock, const std::function<bool()>& done, int limitMs, int stepMs)
{
    const std::int64_t start = clock.nowMs();
    // done() is checked before each step, so nothing advances if it already holds; with limit 3000
    // and step 10 there are at most 300 steps.
    while (!done() && clock.nowMs() - start < limitMs)
        clock.advance(stepMs);
}

bool RunScriptedDialog(platform::Dialog& d, const std::map<int, DialogAction>& actions, std::vector<int>& opened,
                       const RunTime& run)
{
    const int id = d.Template().id;
    opened.push_back(id);
    auto it = actions.find(id);
    if (it == actions.end()) {
        ADD_FAILURE() << "dialog " << id << " was not expected";
        return false;
    }
    it->second(d);
    run([&d] { return !d.isVisible(); }, 30000);
    return true;
}

std::int64_t RunScriptedDialog(platform::Dialog& d, const std::map<int, DialogAction>& actions,
                               std::vector<int>& opened, platform::ManualClock& clock)
{
    const std::int64_t start = clock.nowMs();
    const bool ran = RunScriptedDialog(d, actions, opened, [&clock](const std::function<bool()>& done, int limitMs) {
        RunClockUntil(clock, done, limitMs, 10);
    });
    // Returns -1 only when no action was registered.
    return ran ? clock.nowMs() - start : -1;
}

} // namespace testsupport
