#pragma once
// Tab 14: the block diagram.
#include "controls/BlockDiagram.h"
#include "pages/PageBase.h"

class CControllerDlg;

class CBlockPage : public CPageBase {
    Q_OBJECT
public:
    CBlockPage();
    ~CBlockPage() override;

    bool OnInitDialog() override;
    // Nothing to commit on this page.
    void OnOK() override {}

    // Redraws the diagram from the record.
    void RedrawDiagram();

    // Bound to control 1408; paints and takes the clicks.
    CBlockDiagram m_blockDiagram;
};
