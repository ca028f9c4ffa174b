// The page frame's EQ-mode rule and the commit of a refused page, on a
// small page of its own.
#include "core/kvd/ProgramRecord.h"
#include "pages/PageBase.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

// One edit, id 10, the only control of this page; the commit test fetches it by that id.
const platform::DialogTemplate kTemplate{
    998, nullptr, 100, 40, "Arial", 8, {{10, platform::ControlKind::Edit, nullptr, 5, 5, 45, 12}}};

// The using declarations make CPageBase's protected members public here, so the tests can call
// them directly.
class FramePage : public CPageBase {
public:
    FramePage() : CPageBase(kTemplate) {}
    using CPageBase::CheckEqMode;
    using CPageBase::CommitTyped;
    using CPageBase::TypedField;
};

TEST(PageFrameTest, EqModeRuleRefusesWithTheWarningOfThePage)
{
    testsupport::ScriptedMessageBoxes boxes;
    // Every warning is answered with OK, so no case waits on a box.
    boxes.AnswerAllWith(platform::IdOk);
    FramePage page;
    struct Case {
        int eqMode, allowedMode;
        bool allowed;
        const char* warning;
    };
    // Any byte other than 0 is PEQ+Compressor, as 1 is.
    for (const Case& c : {Case{0, 0, true, nullptr}, Case{1, 0, false, "Now PEQ+Compressor mode."},
                          Case{1, 1, true, nullptr}, Case{0, 1, false, "Now GEQ mode."},
                          Case{2, 0, false, "Now PEQ+Compressor mode."}, Case{2, 1, true, nullptr},
                          Case{255, 0, false, "Now PEQ+Compressor mode."}, Case{255, 1, true, nullptr}}) {
        g_programs[0].eqMode = std::uint8_t(c.eqMode);
        boxes.Clear();
        EXPECT_EQ(page.CheckEqMode(c.allowedMode), c.allowed) << c.eqMode << "/" << c.allowedMode;
        EXPECT_EQ(g_programs[0].eqMode, c.eqMode);
        if (c.warning) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, c.warning);
            EXPECT_EQ(boxes.Shown()[0].caption, "EQ Mode Warning");
            EXPECT_EQ(boxes.Shown()[0].type, platform::MbOk | platform::MbIconExclamation);
        } else {
            EXPECT_TRUE(boxes.Shown().empty());
        }
    }
    // The global program record is put back to mode 0 for the tests that follow.
    g_programs[0].eqMode = 0;
}

TEST(PageFrameTest, CommitOnARefusingPageOnlyShowsTheStoredValueAgain)
{
    testsupport::ScriptedMessageBoxes boxes;
    FramePage page;
    page.Create(nullptr);
    auto* edit = page.Item<QLineEdit>(10);
    ASSERT_NE(edit, nullptr);
    // The expected text shows a stored 30 displayed as "  3.0dB".
    int stored = 30;
    int sends = 0;
    FramePage::TypedField field;
    field.edit = edit;
    field.args = TypedEqLevel;
    field.format = "%sdB";
    field.text = GainText;
    field.get = [&] { return stored; };
    field.set = [&](int i) { stored = i; };
    field.send = [&](int) { ++sends; };
    // allowed returning false makes the page refuse both a valid "6" and an unparsable "abc"
    // alike. Neither changes stored, sends, or shows a box; the edit gets the stored value's text
    // back.
    field.allowed = [] { return false; };

    for (const char* typed : {"6", "abc"}) {
        edit->setText(typed);
        EXPECT_FALSE(page.CommitTyped(field));
        EXPECT_EQ(stored, 30);
        EXPECT_EQ(edit->text().toStdString(), "  3.0dB") << typed;
    }
    EXPECT_EQ(sends, 0);
    EXPECT_TRUE(boxes.Shown().empty());
    // Even a refused commit keeps this edit recorded as the last edit.
    EXPECT_EQ(page.m_pLastEdit, edit);
    page.DestroyWindow();
}

} // namespace
