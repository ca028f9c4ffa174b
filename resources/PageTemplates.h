#pragma once
// The dialog templates of the eight parameter pages.
#include "platform/DialogTemplate.h"

namespace resources {

// Control ids of the Input page (template 129).
enum InputPageIds : int {
    IdcInputRadio = 1000,
    IdcSignalGeneratorRadio = 1001,
    IdcInputSelect0 = 1002,  // ... 1006
    IdcSineWaveRadio = 1007,
    IdcPinkNoiseRadio = 1008,
    IdcSineLevelEdit = 1009,
    IdcSineFrequencyEdit = 1010,
    IdcPinkLevelEdit = 1011,
    IdcSineLevelSpin = 1012,
    IdcSineFrequencySpin = 1013,
    IdcPinkLevelSpin = 1014,
    IdcGeneratorOffButton = 1208,
    IdcIconLeft = 1401,
    IdcIconMiddle = 1400,
    IdcIconRight = 1399,
};

// Icons of the generator Off button.
constexpr int IconGeneratorOn = 455;
constexpr int IconGeneratorOff = 521;

// Control ids of the PEQ page (template 133).
enum PeqPageIds : int {
    IdcPeqScale0 = 1039,  // ... 1046, the level scale from the top
    IdcPeqBandOff0 = 1107,  // ... 1117, band 0-10
    IdcPeqFrequencyEdit = 1120,
    IdcPeqFrequencySpin = 1121,
    IdcPeqQEdit = 1122,
    IdcPeqQSpin = 1123,
    IdcPeqGainEdit = 1124,
    IdcPeqGainSpin = 1125,
    IdcPeqOnOffCaption = 1126,
    IdcPeqOnOff = 1127,
    IdcPeqChLink = 1128,
    IdcPeqLevelEdit = 1129,
    IdcPeqLevelCaption = 1130,
    IdcPeqTypeCaption = 1133,
    IdcPeqFrequencyCaption = 1134,
    IdcPeqQCaption = 1135,
    IdcPeqGainCaption = 1136,
    IdcPeqKnob = 1193,
    IdcPeqTrack = 1194,
    IdcPeqGraph = 1244,
    IdcPeqBand0 = 1245,  // ... 1255, band 0-10
    IdcPeqOverLit = 1256,
    IdcPeqType = 1258,
    IdcPeqOverUnlit = 1286,
};

// The block diagram of the Block page (template 136).
constexpr int IdcBlockDiagram = 1408;

const platform::DialogTemplate& InputPageTemplate();       // 129
const platform::DialogTemplate& GeqPageTemplate();         // 132
const platform::DialogTemplate& PeqPageTemplate();         // 133
const platform::DialogTemplate& CompressorPageTemplate();  // 1042
const platform::DialogTemplate& DelayPageTemplate();       // 1043
const platform::DialogTemplate& OutputPageTemplate();      // 134
const platform::DialogTemplate& DisplayPageTemplate();     // 130
const platform::DialogTemplate& BlockPageTemplate();       // 136

} // namespace resources
