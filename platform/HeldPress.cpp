#include "platform/HeldPress.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Never destroyed: a press owned by an object that outlives the statics may
// still end itself at exit.
std::vector<HeldPress*>& InProgressList()
{
    static auto* presses = new std::vector<HeldPress*>;
    return *presses;
}

} // namespace

HeldPress::HeldPress(std::function<void()> release) : m_release(std::move(release)) {}

HeldPress::~HeldPress() { End(); }

void HeldPress::Begin()
{
    if (!InProgress())
        InProgressList().push_back(this);
}

void HeldPress::End()
{
    std::vector<HeldPress*>& list = InProgressList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool HeldPress::InProgress() const
{
    const std::vector<HeldPress*>& list = InProgressList();
    return std::find(list.begin(), list.end(), this) != list.end();
}

void EndAllPresses()
{
    std::vector<HeldPress*>& list = InProgressList();
    while (!list.empty()) {
        HeldPress* press = list.front();
        list.erase(list.begin());
        // A copy: the release may destroy the press's owner.
        const std::function<void()> release = press->m_release;
        if (release)
            release();
    }
}

} // namespace platform
