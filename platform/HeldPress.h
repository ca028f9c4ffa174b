#pragma once
// Presses, holds and drags in progress. A modal box or dialog takes the
// mouse from under a held button, so the release would never reach the
// control that was pressed: its auto-repeat or drag would run on behind
// the box. Every entry point that runs one (message boxes, modal dialogs,
// the file and print dialogs, also under a test's scripted answers) ends
// each press still in progress first, as its release, before it shows.
#include <functional>

namespace platform {

class HeldPress {
public:
    // release: what the button's release does to this press.
    explicit HeldPress(std::function<void()> release);
    ~HeldPress();
    HeldPress(const HeldPress&) = delete;
    HeldPress& operator=(const HeldPress&) = delete;

    // The press started: a box opened from now on ends it.
    void Begin();
    // It ended on its own (its release arrived, the owner cancelled it).
    void End();
    bool InProgress() const;

private:
    friend void EndAllPresses();
    std::function<void()> m_release;
};

// Ends every press in progress, the oldest first, each by its release. A
// release may end or destroy other presses; they are then not called.
void EndAllPresses();

} // namespace platform
