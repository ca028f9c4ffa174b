/*
 * Lays out the Caution dialog: three lines of warning, OK as the default button, and Cancel.
 * CCautionDlg is built from it, and the caller reads IdOk or IdCancel.
 */
#include "core/CautionDlg.h"

using namespace platform;

const DialogTemplate& CautionDialogTemplate()
{
    // Built on the first call, then shared by every CCautionDlg.
    static const DialogTemplate tpl{
        1048, "Caution", 250, 76, "MS Sans Serif", 8,
        {
            {-1, ControlKind::Text, "After this operation", 12, 10, 226, 8},
            {-1, ControlKind::Text, "parameter values of each PEQ that is set OFF will be cleared.", 12, 22,
             226, 8},
            {-1, ControlKind::Text, "Are you sure you want to continue this operation?", 12, 34, 226, 8},
            {IdOk, ControlKind::PushButton, "OK", 66, 54, 50, 14, StDefault | StGroup},
            {IdCancel, ControlKind::PushButton, "Cancel", 134, 54, 50, 14},
        }};
    return tpl;
}

CCautionDlg::CCautionDlg(QWidget* parent) : Dialog(CautionDialogTemplate(), parent) {}
