// Pages that place their controls from a list of their own find each
// control by its id and pass over ids they do not find, so a control missing
// from the template would go unnoticed: every listed id is on the template.
#include "pages/OutputPage.h"
#include "resources/CompressorPageLayout.h"
#include "resources/PageTemplates.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(PageLayoutTest, EveryControlALayoutPlacesIsOnThePageTemplate)
{
    struct Case {
        const char* page;
        const platform::DialogTemplate& tpl;
        std::vector<int> placed;
    };
    std::vector<int> compressor;
    for (const resources::PagePlace& p : resources::CompressorPlaces())
        compressor.push_back(p.id);
    const Case cases[] = {
        {"Compressor", resources::CompressorPageTemplate(), compressor},
        {"Output", resources::OutputPageTemplate(), COutputPage::PlacedIds()},
    };
    for (const Case& c : cases) {
        std::set<int> onTemplate;
        for (const platform::ControlTemplate& ct : c.tpl.controls)
            onTemplate.insert(ct.id);
        EXPECT_FALSE(c.placed.empty()) << c.page;
        for (int id : c.placed)
            EXPECT_EQ(onTemplate.count(id), 1u) << c.page << " page places control " << id;
    }
}

} // namespace
