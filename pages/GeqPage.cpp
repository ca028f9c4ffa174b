#include "pages/GeqPage.h"

#include "resources/PageTemplates.h"

CGeqPage::CGeqPage() : CPageBase(resources::GeqPageTemplate()) {}

CGeqPage::~CGeqPage() = default;

bool CGeqPage::OnInitDialog()
{
    return CPageBase::OnInitDialog();
}

void CGeqPage::UpdateOverLamp() {}
