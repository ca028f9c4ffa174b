#pragma once
// The warning that the values kept behind the Off buttons will be cleared,
// shown before a disconnect, an exit while connected and a program recall.
// Modal; IdOk means go on.
#include "platform/Dialog.h"

class CCautionDlg : public platform::Dialog {
    Q_OBJECT
public:
    explicit CCautionDlg(QWidget* parent = nullptr);
};

const platform::DialogTemplate& CautionDialogTemplate();  // 1048
