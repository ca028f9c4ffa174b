#pragma once
// Tab 6: the master and channel delays.
#include "pages/PageBase.h"

class CControllerDlg;

class CDelayPage : public CPageBase {
    Q_OBJECT
public:
    CDelayPage();
    ~CDelayPage() override;

    bool OnInitDialog() override;
};
