// What a focus change commits on every page with typed values: only text
// the user typed since the page last wrote the edit, never on the way to a
// popup, and no arrow key steps an Output page value it has no keys for.
#include "core/ControllerDlg.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "controls/kvd/CompressorDrawing.h"
#include "resources/CompressorPageLayout.h"
#include "resources/PageTemplates.h"
#include "tests/app/PageTestHelpers.h"
#include "tests/platform/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <string>
#include <vector>

using namespace resources;

namespace {

ProgramRecord& Rec() { return g_programs[0]; }

struct FieldCase {
    const char* name;
    int tab;
    int edit;
    // The record's value changed after the page drew the edit (or a value
    // out of the field's range, which its text cannot hold).
    std::function<void()> storeBehind;
    std::function<bool()> stillStored;
    bool outOfRange;  // then the page is drawn from it
    const char* typed;
    const char* sentWhenTyped;
};

class TypedCommitTest : public testpages::PageFixture {
protected:
    void SetUp() override
    {
        g_delayUnit = 0;
        SetDefaultProgram();
        Rec().eqMode = 1;
        Rec().compLinkMode = CompLinkIndividual;
        PageFixture::SetUp();
    }

    void TearDown() override
    {
        g_delayUnit = 0;
        PageFixture::TearDown();
        SetDefaultProgram();
    }

    // Tab built anew from the record.
    void Show(int tab)
    {
        main->SelectPage(14);
        main->SelectPage(tab);
        Sent();
    }

    CPageBase* Page(int tab)
    {
        switch (tab) {
        case 0: return &main->m_inputPage;
        case 1: return &main->m_geqPage;
        case 3: return &main->m_peqPage;
        case 5: return &main->m_compressorPage;
        case 6: return &main->m_delayPage;
        default: return &main->m_outputPage;
        }
    }

    // "code+value" of every parameter frame sent.
    std::vector<std::string> Params()
    {
        std::vector<std::string> out;
        for (const std::string& f : Sent())
            out.push_back(f.substr(4, f.find('(', 1) - 4));
        return out;
    }

    // The field's tab drawn, then its value stored behind the edit (one out
    // of range drawn from, too); the field's edit.
    QLineEdit* ShowStoredBehind(const FieldCase& c)
    {
        SetDefaultProgram();
        Rec().eqMode = c.tab == 1 ? 0 : 1;
        Rec().compLinkMode = CompLinkIndividual;
        Show(c.tab);
        c.storeBehind();
        if (c.outOfRange)
            Show(c.tab);  // as a file or a unit may hold it
        return Page(c.tab)->Item<QLineEdit>(c.edit);
    }

    // The focus into the edit and out again, nothing typed.
    void VisitAndLeave(QLineEdit* edit)
    {
        edit->setFocus(Qt::MouseFocusReason);
        main->setFocus(Qt::OtherFocusReason);
    }
    void TypeAndLeave(QLineEdit* edit, const std::string& text)
    {
        testinput::TypeText(edit, text);
        main->setFocus(Qt::OtherFocusReason);
    }
};


const std::vector<FieldCase>& FieldCases()
{
    static const std::vector<FieldCase> cases = {
        {"sine level", 0, IdcSineLevelEdit, [] { Rec().sineLevel = 100; }, [] { return Rec().sineLevel == 100; }, false,
         "-20", "005141"},
        {"GEQ level", 1, IdcGeqLevelEdit, [] { Rec().geqLevel[0] = 250; }, [] { return Rec().geqLevel[0] == 250; }, true,
         "-6", "0130169"},
        {"PEQ level", 3, IdcPeqLevelEdit, [] { Rec().peqLevel[0] = 100; }, [] { return Rec().peqLevel[0] == 100; }, false,
         "-6", "0250169"},
        {"threshold", 5, CompInputs[0].edits[2], [] { Rec().threshold[0] = 3; },
         [] { return Rec().threshold[0] == 3; }, false, "-10", ""},
        {"CH level", 7, IdcChLevelEdit, [] { Rec().output[0].level = 250; },
         [] { return Rec().output[0].level == 250; }, true, "-6", "0490169"},
        {"limiter", 7, IdcLimiterEdit, [] { Rec().output[0].limiter = 20; },
         [] { return Rec().output[0].limiter == 20; }, false, "0", "0500013"},
        {"channel msec", 7, IdcMsecEdit, [] { Rec().output[0].delay = 200000; },
         [] { return Rec().output[0].delay == 200000; }, true, "1", "0510000096"},
        {"channel meters", 7, IdcMetersEdit, [] { Rec().output[0].delay = 200000; },
         [] { return Rec().output[0].delay == 200000; }, true, "0.344", "0510000096"},
        {"master msec", 6, IdcMasterMsec1, [] { Rec().masterDelay[0] = 200000; },
         [] { return Rec().masterDelay[0] == 200000; }, true, "1", "0381000096"},
    };
    return cases;
}

// Tab changes and every other focus move commit only typed text: an edit
// left untouched sends nothing, shows no box and leaves the record alone.
TEST_F(TypedCommitTest, OnlyTypedTextCommitsWhenTheFocusLeaves)
{
    for (const FieldCase& c : FieldCases()) {
        SCOPED_TRACE(c.name);
        auto* edit = ShowStoredBehind(c);
        ASSERT_NE(edit, nullptr);
        const QString shown = edit->text();
        boxes.Clear();

        VisitAndLeave(edit);
        EXPECT_TRUE(Params().empty());
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_TRUE(c.stillStored());
        EXPECT_EQ(edit->text(), shown);
        EXPECT_EQ(Page(c.tab)->m_pLastEdit, edit);

        // Leaving the tab with the caret in it, likewise.
        edit->setFocus(Qt::MouseFocusReason);
        main->SelectPage(14);
        EXPECT_TRUE(Params().empty());
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_TRUE(c.stillStored());

        // Typed text still commits.
        main->SelectPage(c.tab);
        edit = Page(c.tab)->Item<QLineEdit>(c.edit);
        TypeAndLeave(edit, c.typed);
        EXPECT_FALSE(c.stillStored());
        if (*c.sentWhenTyped)
            EXPECT_EQ(Params(), std::vector<std::string>{c.sentWhenTyped});
        else
            EXPECT_EQ(Params().size(), 1u);
        EXPECT_TRUE(boxes.Shown().empty());
    }
}

// Enter: a typed value commits and the caret stays; Enter again, with
// nothing typed since, sends nothing and the caret still stays.
TEST_F(TypedCommitTest, EnterCommitsTypedTextOnceAndKeepsTheCaret)
{
    struct Case {
        int tab, edit;
        const char* typed;
        const char* sent;
    };
    for (const Case& c : {Case{0, IdcSineLevelEdit, "-10", "005161"}, Case{7, IdcChLevelEdit, "-6", "0490169"},
                          Case{7, IdcMsecEdit, "1", "0510000096"}, Case{6, DelayChannelMsecIds[0], "1", "0510000096"}}) {
        SCOPED_TRACE(c.edit);
        Show(c.tab);
        auto* edit = Page(c.tab)->Item<QLineEdit>(c.edit);
        ASSERT_NE(edit, nullptr);
        testinput::TypeText(edit, c.typed);
        testinput::Key(edit, Qt::Key_Return);
        EXPECT_EQ(Params(), std::vector<std::string>{c.sent});
        EXPECT_EQ(QApplication::focusWidget(), edit);

        Rec().output[0].level = 250;  // stored meanwhile: no Enter takes it back
        Rec().sineLevel = 100;
        Rec().output[0].delay = 7;
        testinput::Key(edit, Qt::Key_Return);
        EXPECT_TRUE(Params().empty());
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_TRUE(boxes.Shown().empty());
        SetDefaultProgram();
        Rec().eqMode = 1;
    }
}

// A popup takes the focus for a moment: what is being typed stays as it
// is, unchecked, until the focus really leaves.
TEST_F(TypedCommitTest, FocusLostToAPopupCommitsNothing)
{
    struct Popup {
        const char* name;
        std::function<void(QLineEdit*)> open;
    };
    QMenuBar* bar = main->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const std::vector<Popup> popups = {
        {"context menu",
         [](QLineEdit* edit) {
             QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
             QApplication::sendEvent(edit, &e);
         }},
        {"menu bar",
         [bar](QLineEdit*) {
             const QRect first = bar->actionGeometry(bar->actions().value(0));
             testinput::Press(bar, first.center());
         }},
        {"menu bar keys", [bar](QLineEdit*) { bar->setFocus(Qt::MenuBarFocusReason); }},
    };
    struct Field {
        int tab, edit;
        const char* partial;  // not a number yet
        const char* rest;
        const char* sent;
    };
    for (const Popup& p : popups)
        for (const Field& f : {Field{0, IdcSineLevelEdit, "-", "10", "005161"},
                               Field{7, IdcMsecEdit, ".", "5", "0510000048"},
                               Field{6, DelayChannelMsecIds[0], ".", "5", "0510000048"}}) {
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(f.edit));
            SetDefaultProgram();
            Rec().eqMode = 1;
            Show(f.tab);
            boxes.Clear();
            auto* edit = Page(f.tab)->Item<QLineEdit>(f.edit);
            ASSERT_NE(edit, nullptr);
            testinput::TypeText(edit, f.partial);
            p.open(edit);
            QApplication::processEvents();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (bar->hasFocus())
                edit->setFocus(Qt::MenuBarFocusReason);  // the menu bar hands the keys back
            QApplication::processEvents();
            EXPECT_TRUE(boxes.Shown().empty());
            EXPECT_TRUE(Params().empty());
            EXPECT_EQ(edit->text().toStdString(), f.partial);

            // The typing goes on and commits when the focus really leaves.
            edit->setFocus(Qt::MouseFocusReason);
            edit->end(false);
            for (const char* ch = f.rest; *ch; ++ch) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(*ch)));
                QApplication::sendEvent(edit, &press);
            }
            main->setFocus(Qt::OtherFocusReason);
            EXPECT_EQ(Params(), std::vector<std::string>{f.sent});
            EXPECT_TRUE(boxes.Shown().empty());
        }
}

// The menu bar takes the keys and the user then clicks another control of
// the window: the edit sees no focus loss of its own, yet what was typed
// commits then, as at any other leave.
TEST_F(TypedCommitTest, TypingTheMenuBarInterruptedCommitsWhenTheFocusMovesOn)
{
    QMenuBar* bar = main->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    Show(7);
    CPageBase* page = Page(7);
    auto* edit = page->Item<QLineEdit>(IdcChLevelEdit);
    auto* other = page->Item<QLineEdit>(IdcMsecEdit);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(other, nullptr);
    testinput::TypeText(edit, "-6");
    bar->setFocus(Qt::MenuBarFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(Params().empty());
    other->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Params(), std::vector<std::string>{"0490169"});
    EXPECT_TRUE(boxes.Shown().empty());
    main->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(Params().empty()) << "nothing typed into the other edit";
}

// The same with nothing typed: the edit as the page wrote it holds no
// value of the user's, so the record changed behind it stays as it is, and
// the edit still counts as committed last.
TEST_F(TypedCommitTest, AnUntouchedEditTheMenuBarInterruptedCommitsNothingWhenTheFocusMovesOn)
{
    QMenuBar* bar = main->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    for (const FieldCase& c : FieldCases()) {
        SCOPED_TRACE(c.name);
        auto* edit = ShowStoredBehind(c);
        ASSERT_NE(edit, nullptr);
        const QString shown = edit->text();
        boxes.Clear();

        edit->setFocus(Qt::MouseFocusReason);
        Page(c.tab)->m_pLastEdit = nullptr;  // whatever the page left on its start
        bar->setFocus(Qt::MenuBarFocusReason);
        QApplication::processEvents();
        main->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(Params().empty());
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_TRUE(c.stillStored());
        EXPECT_EQ(edit->text(), shown);
        EXPECT_EQ(Page(c.tab)->m_pLastEdit, edit);
    }
}

// A dialog the menu opens takes the focus into a window of its own: the
// interrupted typing waits there, unchecked, and commits once the focus
// moves on in the page's window.
TEST_F(TypedCommitTest, TypingTheMenuBarInterruptedWaitsWhileADialogHasTheFocus)
{
    QMenuBar* bar = main->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    Show(7);
    auto* edit = Page(7)->Item<QLineEdit>(IdcChLevelEdit);
    ASSERT_NE(edit, nullptr);
    struct Case {
        const char* typed;
        const char* sent;  // once the focus moves on; none: refused
    };
    for (const Case& c : {Case{"-", nullptr}, Case{"-6", "0490169"}}) {
        SCOPED_TRACE(c.typed);
        const std::uint8_t stored = Rec().output[0].level;
        boxes.Clear();
        testinput::TypeText(edit, c.typed);
        bar->setFocus(Qt::MenuBarFocusReason);
        QApplication::processEvents();
        bool ran = false;
        platform::SetModalHandler([&](platform::Dialog& d) {
            ran = true;
            d.activateWindow();
            d.GetDlgItem(platform::IdOk)->setFocus(Qt::ActiveWindowFocusReason);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(platform::IdOk));
            EXPECT_TRUE(boxes.Shown().empty());
            EXPECT_TRUE(Params().empty());
            d.EndDialog(platform::IdOk);
        });
        main->ShowAboutDialog();  // as Help/About opens it
        platform::SetModalHandler(nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_TRUE(Params().empty());
        EXPECT_EQ(Rec().output[0].level, stored);
        EXPECT_EQ(edit->text().toStdString(), c.typed);

        if (!c.sent)
            boxes.Answer(platform::IdOk);
        main->activateWindow();
        QApplication::processEvents();
        main->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        if (c.sent) {
            EXPECT_EQ(Params(), std::vector<std::string>{c.sent});
            EXPECT_TRUE(boxes.Shown().empty());
        } else {
            EXPECT_TRUE(Params().empty());
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter a number."});
        }
        Show(7);
        edit = Page(7)->Item<QLineEdit>(IdcChLevelEdit);
        ASSERT_NE(edit, nullptr);
    }
}

// The limiter, frequency, Q and level spins of the Output page have no
// edit of their own: Up and Down in those edits step nothing.
TEST_F(TypedCommitTest, ArrowKeysInTheOutputPageEditsStepNothing)
{
    Rec().output[0].eq[0].type = EqTypePeaking;
    Show(7);
    CPageBase* page = Page(7);
    page->Item<QAbstractButton>(IdcFilterButton0 + 2)->click();  // EQ1
    Sent();
    for (int id : {IdcLimiterEdit, IdcOutFrequencyEdit, IdcOutQEdit, IdcOutLevelEdit}) {
        SCOPED_TRACE(id);
        auto* edit = page->Item<QLineEdit>(id);
        ASSERT_NE(edit, nullptr);
        const OutputRecord before = Rec().output[0];
        testinput::TypeText(edit, "3");
        testinput::Key(edit, Qt::Key_Up);
        testinput::Key(edit, Qt::Key_Down);
        EXPECT_EQ(edit->text().toStdString(), "3");
        EXPECT_TRUE(Params().empty());
        EXPECT_TRUE(Rec().output[0] == before);
        main->setFocus(Qt::OtherFocusReason);
        Sent();
    }
}

} // namespace
