/*
 * Builds the Program List dialog template and the templates of its two questions, Program
 * Protection and Recall Lock. The list dialog has a scrolling list box of programs beside a column
 * of command buttons. The two questions share one layout, built by FlagChoiceTemplate, and differ
 * only in ids, caption and radio texts. Each template is a function-local static, built on the
 * first call and returned by reference after that.
 */
#include "resources/ProgramListTemplates.h"

#include "platform/MessageBox.h"

namespace resources {

using platform::ControlKind;
using platform::DialogTemplate;

const DialogTemplate& ProgramListTemplate()
{
    // Exit is the dialog's OK; the hidden Cancel lets Escape reach the
    // dialog, which treats it as Exit. No close box: the dialog always
    // leaves through Exit, which restarts the level stream.
    static const DialogTemplate tpl{IddProgramList, "Program List", 286, 184, "MS Sans Serif", 8, {
        {-1, ControlKind::Text, "Program List", 10, 8, 60, 8},
        {-1, ControlKind::Text, "( L = Recall Lock ,", 88, 8, 76, 8},
        {-1, ControlKind::Text, "P = Protection )", 156, 8, 70, 8},
        {IdcListPrograms, ControlKind::ListBox, nullptr, 10, 20, 198, 156, platform::StGroup | platform::StVScroll},
        {IdcListRecall, ControlKind::PushButton, "Recall", 218, 20, 58, 14, platform::StGroup},
        {IdcListDelete, ControlKind::PushButton, "Delete", 218, 40, 58, 14},
        {IdcListProtection, ControlKind::PushButton, "Protection", 218, 60, 58, 14},
        {IdcListRecallLock, ControlKind::PushButton, "Recall Lock", 218, 80, 58, 14},
        {IdcListPrint, ControlKind::PushButton, "Print", 218, 110, 58, 14},
        {platform::IdOk, ControlKind::PushButton, "Exit", 218, 162, 58, 14, platform::StDefault},
        {platform::IdCancel, ControlKind::PushButton, "Cancel", 218, 142, 58, 14, platform::StHidden},
    }, platform::DsNoCloseBox};
    return tpl;
}

namespace {

// The two questions share one layout: Set and Clear radios, OK and Cancel.
DialogTemplate FlagChoiceTemplate(int id, const char* caption, int setId, const char* setText, int clearId,
                                  const char* clearText)
{
    // Returned by value; each caller keeps the result in its own static, so every question is
    // built only once.
    return DialogTemplate{id, caption, 170, 66, "MS Sans Serif", 8, {
        {setId, ControlKind::RadioButton, setText, 30, 10, 110, 10, platform::StGroup},
        {clearId, ControlKind::RadioButton, clearText, 30, 26, 110, 10},
        {platform::IdOk, ControlKind::PushButton, "OK", 26, 44, 50, 14, platform::StDefault | platform::StGroup},
        {platform::IdCancel, ControlKind::PushButton, "Cancel", 94, 44, 50, 14},
    }};
}

} // namespace

const DialogTemplate& ProgramProtectTemplate()
{
    // Protection and Recall Lock share FlagChoiceTemplate's layout, so their radios, buttons and
    // size stay in step.
    static const DialogTemplate tpl = FlagChoiceTemplate(IddProgramProtect, "Program Protection", IdcProtectSet,
                                                         "Set Protection", IdcProtectClear, "Clear Protection");
    return tpl;
}

const DialogTemplate& RecallLockTemplate()
{
    // IdcRecallLockSet and IdcRecallLockClear have the same values as the Program List's list box
    // and Protection button, which is allowed because control ids need only be unique within one
    // dialog template.
    static const DialogTemplate tpl = FlagChoiceTemplate(IddRecallLock, "Recall Lock", IdcRecallLockSet,
                                                         "Set Recall Lock", IdcRecallLockClear, "Clear Recall Lock");
    return tpl;
}

} // namespace resources
