#include "pages/PeqPage.h"

#include "resources/PageTemplates.h"

CPeqPage::CPeqPage() : CPageBase(resources::PeqPageTemplate()) {}

CPeqPage::~CPeqPage() = default;

bool CPeqPage::OnInitDialog()
{
    return CPageBase::OnInitDialog();
}

void CPeqPage::UpdateOverLamp() {}
