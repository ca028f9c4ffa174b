/*
 * Builds the layouts of the back-up tool's seven dialogs as data: each getter holds a
 * function-local static DialogTemplate, built on its first call and kept for the program's life,
 * and returns it by reference. Each control row gives an id, a kind, a text, its position and size
 * in dialog units, then style flags and, for pictures, an icon id. Controls with id -1 are labels
 * and group boxes that no code looks up. AllDialogTemplates gathers the addresses of all seven
 * into one list.
 */
#include "backup/BackupToolTemplates.h"

#include "platform/MessageBox.h"

namespace butool {

using platform::ControlKind;
using platform::DialogTemplate;
using namespace platform;

// The object must stay function-static: callers keep the reference, and AllDialogTemplates stores
// its address. Each side's StGroup on its first push button and on its list starts a new tab
// group, so the arrow keys move only among the buttons of one group.
const DialogTemplate& MainWindowTemplate()
{
    // Device side on the left, PC side on the right, the transfer buttons
    // between them. The edits that only show texts are disabled. The lists
    // are wide enough for a whole line with a typical 21-character name.
    static const DialogTemplate tpl{
        IddMainWindow, "KVD-A480 Data Back Up Tool", 430, 239, "Arial", 8,
        {
            {-1, ControlKind::GroupBox, "In KVD-A480", 3, 2, 176, 234},
            {-1, ControlKind::Text, "Connection", 8, 14, 80, 8},
            {IdcConnect, ControlKind::PushButton, "Connect", 8, 24, 80, 14, StGroup},
            {IdcDisconnect, ControlKind::PushButton, "Disconnect", 94, 24, 80, 14},
            {-1, ControlKind::Text, "COM Port", 8, 45, 56, 8},
            {IdcComPort, ControlKind::Edit, nullptr, 66, 43, 60, 12, StDisabled},
            {-1, ControlKind::Text, "KVD-A480 ID", 8, 60, 56, 8},
            {IdcIdNo, ControlKind::Edit, nullptr, 66, 58, 60, 12, StDisabled},
            {-1, ControlKind::Text, "Connected KVD-A480", 8, 75, 166, 8},
            {IdcDeviceStatus, ControlKind::Edit, nullptr, 8, 85, 166, 40, StMultiLine | StVScroll},
            {-1, ControlKind::Text, "Program List", 8, 129, 166, 8},
            {IdcDeviceList, ControlKind::ListBox, nullptr, 8, 139, 166, 93, StExtendedSel | StGroup},

            {IdcBackup, ControlKind::PushButton, "Back up (all) >>", 183, 142, 64, 14, StGroup},
            {IdcSaveProgram, ControlKind::PushButton, "> Save as *.kvd", 183, 160, 64, 14},
            {IdcRestore, ControlKind::PushButton, "<< Restore (all)  ", 183, 184, 64, 14},
            {IdcStore, ControlKind::PushButton, "<<   Store (1)", 183, 202, 64, 14},
            {IdcExit, ControlKind::PushButton, "Exit", 183, 222, 64, 14},

            {-1, ControlKind::GroupBox, "In PC", 251, 2, 176, 234},
            {-1, ControlKind::Text, "Back up file", 256, 14, 80, 8},
            {IdcFileOpen, ControlKind::PushButton, "File-Open", 256, 24, 80, 14, StGroup},
            {IdcFileSaveAs, ControlKind::PushButton, "File-Save as", 342, 24, 80, 14},
            {-1, ControlKind::Text, "Dir.", 256, 45, 24, 8},
            {IdcFileDir, ControlKind::Edit, nullptr, 284, 43, 138, 12, StDisabled},
            {-1, ControlKind::Text, "Name", 256, 60, 24, 8},
            {IdcFileName, ControlKind::Edit, nullptr, 284, 58, 138, 12, StDisabled},
            {-1, ControlKind::Text, "Original KVD-A480", 256, 75, 166, 8},
            {IdcFileStatus, ControlKind::Edit, nullptr, 256, 85, 166, 40, StMultiLine | StVScroll},
            {-1, ControlKind::Text, "Program List", 256, 129, 166, 8},
            {IdcFileList, ControlKind::ListBox, nullptr, 256, 139, 166, 93, StExtendedSel | StGroup},

            // Hidden; OK is disabled too, so Enter ends nothing, while
            // Escape and the close box still reach OnCancel.
            {IdOk, ControlKind::PushButton, "OK", 183, 4, 30, 10, StHidden | StDisabled},
            {IdCancel, ControlKind::PushButton, "Cancel", 217, 4, 30, 10, StHidden},
        },
        DsMinimizeBox};
    // The same object comes back on every call, so a dialog built twice gets the same layout.
    return tpl;
}

const DialogTemplate& ConnectTemplate()
{
    // The ID list and the hidden list share one rectangle, so only the ID list is seen. Both the
    // port list and the ID list are sorted, so rows show in sorted order whatever order they are
    // added in.
    static const DialogTemplate tpl{IddConnect, "Connect", 142, 106, "MS Sans Serif", 8, {
        {-1, ControlKind::Text, "COM Port", 8, 8, 60, 8},
        {IdcPortCombo, ControlKind::DropList, nullptr, 8, 19, 60, 60, StSorted | StGroup},
        {-1, ControlKind::Text, "KVD-A480  ID", 76, 8, 58, 8},
        {IdcIdList, ControlKind::ListBox, nullptr, 76, 19, 58, 60, StSorted | StGroup},
        {IdcUnusedList, ControlKind::ListBox, nullptr, 76, 19, 58, 60, StHidden},
        {IdOk, ControlKind::PushButton, "OK", 14, 86, 50, 14, StDefault | StGroup},
        {IdCancel, ControlKind::PushButton, "Cancel", 78, 86, 50, 14},
    }};
    return tpl;
}

const DialogTemplate& DisconnectTemplate()
{
    // OK carries StDefault, so Enter in this dialog answers OK.
    static const DialogTemplate tpl{IddDisconnect, "Disconnect", 185, 51, "MS Sans Serif", 8, {
        {-1, ControlKind::Text, "Are you sure you want to disconnect?", 8, 10, 169, 10, StCenter},
        {IdOk, ControlKind::PushButton, "OK", 34, 30, 50, 14, StDefault},
        {IdCancel, ControlKind::PushButton, "Cancel", 100, 30, 50, 14},
    }};
    return tpl;
}

const DialogTemplate& AboutTemplate()
{
    // The picture's last field is the icon it shows. The description breaks its line with CR LF,
    // so its label is 20 units tall to hold two 8-unit lines.
    static const DialogTemplate tpl{IddAbout, "About KVD-A480 Data Back Up Tool", 238, 55, "MS Sans Serif", 8, {
        {-1, ControlKind::Picture, nullptr, 11, 12, 21, 20, 0, IcoProgram},
        {-1, ControlKind::Text, "KVD-A480 Data Back Up Tool Version 1.0", 42, 8, 150, 8},
        {-1, ControlKind::Text, "Backs up and restores the programs\r\nof a KVD-A480 over its serial line.", 42, 22,
         150, 20},
        {IdOk, ControlKind::PushButton, "OK", 196, 8, 36, 14, StDefault | StGroup},
    }};
    return tpl;
}

const DialogTemplate& OverwriteTemplate()
{
    // The number and name labels carry ids so the text can be set at run time; the number starts
    // with a "[ 00 ]" placeholder and the name starts empty. These ids share numbers with
    // main-window ids, which works only because each dialog looks up its own children.
    static const DialogTemplate tpl{IddOverwrite, "Over Write information", 288, 78, "MS Sans Serif", 8, {
        {-1, ControlKind::Picture, nullptr, 10, 10, 21, 20, 0, IcoOverwrite},
        {-1, ControlKind::Text, "This data is read only. You want overwrite?", 42, 10, 236, 8},
        {IdcOverwriteNo, ControlKind::Text, "Overwrite data No.     [ 00 ]", 42, 26, 236, 8},
        {IdcOverwriteName, ControlKind::Text, nullptr, 42, 38, 236, 8},
        {IdOk, ControlKind::PushButton, "overwrite", 10, 56, 60, 14, StDefault | StGroup},
        {IdcOverwriteAll, ControlKind::PushButton, "overwrite all", 79, 56, 60, 14},
        {IdcSkip, ControlKind::PushButton, "skip", 148, 56, 60, 14},
        {IdCancel, ControlKind::PushButton, "cancel", 217, 56, 60, 14},
    }};
    return tpl;
}

const DialogTemplate& ProgramInfoEditTemplate()
{
    // StGroup on each first radio button starts a new group, so Clear and Set of Recall Lock and
    // of Protection work as two separate pairs. StGroup on the Protection box ends the recall pair
    // before the second pair starts.
    static const DialogTemplate tpl{IddProgramInfoEdit, "Program Information Edit", 233, 58, "MS Sans Serif", 8, {
        {-1, ControlKind::Text, "Program Name", 8, 9, 50, 8},
        {IdcEditName, ControlKind::Edit, nullptr, 60, 7, 110, 12, StGroup},
        {-1, ControlKind::GroupBox, "Recall Lock", 8, 24, 78, 28},
        {IdcRecallLockClear, ControlKind::RadioButton, "Clear", 14, 36, 32, 10, StGroup},
        {IdcRecallLockSet, ControlKind::RadioButton, "Set", 50, 36, 30, 10},
        {-1, ControlKind::GroupBox, "Protection", 92, 24, 78, 28, StGroup},
        {IdcProtectionClear, ControlKind::RadioButton, "Clear", 98, 36, 32, 10, StGroup},
        {IdcProtectionSet, ControlKind::RadioButton, "Set", 134, 36, 30, 10},
        {IdOk, ControlKind::PushButton, "OK", 178, 7, 48, 14, StDefault | StGroup},
        {IdCancel, ControlKind::PushButton, "Cancel", 178, 26, 48, 14},
    }};
    return tpl;
}

// Same layout as above, top to bottom: the PC-side program, an arrow icon and the slot list, then
// the device slot chosen in that list.
const DialogTemplate& ProgramStoreTemplate()
{
    // The shown edits only display texts and are disabled so nothing can be typed there.
    // CProgramStoreDlg disables them again when it opens.
    constexpr unsigned Shown = StDisabled;
    constexpr unsigned ShownMulti = StDisabled | StMultiLine | StVScroll;
    // The select list has no rows here; CProgramStoreDlg adds "New" and 01 to 50 at start.
    static const DialogTemplate tpl{IddProgramStore, "Store (1)", 267, 288, "MS Sans Serif", 8, {
        {-1, ControlKind::GroupBox, "Current Program", 7, 6, 253, 112},
        {-1, ControlKind::Text, "Original Number", 14, 21, 60, 8},
        {IdcStoreOriginalNo, ControlKind::Edit, nullptr, 78, 19, 24, 12, Shown | StCenterEdit},
        {-1, ControlKind::Text, "Name", 14, 38, 40, 8},
        {IdcStoreSourceName, ControlKind::Edit, nullptr, 56, 36, 128, 12, Shown},
        {-1, ControlKind::Text, "Infomation", 14, 54, 40, 8},
        {IdcStoreSourceInfo, ControlKind::Edit, nullptr, 56, 52, 196, 60, ShownMulti},
        {-1, ControlKind::Picture, nullptr, 14, 124, 20, 20, 0, IcoStoreArrow},
        {-1, ControlKind::Text, "Program Select", 42, 130, 60, 8},
        {IdcStoreSelect, ControlKind::ListBox, nullptr, 104, 124, 40, 40, StGroup},
        {-1, ControlKind::GroupBox, "Selected Program", 7, 168, 253, 92},
        {-1, ControlKind::Text, "Name", 14, 184, 40, 8},
        {IdcStoreTargetName, ControlKind::Edit, nullptr, 56, 182, 128, 12, Shown},
        {-1, ControlKind::Text, "Infomation", 14, 200, 40, 8},
        {IdcStoreTargetInfo, ControlKind::Edit, nullptr, 56, 198, 196, 56, ShownMulti},
        {IdOk, ControlKind::PushButton, "Store Exec", 136, 266, 56, 14, StDefault | StGroup},
        {IdCancel, ControlKind::PushButton, "Exit", 200, 266, 56, 14},
    }};
    return tpl;
}

// The list is built on the first call. Building it calls each getter, so every template exists
// before its address is stored; later calls return the same vector.
const std::vector<const DialogTemplate*>& AllDialogTemplates()
{
    // One entry per getter, in no required order. Any new getter has to be added here, or the
    // every-window checks never see it.
    static const std::vector<const DialogTemplate*> all{
        &MainWindowTemplate(), &ConnectTemplate(),         &DisconnectTemplate(),   &AboutTemplate(),
        &OverwriteTemplate(),  &ProgramInfoEditTemplate(), &ProgramStoreTemplate(),
    };
    return all;
}

} // namespace butool
