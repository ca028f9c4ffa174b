#pragma once
// Tab 14: the block diagram.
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
};
