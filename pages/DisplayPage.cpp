#include "pages/DisplayPage.h"

#include "resources/PageTemplates.h"

CDisplayPage::CDisplayPage() : CPageBase(resources::DisplayPageTemplate()) {}

CDisplayPage::~CDisplayPage() = default;

bool CDisplayPage::OnInitDialog()
{
    return CPageBase::OnInitDialog();
}

void CDisplayPage::UpdateOutputLeds(int) {}
