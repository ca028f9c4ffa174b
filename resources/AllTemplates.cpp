/*
 * Collects every dialog template into one fixed list: the controller's main window and its dialogs
 * first, then the parameter pages. Checks that must hold for all windows walk this list.
 */
#include "resources/AllTemplates.h"

#include "core/AboutDlg.h"
#include "core/CautionDlg.h"
#include "core/ControllerDlg.h"
#include "resources/ConnectTemplates.h"
#include "resources/EqDialogTemplates.h"
#include "resources/PageTemplates.h"
#include "resources/PanelLockTemplate.h"
#include "resources/ProgramListTemplates.h"
#include "resources/ProgramStoreTemplate.h"
#include "resources/ProgramTextTemplates.h"

namespace resources {

const std::vector<const platform::DialogTemplate*>& AllDialogTemplates()
{
    // Built on the first call and kept for the program's life; each entry is the address of what
    // the named template function returns. A template missing here escapes every check that walks
    // the list.
    static const std::vector<const platform::DialogTemplate*> all{
        // The controller's main window and its dialogs.
        &CControllerDlg::MainWindowTemplate(),
        &AboutDialogTemplate(),
        &CautionDialogTemplate(),
        &ConnectTemplate(),
        &DisconnectTemplate(),
        &DeviceInfoTemplate(),
        &SelectDataTemplate(),
        &ProgramNameTemplate(),
        &ProgramInfoTemplate(),
        &PanelLockTemplate(),
        &ProgramStoreTemplate(),
        &ProgramListTemplate(),
        &ProgramProtectTemplate(),
        &RecallLockTemplate(),
        &LinkOffTemplate(),
        &LinkTemplate(),
        &GeqFlatTemplate(),
        // The parameter pages.
        &InputPageTemplate(),
        &GeqPageTemplate(),
        &PeqPageTemplate(),
        &CompressorPageTemplate(),
        &DelayPageTemplate(),
        &OutputPageTemplate(),
        &DisplayPageTemplate(),
        &BlockPageTemplate(),
    };
    // The same vector comes back on every call, so callers may hold the reference.
    return all;
}

} // namespace resources
