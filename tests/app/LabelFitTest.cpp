// No text is clipped on any of the controller's windows: every template on
// its list is checked by the shared label fit checks.
#include "resources/AllTemplates.h"
#include "tests/support/LabelFit.h"

#include <gtest/gtest.h>

namespace {

const platform::DialogTemplate& TemplateAt(std::size_t index) { return *resources::AllDialogTemplates().at(index); }

class LabelFit : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LabelFit, EveryTextFitsItsControl)
{
    RecordProperty("texts", testsupport::ExpectTemplateTextsFit(TemplateAt(GetParam())));
}

// The list is complete: every template the controller's sources define is on it.
TEST(AllDialogTemplatesTest, ListsEveryTemplateOfTheSources)
{
    testsupport::ExpectListsEveryTemplate(resources::AllDialogTemplates(), {"core", "resources", "pages", "controls"},
                                          "resources::AllDialogTemplates()");
}

INSTANTIATE_TEST_SUITE_P(AllTemplates, LabelFit, ::testing::Range<std::size_t>(0, resources::AllDialogTemplates().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return testsupport::TemplateTestName(TemplateAt(info.param));
                         });

} // namespace
