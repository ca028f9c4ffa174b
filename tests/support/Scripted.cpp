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
        if (m_default != 0)
            return m_default;
        ADD_FAILURE() << "unexpected message box: [" << box.caption << "] " << box.text;
        return static_cast<int>(platform::IdCancel);
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    platform::SetMessageBoxHandler({});
}

std::vector<std::string> ScriptedMessageBoxes::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& box : m_shown)
        texts.push_back(box.text);
    return texts;
}

std::int64_t RunScriptedDialog(platform::Dialog& d, const std::map<int, DialogAction>& actions,
                               std::vector<int>& opened, platform::ManualClock& clock)
{
    const int id = d.Template().id;
    opened.push_back(id);
    auto it = actions.find(id);
    if (it == actions.end()) {
        ADD_FAILURE() << "dialog " << id << " was not expected";
        return -1;
    }
    const std::int64_t start = clock.nowMs();
    it->second(d);
    while (d.isVisible() && clock.nowMs() - start < 30000)
        clock.advance(10);
    return clock.nowMs() - start;
}

} // namespace testsupport
