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

// Control ids of the GEQ page (template 132). Band b is 0-30.
constexpr int GeqBands = 31;
constexpr int IdcGeqTrack(int b) { return 1027 + 2 * b; }
constexpr int IdcGeqKnob(int b) { return 1028 + 2 * b; }
// The gain edits and their hidden up-downs skip the ids of the header
// controls (1100-1107) in the middle of the run.
constexpr int IdcGeqGainEdit(int b) { return b < 6 ? 1089 + 2 * b : b == 6 ? 1102 : 1109 + 2 * (b - 7); }
constexpr int IdcGeqGainSpin(int b) { return b < 5 ? 1090 + 2 * b : b == 5 ? 1101 : b == 6 ? 1108 : 1110 + 2 * (b - 7); }
constexpr int IdcGeqFreqEdit(int b) { return 1159 + b; }
enum GeqPageIds : int {
    IdcGeqSelectedTrack = 1025,
    IdcGeqChLink = 1100,
    IdcGeqOnOff = 1103,
    IdcGeqLevelEdit = 1104,
    IdcGeqOnOffLabel = 1106,
    IdcGeqLevelLabel = 1107,
    IdcGeqLevelTrack = 1157,
    IdcGeqLevelKnob = 1190,
    IdcGeqOverUnlit = 1243,
    IdcGeqOverLit = 1244,
    IdcGeqHzLabel = 1348,
    IdcGeqDbLabel = 1349,
};
// Band scale icons, left column then right column, top to bottom.
constexpr int IdcGeqBandScale[8] = {1105, 1158, 1191, 1192, 1193, 1194, 1195, 1196};
constexpr int IdcGeqLevelScale0 = 1205;   // ... 1212, top to bottom
constexpr int IdcGeqHeader0 = 1405;       // ... 1410: upper row 1405-1407, lower row 1408-1410

// Pictures of the GEQ page; the level fader, knob and OVER lamps serve the
// PEQ page too.
constexpr int BitmapSelectedTrack = 130;  // 20 x 128
constexpr int BitmapLevelTrack = 131;     // 20 x 245
constexpr int BitmapBandTrack = 133;      // 20 x 128
constexpr int BitmapFaderKnob = 134;      // 14 x 16
constexpr int BitmapOverLit = 172;        // 56 x 11
constexpr int BitmapOverUnlit = 173;
constexpr int IconBandScale0 = 258;       // ... 261, top to bottom
constexpr int IconLevelScale0 = 263;      // ... 270, top to bottom
constexpr int IconGeqHeader0 = 431;       // ... 436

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
