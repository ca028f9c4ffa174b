/*
 * Lays out the About dialog (icon, program name and version, and OK as the default button) and
 * builds CAboutDlg from that layout.
 */
#include "core/AboutDlg.h"

using namespace platform;

const DialogTemplate& AboutDialogTemplate()
{
    // Built on the first call; every dialog after that shares the same object.
    static const DialogTemplate tpl{
        100, "About KVD-A480 Controller", 236, 48, "MS Sans Serif", 8,
        {
            {-1, ControlKind::Picture, nullptr, 11, 12, 21, 20, 0, 128},
            {-1, ControlKind::Text, "KVD-A480 Controller  Version 1.50", 42, 18, 140, 8},
            {IdOk, ControlKind::PushButton, "OK", 190, 15, 36, 14, StDefault | StGroup},
        }};
    return tpl;
}

CAboutDlg::CAboutDlg(QWidget* parent) : Dialog(AboutDialogTemplate(), parent) {}
