#pragma once
// Help/About: the program icon, the name and version, OK.
#include "platform/Dialog.h"

class CAboutDlg : public platform::Dialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

const platform::DialogTemplate& AboutDialogTemplate();  // 100
