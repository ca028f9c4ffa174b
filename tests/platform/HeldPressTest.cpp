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

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace platform;

namespace {

enum { SpinId = 1002 };

DialogTemplate SpinTemplate()
{
    return DialogTemplate{501, "Spin", 120, 60, "Arial", 8, {
        {SpinId, ControlKind::UpDown, nullptr, 10, 10, 10, 16},
        {IdOk, ControlKind::PushButton, "OK", 10, 40, 50, 14},
    }};
}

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
        ManualClock clock;
        Handlers handlers;
        Dialog dlg(SpinTemplate());
        dlg.ShowModeless();
        auto* spin = dlg.Item<UpDownControl>(SpinId);
        ASSERT_NE(spin, nullptr);
        const QImage raised = spin->grab().toImage();
        bool refuse = true;
        int steps = 0;
        QObject::connect(spin, &UpDownControl::stepped, [&](int) {
            ++steps;
            if (refuse)
                c.open(spin);
        });
        const QPoint up(spin->width() / 2, 2);

        testinput::Press(spin, up);
        clock.advance(1200);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(handlers.opened, 1);
        EXPECT_EQ(spin->grab().toImage(), raised) << "the arrow is not left drawn pressed";
        testinput::Release(spin, up);

        // The next press acts as any other: it repeats while held.
        refuse = false;
        testinput::Press(spin, up);
        clock.advance(UpDownControl::RepeatDelayMs);
        testinput::Release(spin, up);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(handlers.opened, 1);
        dlg.DestroyWindow();
    }
}

// A release that takes another press away with it (a page rebuilt) leaves
// nothing behind to call.
TEST(HeldPress, AReleaseMayEndOrDestroyOtherPresses)
{
    std::vector<int> released;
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
    EndAllPresses();
    EXPECT_EQ(released, std::vector<int>{1});
    EXPECT_FALSE(first.InProgress());
    EXPECT_FALSE(third.InProgress());
}

} // namespace
