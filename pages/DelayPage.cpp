#include "pages/DelayPage.h"

#include "resources/PageTemplates.h"

CDelayPage::CDelayPage() : CPageBase(resources::DelayPageTemplate()) {}

CDelayPage::~CDelayPage() = default;

bool CDelayPage::OnInitDialog()
{
    return CPageBase::OnInitDialog();
}
