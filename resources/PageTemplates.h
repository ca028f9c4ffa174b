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

// Control ids of the Output page (template 134).
enum OutputPageIds : int {
    IdcOutFrequencyEdit = 1150,
    IdcOutQEdit = 1151,
    IdcOutLevelEdit = 1152,
    IdcOutFrequencySpin = 1154,
    IdcOutQSpin = 1155,
    IdcOutLevelSpin = 1156,
    IdcChLevelEdit = 1157,
    IdcSourceCaption = 1159,
    IdcPhaseCaption = 1160,
    IdcLimiterCaption = 1161,
    IdcDelayCaption = 1162,
    IdcFilterGroup = 1163,
    IdcTypeCaption = 1164,
    IdcFreqCaption = 1165,
    IdcQCaption = 1166,
    IdcLevelCaption = 1167,
    IdcChLevelCaption = 1168,
    IdcFaderTrack = 1169,
    IdcMetersEdit = 1170,
    IdcMsecLabel = 1171,
    IdcUnitLabel = 1172,
    IdcFaderKnob = 1198,
    IdcFilterTypeCombo = 1205,
    IdcSourceCombo = 1206,
    IdcScale6 = 1213,
    IdcScale7 = 1214,
    IdcPhaseButton = 1139,
    IdcLimiterEdit = 1140,
    IdcLimiterSpin = 1141,
    IdcMsecEdit = 1142,
    IdcOutputGraph = 1297,
    IdcLinkChCaption = 1298,
    IdcDisplayChCaption = 1299,
    IdcLinkLetterA = 1300,  // ... 1305 = F
    IdcLinkPicture = 1306,
    IdcArrowIcon = 1307,
    IdcArrowDownPressed = 1308,
    IdcArrowUpPressed = 1309,
    IdcFilterButton0 = 1310,  // HPF, LPF, EQ1, EQ2, EQ3: ... 1314
    IdcDisplayChSelector = 1315,
    IdcScale0 = 1361,  // ... 1366 = scale 5
    IdcFilterOff0 = 1410,  // ... 1414
    IdcFeetEdit = 1422,
    IdcInchesEdit = 1423,
};

// Pictures of the Output page.
constexpr int BitmapOutputGraph = 142;
constexpr int BitmapDisplayChSelector = 222;
constexpr int BitmapLinkPicture = 219;
// Letters A-F, 17 x 17: also the CH Link dialog's tokens.
constexpr int LetterBitmaps[6] = {149, 150, 146, 147, 148, 144};
constexpr int IconArrowsRaised = 250;
constexpr int IconArrowDownPressed = 251;
constexpr int IconArrowUpPressed = 252;
// Filter button icons, active and inactive, HPF, LPF, EQ1-EQ3.
constexpr int FilterIconActive[5] = {405, 408, 383, 384, 385};
constexpr int FilterIconInactive[5] = {406, 407, 394, 395, 396};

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

// Control ids of the Delay page (template 1043).
enum DelayPageIds : int {
    IdcMasterMsecLabel1 = 1367,
    IdcMasterUnitLabel1 = 1368,
    IdcMasterMsec1 = 1369,
    IdcMasterMeters1 = 1370,
    IdcMasterArrow1 = 1371,
    IdcMasterDownPressed1 = 1372,
    IdcMasterUpPressed1 = 1373,
    IdcInputNumber1 = 1374,
    IdcInputNumber2 = 1375,
    IdcMasterArrow2 = 1376,
    IdcMasterDownPressed2 = 1377,
    IdcMasterMsec2 = 1378,
    IdcMasterMeters2 = 1379,
    IdcMasterMsecLabel2 = 1380,
    IdcMasterUnitLabel2 = 1381,
    IdcMasterUpPressed2 = 1382,
    IdcChannelMsecHeader = 1391,
    IdcChannelUnitHeader = 1392,
    IdcTotalMsecHeader = 1393,
    IdcTotalUnitHeader = 1394,
    IdcRowLetterA = 1435,    // ... 1440 = F, beside the channel rows
    IdcMasterFeet1 = 1441,   // 1442 IN-2
    IdcMasterInches1 = 1443, // 1444 IN-2
    IdcChannelFeetA = 1445,  // ... 1450
    IdcChannelInchesA = 1451,// ... 1456
    IdcTotalFeetA = 1457,    // ... 1462
    IdcTotalInchesA = 1463,  // ... 1468
    IdcTotalLetterA = 1469,  // ... 1474, beside the totals
};
// Per output A-F (8 ids apart from B on, 12 from A to B).
constexpr int DelayChannelArrowIds[6] = {1383, 1395, 1403, 1411, 1419, 1427};  // down-pressed +1, up-pressed +4
constexpr int DelayChannelMsecIds[6] = {1385, 1397, 1405, 1413, 1421, 1429};    // meters +1, source +3, total msec +4, total meters +5
constexpr int DelayArrowIcons[3] = {250, 252, 251};  // raised, up pressed, down pressed
constexpr int DelayLetterBitmaps[6] = {162, 163, 164, 165, 166, 167};
constexpr int DelayInputNumberBitmaps[2] = {212, 211};

// Control ids of the Display page (template 130).
enum DisplayPageIds : int {
    IdcPanelIconFirst = 1009,   // output 1: 1009-1014; output o: 1023 + 6 (o - 1) ...
    IdcLegendFirst = 1015,      // 1015-1018 left, 1019-1022 right
    IdcLedPictureFirst = 1237,  // + 6 output + led
    IdcTableEditFirst = 1342,   // + 3 output + row (Source, HPF, LPF)
    IdcFrontPanelGroup = 1483,
    IdcParameterGroup = 1484,
    IdcPanelLetterFirst = 1485,  // ... 1490, over the front-panel columns
    IdcTableLetterFirst = 1491,  // ... 1496, over the table columns
};
// The panel icon control of icon i (0-5) of output o (0-5).
constexpr int DisplayPanelIconId(int output, int icon)
{
    return (output == 0 ? IdcPanelIconFirst : 1023 + 6 * (output - 1)) + icon;
}
constexpr int DisplayPanelIcons[6] = {362, 363, 364, 365, 366, 367};
constexpr int DisplayLedBitmaps[6] = {169, 160, 161, 161, 161, 161};
constexpr int DisplayLegendIcons[4] = {368, 468, 467, 262};

const platform::DialogTemplate& InputPageTemplate();       // 129
const platform::DialogTemplate& GeqPageTemplate();         // 132
const platform::DialogTemplate& PeqPageTemplate();         // 133
const platform::DialogTemplate& CompressorPageTemplate();  // 1042
const platform::DialogTemplate& DelayPageTemplate();       // 1043
const platform::DialogTemplate& OutputPageTemplate();      // 134
const platform::DialogTemplate& DisplayPageTemplate();     // 130
const platform::DialogTemplate& BlockPageTemplate();       // 136

} // namespace resources
