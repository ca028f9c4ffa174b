/*
 * Builds the program's page templates, with one accessor per page; each holds a function-local
 * static that is built on first call and then shared by reference. Pages with long repeating rows
 * (Delay, Display, GEQ, PEQ) fill a control vector in loops. They compute each position from a row
 * or column index and each id from a first id plus an offset. The other pages list their controls
 * literally, and the Compressor page copies a template built by BuildCompressorPageTemplate. Every
 * page template passes a null caption. A control's place in the vector is its place in the
 * template's order, which the GEQ page relies on for stacking.
 */
#include "resources/PageTemplates.h"

#include "resources/CompressorPageLayout.h"

namespace resources {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using namespace platform;  // style bits

// A table: one row per input (above) and per output, a column per unit,
// the totals on the right. The meter edits and the feet/inch edits share
// their places; the page shows one kind.
static std::vector<ControlTemplate> DelayControls()
{
    // Units and Feet are both 145, and Inches at 172 starts one unit past the 26-wide feet edit.
    // Feet plus inches therefore cover 145 to 201, the same span as the 56-wide meters edit.
    constexpr int Msec = 61, Units = 145, Feet = 145, Inches = 172, Arrow = 241, EditW = 51;
    // The totals column repeats that arrangement: TotalUnits and TotalFeet are 322, and
    // TotalInches at 349 is again 27 units to the right, ending at 378.
    constexpr int TotalMsec = 267, TotalUnits = 322, TotalFeet = 322, TotalInches = 349;
    // The four column headers have ids of their own, unlike the other statics in this list.
    std::vector<ControlTemplate> c{
        {-1, ControlKind::GroupBox, "Master Delay", 3, 1, 400, 42},
        {-1, ControlKind::GroupBox, "Channel Delay", 3, 45, 254, 119},
        {-1, ControlKind::GroupBox, "Delay Total", 261, 45, 142, 119},
        {-1, ControlKind::Text, "1000.0 [msec] = 344.0 m", 270, 14, 120, 8, StRight},
        {-1, ControlKind::Text, "= 1128' 7.307\"", 270, 29, 120, 8, StRight},
        {-1, ControlKind::Text, "(Source)", 20, 56, 40, 8, StCenter},
        {IdcChannelMsecHeader, ControlKind::Text, "[msec]", Msec, 56, EditW, 8, StCenter},
        {IdcChannelUnitHeader, ControlKind::Text, "[meters]", Units, 56, 56, 8, StCenter},
        {IdcTotalMsecHeader, ControlKind::Text, "[msec]", TotalMsec, 56, EditW, 8, StCenter},
        {IdcTotalUnitHeader, ControlKind::Text, "[meters]", TotalUnits, 56, 56, 8, StCenter},
    };
    // There are two master rows, at y 12 and y 27. Each parallel array below holds the ids of one
    // control kind, index 0 for the first row and 1 for the second.
    const int masterY[2] = {12, 27};
    const int msecLabel[2] = {IdcMasterMsecLabel1, IdcMasterMsecLabel2};
    const int unitLabel[2] = {IdcMasterUnitLabel1, IdcMasterUnitLabel2};
    const int msec[2] = {IdcMasterMsec1, IdcMasterMsec2};
    const int meters[2] = {IdcMasterMeters1, IdcMasterMeters2};
    // The array is indexed [k][i]: k picks the raised arrow, the up-pressed picture or the
    // down-pressed picture, and the loop uses the same k to pick DelayArrowIcons[k].
    const int arrow[3][2] = {{IdcMasterArrow1, IdcMasterArrow2},
                             {IdcMasterUpPressed1, IdcMasterUpPressed2},
                             {IdcMasterDownPressed1, IdcMasterDownPressed2}};
    const int number[2] = {IdcInputNumber1, IdcInputNumber2};
    for (int i = 0; i < 2; ++i) {
        const int y = masterY[i];
        c.push_back({number[i], ControlKind::Picture, nullptr, 9, y + 1, 11, 10, 0, DelayInputNumberBitmaps[i]});
        c.push_back({msec[i], ControlKind::Edit, nullptr, Msec, y, EditW, 12, StRight});
        // The label starts 3 units past the msec edit's right edge: 61 + 51 + 3 = 115.
        c.push_back({msecLabel[i], ControlKind::Text, "[msec]", Msec + EditW + 3, y + 2, 27, 8});
        c.push_back({meters[i], ControlKind::Edit, nullptr, Units, y, 56, 12, StRight});
        // The feet and inches ids are IdcMasterFeet1 + i and IdcMasterInches1 + i, so the second
        // row's ids are one above the first row's. Both edits start hidden beside the visible
        // meters edit.
        c.push_back({IdcMasterFeet1 + i, ControlKind::Edit, nullptr, Feet, y, 26, 12, StRight | StHidden});
        c.push_back({IdcMasterInches1 + i, ControlKind::Edit, nullptr, Inches, y, 29, 12, StRight | StHidden});
        c.push_back({unitLabel[i], ControlKind::Text, "[meters]", Units + 59, y + 2, 34, 8});
        // All three arrow pictures share one rectangle at (Arrow, y - 1). Only k = 0 starts
        // visible; the two pressed pictures start hidden.
        for (int k = 0; k < 3; ++k)
            c.push_back({arrow[k][i], ControlKind::Picture, nullptr, Arrow, y - 1, 21, 20,
                         StIcon | (k ? StHidden : 0u), DelayArrowIcons[k]});
    }
    for (int o = 0; o < 6; ++o) {
        // Channel rows are 16 units apart: output 0 sits at y 67 and output 5 at y 147. Output 5's
        // 12-high edits end at 159, inside the Channel Delay box, which ends at 164.
        const int y = 67 + 16 * o;
        // Each output's other ids are offsets from its msec id m and its arrow id a, both taken
        // from the tables. m + 3 is the source edit, m + 1 the units edit, and m + 4 and m + 5 the
        // totals. a + 4 and a + 1 are the pressed arrows.
        const int m = DelayChannelMsecIds[o];
        const int a = DelayChannelArrowIds[o];
        c.push_back({IdcRowLetterA + o, ControlKind::Picture, nullptr, 9, y + 1, 11, 10, 0, DelayLetterBitmaps[o]});
        c.push_back({m + 3, ControlKind::Edit, nullptr, 25, y, 30, 12, StCenterEdit | StDisabled});
        c.push_back({m, ControlKind::Edit, nullptr, Msec, y, EditW, 12, StRight});
        c.push_back({m + 1, ControlKind::Edit, nullptr, Units, y, 56, 12, StRight});
        c.push_back({IdcChannelFeetA + o, ControlKind::Edit, nullptr, Feet, y, 26, 12, StRight | StHidden});
        c.push_back({IdcChannelInchesA + o, ControlKind::Edit, nullptr, Inches, y, 29, 12, StRight | StHidden});
        c.push_back({a, ControlKind::Picture, nullptr, Arrow, y - 1, 21, 20, StIcon, DelayArrowIcons[0]});
        // a + 4 takes DelayArrowIcons[1] and a + 1 takes DelayArrowIcons[2]. These are the icons
        // of the master rows' up-pressed and down-pressed pictures.
        c.push_back({a + 4, ControlKind::Picture, nullptr, Arrow, y - 1, 21, 20, StIcon | StHidden, DelayArrowIcons[1]});
        c.push_back({a + 1, ControlKind::Picture, nullptr, Arrow, y - 1, 21, 20, StIcon | StHidden, DelayArrowIcons[2]});
        // The total edits are created disabled. Their feet and inches pair starts hidden, as in
        // the entry columns.
        c.push_back({m + 4, ControlKind::Edit, nullptr, TotalMsec, y, EditW, 12, StRight | StDisabled});
        c.push_back({m + 5, ControlKind::Edit, nullptr, TotalUnits, y, 56, 12, StRight | StDisabled});
        c.push_back({IdcTotalFeetA + o, ControlKind::Edit, nullptr, TotalFeet, y, 26, 12, StRight | StDisabled | StHidden});
        c.push_back({IdcTotalInchesA + o, ControlKind::Edit, nullptr, TotalInches, y, 29, 12,
                     StRight | StDisabled | StHidden});
        // The row's letter repeats at x 381, just right of the totals, which end at 378.
        c.push_back({IdcTotalLetterA + o, ControlKind::Picture, nullptr, 381, y + 1, 11, 10, 0, DelayLetterBitmaps[o]});
    }
    return c;
}

// The unit's display: six output columns of LEDs above a table of each
// output's source and filters, the letters over both. The page places the
// icons from each column's first one.
static std::vector<ControlTemplate> DisplayControls()
{
    std::vector<ControlTemplate> c{
        {IdcFrontPanelGroup, ControlKind::GroupBox, "Front Panel Display", 3, 1, 460, 85},
        {IdcParameterGroup, ControlKind::GroupBox, "Parameter", 3, 90, 460, 75},
    };
    for (int o = 0; o < 6; ++o) {
        // Multiplying before dividing keeps the rounding from adding up across columns. For
        // example, o = 1 gives 83 + 53 = 136, o = 2 gives 189, and o = 3 gives exactly 243, 160
        // units from the first column.
        const int x = 83 + 160 * o / 3;  // 80 pixels apart
        // Each letter sits 15 units right of x, once over the panel at y 11 and once over the
        // table at y 100.
        c.push_back({IdcPanelLetterFirst + o, ControlKind::Picture, nullptr, x + 15, 11, 11, 10, 0, DelayLetterBitmaps[o]});
        c.push_back({IdcTableLetterFirst + o, ControlKind::Picture, nullptr, x + 15, 100, 11, 10, 0, DelayLetterBitmaps[o]});
        // All six panel icons of a column share the rectangle at (x, 23), and
        // DisplayPanelIconId(o, i) supplies their ids.
        for (int i = 0; i < 6; ++i)
            c.push_back({DisplayPanelIconId(o, i), ControlKind::Picture, nullptr, x, 23, 21, 20, 0, DisplayPanelIcons[i]});
        // The LED pictures also stack at (x, 23) and start hidden. Their ids are
        // IdcLedPictureFirst + 6 * o + led, so output 2, LED 3 is first + 15.
        for (int led = 0; led < 6; ++led)
            c.push_back({IdcLedPictureFirst + 6 * o + led, ControlKind::Picture, nullptr, x, 23, 17, 6, StHidden,
                         DisplayLedBitmaps[led]});
        // Each output has three disabled table rows, at y 113, 126 and 139. Their ids are
        // IdcTableEditFirst + 3 * o + row, so output 5, row 2 is first + 17, the last of 18.
        for (int row = 0; row < 3; ++row)
            c.push_back({IdcTableEditFirst + 3 * o + row, ControlKind::Edit, nullptr, x, 113 + 13 * row, 43, 12,
                         StCenterEdit | StDisabled});
    }
    // There are two legend columns, left at x 29 and right at x 403, each using the same four
    // DisplayLegendIcons. Ids run IdcLegendFirst + 4 * side + i, so the right column's third icon
    // is first + 6.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 4; ++i)
            c.push_back({IdcLegendFirst + 4 * side + i, ControlKind::Picture, nullptr, side ? 403 : 29, 113, 21, 20, 0,
                         DisplayLegendIcons[i]});
    return c;
}

const DialogTemplate& InputPageTemplate()
{
    // The Input and Signal Genarator radios form the first radio group. StGroup on 1002 starts the
    // input selection group, 1002 to 1006, and StGroup on the sine radio starts the wave group.
    // Each spin starts at its edit's right edge (220 + 45 = 265 and 330 + 45 = 375) and takes
    // StArrowKeys. The captionless group boxes 1015 and 1018 frame the two radio pairs.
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
    // An immediately invoked lambda fills the static once, and add appends controls in order. The
    // highlighted track is added, hidden, before any band track.
    static const DialogTemplate tpl = [] {
        DialogTemplate t{132, nullptr, 461, 226, "MS Sans Serif", 8, {}};
        auto add = [&t](ControlTemplate c) { t.controls.push_back(c); };
        add({IdcGeqSelectedTrack, ControlKind::Picture, nullptr, 27, 62, 13, 79, StHidden, BitmapSelectedTrack});
        for (int b = 0; b < GeqBands; ++b) {
            // Bands are 34/3 units apart, truncated after the multiply: band 1 sits at 38, band 2
            // at 49 and band 3 at 61.
            const int x = 27 + (b * 34) / 3;
            add({IdcGeqTrack(b), ControlKind::Picture, nullptr, x, 62, 13, 79, 0, BitmapBandTrack});
            // The 9-wide knob starts 2 units into the 13-wide track, which centres it on the
            // track.
            add({IdcGeqKnob(b), ControlKind::Picture, nullptr, x + 2, 96, 9, 10, 0, BitmapFaderKnob});
            // Gain edits are 21 wide while bands are only about 11 apart, so even bands use y 143
            // and odd bands y 155. The hidden spin starts at x + 17, the edit's right edge.
            add({IdcGeqGainEdit(b), ControlKind::Edit, nullptr, x - 4, 143 + (b % 2) * 12, 21, 11, StReadOnly});
            add({IdcGeqGainSpin(b), ControlKind::UpDown, nullptr, x + 17, 143 + (b % 2) * 12, 9, 11,
                 StHidden | StArrowKeys});
        }
        // Frequency edits share the gain edits' x, since 23 + (b * 34) / 3 equals x - 4. They
        // stagger upward instead: even bands at y 46, odd bands at y 34.
        for (int b = 0; b < GeqBands; ++b)
            add({IdcGeqFreqEdit(b), ControlKind::Edit, nullptr, 23 + (b * 34) / 3, 46 - (b % 2) * 12, 21, 11,
                 StReadOnly | StCenterEdit});
        add({IdcGeqHzLabel, ControlKind::Text, "[Hz]", 9, 33, 23, 12});
        add({IdcGeqDbLabel, ControlKind::Text, "[dB]", 9, 159, 23, 12});
        // Band scale icons 0 to 3 go on the left at x 5 and icons 4 to 7 on the right at x 383,
        // each side using IconBandScale0 + i % 4. For example, i = 6 lands at (383, 108) with icon
        // + 2.
        for (int i = 0; i < 8; ++i)
            add({IdcGeqBandScale[i], ControlKind::Picture, nullptr, i < 4 ? 5 : 383, 68 + (i % 4) * 20, 21, 20, 0,
                 IconBandScale0 + i % 4});
        add({IdcGeqChLink, ControlKind::CheckBox, "GEQ Ch Link", 100, 6, 73, 15});
        add({IdcGeqOnOff, ControlKind::CheckBox, "OFF", 253, 6, 40, 15, StPushLike});
        add({IdcGeqOnOffLabel, ControlKind::Text, "GEQ ON/OFF", 187, 6, 60, 15});
        // Both over pictures share one rectangle, and both start hidden.
        add({IdcGeqOverUnlit, ControlKind::Picture, nullptr, 353, 12, 37, 6, StHidden, BitmapOverUnlit});
        add({IdcGeqOverLit, ControlKind::Picture, nullptr, 353, 12, 37, 6, StHidden, BitmapOverLit});
        add({IdcGeqLevelTrack, ControlKind::Picture, nullptr, 413, 25, 13, 151, 0, BitmapLevelTrack});
        add({IdcGeqLevelKnob, ControlKind::Picture, nullptr, 415, 44, 9, 10, 0, BitmapFaderKnob});
        // Eight level scale icons run down beside the level track, 20 units apart from y 31 to y
        // 171, with consecutive ids and icons.
        for (int i = 0; i < 8; ++i)
            add({IdcGeqLevelScale0 + i, ControlKind::Picture, nullptr, 429, 31 + i * 20, 21, 20, 0,
                 IconLevelScale0 + i});
        add({IdcGeqLevelLabel, ControlKind::Text, "Level", 407, 0, 39, 10, StCenter});
        add({IdcGeqLevelEdit, ControlKind::Edit, nullptr, 407, 10, 39, 13, StCenterEdit});
        // The six header pictures form a 3 by 2 grid at x 13 + (i % 3) * 21 and y (i / 3) * 8. For
        // example, i = 4 sits at (34, 8), overlapping the upper row since each picture is 20 high.
        for (int i = 0; i < 6; ++i)
            add({IdcGeqHeader0 + i, ControlKind::Picture, nullptr, 13 + (i % 3) * 21, (i / 3) * 8, 21, 20, 0,
                 IconGeqHeader0 + i});
        return t;
    }();
    return tpl;
}

namespace {

// The PEQ page's band buttons and their Off buttons, band 0 at the top.
std::vector<ControlTemplate> PeqPageControls()
{
    // These are the captions of the band buttons, indexed by band. The band loop's bound of 11
    // must match the size of this array.
    static const char* const numbers[11] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    // The over pictures share a rectangle, with unlit shown and lit hidden, unlike the GEQ page,
    // where both start hidden.
    std::vector<ControlTemplate> c = {
        {IdcPeqChLink, ControlKind::CheckBox, "PEQ Ch Link", 33, 4, 67, 15},
        {IdcPeqOnOffCaption, ControlKind::Text, "PEQ ON/OFF", 120, 4, 60, 15},
        {IdcPeqOnOff, ControlKind::CheckBox, "OFF", 180, 4, 40, 15, StPushLike},
        {IdcPeqGraph, ControlKind::Picture, nullptr, 3, 22, 290, 148, StNotify, 143},
        {IdcPeqTypeCaption, ControlKind::Text, "Type", 343, 34, 60, 10},
        {IdcPeqType, ControlKind::DropList, nullptr, 343, 45, 62, 60},
        {IdcPeqFrequencyCaption, ControlKind::Text, "Frequency", 343, 68, 60, 10},
        {IdcPeqFrequencyEdit, ControlKind::Edit, nullptr, 343, 79, 51, 15},
        {IdcPeqFrequencySpin, ControlKind::UpDown, nullptr, 395, 79, 11, 16, StArrowKeys},
        {IdcPeqQCaption, ControlKind::Text, "Q (Bandwidth)", 343, 103, 60, 10},
        {IdcPeqQEdit, ControlKind::Edit, nullptr, 343, 114, 51, 15},
        {IdcPeqQSpin, ControlKind::UpDown, nullptr, 395, 113, 11, 16, StArrowKeys},
        {IdcPeqGainCaption, ControlKind::Text, "Level", 343, 137, 60, 10},
        {IdcPeqGainEdit, ControlKind::Edit, nullptr, 343, 148, 51, 15},
        {IdcPeqGainSpin, ControlKind::UpDown, nullptr, 395, 148, 11, 16, StArrowKeys},
        {IdcPeqOverUnlit, ControlKind::Picture, nullptr, 353, 12, 37, 6, 0, BitmapOverUnlit},
        {IdcPeqOverLit, ControlKind::Picture, nullptr, 353, 12, 37, 6, StHidden, BitmapOverLit},
        {IdcPeqLevelCaption, ControlKind::Text, "Level", 407, 0, 39, 10},
        {IdcPeqLevelEdit, ControlKind::Edit, nullptr, 407, 10, 39, 13},
        {IdcPeqTrack, ControlKind::Picture, nullptr, 413, 25, 13, 151, 0, BitmapLevelTrack},
        {IdcPeqKnob, ControlKind::Picture, nullptr, 415, 44, 9, 10, 0, BitmapFaderKnob},
    };
    for (int k = 0; k < 8; ++k)
        c.push_back({IdcPeqScale0 + k, ControlKind::Picture, nullptr, 429, 31 + 20 * k, 21, 20, 0, IconLevelScale0 + k});
    for (int b = 0; b < 11; ++b) {
        // Converts the band's pixel row 22 + 23b to dialog units at 8/13, adding 6 to round to
        // nearest. Band 0 gives 182 / 13 = 14, band 1 gives 366 / 13 = 28, and band 10 gives 2022
        // / 13 = 155.
        const int y = (8 * (22 + 23 * b) + 6) / 13;
        // Only band 0 carries StGroup, which starts the band group. Each band button shows image
        // 394 + b.
        c.push_back({IdcPeqBand0 + b, ControlKind::RadioButton, numbers[b], 295, y, 24, 14,
                     StPushLike | StIcon | (b == 0 ? StGroup : 0u), 394 + b});
        // The Off button sits at x 319, directly against the right edge of the 24-wide band
        // button.
        c.push_back({IdcPeqBandOff0 + b, ControlKind::CheckBox, "OFF", 319, y, 20, 14, StPushLike});
    }
    return c;
}

} // namespace

// The page places every control in pixels when it opens; these rectangles
// are the same places in dialog units.
const DialogTemplate& PeqPageTemplate()
{
    static const DialogTemplate tpl{133, nullptr, 466, 201, "Arial", 8, PeqPageControls()};
    return tpl;
}

// The other pages' controls are added with their own work; the page area
// (g_pageRect) decides the size the window is shown at.
const DialogTemplate& CompressorPageTemplate()
{
    // Copies the template built by BuildCompressorPageTemplate once, on first call.
    static const DialogTemplate tpl = BuildCompressorPageTemplate();
    return tpl;
}

const DialogTemplate& DelayPageTemplate()
{
    static const DialogTemplate tpl{1043, nullptr, 486, 181, "Arial", 8, DelayControls()};
    return tpl;
}

// The feet and inches edits split the meters edit's row, at 351 to 379 and 379 to 407, and start
// hidden. The three arrow pictures stack at (401, 35), with only the raised one visible. StGroup
// on the first Off box ends the five-button filter radio group, and each Off box sits under its
// filter button.
const DialogTemplate& OutputPageTemplate()
{
    // The page moves most controls to pixel places of its own (COutputPage::
    // PlaceControls); the units here are those places converted back.
    static const DialogTemplate tpl{
        134, nullptr, 506, 191, "Arial", 8,
        {
            {IdcOutputGraph, ControlKind::Picture, nullptr, 2, 44, 289, 134},
            {IdcDisplayChCaption, ControlKind::Text, "Display Ch", 7, 28, 40, 9},
            {IdcDisplayChSelector, ControlKind::Picture, nullptr, 55, 26, 61, 12},
            {IdcLinkChCaption, ControlKind::Text, "Link Ch", 160, 9, 30, 10},
            {IdcSourceCaption, ControlKind::Text, "Source", 160, 26, 30, 10},
            {IdcLinkPicture, ControlKind::Picture, nullptr, 197, 6, 81, 15, 0, BitmapLinkPicture},
            {IdcLinkLetterA + 0, ControlKind::Picture, nullptr, 200, 9, 11, 10, StHidden, LetterBitmaps[0]},
            {IdcLinkLetterA + 1, ControlKind::Picture, nullptr, 213, 9, 11, 10, StHidden, LetterBitmaps[1]},
            {IdcLinkLetterA + 2, ControlKind::Picture, nullptr, 225, 9, 11, 10, StHidden, LetterBitmaps[2]},
            {IdcLinkLetterA + 3, ControlKind::Picture, nullptr, 238, 9, 11, 10, StHidden, LetterBitmaps[3]},
            {IdcLinkLetterA + 4, ControlKind::Picture, nullptr, 251, 9, 11, 10, StHidden, LetterBitmaps[4]},
            {IdcLinkLetterA + 5, ControlKind::Picture, nullptr, 263, 9, 11, 10, StHidden, LetterBitmaps[5]},
            {IdcSourceCombo, ControlKind::DropList, nullptr, 197, 25, 60, 37},
            {IdcPhaseCaption, ControlKind::Text, "Phase", 297, 5, 50, 10},
            {IdcLimiterCaption, ControlKind::Text, "Peak Limiter", 297, 20, 50, 10},
            {IdcDelayCaption, ControlKind::Text, "Delay", 297, 44, 23, 10},
            {IdcMsecLabel, ControlKind::Text, "[msec]", 322, 37, 28, 10},
            {IdcUnitLabel, ControlKind::Text, "[meters]", 322, 54, 28, 10},
            {IdcPhaseButton, ControlKind::CheckBox, "Normal", 351, 2, 60, 14, StPushLike},
            {IdcLimiterEdit, ControlKind::Edit, nullptr, 351, 18, 49, 14},
            {IdcLimiterSpin, ControlKind::UpDown, nullptr, 401, 18, 11, 15},
            {IdcMsecEdit, ControlKind::Edit, nullptr, 351, 35, 49, 14},
            {IdcMetersEdit, ControlKind::Edit, nullptr, 351, 52, 49, 14},
            {IdcFeetEdit, ControlKind::Edit, nullptr, 351, 52, 28, 14, StHidden},
            {IdcInchesEdit, ControlKind::Edit, nullptr, 379, 52, 28, 14, StHidden},
            {IdcArrowIcon, ControlKind::Picture, nullptr, 401, 35, 21, 20, 0, IconArrowsRaised},
            {IdcArrowDownPressed, ControlKind::Picture, nullptr, 401, 35, 21, 20, StHidden, IconArrowDownPressed},
            {IdcArrowUpPressed, ControlKind::Picture, nullptr, 401, 35, 21, 20, StHidden, IconArrowUpPressed},
            {IdcFilterGroup, ControlKind::GroupBox, nullptr, 295, 65, 123, 112},
            {IdcFilterButton0 + 0, ControlKind::RadioButton, "HPF", 303, 74, 21, 15, StPushLike | StIcon | StGroup, FilterIconInactive[0]},
            {IdcFilterButton0 + 1, ControlKind::RadioButton, "LPF", 325, 74, 21, 15, StPushLike | StIcon, FilterIconInactive[1]},
            {IdcFilterButton0 + 2, ControlKind::RadioButton, "EQ1", 346, 74, 21, 15, StPushLike | StIcon, FilterIconInactive[2]},
            {IdcFilterButton0 + 3, ControlKind::RadioButton, "EQ2", 367, 74, 21, 15, StPushLike | StIcon, FilterIconInactive[3]},
            {IdcFilterButton0 + 4, ControlKind::RadioButton, "EQ3", 389, 74, 21, 15, StPushLike | StIcon, FilterIconInactive[4]},
            {IdcFilterOff0 + 0, ControlKind::CheckBox, "Off", 303, 89, 21, 15, StPushLike | StGroup},
            {IdcFilterOff0 + 1, ControlKind::CheckBox, "Off", 325, 89, 21, 15, StPushLike},
            {IdcFilterOff0 + 2, ControlKind::CheckBox, "Off", 346, 89, 21, 15, StPushLike},
            {IdcFilterOff0 + 3, ControlKind::CheckBox, "Off", 367, 89, 21, 15, StPushLike},
            {IdcFilterOff0 + 4, ControlKind::CheckBox, "Off", 389, 89, 21, 15, StPushLike},
            {IdcTypeCaption, ControlKind::Text, "Type", 303, 111, 23, 10},
            {IdcFilterTypeCombo, ControlKind::DropList, nullptr, 328, 108, 83, 98},
            {IdcFreqCaption, ControlKind::Text, "Freq.", 303, 128, 27, 10},
            {IdcOutFrequencyEdit, ControlKind::Edit, nullptr, 337, 126, 50, 15},
            {IdcOutFrequencySpin, ControlKind::UpDown, nullptr, 391, 126, 11, 15},
            {IdcQCaption, ControlKind::Text, "Q(BW)", 303, 143, 27, 10},
            {IdcOutQEdit, ControlKind::Edit, nullptr, 337, 142, 50, 15},
            {IdcOutQSpin, ControlKind::UpDown, nullptr, 391, 142, 11, 15},
            {IdcLevelCaption, ControlKind::Text, "Level", 303, 159, 27, 10},
            {IdcOutLevelEdit, ControlKind::Edit, nullptr, 337, 157, 50, 15},
            {IdcOutLevelSpin, ControlKind::UpDown, nullptr, 391, 157, 11, 15},
            {IdcChLevelCaption, ControlKind::Text, "CH Level", 418, 1, 33, 9},
            {IdcChLevelEdit, ControlKind::Edit, nullptr, 418, 11, 40, 12},
            {IdcFaderTrack, ControlKind::Picture, nullptr, 425, 25, 13, 151, 0, BitmapLevelTrack},
            {IdcFaderKnob, ControlKind::Picture, nullptr, 427, 44, 9, 10, 0, BitmapFaderKnob},
            {IdcScale0, ControlKind::Picture, nullptr, 441, 31, 21, 20, 0, IconLevelScale0 + 0},
            {IdcScale0 + 1, ControlKind::Picture, nullptr, 441, 50, 21, 20, 0, IconLevelScale0 + 1},
            {IdcScale0 + 2, ControlKind::Picture, nullptr, 441, 70, 21, 20, 0, IconLevelScale0 + 2},
            {IdcScale0 + 3, ControlKind::Picture, nullptr, 441, 90, 21, 20, 0, IconLevelScale0 + 3},
            {IdcScale0 + 4, ControlKind::Picture, nullptr, 441, 110, 21, 20, 0, IconLevelScale0 + 4},
            {IdcScale0 + 5, ControlKind::Picture, nullptr, 441, 129, 21, 20, 0, IconLevelScale0 + 5},
            {IdcScale6, ControlKind::Picture, nullptr, 441, 149, 21, 20, 0, IconLevelScale0 + 6},
            {IdcScale7, ControlKind::Picture, nullptr, 441, 169, 21, 20, 0, IconLevelScale0 + 7},
        }};
    return tpl;
}

const DialogTemplate& DisplayPageTemplate()
{
    static const DialogTemplate tpl{130, nullptr, 456, 241, "Arial", 8, DisplayControls()};
    return tpl;
}

const DialogTemplate& BlockPageTemplate()
{
    // The block page holds a single picture, IdcBlockDiagram, which carries StNotify like the PEQ
    // graph.
    static const DialogTemplate tpl{
        136, nullptr, 466, 201, "Arial", 8,
        {{IdcBlockDiagram, ControlKind::Picture, nullptr, 5, 5, 451, 133, StNotify, 453}}};
    return tpl;
}

} // namespace resources
