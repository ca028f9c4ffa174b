#pragma once
// Tabs 7 to 12: one output each.
#include "pages/PageBase.h"

class CControllerDlg;

class COutputPage : public CPageBase {
    Q_OBJECT
public:
    COutputPage();
    ~COutputPage() override;

    bool OnInitDialog() override;
};
