/*
 * A page holding only the block diagram: setup makes the page its owner and sizes it, and
 * RedrawDiagram repaints it only after the window exists.
 */
#include "pages/BlockPage.h"

#include "resources/PageTemplates.h"

CBlockPage::CBlockPage() : CPageBase(resources::BlockPageTemplate())
{
    BindControl(resources::IdcBlockDiagram, &m_blockDiagram);
}

CBlockPage::~CBlockPage() = default;

bool CBlockPage::OnInitDialog()
{
    m_blockDiagram.m_pOwner = this;
    // The control is exactly as large as its picture.
    m_blockDiagram.setGeometry(9, 22, 677, 233);
    m_blockDiagram.update();
    return CPageBase::OnInitDialog();
}

void CBlockPage::RedrawDiagram()
{
    if (IsWindowCreated())
        m_blockDiagram.update();
}
