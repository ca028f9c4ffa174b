#pragma once
// Tabs 1 and 2: the graphic EQ of IN-1 or IN-2.
#include "pages/PageBase.h"

class CControllerDlg;

class CGeqPage : public CPageBase {
    Q_OBJECT
public:
    CGeqPage();
    ~CGeqPage() override;

    bool OnInitDialog() override;

    // The OVER lamp after new level data.
    void UpdateOverLamp();
};
