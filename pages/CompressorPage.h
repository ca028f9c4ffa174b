#pragma once
// Tab 5: the compressors.
#include "pages/PageBase.h"

class CControllerDlg;

class CCompressorPage : public CPageBase {
    Q_OBJECT
public:
    CCompressorPage();
    ~CCompressorPage() override;

    bool OnInitDialog() override;

    // The gain-reduction meters after new level data.
    void RefreshGainReductionMeters();
};
