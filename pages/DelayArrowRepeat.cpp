/*
 * Turns the page's forwarded mouse events and two page timers into press-and-hold stepping of the
 * delay arrows. MousePress finds the held arrow and half, steps once and may arm the first timer.
 * OnTimer repeats the steps, MouseMove pauses and resumes them, and MouseRelease copies the
 * arrow's send and goes idle before calling it. Idle is the one reset path, shared by release,
 * Clear and Cancel: it hides the pressed icons and kills both timers.
 */
#include "pages/DelayArrowRepeat.h"

#include "core/kvd/DelayMath.h"
#include "platform/Dialog.h"

#include <QGuiApplication>

CDelayArrowRepeat::CDelayArrowRepeat(platform::Dialog& page) : m_page(page) {}

int CDelayArrowRepeat::Add(Arrow arrow)
{
    m_arrows.push_back(std::move(arrow));
    return int(m_arrows.size()) - 1;
}

void CDelayArrowRepeat::Clear()
{
    // Idle must run before the arrows go, because it reads the held arrow to hide its pressed
    // icons.
    Idle();
    m_arrows.clear();
}

int CDelayArrowRepeat::HalfAt(const Arrow& arrow, QPoint pos) const
{
    if (!arrow.icon)
        return -1;
    // The hit test works in page coordinates, so the icon's top-left corner is first mapped up to
    // the page.
    const QPoint corner = arrow.icon->mapTo(&m_page, QPoint(0, 0));
    return DelayArrowAt(corner.x(), corner.y(), pos.x(), pos.y());
}

bool CDelayArrowRepeat::IsOnArrow(QPoint pos) const
{
    for (const Arrow& a : m_arrows)
        if (HalfAt(a, pos) >= 0)
            return true;
    return false;
}

QWidget* CDelayArrowRepeat::PressedIcon() const
{
    if (m_held < 0 || m_held >= int(m_arrows.size()))
        return nullptr;
    const Arrow& a = m_arrows[std::size_t(m_held)];
    return m_up ? a.upPressed.data() : a.downPressed.data();
}

bool CDelayArrowRepeat::MousePress(QPoint pos, bool realButton)
{
    // A press that is still marked ends as a release first, so its changed delay is sent before
    // the new press starts.
    MouseRelease();
    for (std::size_t i = 0; i < m_arrows.size(); ++i) {
        const Arrow& a = m_arrows[i];
        const int half = HalfAt(a, pos);
        if (half < 0)
            continue;
        // The first arrow in Add order under pos wins. The step after this runs page code, so the
        // timer starts only if the press is still this arrow afterwards.
        m_held = int(i);
        m_up = half == 0;
        m_realButton = realButton;
        m_press.Begin(&m_page);
        if (QWidget* icon = PressedIcon())
            icon->show();
        // A delay already at its limit does not repeat; the release still sends.
        if (a.step && a.step(m_up, 1) && m_held == int(i))
            m_page.SetTimer(FirstTimerId, FirstDelayMs);
        return true;
    }
    return false;
}

void CDelayArrowRepeat::MouseMove(QPoint pos)
{
    if (m_held < 0)
        return;
    const Arrow& a = m_arrows[std::size_t(m_held)];
    const int half = HalfAt(a, pos);
    // Outside means anywhere but the held half. Holding up (0) with the pointer on the down half
    // (1), or off the icon (-1), pauses the steps.
    m_outside = half != (m_up ? 0 : 1);
    if (QWidget* icon = PressedIcon())
        icon->setVisible(!m_outside);
}

void CDelayArrowRepeat::MouseRelease()
{
    if (m_held < 0)
        return;
    // Copied: the send may rebuild the page, which clears the arrows.
    const std::function<void()> send = m_arrows[std::size_t(m_held)].send;
    // Idle runs before the send, so the send sees both timers killed and no arrow held.
    Idle();
    if (send)
        send();
}

bool CDelayArrowRepeat::OnTimer(int id)
{
    if (id != FirstTimerId && id != RepeatTimerId)
        return false;
    if (m_held < 0) {
        // A tick that arrives after the press ended kills its own timer.
        m_page.KillTimer(id);
        return true;
    }
    // A real press whose left button is found up has lost its release event. It ends as a release,
    // so the delay is still sent.
    if (m_realButton && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        MouseRelease();
        return true;
    }
    if (id == FirstTimerId) {
        // Not killed: every second it restarts the repeat.
        m_page.KillTimer(RepeatTimerId);
        m_page.SetTimer(RepeatTimerId, RepeatMs);
        return true;
    }
    // While outside, ticks only skip the step; the timers keep running, so stepping resumes when
    // the pointer comes back.
    if (m_outside)
        return true;
    const std::uint32_t step = DelayRepeatStep(m_ticks);
    const Arrow& a = m_arrows[std::size_t(m_held)];
    // A step that changes nothing kills only the repeat timer, and the first timer restarts it one
    // second later.
    if (!a.step || !a.step(m_up, step))
        m_page.KillTimer(RepeatTimerId);
    return true;
}

void CDelayArrowRepeat::Idle()
{
    m_press.End();
    if (m_held >= 0 && m_held < int(m_arrows.size())) {
        const Arrow& a = m_arrows[std::size_t(m_held)];
        if (a.upPressed)
            a.upPressed->hide();
        if (a.downPressed)
            a.downPressed->hide();
    }
    m_held = -1;
    m_up = false;
    m_outside = false;
    m_realButton = false;
    m_ticks = 0;
    m_page.KillTimer(FirstTimerId);
    m_page.KillTimer(RepeatTimerId);
}
