#include "resources/PageTemplates.h"

#include "resources/CompressorPageLayout.h"

namespace resources {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using namespace platform;  // style bits

const DialogTemplate& InputPageTemplate()
{
    static const DialogTemplate tpl{
        129, nullptr, 456, 202, "Arial", 8,
        {
            {IdcInputRadio, ControlKind::RadioButton, "Input", 145, 15, 36, 10, StGroup},
            {IdcSignalGeneratorRadio, ControlKind::RadioButton, "Signal Genarator", 191, 15, 80, 10},
            {1002, ControlKind::RadioButton, "ANALOG 2CH", 65, 75, 65, 10, StGroup},
            {1003, ControlKind::RadioButton, "DIGITAL 2CH", 65, 90, 65, 10},
            {1004, ControlKind::RadioButton, "ANALOG MONO MIX", 65, 105, 80, 10},
            {1005, ControlKind::RadioButton, "DIGITAL MONO MIX", 65, 120, 80, 10},
            {1006, ControlKind::RadioButton, "ANALOG+DIGITAL 2CH", 65, 135, 90, 10},
            {IdcGeneratorOffButton, ControlKind::CheckBox, "Off", 280, 50, 28, 14,
             StPushLike | StIcon, IconGeneratorOff},
            {IdcSineWaveRadio, ControlKind::RadioButton, "Sine Wave", 235, 76, 52, 10, StGroup},
            {IdcPinkNoiseRadio, ControlKind::RadioButton, "Pink Noise", 301, 76, 56, 10},
            {IdcSineLevelEdit, ControlKind::Edit, nullptr, 220, 110, 45, 12},
            {IdcSineFrequencyEdit, ControlKind::Edit, nullptr, 220, 130, 45, 12},
            {IdcPinkLevelEdit, ControlKind::Edit, nullptr, 330, 110, 45, 12},
            {1015, ControlKind::GroupBox, nullptr, 135, 5, 155, 25},
            {1018, ControlKind::GroupBox, nullptr, 225, 65, 155, 25},
            {1016, ControlKind::GroupBox, "Input Select", 55, 40, 110, 115},
            {1017, ControlKind::GroupBox, "Signal Genarator", 175, 40, 230, 115},
            {1022, ControlKind::GroupBox, "Sine Wave", 185, 95, 100, 55},
            {1023, ControlKind::GroupBox, "Pink Noise", 295, 95, 100, 55},
            {IdcSineLevelSpin, ControlKind::UpDown, nullptr, 265, 110, 10, 12, StArrowKeys},
            {IdcSineFrequencySpin, ControlKind::UpDown, nullptr, 265, 130, 10, 12, StArrowKeys},
            {IdcPinkLevelSpin, ControlKind::UpDown, nullptr, 375, 110, 10, 12, StArrowKeys},
            {1019, ControlKind::Text, "Level", 195, 110, 21, 10},
            {1020, ControlKind::Text, "Level", 305, 110, 21, 8},
            {1021, ControlKind::Text, "Freq.", 195, 130, 21, 8},
            {-1, ControlKind::Text, "Muting", 252, 50, 24, 14},
            {IdcIconLeft, ControlKind::Picture, nullptr, 322, 126, 20, 20, 0, 415},
            {IdcIconMiddle, ControlKind::Picture, nullptr, 343, 126, 20, 20, 0, 416},
            {IdcIconRight, ControlKind::Picture, nullptr, 364, 126, 20, 20, 0, 417},
        }};
    return tpl;
}

// The other pages' controls are added with their own work; the page area
// (g_pageRect) decides the size the window is shown at.
const DialogTemplate& GeqPageTemplate()
{
    static const DialogTemplate tpl{132, nullptr, 461, 226, "MS Sans Serif", 8, {}};
    return tpl;
}

const DialogTemplate& PeqPageTemplate()
{
    static const DialogTemplate tpl{133, nullptr, 466, 201, "Arial", 8, {}};
    return tpl;
}

const DialogTemplate& CompressorPageTemplate()
{
    static const DialogTemplate tpl = BuildCompressorPageTemplate();
    return tpl;
}

const DialogTemplate& DelayPageTemplate()
{
    static const DialogTemplate tpl{1043, nullptr, 486, 181, "Arial", 8, {}};
    return tpl;
}

const DialogTemplate& OutputPageTemplate()
{
    static const DialogTemplate tpl{134, nullptr, 506, 191, "Arial", 8, {}};
    return tpl;
}

const DialogTemplate& DisplayPageTemplate()
{
    static const DialogTemplate tpl{130, nullptr, 456, 241, "Arial", 8, {}};
    return tpl;
}

const DialogTemplate& BlockPageTemplate()
{
    static const DialogTemplate tpl{
        136, nullptr, 466, 201, "Arial", 8,
        {{IdcBlockDiagram, ControlKind::Picture, nullptr, 5, 5, 451, 133, StNotify, 453}}};
    return tpl;
}

} // namespace resources
