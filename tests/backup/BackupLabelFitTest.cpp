// No text is clipped on any of the back-up tool's windows: every template on
// its list is checked by the shared label fit checks, and the overwrite
// question with the widest texts it can be given.
#include "tests/backup/BackupToolFixture.h"
#include "tests/support/LabelFit.h"

#include "backup/BackupToolDialogs.h"

using namespace butool;

namespace {

const platform::DialogTemplate& TemplateAt(std::size_t index) { return *AllDialogTemplates().at(index); }

class BackupLabelFit : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BackupLabelFit, EveryTextFitsItsControl)
{
    RecordProperty("texts", testsupport::ExpectTemplateTextsFit(TemplateAt(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(AllTemplates, BackupLabelFit, ::testing::Range<std::size_t>(0, AllDialogTemplates().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return testsupport::TemplateTestName(TemplateAt(info.param));
                         });

// The list is complete: every template the tool's sources define is on it.
TEST(BackupAllDialogTemplatesTest, ListsEveryTemplateOfTheSources)
{
    testsupport::ExpectListsEveryTemplate(AllDialogTemplates(), {"backup"}, "butool::AllDialogTemplates()");
}

class OverwriteTextsFit : public BackupToolFixture {};

// The number and the name are filled in as the question opens: the last
// program and a name of 21 wide characters still fit.
TEST_F(OverwriteTextsFit, WidestNumberAndName)
{
    RunTool([&](CBackupToolDlg& main) {
        int checked = 0;
        dialogs[IddOverwrite] = [&](platform::Dialog& d) {
            checked = testsupport::ExpectTextsFit(d, OverwriteTemplate());
            Click(d, platform::IdCancel);
        };
        COverwriteDlg dlg(&main);
        dlg.m_programNo = ProgramTableSize - 1;
        dlg.m_programName = std::string(21, 'W');
        EXPECT_EQ(dlg.DoModal(), platform::IdCancel);
        EXPECT_GT(checked, 0);  // the question was shown
    });
}

} // namespace
