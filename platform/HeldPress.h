#pragma once
// Presses, holds and drags in progress. A modal box or dialog takes the
// mouse from under a held button, so the release would never reach the
// control that was pressed: its auto-repeat or drag would run on behind
// the box. Every entry point that runs one (message boxes, modal dialogs,
// the file and print dialogs, also under a test's scripted answers) ends
// each press still in progress first, as its release, before it shows.
// A popup that opens (a menu, a drop list) takes the release the same way,
// and so does the window or the application losing activation: those end
// the presses too, watched for from the first press on.
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

class HeldPress {
public:
    // release: what the button's release does to this press.
    explicit HeldPress(std::function<void()> release);
    ~HeldPress();
    HeldPress(const HeldPress&) = delete;
    HeldPress& operator=(const HeldPress&) = delete;

    // The press started on where (null: no window of its own): a box or a
    // popup opened from now on ends it, and so does where's window losing
    // activation.
    void Begin(const QWidget* where = nullptr);
    // It ended on its own (its release arrived, the owner cancelled it).
    void End();
    bool InProgress() const;

private:
    friend void EndAllPresses();
// The same for the presses begun on window's widgets only.
void EndPressesIn(const QWidget* window);
    friend void EndPressesIn(const QWidget* window);
    // Ends, the oldest first, each press in progress for which ends is true.
    static void EndWhere(const std::function<bool(const HeldPress&)>& ends);

    std::function<void()> m_release;
    QPointer<QWidget> m_window;
};

// Ends every press in progress, the oldest first, each by its release. A
// release may end or destroy other presses; they are then not called.
void EndAllPresses();
// The same for the presses begun on window's widgets only.
void EndPressesIn(const QWidget* window);

// EndAllPresses for a box or dialog about to show over owner: the window
// it should stand over, taken before the releases ran. A release may
// rebuild the page owner is on; its window, when still there, is then the
// one; null when that went too.
QWidget* EndAllPressesUnder(QWidget* owner);

} // namespace platform
