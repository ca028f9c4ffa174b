/*
 * Builds three small confirmation dialogs in Arial 8, each a function-local static filled on first
 * call and shared by reference. IdcLinkOffMessage and IdcLinkSecondRadio share the value 1349 but
 * belong to different templates, so each dialog has only one control with that id.
 */
#include "resources/EqDialogTemplates.h"

#include "platform/MessageBox.h"

namespace resources {

using platform::ControlKind;
using platform::DialogTemplate;
using platform::IdCancel;
using platform::IdOk;
using platform::StDefault;
using platform::StGroup;

const DialogTemplate& LinkOffTemplate()
{
    // The dialog writes its own question over the static's text.
    static const DialogTemplate tpl{IddLinkOff, "GEQ Link Off", 215, 54, "Arial", 8, {
        {IdcLinkOffMessage, ControlKind::Text, "Are you sure you want to release GEQ Link ?", 15, 10, 190, 10},
        {IdOk, ControlKind::PushButton, "OK", 45, 30, 50, 14, StDefault | StGroup},
        {IdCancel, ControlKind::PushButton, "Cancel", 120, 30, 50, 14},
    }};
    return tpl;
}

const DialogTemplate& LinkTemplate()
{
    // StGroup on the first radio and again on OK bounds the radio group to the two GEQ choices, so
    // picking one clears the other.
    static const DialogTemplate tpl{IddLink, "GEQ Link", 215, 103, "Arial", 8, {
        {-1, ControlKind::Text, " Which channel's value do want to use ?", 20, 10, 180, 10},
        {IdcLinkFirstRadio, ControlKind::RadioButton, "GEQ1 parameters values", 50, 30, 120, 10, StGroup},
        {IdcLinkSecondRadio, ControlKind::RadioButton, "GEQ2 parameters values", 50, 48, 120, 10},
        {IdOk, ControlKind::PushButton, "OK", 45, 78, 50, 14, StDefault | StGroup},
        {IdCancel, ControlKind::PushButton, "Cancel", 120, 78, 50, 14},
    }};
    return tpl;
}

const DialogTemplate& GeqFlatTemplate()
{
    // The channels are check boxes rather than radios, so both, either or neither can be ticked
    // before OK is pressed.
    static const DialogTemplate tpl{IddGeqFlat, "GEQ Flat", 207, 92, "Arial", 8, {
        {-1, ControlKind::Text, " Which channel do you want to set?", 20, 12, 170, 10},
        {IdcFlatGeq1, ControlKind::CheckBox, "GEQ1", 55, 34, 40, 10, StGroup},
        {IdcFlatGeq2, ControlKind::CheckBox, "GEQ2", 120, 34, 40, 10},
        {IdOk, ControlKind::PushButton, "OK", 40, 64, 50, 14, StDefault | StGroup},
        {IdCancel, ControlKind::PushButton, "Cancel", 117, 64, 50, 14},
    }};
    return tpl;
}

} // namespace resources
