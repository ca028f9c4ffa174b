/*
 * Builds the Compressor page's layout and its template from one table of per-input ids. Places()
 * lays out both input columns in page pixels, the IN-2 column copied from IN-1 with a fixed shift,
 * and PlaceList() keeps that list for lookups. BuildCompressorPageTemplate adds controls in
 * stacking order: a control with a layout place gets it converted to dialog units, while the
 * fader, graph, axis and meter pictures take fixed dialog-unit rectangles.
 */
#include "resources/CompressorPageLayout.h"

#include "platform/DialogTemplate.h"

#include <iterator>

namespace resources {

using namespace platform;

// Fields follow the order of CompInputIds: [0] is IN-1, [1] is IN-2.
const CompInputIds CompInputs[2] = {
    {1065, 1345, 1347, 1062, 1102, {1066, 1067, 1068, 1069}, {1044, 1046, 1048, 1050},
     {1045, 1047, 1049, 1051}, 1070, {1071, 1072, 1074, 1073}, 1052, {1055, 1059, 1057},
     {1056, 1060, 1058}, 1401, 1287, 1399, 1289, 1294},
    {1075, 1346, 1348, 1064, 1101, {1076, 1077, 1080, 1083}, {1053, 1078, 1081, 1084},
     {1054, 1079, 1082, 1085}, 1086, {1087, 1089, 1095, 1092}, 1088, {1090, 1096, 1093},
     {1091, 1097, 1094}, 1400, 1288, 1402, 1290, 1295},
};

// Top to bottom, matching the fader scale pictures 271 to 279 added below.
const int CompFaderScaleIds[9] = {1030, 1031, 1040, 1042, 1043, 1099, 1100, 1103, 1104};

namespace {

// The IN-2 column stands 163 pixels right of the IN-1 column.
constexpr int Column2 = 163;
// Edit rows 27 pixels apart; captions sit 2 pixels lower so their text lines up with the edit
// text.
constexpr int RowY[4] = {47, 74, 101, 128};
// Side EQ rows 26 pixels apart, below the Type row at 174.
constexpr int SideEqRowY[3] = {202, 228, 254};

std::vector<PagePlace> Places()
{
    std::vector<PagePlace> p = {
        {IdcCompLinkModeCaption, 10, 10, 60, 16},
        {IdcCompLinkMode, 75, 8, 105, 10},
        {IdcCompGainCaption, 5, 50, 55, 16},
        {IdcCompReductionCaption, 5, 68, 55, 16},
        {IdcCompGainMakeCaption, 520, 25, 70, 16},
    };
    for (int i = 0; i < 2; ++i) {
        const CompInputIds& in = CompInputs[i];
        // dx is 0 for IN-1 and 163 for IN-2, so the frame goes to x 191 or 354.
        const int dx = i * Column2;
        p.push_back({in.frame, 191 + dx, 0, 160, 287});
        p.push_back({in.numberLit, 197 + dx, 14, 14, 14});
        // The lit and grey digits share one place; the template hides the grey one, so only one
        // shows at a time.
        p.push_back({in.numberGrey, 197 + dx, 14, 14, 14});
        p.push_back({in.onOffCaption, 218 + dx, 22, 45, 16});
        p.push_back({in.onOff, 271 + dx, 16, 55, 26});
        for (int r = 0; r < 4; ++r) {
            // 52 wide, not 47: "Threshold" takes 49 pixels in the dialog font.
            p.push_back({in.captions[r], 198 + dx, RowY[r] + 2, 52, 20});
            p.push_back({in.edits[r], 251 + dx, RowY[r], 75, 24});
            p.push_back({in.spins[r], 327 + dx, RowY[r], 18, 24});
        }
        p.push_back({in.sideEqFrame, 198 + dx, 156, 148, 127});
        p.push_back({in.sideEqCaptions[0], 205 + dx, 178, 40, 20});
        p.push_back({in.sideEqType, 251 + dx, 174, 90, 10});
        for (int r = 0; r < 3; ++r) {
            p.push_back({in.sideEqCaptions[r + 1], 205 + dx, SideEqRowY[r] + 4, 40, 20});
            p.push_back({in.sideEqEdits[r], 251 + dx, SideEqRowY[r], 71, 24});
            p.push_back({in.sideEqSpins[r], 323 + dx, SideEqRowY[r], 18, 24});
        }
        // The gain make controls stay in one column at x 530 and 522, stacked 60 pixels apart per
        // input, not shifted by dx.
        p.push_back({in.gainMakeNumber, 530, 55 + 60 * i, 14, 14});
        p.push_back({in.gainMakeEdit, 522, 75 + 60 * i, 58, 20});
        // Fader numbers go under the faders, 120 pixels apart: x 560 and 680.
        p.push_back({in.faderNumber, 560 + 120 * i, 260, 14, 14});
    }
    return p;
}

// Built once, so the pointers CompressorPlaceOf returns stay valid.
const std::vector<PagePlace>& PlaceList()
{
    static const std::vector<PagePlace> places = Places();
    return places;
}

// Dialog units of a page-pixel place, rounded (6 x 13 pixels per 4 x 8 units).
int DuX(int px) { return (px * 4 + 3) / 6; }
// Rounds to the nearest unit; for example, the 191-pixel frame left gives (764 + 3) / 6 = 127 and
// its 287-pixel height gives 2302 / 13 = 177.
int DuY(int py) { return (py * 8 + 6) / 13; }

} // namespace

// Linear search returning the first place with this id, or nullptr for controls the layout does
// not place.
const PagePlace* CompressorPlaceOf(int id)
{
    for (const PagePlace& p : PlaceList())
        if (p.id == id)
            return &p;
    return nullptr;
}

const std::vector<PagePlace>& CompressorPlaces() { return PlaceList(); }

DialogTemplate BuildCompressorPageTemplate()
{
    // Template 1042 in Arial 8 with an empty control list; the order of the add and at calls below
    // is the order controls stack in.
    DialogTemplate tpl{1042, nullptr, 482, 207, "Arial", 8, {}};
    // Takes the rectangle from the layout place converted to dialog units; an id with no place
    // stays at zero position and size.
    auto add = [&tpl](int id, ControlKind kind, const char* text, unsigned style = 0, int image = 0) {
        ControlTemplate ct{id, kind, text, 0, 0, 0, 0, style, image};
        if (const PagePlace* p = CompressorPlaceOf(id)) {
            ct.x = DuX(p->x);
            ct.y = DuY(p->y);
            ct.cx = DuX(p->cx);
            ct.cy = DuY(p->cy);
        }
        tpl.controls.push_back(ct);
    };
    // For controls placed by their own rules: the rectangle is given directly in dialog units.
    auto at = [&tpl](int id, ControlKind kind, const char* text, int x, int y, int cx, int cy,
                     unsigned style = 0, int image = 0) {
        tpl.controls.push_back(ControlTemplate{id, kind, text, x, y, cx, cy, style, image});
    };

    add(IdcCompLinkModeCaption, ControlKind::Text, "Link Mode");
    add(IdcCompLinkMode, ControlKind::DropList, nullptr, StGroup);
    add(IdcCompGainCaption, ControlKind::Text, "Gain");
    add(IdcCompReductionCaption, ControlKind::Text, "Reduction");
    static const char* const RowCaptions[4] = {"Attack", "Release", "Threshold", "Ratio"};
    static const char* const SideEqCaptions[4] = {"Type", "Freq", "Q(BW)", "Level"};
    for (int i = 0; i < 2; ++i) {
        const CompInputIds& in = CompInputs[i];
        const int lit = i == 0 ? BitmapDigit1Lit : BitmapDigit2Lit;
        const int grey = i == 0 ? BitmapDigit1Grey : BitmapDigit2Grey;
        // Frames first, so the controls stand on them.
        add(in.frame, ControlKind::GroupBox, nullptr);
        add(in.sideEqFrame, ControlKind::GroupBox, "Side EQ");
        add(in.numberLit, ControlKind::Picture, nullptr, 0, lit);
        // Starts hidden; the lit digit at the same place shows by default.
        add(in.numberGrey, ControlKind::Picture, nullptr, StHidden, grey);
        add(in.onOffCaption, ControlKind::Text, "ON/OFF");
        // A push-like check box whose caption starts as OFF.
        add(in.onOff, ControlKind::CheckBox, "OFF", StPushLike);
        for (int r = 0; r < 4; ++r) {
            add(in.captions[r], ControlKind::Text, RowCaptions[r]);
            add(in.edits[r], ControlKind::Edit, nullptr);
            add(in.spins[r], ControlKind::UpDown, nullptr, StArrowKeys);
        }
        add(in.sideEqCaptions[0], ControlKind::Text, SideEqCaptions[0]);
        add(in.sideEqType, ControlKind::DropList, nullptr);
        for (int r = 0; r < 3; ++r) {
            add(in.sideEqCaptions[r + 1], ControlKind::Text, SideEqCaptions[r + 1]);
            add(in.sideEqEdits[r], ControlKind::Edit, nullptr);
            add(in.sideEqSpins[r], ControlKind::UpDown, nullptr, StArrowKeys);
        }
    }
    add(IdcCompGainMakeCaption, ControlKind::Text, "Gain Make");
    for (int i = 0; i < 2; ++i) {
        const CompInputIds& in = CompInputs[i];
        const int lit = i == 0 ? BitmapDigit1Lit : BitmapDigit2Lit;
        add(in.gainMakeNumber, ControlKind::Picture, nullptr, 0, lit);
        add(in.gainMakeEdit, ControlKind::Edit, nullptr, StCenterEdit);
        add(in.faderNumber, ControlKind::Picture, nullptr, 0, lit);
    }
    // The fader pictures, placed by the page from the track's size; knobs
    // after the tracks, so they stand on them.
    for (int k = 0; k < 9; ++k)
        at(CompFaderScaleIds[k], ControlKind::Picture, nullptr, 409, 7 + 20 * k, 21, 20, 0, 271 + k);
    for (int i = 0; i < 2; ++i)
        at(CompInputs[i].track, ControlKind::Picture, nullptr, 393 + 37 * i, 1, 13, 173, 0, BitmapFaderTrack);
    for (int i = 0; i < 2; ++i)
        at(CompInputs[i].knob, ControlKind::Picture, nullptr, 395 + 37 * i, 43, 9, 10, 0, BitmapFaderKnob);

    // Curves and meters: the graph, the output axis, the meter and the hook
    // keep their template places; the rest is placed from them.
    at(IdcCompMeterHook, ControlKind::Text, nullptr, 5, 18, 25, 8);
    // The etched frame starts one unit outside the graph on the left and top, at 20,54 against
    // 21,55.
    at(IdcCompGraphFrame, ControlKind::EtchedFrame, nullptr, 20, 54, 103, 94);
    at(IdcCompGraph, ControlKind::Picture, nullptr, 21, 55, 100, 92, 0, BitmapCompGraph);
    static const int InputAxisIcons[5] = {255, 256, 257, 287, 288};
    static const int OutputAxisIcons[5] = {289, 290, 299, 300, 301};
    for (int k = 0; k < 5; ++k) {
        // The input axis runs along the graph's foot at y 150; the output axis runs down its left
        // edge at x 0.
        at(IdcCompInputAxis0 + k, ControlKind::Picture, nullptr, 18 + 21 * k, 150, 21, 20, 0, InputAxisIcons[k]);
        at(IdcCompOutputAxis0 + k, ControlKind::Picture, nullptr, 0, 55 + 20 * k, 21, 20, 0, OutputAxisIcons[k]);
    }
    static const int MeterScaleIcons[8] = {291, 292, 295, 296, 293, 297, 294, 298};
    for (int k = 0; k < 8; ++k)
        at(IdcCompMeterScale0 + k, ControlKind::Picture, nullptr, 40 + 21 * (k / 2), 20 + 20 * (k % 2), 21, 20, 0,
           MeterScaleIcons[k]);
    // The bars over the scale pictures.
    at(IdcCompReductionBar1, ControlKind::Picture, nullptr, 51, 30, 67, 6, 0, BitmapGainReductionBar);
    at(IdcCompReductionBar2, ControlKind::Picture, nullptr, 51, 41, 67, 6, 0, BitmapGainReductionBar);
    return tpl;
}

} // namespace resources
