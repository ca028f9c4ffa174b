#include "pages/FaderRepeat.h"

#include "platform/Dialog.h"

CFaderRepeat::CFaderRepeat(platform::Dialog& page, int firstTimerId, int repeatTimerId)
    : m_page(page), m_firstTimer(firstTimerId), m_repeatTimer(repeatTimerId)
{
}

int CFaderRepeat::Add(Fader fader)
{
    m_faders.push_back(std::move(fader));
    return int(m_faders.size()) - 1;
}

void CFaderRepeat::Clear()
{
    Cancel();
    m_faders.clear();
}

bool CFaderRepeat::MousePress(QPoint pos)
{
    // A press still marked lost its release: it ends as one.
    MouseRelease();
    for (std::size_t i = 0; i < m_faders.size(); ++i) {
        const QRect knob = m_faders[i].knob();
        if (!knob.contains(pos))
            continue;
        m_active = int(i);
        m_grabOffset = KnobCentreY(knob) - pos.y();
        m_dragging = true;
        m_held = false;
        m_press.Begin(&m_page);
        TakeFocus(i);
        return true;
    }
    return PressTrack(pos);
}

bool CFaderRepeat::MouseDoubleClick(QPoint pos)
{
    MouseRelease();
    for (const Fader& f : m_faders)
        if (f.knob().contains(pos))
            return true;  // on a knob it does nothing
    return PressTrack(pos);
}

bool CFaderRepeat::PressTrack(QPoint pos)
{
    for (std::size_t i = 0; i < m_faders.size(); ++i) {
        if (!m_faders[i].track().contains(pos))
            continue;
        m_active = int(i);
        m_dragging = false;
        m_held = true;
        m_outside = false;
        m_lastPos = pos;
        m_press.Begin(&m_page);
        TakeFocus(i);
        StepTowardPointer();
        // The step may have ended the press (a refused typed value).
        if (m_held)
            m_page.SetTimer(m_firstTimer, FirstDelayMs);
        return true;
    }
    return false;
}

void CFaderRepeat::TakeFocus(std::size_t fader)
{
    // Taking the focus commits a value still being typed; a refused one
    // cancels the press.
    if (m_faders[fader].focus)
        m_faders[fader].focus();
    else
        m_page.setFocus(Qt::MouseFocusReason);
}

void CFaderRepeat::StepTowardPointer()
{
    if (m_active < 0 || m_active >= int(m_faders.size()))
        return;
    const Fader& f = m_faders[std::size_t(m_active)];
    if (f.stepToward) {
        f.stepToward(m_lastPos.y());
        return;
    }
    const int centre = KnobCentreY(f.knob());
    if (m_lastPos.y() < centre)
        f.step(+1);
    else if (m_lastPos.y() > centre)
        f.step(-1);
}

void CFaderRepeat::MouseMove(QPoint pos)
{
    if (m_active < 0 || m_active >= int(m_faders.size()))
        return;
    const Fader& f = m_faders[std::size_t(m_active)];
    if (m_dragging) {
        f.drag(pos.y() + m_grabOffset);
    } else if (m_held) {
        m_lastPos = pos;
        m_outside = !f.track().contains(pos);
    }
}

void CFaderRepeat::MouseRelease()
{
    const bool pressed = m_active >= 0;
    Cancel();
    // A copy: the callback may rebuild the page, which clears the faders.
    if (pressed && m_released) {
        const std::function<void()> released = m_released;
        released();
    }
}

bool CFaderRepeat::OnTimer(int id)
{
    if (id == m_firstTimer) {
        // This tick moves nothing: the second step comes one repeat later.
        m_page.KillTimer(m_firstTimer);
        m_page.SetTimer(m_repeatTimer, RepeatMs);
        return true;
    }
    if (id == m_repeatTimer) {
        if (!m_held)
            m_page.KillTimer(m_repeatTimer);
        else if (!m_outside)
            StepTowardPointer();
        return true;
    }
    return false;
}

void CFaderRepeat::Cancel()
{
    m_press.End();
    m_dragging = false;
    m_held = false;
    m_outside = false;
    m_active = -1;
    m_page.KillTimer(m_firstTimer);
    m_page.KillTimer(m_repeatTimer);
}
