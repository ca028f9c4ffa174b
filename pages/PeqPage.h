#pragma once
// Tabs 3 and 4: the parametric EQ of IN-1 or IN-2.
#include "pages/PageBase.h"

class CControllerDlg;

class CPeqPage : public CPageBase {
    Q_OBJECT
public:
    CPeqPage();
    ~CPeqPage() override;

    bool OnInitDialog() override;

    // The OVER lamp after new level data.
    void UpdateOverLamp();
};
