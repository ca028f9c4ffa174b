#include "pages/CompressorPage.h"

#include "resources/PageTemplates.h"

CCompressorPage::CCompressorPage() : CPageBase(resources::CompressorPageTemplate()) {}

CCompressorPage::~CCompressorPage() = default;

bool CCompressorPage::OnInitDialog()
{
    return CPageBase::OnInitDialog();
}

void CCompressorPage::RefreshGainReductionMeters() {}
