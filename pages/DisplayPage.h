#pragma once
// Tab 13: the output graph and the output LEDs.
#include "pages/PageBase.h"

class CControllerDlg;

class CDisplayPage : public CPageBase {
    Q_OBJECT
public:
    CDisplayPage();
    ~CDisplayPage() override;

    bool OnInitDialog() override;
    // Nothing to commit on this page.
    void OnOK() override {}

    // The LED of output (0-5) after a muting change.
    void UpdateOutputLeds(int output);
};
