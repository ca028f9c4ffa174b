// A box or dialog opened while an arrow is held ends the press: the
// auto-repeat behind it must not open the box again and again.
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"
#include "platform/FileDialogs.h"
#include "platform/HeldPress.h"
#include "platform/MessageBox.h"
#include "platform/Printing.h"
#include "platform/Timers.h"

#include "WidgetEvents.h"
#include "tests/support/WhenShown.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>

#include <functional>
#include <memory>
#include <vector>

using namespace platform;

namespace {

// Control id of the up-down control in SpinTemplate.
enum { SpinId = 1002 };

// A dialog holding one up-down control at SpinId and an OK button. The tests use it both as the
// window holding the held arrow and as the modal dialog to open.
DialogTemplate SpinTemplate()
{
    return DialogTemplate{501, "Spin", 120, 60, "Arial", 8, {
        {SpinId, ControlKind::UpDown, nullptr, 10, 10, 10, 16},
        {IdOk, ControlKind::PushButton, "OK", 10, 40, 50, 14},
    }};
}

// Replaces all four kinds of box with scripted handlers that count each opening, so no real window
// blocks the test. The message box answers IdOk, the modal dialog ends itself with IdOk, and the
// file and print dialogs answer nullopt as if cancelled. The destructor clears every handler, so
// the next case starts from the real boxes.
struct Handlers {
    int opened = 0;
    Handlers()
    {
        SetMessageBoxHandler([this](const MessageBoxRecord&) { return ++opened, int(IdOk); });
        SetModalHandler([this](Dialog& d) { ++opened, d.EndDialog(IdOk); });
        SetFileDialogHandler([this](const FileDialogRequest&) { return ++opened, std::optional<std::string>{}; });
        SetPrintDialogHandler([this] { return ++opened, std::optional<PrintSetup>{}; });
    }
    ~Handlers()
    {
        SetMessageBoxHandler({});
        SetModalHandler({});
        SetFileDialogHandler({});
        SetPrintDialogHandler({});
    }
};

TEST(HeldPress, EveryBoxOrDialogOpenedByAStepEndsTheArrowsPress)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> open;
    };
    const Case cases[] = {
        {"message box", [](QWidget* w) { MessageBox(w, "Now GEQ mode.", "EQ Mode Warning"); }},
        {"modal dialog", [](QWidget* w) { Dialog(SpinTemplate(), w).DoModal(); }},
        {"file dialog", [](QWidget* w) { AskFileName(w, FileDialogRequest{}); }},
        {"print dialog", [](QWidget* w) { AskPrint(w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Time for the repeat timers comes from clock.advance, not from the wall clock.
        ManualClock clock;
        Handlers handlers;
        Dialog dlg(SpinTemplate());
        dlg.ShowModeless();
        auto* spin = dlg.Item<UpDownControl>(SpinId);
        ASSERT_NE(spin, nullptr);
        // The control as drawn before any press; matching it later shows that the arrow is drawn
        // up again.
        const QImage raised = spin->grab().toImage();
        bool refuse = true;
        int steps = 0;
        // stepped fires once at the press and once more for each auto-repeat.
        QObject::connect(spin, &UpDownControl::stepped, [&](int) {
            ++steps;
            if (refuse)
                c.open(spin);
        });
        // A point near the top edge of the control, on its up arrow.
        const QPoint up(spin->width() / 2, 2);

        // The press makes the first step, and the box it opens ends the press. So 1200 ms of
        // holding adds no steps and no second box, and the release that follows does nothing.
        testinput::Press(spin, up);
        clock.advance(1200);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(handlers.opened, 1);
        EXPECT_EQ(spin->grab().toImage(), raised) << "the arrow is not left drawn pressed";
        testinput::Release(spin, up);

        // The next press acts as any other: it repeats while held.
        refuse = false;
        // With no box opening, this press steps once and repeats once after RepeatDelayMs, which
        // makes 1 + 2 = 3 steps; opened stays 1.
        testinput::Press(spin, up);
        clock.advance(UpDownControl::RepeatDelayMs);
        testinput::Release(spin, up);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(handlers.opened, 1);
        // Closes the modeless dialog before the next case builds its own.
        dlg.DestroyWindow();
    }
}

// A release that takes another press away with it (a page rebuilt) leaves
// nothing behind to call.
TEST(HeldPress, AReleaseMayEndOrDestroyOtherPresses)
{
    std::vector<int> released;
    // Held by unique_ptr so that first's release can destroy it while EndAllPresses is still
    // going.
    auto second = std::make_unique<HeldPress>([&] { released.push_back(2); });
    HeldPress third([&] { released.push_back(3); });
    HeldPress first([&] {
        released.push_back(1);
        second.reset();
        third.End();
    });
    first.Begin();
    second->Begin();
    third.Begin();
    // first's release destroys second and ends third, so EndAllPresses must neither call the
    // destroyed press nor end the finished one again.
    EndAllPresses();
    EXPECT_EQ(released, std::vector<int>{1});
    EXPECT_FALSE(first.InProgress());
    EXPECT_FALSE(third.InProgress());
}

// The presses end in the order they began, so 1 is recorded before 2.
TEST(HeldPress, EndAllPressesEndsEveryPressInProgress)
{
    std::vector<int> released;
    HeldPress first([&] { released.push_back(1); });
    HeldPress second([&] { released.push_back(2); });
    first.Begin();
    second.Begin();
    EndAllPresses();
    EXPECT_EQ(released, (std::vector<int>{1, 2}));
    EXPECT_FALSE(first.InProgress());
    EXPECT_FALSE(second.InProgress());
}

// What takes the release from under a held arrow without a box: a popup
// opening (its grab gets the release), the arrow's window or the whole
// application losing activation. The press ends there, as its release.
TEST(HeldPress, APopupOrALostActivationEndsTheArrowsPress)
{
    struct Case {
        const char* name;
        std::function<void(Dialog&)> happen;
        // Whether this event must end a press that is in progress.
        bool ends;
    };
    const Case cases[] = {
        {"a menu pops up",
         [](Dialog&) {
             QMenu menu;
             menu.addAction("Copy");
             // Even a popup that closes at once takes the press away from the arrow.
             menu.popup(QPoint(0, 0));
             menu.close();
         },
         true},
        {"a drop list pops up",
         [](Dialog& d) {
             // The combo box sits in the dialog's client, and Alt+Down opens its drop list.
             QComboBox combo(d.Client());
             combo.addItems({"MIX", "IN-1"});
             combo.show();
             testinput::Key(&combo, Qt::Key_Down, Qt::AltModifier);
             combo.hidePopup();
         },
         true},
        {"its window deactivated",
         [](Dialog& d) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&d, &deactivate);
         },
         true},
        {"the application deactivated",
         [](Dialog&) { emit qApp->applicationStateChanged(Qt::ApplicationInactive); }, true},
        {"another window deactivated",
         [](Dialog&) {
             QWidget other;
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&other, &deactivate);
         },
         false},
        {"a tool tip shows",
         [](Dialog&) {
             QWidget tip(nullptr, Qt::ToolTip);
             tip.show();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        Dialog dlg(SpinTemplate());
        dlg.ShowModeless();
        auto* spin = dlg.Item<UpDownControl>(SpinId);
        ASSERT_NE(spin, nullptr);
        const QImage raised = spin->grab().toImage();
        int steps = 0;
        QObject::connect(spin, &UpDownControl::stepped, [&](int) { ++steps; });
        const QPoint up(spin->width() / 2, 2);

        // If the press ended, the repeat timer adds nothing and the arrow is drawn up. Otherwise
        // one repeat makes 2 steps and the arrow is still drawn pressed.
        testinput::Press(spin, up);
        c.happen(dlg);
        clock.advance(UpDownControl::RepeatDelayMs);
        EXPECT_EQ(steps, c.ends ? 1 : 2);
        EXPECT_EQ(spin->grab().toImage() == raised, c.ends) << "the arrow is drawn up once the press ended";
        testinput::Release(spin, up);
        dlg.DestroyWindow();
    }
}

// A release may rebuild the page a box is opened from, or take its whole
// window: the box then stands over what is left, and still shows.
TEST(HeldPress, ABoxStandsOverWhatTheReleasesLeftOfItsOwner)
{
    struct Case {
        const char* name;
        bool windowGoes;   // the release destroys the owner's window too
        bool dialog;       // a modal dialog, else a message box
    };
    const Case cases[] = {
        {"message box, page rebuilt", false, false},
        {"message box, window gone", true, false},
        {"modal dialog, page rebuilt", false, true},
        {"modal dialog, window gone", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window sits in a unique_ptr and owns the page, so the release can destroy either
        // one.
        auto window = std::make_unique<QWidget>();
        auto* page = new QWidget(window.get());
        window->show();
        HeldPress press([&] {
            if (c.windowGoes)
                window.reset();
            else
                delete page;
        });
        // The press begins on the page; opening a box from the page ends the press first, and its
        // release then destroys the page or the whole window.
        press.Begin(page);

        // The box's parent is the window if only the page went, or nullptr if the window went too.
        QWidget* const expected = c.windowGoes ? nullptr : window.get();
        QWidget* over = nullptr;
        bool shown = false;
        if (c.dialog) {
            testsupport::WhenShown<Dialog>([&](Dialog* d) {
                shown = d->isVisible();
                over = d->parentWidget();
                d->EndDialog(IdOk);
            });
            // The page given as the owner is destroyed while DoModal starts, yet the dialog still
            // shows and ends with IdOk.
            EXPECT_EQ(Dialog(SpinTemplate(), page).DoModal(), IdOk);
        } else {
            testsupport::WhenShown<QMessageBox>([&](QMessageBox* box) {
                shown = box->isVisible();
                over = box->parentWidget();
                box->accept();
            });
            EXPECT_EQ(MessageBox(page, "Communication Error", "", MbOk), IdOk);
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(over, expected);
    }
}

// A release may also destroy the dialog that was about to run.
TEST(HeldPress, ADialogTheReleasesDestroyDoesNotRun)
{
    int opened = 0;
    // Counts whether the modal dialog ever shows.
    SetModalHandler([&](Dialog&) { ++opened; });
    auto dlg = std::make_unique<Dialog>(SpinTemplate());
    HeldPress press([&] { dlg.reset(); });
    press.Begin();
    // DoModal ends the press, whose release destroys this dialog; DoModal then answers IdCancel
    // and the modal handler never runs.
    EXPECT_EQ(dlg->DoModal(), IdCancel);
    EXPECT_EQ(dlg, nullptr);
    EXPECT_EQ(opened, 0);
    SetModalHandler({});
}

} // namespace
