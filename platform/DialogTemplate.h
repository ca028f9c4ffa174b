#pragma once
// Dialog templates as data: control ids, kinds, texts and rectangles in
// dialog units, as the windows were designed. Dialog units convert with
// fixed base units (6 x 13 pixels per 4 x 8 units, the metrics of the 8-point
// dialog font the layouts were made for), so pixel positions that code
// relies on come out the same on every machine.
#include <QRect>

#include <vector>

namespace platform {

enum class ControlKind {
    Text,        // static text
    Picture,     // static bitmap or icon (imageId)
    GroupBox,
    EtchedFrame,
    EtchedHorz,
    EtchedVert,
    PushButton,
    CheckBox,
    RadioButton,
    Edit,
    DropList,
    ListBox,
    UpDown,
    Tab,
};

// Control style bits. Not every bit means something for every kind.
enum : unsigned {
    StCenter = 0x0001,      // text: centred
    StRight = 0x0002,       // text and edit: right-aligned
    StGroup = 0x0004,       // starts a group (radio buttons: exclusive up to the next StGroup)
    StPushLike = 0x0008,    // check box or radio button drawn as a push button
    StIcon = 0x0010,        // button shows the image imageId instead of text; picture: imageId is an icon
    StDefault = 0x0020,     // the default push button (Enter clicks it)
    StMultiLine = 0x0040,   // edit: several lines
    StReadOnly = 0x0080,    // edit: read-only
    StDisabled = 0x0100,
    StHidden = 0x0200,
    StVScroll = 0x0400,     // multi-line edit: vertical scroll bar
    StCenterEdit = 0x0800,  // edit: centred text
    StExtendedSel = 0x1000, // list box: extended (multiple) selection
    StSorted = 0x2000,      // list box and drop list: items kept sorted
    StArrowKeys = 0x4000,   // up-down: Up/Down keys in the edit before it step it
    StNotify = 0x8000,      // text and picture: mouse clicks reach the control
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;  // dialog units
    unsigned style = 0;
    int imageId = 0;   // Picture, and buttons with StIcon; 0 = none
};

// Dialog style bits.
enum : unsigned {
    DsNoCloseBox = 0x1,   // the title bar has no close box
    DsMinimizeBox = 0x2,  // the title bar has a minimise box
};

struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;          // client area, dialog units
    const char* font;    // null: "MS Sans Serif"
    int pointSize;
    std::vector<ControlTemplate> controls;
    unsigned style = 0;
};

// Dialog units to pixels; each value is converted on its own, rounded to
// the nearest pixel (halves away from zero).
QRect DialogUnitsToPixels(int x, int y, int cx, int cy);
int DialogUnitsToPixelsX(int x);
int DialogUnitsToPixelsY(int y);

} // namespace platform
