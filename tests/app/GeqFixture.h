#pragma once
// The GEQ page in the real main window with the simulated unit behind the
// port and time on the manual clock; mouse events in page coordinates.
#include "core/kvd/LevelData.h"
#include "core/kvd/ProgramRecord.h"
#include "pages/GeqPage.h"
#include "platform/Dialog.h"
#include "resources/PageTemplates.h"
#include "tests/app/PageTestHelpers.h"

#include <QMouseEvent>
#include <QPointer>

#include <cstdio>
#include <string>
#include <vector>

inline constexpr char EqModeWarning[] = "Now PEQ+Compressor mode.";

class GeqFixture : public testpages::PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        ResetLevels(g_levels);
        Show(1);
    }

    void TearDown() override
    {
        platform::SetModalHandler(nullptr);
        PageFixture::TearDown();
    }

    // Tab 1 (IN-1) or 2 (IN-2), built from the record as it is now.
    void Show(int tab)
    {
        main->SelectPage(tab);
        ASSERT_TRUE(Page().IsWindowCreated());
        Sent();
    }

    CGeqPage& Page() { return main->m_geqPage; }
    static ProgramRecord& Rec() { return g_programs[0]; }
    QLineEdit* GainEdit(int b) { return Page().Item<QLineEdit>(resources::IdcGeqGainEdit(b)); }
    QLineEdit* LevelEdit() { return Page().Item<QLineEdit>(resources::IdcGeqLevelEdit); }
    int KnobTop(int b) { return Page().GetDlgItem(resources::IdcGeqKnob(b))->geometry().top(); }
    int LevelKnobTop() { return Page().GetDlgItem(resources::IdcGeqLevelKnob)->geometry().top(); }
    // The knob centre as the page counts it: top + half the height.
    QPoint KnobCentre(int b) { return Page().m_knobRect[b].topLeft() + QPoint(7, 8); }
    QPoint LevelKnobCentre() { return Page().m_levelKnobRect.topLeft() + QPoint(7, 8); }
    int TrackX(int b) { return Page().m_trackRect[b].left() + 10; }

    // As the window system delivers it: to the control under the pointer
    // (pictures let it through to the page), and while a button is held to
    // the control that took the press.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = m_grabber ? m_grabber.data() : Page().childAt(at);
        if (!target)
            target = &Page();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            m_grabber = target;
            // The window system's click focus, which a sent event does not get.
            if (target->isEnabled() && (target->focusPolicy() & Qt::ClickFocus))
                target->setFocus(Qt::MouseFocusReason);
        }
        const QPoint local = target->mapFrom(&Page(), at);
        QMouseEvent e(type, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::LeftButton, held, mods);
        QApplication::sendEvent(target, &e);
        if (type == QEvent::MouseButtonRelease)
            m_grabber = nullptr;
    }
    void Press(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, mods);
    }
    void Move(QPoint at) { Mouse(QEvent::MouseMove, at, Qt::LeftButton); }
    void Release(QPoint at) { Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    // The second press of a double click (the first is a Press of its own).
    void DoubleClick(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, mods);
    }

    void Type(QLineEdit* e, const std::string& text) { testpages::TypeInto(e, text); }

    // What went out so far, without advancing the clock.
    std::vector<std::string> SentSoFar() { return testpages::TakeParamFrames(*device); }
    static std::string BandFrame(char channel, int band, int gain)
    {
        char text[32];
        std::snprintf(text, sizeof text, "(01$012%c%02d%03d(01ME", channel, band, gain);
        return text;
    }
    static std::string LevelFrame(char channel, int level)
    {
        char text[32];
        std::snprintf(text, sizeof text, "(01$013%c%03d(01ME", channel, level);
        return text;
    }
    static int GainOfTop(int top) { return (156 - top) / 2 + 24; }

    QPointer<QWidget> m_grabber;
};

