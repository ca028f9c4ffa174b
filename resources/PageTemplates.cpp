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

// The page lays every band, fader and header control out itself; only the
// band edits' size enters that layout. They are 11 units high (18 pixels),
// so the lower row of gain edits ends inside the page area. The highlighted track comes
// first so that it lies under the knob of the band it marks.
const DialogTemplate& GeqPageTemplate()
{
    static const DialogTemplate tpl = [] {
        DialogTemplate t{132, nullptr, 461, 226, "MS Sans Serif", 8, {}};
        auto add = [&t](ControlTemplate c) { t.controls.push_back(c); };
        add({IdcGeqSelectedTrack, ControlKind::Picture, nullptr, 27, 62, 13, 79, StHidden, BitmapSelectedTrack});
        for (int b = 0; b < GeqBands; ++b) {
            const int x = 27 + (b * 34) / 3;
            add({IdcGeqTrack(b), ControlKind::Picture, nullptr, x, 62, 13, 79, 0, BitmapBandTrack});
            add({IdcGeqKnob(b), ControlKind::Picture, nullptr, x + 2, 96, 9, 10, 0, BitmapFaderKnob});
            add({IdcGeqGainEdit(b), ControlKind::Edit, nullptr, x - 4, 143 + (b % 2) * 12, 21, 11, StReadOnly});
            add({IdcGeqGainSpin(b), ControlKind::UpDown, nullptr, x + 17, 143 + (b % 2) * 12, 9, 11,
                 StHidden | StArrowKeys});
        }
        for (int b = 0; b < GeqBands; ++b)
            add({IdcGeqFreqEdit(b), ControlKind::Edit, nullptr, 23 + (b * 34) / 3, 46 - (b % 2) * 12, 21, 11,
                 StReadOnly | StCenterEdit});
        add({IdcGeqHzLabel, ControlKind::Text, "[Hz]", 9, 33, 23, 12});
        add({IdcGeqDbLabel, ControlKind::Text, "[dB]", 9, 159, 23, 12});
        for (int i = 0; i < 8; ++i)
            add({IdcGeqBandScale[i], ControlKind::Picture, nullptr, i < 4 ? 5 : 383, 68 + (i % 4) * 20, 21, 20, 0,
                 IconBandScale0 + i % 4});
        add({IdcGeqChLink, ControlKind::CheckBox, "GEQ Ch Link", 100, 6, 73, 15});
        add({IdcGeqOnOff, ControlKind::CheckBox, "OFF", 253, 6, 40, 15, StPushLike});
        add({IdcGeqOnOffLabel, ControlKind::Text, "GEQ ON/OFF", 187, 6, 60, 15});
        add({IdcGeqOverUnlit, ControlKind::Picture, nullptr, 353, 12, 37, 6, StHidden, BitmapOverUnlit});
        add({IdcGeqOverLit, ControlKind::Picture, nullptr, 353, 12, 37, 6, StHidden, BitmapOverLit});
        add({IdcGeqLevelTrack, ControlKind::Picture, nullptr, 413, 25, 13, 151, 0, BitmapLevelTrack});
        add({IdcGeqLevelKnob, ControlKind::Picture, nullptr, 415, 44, 9, 10, 0, BitmapFaderKnob});
        for (int i = 0; i < 8; ++i)
            add({IdcGeqLevelScale0 + i, ControlKind::Picture, nullptr, 429, 31 + i * 20, 21, 20, 0,
                 IconLevelScale0 + i});
        add({IdcGeqLevelLabel, ControlKind::Text, "Level", 407, 0, 39, 10, StCenter});
        add({IdcGeqLevelEdit, ControlKind::Edit, nullptr, 407, 10, 39, 13, StCenterEdit});
        for (int i = 0; i < 6; ++i)
            add({IdcGeqHeader0 + i, ControlKind::Picture, nullptr, 13 + (i % 3) * 21, (i / 3) * 8, 21, 20, 0,
                 IconGeqHeader0 + i});
        return t;
    }();
    return tpl;
}

// The other pages' controls are added with their own work; the page area
// (g_pageRect) decides the size the window is shown at.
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
