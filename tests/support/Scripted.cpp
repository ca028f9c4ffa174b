#include "tests/support/Scripted.h"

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

} // namespace testsupport
