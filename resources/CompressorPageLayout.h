#pragma once
// The Compressor page (template 1042): control ids and the page-pixel places
// its layout puts them at. The template takes its dialog-unit rectangles
// from the same places, so the two never disagree.
#include "resources/PageTemplates.h"

#include <vector>

namespace resources {

enum CompressorPageIds : int {
    IdcCompLinkModeCaption = 1061,
    IdcCompLinkMode = 1041,
    IdcCompGainCaption = 1063,
    IdcCompReductionCaption = 1098,
    IdcCompGainMakeCaption = 1130,
    IdcCompGraph = 1292,
    IdcCompGraphFrame = 1296,
    IdcCompMeterHook = 1297,
    IdcCompInputAxis0 = 1020,   // ... 1024
    IdcCompOutputAxis0 = 1025,  // ... 1029
    IdcCompMeterScale0 = 1032,  // ... 1039
    IdcCompReductionBar1 = 1343,
    IdcCompReductionBar2 = 1344,
};

// Controls that come once per input: [0] IN-1, [1] IN-2.
struct CompInputIds {
    int frame, numberLit, numberGrey, onOffCaption, onOff;
    int captions[4];  // attack, release, threshold, ratio
    int edits[4];
    int spins[4];
    int sideEqFrame;
    int sideEqCaptions[4];  // type, freq, Q(BW), level
    int sideEqType;
    int sideEqEdits[3];     // frequency, Q, level
    int sideEqSpins[3];
    int gainMakeNumber, gainMakeEdit, faderNumber, track, knob;
};
extern const CompInputIds CompInputs[2];

// The nine pictures of the gain make scale, top to bottom.
extern const int CompFaderScaleIds[9];

// Pictures of the page.
constexpr int BitmapCompGraph = 140;
constexpr int BitmapGainReductionBar = 249;
constexpr int BitmapFaderTrack = 141;
constexpr int BitmapDigit1Lit = 212;
constexpr int BitmapDigit2Lit = 211;
// Bitmaps and icons once had numbering spaces of their own; one art folder
// holds both here, so the grey digits (bitmaps 250 and 251) take ids that
// the delay arrow icons 250-252 do not use.
constexpr int BitmapDigit1Grey = 1250;
constexpr int BitmapDigit2Grey = 1251;

struct PagePlace {
    int id;
    int x, y, cx, cy;  // page pixels
};
// Every control that the page's layout places itself (the fader pictures,
// the curve graph, its axes and the meters are placed by their own rules).
const std::vector<PagePlace>& CompressorPlaces();
const PagePlace* CompressorPlaceOf(int id);

} // namespace resources

namespace platform {
struct DialogTemplate;
}
namespace resources {
// Template 1042, built once from the control list and the places above.
platform::DialogTemplate BuildCompressorPageTemplate();
} // namespace resources
