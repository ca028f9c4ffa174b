/*
 * Tests for the dialog layer, which builds Qt windows from a DialogTemplate, converts dialog units
 * to pixels and routes keys, buttons, the close box and timers to a dialog's virtual handlers.
 * Each test builds a dialog from TestTemplate, then either shows it modeless or runs DoModal. An
 * installed ModalHandler takes the place of the real modal loop, acts on the shown dialog and may
 * end it. ManualClock lets tests advance time so that dialog and control timers fire on demand.
 * The tests also cover radio groups, the up-down control, Latin-1 and CR-LF texts, tab selection,
 * and pages that are created and destroyed inside another window while their objects stay alive.
 */
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"

#include "WidgetEvents.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using namespace platform;
using K = ControlKind;

namespace {

// Control ids used by TestTemplate and looked up through GetDlgItem and Item; IdOk and IdCancel
// are the ids that DoModal returns.
enum {
    EditId = 1001,
    SpinId = 1002,
    RadioA = 1010,
    RadioB = 1011,
    RadioC = 1012,
    OtherCheck = 1020,
    RadioD = 1021,
    RadioE = 1022,
    MultiId = 1030,
    TabId = 1040,
    LabelId = 1050,
    SlotId = 1060,
};

// cancelStyle is added to the Cancel button's style, so a test can make Cancel the default button
// that Return triggers. A StGroup style starts a new radio group: A, B and C form one group, and
// OtherCheck starts the group that holds D and E.
DialogTemplate TestTemplate(unsigned cancelStyle = 0)
{
    return DialogTemplate{500, "Test", 240, 160, "Arial", 8, {
        {EditId, K::Edit, nullptr, 10, 10, 60, 12},
        {SpinId, K::UpDown, nullptr, 70, 10, 10, 16, StArrowKeys},
        {RadioA, K::RadioButton, "A", 10, 30, 40, 10, StGroup},
        {RadioB, K::RadioButton, "B", 10, 40, 40, 10},
        {RadioC, K::RadioButton, "C", 10, 50, 40, 10, StPushLike},
        {OtherCheck, K::CheckBox, "Other", 60, 30, 40, 10, StGroup},
        {RadioD, K::RadioButton, "D", 60, 40, 40, 10},
        {RadioE, K::RadioButton, "E", 60, 50, 40, 10},
        {MultiId, K::Edit, nullptr, 110, 10, 100, 40, StMultiLine | StVScroll},
        {TabId, K::Tab, nullptr, 110, 60, 120, 40},
        {LabelId, K::Text, "&Name && more", 10, 70, 60, 10},
        {SlotId, K::Picture, nullptr, 10, 85, 30, 20},
        {IdOk, K::PushButton, "OK", 10, 140, 50, 14},
        {IdCancel, K::PushButton, "Cancel", 70, 140, 50, 14, cancelStyle},
    }};
}

// Installs a modal handler for one scope and clears it on exit. Without that, a later test
// expecting a real modal loop would instead run the previous test's handler.
struct ModalHandlerScope {
    explicit ModalHandlerScope(ModalHandler h) { SetModalHandler(std::move(h)); }
    ~ModalHandlerScope() { SetModalHandler(nullptr); }
};

TEST(DialogUnits, ConvertWithFixedBaseUnitsRoundedToNearest)
{
    // The cases agree with 1.5 pixels per unit across and 1.625 down, with halves rounded away
    // from zero. For example, 4 gives 6 across and 6.5, rounded to 7, down, while -1 gives -1.5,
    // rounded to -2.
    EXPECT_EQ(DialogUnitsToPixels(2, 33, 468, 185), QRect(3, 54, 702, 301));
    struct Case {
        int du;
        int x, y;
    };
    const Case cases[] = {{0, 0, 0}, {1, 2, 2}, {3, 5, 5}, {4, 6, 7}, {5, 8, 8}, {-1, -2, -2}, {286, 429, 465}};
    for (const Case& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.du), c.x) << c.du;
        EXPECT_EQ(DialogUnitsToPixelsY(c.du), c.y) << c.du;
    }
}

// A window that counts Enter, Escape and the close box and ignores them all,
// as the main window does until the user confirmed the exit.
class StubbornDialog : public Dialog {
public:
    StubbornDialog() : Dialog(TestTemplate()) {}
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }
    void OnClose() override { ++closes; }
    bool OnInitDialog() override
    {
        controlsAtInit = GetDlgItem(EditId) != nullptr;
        // Timer 9 fires every 50 ms. It belongs to the window, so destroying the window stops it.
        SetTimer(9, 50);
        return true;
    }
    void OnTimer(int id) override
    {
        if (id == 9)
            ++ticks;
    }
    int oks = 0, cancels = 0, closes = 0, ticks = 0;
    bool controlsAtInit = false;
};

// StubbornDialog overrides every end handler, so no input may close or hide it. That lets one
// window count every route.
TEST(DialogKeys, EnterEscapeAndCloseReachHandlersThatMayIgnoreThem)
{
    StubbornDialog dlg;
    dlg.ShowModeless();
    ASSERT_TRUE(dlg.IsWindowCreated());
    QWidget* edit = dlg.GetDlgItem(EditId);
    testinput::Key(edit, Qt::Key_Return);
    testinput::Key(edit, Qt::Key_Enter, Qt::KeypadModifier);
    // Return in a multi-line edit still reaches OnOK instead of adding a line, which is why the
    // text stays empty and oks reaches 3 (Return, keypad Enter and this one).
    testinput::Key(dlg.GetDlgItem(MultiId), Qt::Key_Return);  // not taken into the text
    testinput::Key(edit, Qt::Key_Escape);
    // The close box reaches OnClose, and because the override ignores it the window stays visible.
    dlg.close();
    EXPECT_EQ(dlg.oks, 3);
    EXPECT_EQ(dlg.cancels, 1);
    EXPECT_EQ(dlg.closes, 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.GetDlgItemText(MultiId), "");
    // The button clicks take the same routes as the keys, through OnOK and OnCancel.
    dlg.Item<QPushButton>(IdOk)->click();
    dlg.Item<QPushButton>(IdCancel)->click();
    EXPECT_EQ(dlg.oks, 4);
    EXPECT_EQ(dlg.cancels, 2);
    dlg.DestroyWindow();
}

TEST(DialogKeys, DefaultHandlersEndTheModalRun)
{
    struct Case {
        unsigned cancelStyle;
        int key;
        int expected;
    };
    const Case cases[] = {
        {0, Qt::Key_Return, IdOk},
        {0, Qt::Key_Escape, IdCancel},
        {StDefault, Qt::Key_Return, IdCancel},  // Cancel is the default button
    };
    for (const Case& c : cases) {
        Dialog dlg(TestTemplate(c.cancelStyle));
        // With the base Dialog handlers, the key pressed in the edit ends the run. Return triggers
        // the default button, so the StDefault case ends with IdCancel.
        ModalHandlerScope scope([&](Dialog& d) { testinput::Key(d.GetDlgItem(EditId), c.key); });
        EXPECT_EQ(dlg.DoModal(), c.expected) << c.key;
    }
}

TEST(DialogModal, HandlerRunReturnsTheEndCodeAndDestroysTheWindow)
{
    ManualClock clock;
    StubbornDialog dlg;
    int ticksInRun = 0;
    bool wasVisible = false;
    ModalHandlerScope scope([&](Dialog& d) {
        wasVisible = d.isVisible();
        // Advancing the clock by 120 ms fires the 50 ms timer at 50 and 100, giving 2 ticks. This
        // shows that timers run while the handler holds the modal run.
        clock.advance(120);
        ticksInRun = dlg.ticks;
        d.EndDialog(42);
    });
    // The handler ends the dialog itself, so the count of unended runs must not change.
    const int before = UnendedModalRuns();
    EXPECT_EQ(dlg.DoModal(), 42);
    EXPECT_TRUE(dlg.controlsAtInit);
    EXPECT_TRUE(wasVisible);
    EXPECT_EQ(ticksInRun, 2);
    EXPECT_FALSE(dlg.IsWindowCreated());
    EXPECT_EQ(dlg.GetDlgItem(EditId), nullptr);
    EXPECT_FALSE(dlg.IsTimerRunning(9));  // the window's timers end with it
    // With the window gone, more time produces no more ticks.
    clock.advance(500);
    EXPECT_EQ(dlg.ticks, 2);
    EXPECT_EQ(UnendedModalRuns(), before);
}

TEST(DialogModal, RunLeftOpenByTheHandlerEndsCancelledAndIsCounted)
{
    StubbornDialog dlg;  // ignores OK, Cancel and the close box
    ModalHandlerScope scope([](Dialog& d) { d.Item<QPushButton>(IdOk)->click(); });
    const int before = UnendedModalRuns();
    // The handler returns with the dialog still open, since StubbornDialog ignores the OK click.
    // DoModal then ends the run as IdCancel and adds one to UnendedModalRuns.
    EXPECT_EQ(dlg.DoModal(), IdCancel);
    EXPECT_EQ(UnendedModalRuns(), before + 1);
    EXPECT_EQ(dlg.oks, 1);
}

TEST(DialogModal, OkButtonEndsWithOkAndTheDialogCanRunAgain)
{
    Dialog dlg(TestTemplate());
    int runs = 0;
    ModalHandlerScope scope([&](Dialog& d) {
        ++runs;
        d.SetDlgItemText(EditId, "typed");
        d.Item<QPushButton>(runs == 1 ? IdOk : IdCancel)->click();
    });
    // Each DoModal creates a fresh window from the template, so the second run works after the
    // first run destroyed its window.
    EXPECT_EQ(dlg.DoModal(), IdOk);
    EXPECT_EQ(dlg.DoModal(), IdCancel);
    EXPECT_EQ(runs, 2);
}

// Without a handler the run is a real modal loop: the dialog's own timers
// tick inside it, the close box ends it as cancelled, the timers stop.
TEST(DialogModal, RealModalLoopTicksAndEndsByTheCloseBox)
{
    class Ticking : public Dialog {
    public:
        Ticking() : Dialog(TestTemplate()) {}
        bool OnInitDialog() override
        {
            SetTimer(3, 10);
            return true;
        }
        void OnTimer(int) override
        {
            // The third 10 ms tick presses the close box. The base OnClose ends the modal loop
            // with IdCancel.
            if (++ticks == 3)
                close();
        }
        int ticks = 0;
    } dlg;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(dlg.DoModal(), IdCancel);
    EXPECT_EQ(dlg.ticks, 3);
    EXPECT_FALSE(dlg.IsTimerRunning(3));
    // This bound only guards against a hang. Normally the loop ends after about 30 ms of ticks.
    EXPECT_LT(elapsed.elapsed(), 5000) << "the loop ends by itself, not by a time-out";
}

TEST(DialogControls, RadioGroupsAreExclusiveWithinTheirRun)
{
    Dialog dlg(TestTemplate());
    dlg.ShowModeless();
    auto* a = dlg.Item<QAbstractButton>(RadioA);
    auto* b = dlg.Item<QAbstractButton>(RadioB);
    auto* c = dlg.Item<QPushButton>(RadioC);  // push-like, same group
    auto* d = dlg.Item<QAbstractButton>(RadioD);
    auto* e = dlg.Item<QAbstractButton>(RadioE);
    ASSERT_TRUE(a && b && c && d && e);
    EXPECT_TRUE(c->isCheckable());

    // D is checked first so that the test can later show that clicks in the A–C group leave it
    // alone.
    d->click();
    a->click();
    EXPECT_TRUE(a->isChecked());
    b->click();
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    // Clicking an already checked radio never unchecks it, because exclusivity keeps one choice.
    b->click();  // clicking the checked one keeps it
    EXPECT_TRUE(b->isChecked());
    c->click();
    EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(c->isChecked());
    EXPECT_TRUE(d->isChecked());  // the other group is untouched
    e->setChecked(true);          // by code, too
    EXPECT_FALSE(d->isChecked());
    // Unchecking in code leaves the group with no choice checked, and nothing else gets checked.
    e->setChecked(false);         // a group may be left with none checked
    EXPECT_FALSE(e->isChecked());
    EXPECT_FALSE(d->isChecked());
    dlg.DestroyWindow();
}

TEST(DialogControls, UpDownStepsPerPressRepeatsWhileHeldAndTakesArrowKeys)
{
    ManualClock clock;
    Dialog dlg(TestTemplate());
    dlg.ShowModeless();
    auto* spin = dlg.Item<UpDownControl>(SpinId);
    ASSERT_NE(spin, nullptr);
    std::vector<int> steps;
    QObject::connect(spin, &UpDownControl::stepped, [&](int delta) { steps.push_back(delta); });
    // Points near the top and bottom edges hit the up and down arrows.
    const QPoint up(spin->width() / 2, 2), down(spin->width() / 2, spin->height() - 2);

    testinput::Click(spin, up);
    testinput::Click(spin, down);
    // A double-click counts as a second press and steps again, giving the third entry, -1.
    testinput::Mouse(spin, QEvent::MouseButtonDblClick, down, Qt::LeftButton);
    testinput::Release(spin, down);
    EXPECT_EQ(steps, (std::vector<int>{+1, -1, -1}));

    steps.clear();
    testinput::Press(spin, up);
    // A held press steps once at once and again after RepeatDelayMs, then once per
    // RepeatIntervalMs. One millisecond before the delay there is still only 1 step. The delay
    // plus two intervals brings the count to 4.
    clock.advance(UpDownControl::RepeatDelayMs - 1);
    EXPECT_EQ(steps.size(), 1u);
    clock.advance(1 + 2 * UpDownControl::RepeatIntervalMs);
    EXPECT_EQ(steps, (std::vector<int>{+1, +1, +1, +1}));
    // Off the arrow the repeat pauses; back on it resumes; release stops it.
    testinput::Mouse(spin, QEvent::MouseMove, down, Qt::LeftButton);
    clock.advance(3 * UpDownControl::RepeatIntervalMs);
    EXPECT_EQ(steps.size(), 4u);
    testinput::Mouse(spin, QEvent::MouseMove, up, Qt::LeftButton);
    clock.advance(UpDownControl::RepeatIntervalMs);
    EXPECT_EQ(steps.size(), 5u);
    testinput::Release(spin, up);
    clock.advance(10 * UpDownControl::RepeatIntervalMs);
    EXPECT_EQ(steps.size(), 5u);

    steps.clear();
    // StArrowKeys passes Up and Down from the dialog, here pressed in the edit, to the spin as +1
    // and -1.
    testinput::Key(dlg.GetDlgItem(EditId), Qt::Key_Up);
    testinput::Key(dlg.GetDlgItem(EditId), Qt::Key_Down);
    EXPECT_EQ(steps, (std::vector<int>{+1, -1}));
    dlg.DestroyWindow();
}

TEST(DialogControls, TextsAreLatin1AndMultiLineEditsUseCrLf)
{
    Dialog dlg(TestTemplate());
    dlg.ShowModeless();
    // Multi-line edits keep plain LF inside the widget and give CR-LF back out.
    dlg.SetDlgItemText(MultiId, "Line 1\r\nLine 2");
    EXPECT_EQ(dlg.Item<QPlainTextEdit>(MultiId)->toPlainText(), QStringLiteral("Line 1\nLine 2"));
    EXPECT_EQ(dlg.GetDlgItemText(MultiId), "Line 1\r\nLine 2");
    // Bytes are Latin-1, so every byte maps to one character and bytes above 0x7F round-trip
    // unchanged.
    const std::string bytes = "\xA9 \xE9\xFF~";
    dlg.SetDlgItemText(EditId, bytes);
    EXPECT_EQ(dlg.GetDlgItemText(EditId), bytes);
    // A static shows its mnemonic without the '&' and reads back as set.
    EXPECT_EQ(dlg.Item<QLabel>(LabelId)->text(), QStringLiteral("Name & more"));
    EXPECT_EQ(dlg.GetDlgItemText(LabelId), "&Name && more");
    // An unknown id reads as empty, and setting its text does nothing.
    EXPECT_EQ(dlg.GetDlgItemText(9999), "");
    dlg.SetDlgItemText(9999, "ignored");
    dlg.DestroyWindow();
}

TEST(DialogControls, TabControlReportsOnlyUserSelections)
{
    Dialog dlg(TestTemplate());
    dlg.ShowModeless();
    auto* tabs = dlg.Item<TabControl>(TabId);
    ASSERT_NE(tabs, nullptr);
    int changes = 0;
    QObject::connect(tabs, &TabControl::selChanged, [&] { ++changes; });
    // InsertItem returns the index it used. Index 99 is past the end, so the tab is appended at 1.
    // The image tab inserted at 1 then pushes "Block" to 2.
    EXPECT_EQ(tabs->InsertItem(0, "Input"), 0);
    EXPECT_EQ(tabs->InsertItem(99, "Block"), 1);  // past the end appends
    EXPECT_EQ(tabs->InsertImageItem(1, 0), 1);
    QPixmap red(28, 14);
    red.fill(Qt::red);
    // The image list is set after insertion, yet tab 1 still gets image 0. The text-only tab 0
    // gets no icon.
    tabs->SetImageList({red});
    EXPECT_FALSE(tabs->Bar()->tabIcon(1).isNull());
    EXPECT_TRUE(tabs->Bar()->tabIcon(0).isNull());
    EXPECT_EQ(tabs->ItemCount(), 3);
    // SetCurSel returns the previous selection, 0 here, and -1 for an index out of range, leaving
    // the selection at 2. Neither call emits selChanged.
    EXPECT_EQ(tabs->SetCurSel(2), 0);
    EXPECT_EQ(tabs->SetCurSel(7), -1);
    EXPECT_EQ(tabs->GetCurSel(), 2);
    EXPECT_EQ(changes, 0);

    const QRect r = tabs->GetItemRect(1);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_TRUE(tabs->GetItemRect(3).isNull());
    // GetItemRect is in TabControl coordinates, so its centre is mapped into the bar before the
    // click. Only this user click counts as a change.
    testinput::Click(tabs->Bar(), tabs->Bar()->mapFrom(tabs, r.center()));
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_EQ(changes, 1);
    dlg.DestroyWindow();
}

// A page: a child window inside another window's client area, created and
// destroyed as its tab comes and goes.
class Page : public Dialog {
public:
    Page() : Dialog(DialogTemplate{600, nullptr, 100, 60, "MS Sans Serif", 8,
                                   {{EditId, K::Edit, nullptr, 5, 5, 40, 12}, {SlotId, K::Picture, nullptr, 5, 20, 30, 20}}})
    {
        // Binds an existing widget to SlotId. Create then places it at the slot's geometry and
        // GetDlgItem returns it, instead of a new Picture control.
        BindControl(SlotId, &drawn);
    }
    bool OnInitDialog() override
    {
        // Timer 101 shows that the page's timers follow the page's window.
        SetTimer(101, 200);
        return true;
    }
    void OnOK() override { ++oks; }
    void OnCancel() override {}
    QWidget drawn;  // a control object that lives as long as the page
    int oks = 0;
};

TEST(DialogPages, ChildWindowsComeAndGoWhileTheirObjectsStay)
{
    ManualClock clock;
    Page page;  // outlives the main window object below
    Dialog main(TestTemplate());
    main.ShowModeless();

    ASSERT_TRUE(page.Create(main.Client()));
    // A second Create while the window exists fails.
    EXPECT_FALSE(page.Create(main.Client()));
    EXPECT_FALSE(page.isWindow());
    EXPECT_EQ(page.parentWidget(), main.Client());
    EXPECT_EQ(page.GetDlgItem(SlotId), &page.drawn);
    EXPECT_EQ(page.drawn.geometry(), DialogUnitsToPixels(5, 20, 30, 20));
    EXPECT_TRUE(page.IsTimerRunning(101));

    // Enter in the page reaches the page, not the main window.
    testinput::Key(page.GetDlgItem(EditId), Qt::Key_Return);
    EXPECT_EQ(page.oks, 1);
    EXPECT_TRUE(main.isVisible());

    page.DestroyWindow();
    EXPECT_FALSE(page.IsWindowCreated());
    EXPECT_FALSE(page.IsTimerRunning(101));
    EXPECT_EQ(page.GetDlgItem(EditId), nullptr);
    // DestroyWindow takes the bound widget out of the window and leaves the page's member intact,
    // so the same widget is reused by the next Create.
    EXPECT_EQ(page.drawn.parent(), nullptr);  // taken out, not deleted
    // Flushes deferred deletions so the destroyed window is really gone before the page is created
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(page.Create(main.Client()));
    EXPECT_EQ(page.GetDlgItem(SlotId), &page.drawn);
    // The main window goes while the page is shown: the page loses its
    // window, its object (and its bound control) live on.
    main.DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page.IsWindowCreated());
    // With a null parent the page becomes a top-level window.
    ASSERT_TRUE(page.Create(nullptr));
    EXPECT_TRUE(page.isWindow());
    main.ShowModeless();
    page.DestroyWindow();
    // page is declared before main, so main is destroyed first while this page window is still
    // inside it.
    ASSERT_TRUE(page.Create(main.Client()));
}  // main is destroyed first, with the page still inside it

} // namespace
