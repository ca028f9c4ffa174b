#include "pages/BlockPage.h"

#include "resources/PageTemplates.h"

CBlockPage::CBlockPage() : CPageBase(resources::BlockPageTemplate()) {}

CBlockPage::~CBlockPage() = default;

bool CBlockPage::OnInitDialog()
{
    return CPageBase::OnInitDialog();
}

void CBlockPage::RedrawDiagram() {}
