// Presses, holds and drags that outlive what should end them: a warning box
// opened by a held spin arrow, a page rebuilt under a drag, a second press
// with no release between. Each must end with nothing sent.
#include "controls/kvd/CompressorDrawing.h"
#include "core/ControllerDlg.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "pages/CompressorPage.h"
#include "pages/OutputPage.h"
#include "pages/PeqPage.h"
#include "platform/Controls.h"
#include "resources/CompressorPageLayout.h"
#include "resources/PageTemplates.h"
#include "tests/app/PageTestHelpers.h"
#include "tests/platform/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace resources;

namespace {

class HeldPressFixture : public testpages::PageFixture {
protected:
    void SetUp() override
    {
        SetDefaultProgram();
        ResetOffButtonMemory();
        boxes.AnswerAllWith(platform::IdOk);
        PageFixture::SetUp();
    }
    void TearDown() override
    {
        PageFixture::TearDown();
        SetDefaultProgram();
        ResetOffButtonMemory();
    }

    static ProgramRecord& Rec() { return g_programs[0]; }
    // The tab built anew from the record.
    void ShowTab(int tab)
    {
        main->SelectPage(14);
        main->SelectPage(tab);
        Sent();
    }
    void ClickButton(platform::Dialog& page, int id)
    {
        auto* b = page.Item<QAbstractButton>(id);
        ASSERT_NE(b, nullptr) << id;
        b->click();
    }
    std::vector<std::string> Boxes() { return boxes.Take(); }
    bool RecordIs(const ProgramRecord& before) { return std::memcmp(&Rec(), &before, sizeof before) == 0; }

    // Output A with its HPF at index 40, selected; the point of its handle.
    QPoint ShowOutputHpf()
    {
        Rec().output[0].hpfFrequency = 40;
        ShowTab(7);
        ClickButton(main->m_outputPage, IdcFilterButton0);
        COutputGraph& g = main->m_outputPage.m_graph;
        g.UpdateResponses();
        return QPoint(g.Handles(0).h.x, g.Handles(0).h.y);
    }
    // The Output page's presses, each started on output A's page as built
    // anew; where the press runs.
    QWidget* HoldChLevelTrack() { return PressOutputPage([](QRect knob) { return QPoint(knob.x() + 5, 200); }); }
    QWidget* GrabChLevelKnob()
    {
        return PressOutputPage([](QRect knob) { return QPoint(knob.x() + 5, knob.y() + 8); });
    }
    QWidget* HoldDelayUpArrow()
    {
        return PressOutputPage([this](QRect) {
            return main->m_outputPage.GetDlgItem(IdcArrowIcon)->geometry().topLeft() + QPoint(7, 5);
        });
    }
    QWidget* DragOutputHpf()
    {
        testinput::Press(&main->m_outputPage.m_graph, ShowOutputHpf());
        return &main->m_outputPage.m_graph;
    }
    // at: the point pressed, from the CH Level knob's rectangle.
    QWidget* PressOutputPage(const std::function<QPoint(QRect)>& at)
    {
        ShowTab(7);
        testinput::Press(&main->m_outputPage, at(main->m_outputPage.GetDlgItem(IdcFaderKnob)->geometry()));
        return &main->m_outputPage;
    }
    // PEQ1 band 1 (Peaking, +6 dB) selected in PEQ+Compressor mode; its handle.
    QPoint ShowPeqBand1()
    {
        Rec().eqMode = 1;
        Rec().peqBand[0][0] = EqBand{EqTypePeaking, 69, 36, 46};
        ShowTab(3);
        ClickButton(main->m_peqPage, IdcPeqBand0);
        const GraphHandles h = main->m_peqPage.m_graph.SelectedHandles();
        return QPoint(h.h.x, h.h.y);
    }
};

using RefusedArrowHold = HeldPressFixture;

// The warning a refused step shows ends the arrow's press: held on, the
// arrow repeats nothing, and OK brings no box back.
TEST_F(RefusedArrowHold, OneWarningAndNothingSentForAHeldRefusedArrow)
{
    struct Case {
        const char* name;
        int eqMode, linkMode, tab;
        int band;  // selected first on the PEQ page; -1 none
        std::function<platform::UpDownControl*(CControllerDlg&)> spin;
        const char* box;
    };
    const Case cases[] = {
        {"GEQ mode: Compressor IN-1 Attack", 0, CompLinkIndividual, 5, -1,
         [](CControllerDlg& m) { return m.m_compressorPage.Item<platform::UpDownControl>(CompInputs[0].spins[0]); },
         "EQ Mode Warning: Now GEQ mode."},
        {"GEQ mode: PEQ1 band 1 Frequency", 0, CompLinkIndividual, 3, 0,
         [](CControllerDlg& m) { return m.m_peqPage.Item<platform::UpDownControl>(IdcPeqFrequencySpin); },
         "EQ Mode Warning: Now GEQ mode."},
        {"LINK(IN-1): Compressor IN-2 Attack", 1, CompLinkIn1, 5, -1,
         [](CControllerDlg& m) { return m.m_compressorPage.Item<platform::UpDownControl>(CompInputs[1].spins[0]); },
         "Link Mode Warning: In LINK(IN-1) mode, IN-1 block is valid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rec().eqMode = std::uint8_t(c.eqMode);
        Rec().compLinkMode = std::uint8_t(c.linkMode);
        Rec().peqBand[0][0] = EqBand{EqTypePeaking, 69, 24, 46};
        ShowTab(c.tab);
        if (c.band >= 0)
            ClickButton(main->m_peqPage, IdcPeqBand0 + c.band);
        const ProgramRecord before = Rec();
        platform::UpDownControl* spin = c.spin(*main);
        ASSERT_NE(spin, nullptr);
        const QPoint up(spin->width() / 2, 2);

        testinput::Press(spin, up);

        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        clock.advance(1200);
        testinput::Release(spin, up);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(RecordIs(before));

        // The next click is refused once, as any click.
        testinput::ClickArrow(spin, +1);
        clock.advance(1200);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        EXPECT_TRUE(Sent().empty());
    }
}

using StaleDrag = HeldPressFixture;

// A drag whose release never came: the page rebuilt under it, or a second
// press with no release between. The next press off every handle and a
// move must write and send nothing.
TEST_F(StaleDrag, APressOffTheHandlesAfterALostReleaseSendsNothing)
{
    struct Case {
        const char* name;
        std::function<QPoint()> show;        // builds the page; the point of the handle or knob
        std::function<QWidget*()> surface;   // where the presses and moves go
        QPoint off;                          // on the surface, off every handle
    };
    const Case cases[] = {
        {"Output graph: HPF handle", [this] { return ShowOutputHpf(); },
         [this] { return &main->m_outputPage.m_graph; }, QPoint(300, 150)},
        {"Output page: CH Level knob",
         [this] {
             ShowTab(7);
             const QRect knob = main->m_outputPage.GetDlgItem(IdcFaderKnob)->geometry();
             return QPoint(knob.x() + 5, knob.y() + 8);
         },
         [this] { return &main->m_outputPage; }, QPoint(20, 300)},
        {"PEQ graph: band 1 handle", [this] { return ShowPeqBand1(); },
         [this] { return &main->m_peqPage.m_graph; }, QPoint(100, 150)},
    };
    for (const Case& c : cases) {
        for (const bool rebuild : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (rebuild ? ", page rebuilt mid-drag" : ", pressed again unreleased"));
            SetDefaultProgram();
            const QPoint grab = c.show();
            testinput::Press(c.surface(), grab);
            testinput::Mouse(c.surface(), QEvent::MouseMove, grab + QPoint(0, 1), Qt::LeftButton);
            if (rebuild)
                c.show();
            Sent();
            const ProgramRecord before = Rec();

            QWidget* surface = c.surface();
            testinput::Press(surface, c.off);
            testinput::Mouse(surface, QEvent::MouseMove, c.off + QPoint(60, 40), Qt::LeftButton);
            testinput::Release(surface, c.off + QPoint(60, 40));
            EXPECT_TRUE(Sent().empty());
            EXPECT_TRUE(RecordIs(before));
            EXPECT_TRUE(Boxes().empty());
        }
    }
}

// A box opened while a press runs (a warning from a timer, say) takes the
// release: the press ends as if released, and what follows moves nothing.
TEST_F(StaleDrag, ABoxOpenedMidPressEndsItAsItsRelease)
{
    auto ctrlPress = [](QWidget* w, QPoint at) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(w, &e);
    };
    struct Case {
        const char* name;
        std::function<QWidget*()> start;  // shows the page and starts the press; where it runs
        QPoint then;                      // a move there after the box
        std::vector<std::string> atBox;   // the release's own sends
    };
    const Case cases[] = {
        {"Output CH Level track hold", [this] { return HoldChLevelTrack(); }, QPoint(0, 0), {}},
        {"Output CH Level knob drag", [this] { return GrabChLevelKnob(); }, QPoint(0, 0), {}},
        {"Output delay arrow hold", [this] { return HoldDelayUpArrow(); }, QPoint(0, 0), {"(01$0510000001(01ME"}},
        {"Output graph HPF drag", [this] { return DragOutputHpf(); }, QPoint(300, 150), {}},
        {"PEQ graph drag",
         [this] {
             testinput::Press(&main->m_peqPage.m_graph, ShowPeqBand1());
             return &main->m_peqPage.m_graph;
         },
         QPoint(100, 150), {}},
        {"GEQ Ctrl drawing",
         [this, ctrlPress] {
             ShowTab(1);
             ctrlPress(&main->m_geqPage, QPoint(100, 120));
             return &main->m_geqPage;
         },
         QPoint(215, 190), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDefaultProgram();
        QWidget* surface = c.start();
        Sent();
        const ProgramRecord before = Rec();
        platform::MessageBox(surface, "Communication Error", "", platform::MbOk);
        EXPECT_EQ(Sent(), c.atBox);
        testinput::Mouse(surface, QEvent::MouseMove, c.then, Qt::LeftButton);
        clock.advance(2000);
        testinput::Release(surface, c.then);
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(RecordIs(before));
        Boxes();
    }
}

using PopupMidPress = HeldPressFixture;

// A popup opened from the keyboard while a button is held (a menu of the
// bar, a drop list) takes the button's release. The press ends as it
// opens, as released there: nothing steps or moves after it, nothing is
// drawn pressed, and the page takes typing as before.
TEST_F(PopupMidPress, APopupOpenedMidPressEndsItAsItsRelease)
{
    struct Press {
        const char* name;
        std::function<QWidget*()> start;  // shows the page and starts the press; where it runs
        QPoint then;                      // a held move there, and the release, once the popup is gone
        std::size_t frames;               // sent by the press and its release
        std::function<bool()> drawnUp;    // null: nothing drawn pressed
    };
    platform::UpDownControl* limiter = nullptr;
    QImage limiterUp;
    const Press presses[] = {
        {"Peak Limiter down arrow",
         [&] {
             ShowTab(7);
             limiter = main->m_outputPage.Item<platform::UpDownControl>(IdcLimiterSpin);
             limiterUp = limiter->grab().toImage();
             testinput::Press(limiter, QPoint(limiter->width() / 2, limiter->height() - 3));
             return limiter;
         },
         QPoint(0, 0), 1, [&] { return limiter->grab().toImage() == limiterUp; }},
        {"CH Level track hold", [this] { return HoldChLevelTrack(); }, QPoint(0, 0), 1, nullptr},
        {"CH Level knob drag", [this] { return GrabChLevelKnob(); }, QPoint(0, 0), 0, nullptr},
        {"delay up arrow hold", [this] { return HoldDelayUpArrow(); }, QPoint(0, 0), 1,
         [this] { return !main->m_outputPage.GetDlgItem(IdcArrowUpPressed)->isVisible(); }},
        {"Output graph HPF drag", [this] { return DragOutputHpf(); }, QPoint(300, 150), 0, nullptr},
    };
    struct Popup {
        const char* name;
        std::function<void()> open;
    };
    const Popup popups[] = {
        {"Edit menu",
         [this] {
             QMenuBar* bar = main->GetMenuBar()->Widget();
             for (QAction* a : bar->actions())
                 if (a->text() == "&Edit")
                     bar->setActiveAction(a);
         }},
        {"Source drop list",
         [this] {
             auto* combo = main->m_outputPage.Item<QComboBox>(IdcSourceCombo);
             combo->setFocus(Qt::TabFocusReason);
             testinput::Key(combo, Qt::Key_Down, Qt::AltModifier);
         }},
    };
    for (const Press& p : presses) {
        for (const Popup& u : popups) {
            SCOPED_TRACE(std::string(p.name) + " under the " + u.name);
            SetDefaultProgram();
            Sent();
            QWidget* surface = p.start();
            u.open();
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            const ProgramRecord atPopup = Rec();

            // Escape closes the popup; the button, still down, moves on the
            // surface and lets go there.
            testinput::Key(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            clock.advance(2000);
            if (p.drawnUp) {
                EXPECT_TRUE(p.drawnUp()) << "drawn pressed after the popup";
            }
            testinput::Mouse(surface, QEvent::MouseMove, p.then, Qt::LeftButton);
            testinput::Release(surface, p.then);
            EXPECT_EQ(Sent().size(), p.frames);
            EXPECT_TRUE(RecordIs(atPopup));

            auto* level = main->m_outputPage.Item<QLineEdit>(IdcChLevelEdit);
            testinput::TypeText(level, "-6");
            testinput::Key(level, Qt::Key_Return);
            const std::vector<std::string> typed = Sent();
            EXPECT_EQ(typed.size(), 1u);
            EXPECT_TRUE(!typed.empty() && typed.back().find("$0490169") != std::string::npos);
            Boxes();
        }
    }
}

} // namespace
