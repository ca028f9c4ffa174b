#pragma once
// Press-and-hold of the delay arrow icons (an up button over a down button,
// 16 x 22 pixels at the icon's top-left). The icons take no mouse input, so
// the page forwards its mouse events (in the page window's coordinates) and
// its timers:
//  - press on an arrow: its pressed icon shows and the delay steps once; only
//    when that step changed it does the first timer (1000 ms) start;
//  - every first-timer tick (re)starts the repeat timer (100 ms), whose ticks
//    step 1 for the first 29, then 10 for 30 ticks, then 100, until a limit
//    stops the delay changing;
//  - the pointer off the held arrow pauses the steps and hides the pressed
//    icon; back on it they resume;
//  - release, wherever the pointer is, sends the held delay once. A lost
//    press (the page hidden or deactivated, a tick that finds the real
//    button up, a new press while one is still marked, a box, dialog or
//    popup opened meanwhile) ends the same way, so a changed delay is always
//    sent.
#include "platform/HeldPress.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class Dialog;
}

class CDelayArrowRepeat {
public:
    static constexpr int FirstTimerId = 107;
    static constexpr int RepeatTimerId = 108;
    static constexpr int FirstDelayMs = 1000;
    static constexpr int RepeatMs = 100;

    struct Arrow {
        QPointer<QWidget> icon;          // the raised icon: its corner places the arrows
        QPointer<QWidget> upPressed;     // the pressed icons, shown while held
        QPointer<QWidget> downPressed;
        // One step: raise (up) or lower the delay by step and show it; true
        // when the delay changed. Sends nothing.
        std::function<bool(bool up, std::uint32_t step)> step;
        // The release: send the delay once.
        std::function<void()> send;
    };

    explicit CDelayArrowRepeat(platform::Dialog& page);

    // Arrows are per window: the page adds them in OnInitDialog, in hit-test
    // order (the first arrow under the pointer wins).
    int Add(Arrow arrow);
    // Ends a press without sending (the window goes) and forgets the arrows.
    void Clear();
    // Ends a press without sending (a refused typed value), arrows kept.
    void Cancel() { Idle(); }

    // True when pos is on an arrow, so a page can tell an arrow press from
    // its other presses before the press starts.
    bool IsOnArrow(QPoint pos) const;

    // True when pos is on an arrow; the press then starts. realButton: the
    // press came from the mouse itself, so a tick can tell a lost release.
    bool MousePress(QPoint pos, bool realButton = false);
    void MouseMove(QPoint pos);
    // The release: one send when an arrow is held, then idle.
    void MouseRelease();
    // True when id is one of the two timers.
    bool OnTimer(int id);

    bool IsHeld() const { return m_held >= 0; }
    int HeldArrow() const { return m_held; }        // -1 none
    bool HeldUp() const { return m_up; }
    bool IsPointerOutside() const { return m_outside; }

private:
    // -1 none, 0 up, 1 down half of an arrow's icon under pos.
    int HalfAt(const Arrow& arrow, QPoint pos) const;
    QWidget* PressedIcon() const;
    void Idle();

    platform::Dialog& m_page;
    std::vector<Arrow> m_arrows;
    platform::HeldPress m_press{[this] { MouseRelease(); }};
    int m_held = -1;
    bool m_up = false;
    bool m_outside = false;
    bool m_realButton = false;
    int m_ticks = 0;
};
