#include "pages/OutputPage.h"

#include "resources/PageTemplates.h"

COutputPage::COutputPage() : CPageBase(resources::OutputPageTemplate()) {}

COutputPage::~COutputPage() = default;

bool COutputPage::OnInitDialog()
{
    return CPageBase::OnInitDialog();
}
