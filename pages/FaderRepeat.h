#pragma once
// Press-and-hold of faders drawn as a knob picture on a track picture. The
// pictures take no mouse input, so the page forwards its own mouse events
// (in page coordinates) and its timers here; the faders of one group share
// one pair of timer ids, and one of them at most is pressed at a time.
//  - press on a knob: drag it (the page is told each knob centre, keeping
//    the grab offset, so a press without a move moves nothing);
//  - press on a track outside its knob: one step toward the pointer at once,
//    the next after the first timer (200 ms) and one repeat tick (50 ms),
//    then one every 50 ms while held; the pointer off the track pauses it;
//  - the second press of a double click counts as a press on a track;
//  - release, or Cancel, ends it all; so does every new press first (a drag
//    whose release was lost never moves a knob again), and a box, dialog or
//    popup opened meanwhile, which ends the press as its release.
#include "platform/HeldPress.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <vector>

namespace platform {
class Dialog;
}

class CFaderRepeat {
public:
    static constexpr int FirstDelayMs = 200;
    static constexpr int RepeatMs = 50;

    struct Fader {
        std::function<QRect()> knob;    // the knob picture's rectangle now
        std::function<QRect()> track;   // the track picture's rectangle
        // One step: +1 toward the top of the track, -1 toward the bottom. The
        // page moves the knob, shows and sends the value when it changed.
        std::function<void(int direction)> step;
        // Dragging: the knob's centre should be at y; the page clamps it.
        std::function<void(int centreY)> drag;
        // When set, replaces step: one hold step toward the pointer's y, for
        // faders whose step depends on where the pointer is (the -Inf jump
        // of the level faders, FaderStepTop).
        std::function<void(int pointerY)> stepToward{};
        // Takes the keyboard focus for a press (null: the page window).
        std::function<void()> focus{};
    };

    // The knob centre the repeat compares with: the bottom is exclusive, so
    // a 16-pixel knob's centre is its top + 8.
    static int KnobCentreY(const QRect& knob) { return knob.top() + knob.height() / 2; }

    CFaderRepeat(platform::Dialog& page, int firstTimerId, int repeatTimerId);

    // Faders are per window: the page adds them in OnInitDialog.
    int Add(Fader fader);
    // Runs after the release of a press on a fader (the button's, or a box's).
    void SetReleased(std::function<void()> released) { m_released = std::move(released); }
    void Clear();

    // True when the event was on one of the faders (the page then takes it).
    bool MousePress(QPoint pos);
    bool MouseDoubleClick(QPoint pos);
    void MouseMove(QPoint pos);
    // The release: the press ends, then the released callback runs if a
    // fader was pressed.
    void MouseRelease();
    // True when id is one of this group's timers.
    bool OnTimer(int id);
    // Ends any press or drag and stops both timers.
    void Cancel();

    bool IsDragging() const { return m_dragging; }
    bool IsHeld() const { return m_held; }
    bool IsPointerOutside() const { return m_outside; }
    int Active() const { return m_active; }  // the pressed fader, -1 none

private:
    bool PressTrack(QPoint pos);
    void TakeFocus(std::size_t fader);
    void StepTowardPointer();

    platform::Dialog& m_page;
    int m_firstTimer;
    int m_repeatTimer;
    std::vector<Fader> m_faders;
    std::function<void()> m_released;
    platform::HeldPress m_press{[this] { MouseRelease(); }};
    int m_active = -1;
    bool m_dragging = false;
    bool m_held = false;
    bool m_outside = false;
    int m_grabOffset = 0;
    QPoint m_lastPos;
};
