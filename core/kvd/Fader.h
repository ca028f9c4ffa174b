#pragma once

// The level faders: a 16-pixel knob on a track, one pixel per level step,
// the level read from the knob's top. Below the lowest step lies a gap that
// is the -Inf position (level 0). Used by the GEQ, PEQ and Output level
// faders and the two Compressor gain make faders; the pages keep the knob's
// top and call these rules, the press-and-hold timing is CFaderRepeat's.
//
// All positions are knob tops in page pixels. The knob's bottom is exclusive
// (top + knobHeight), so its centre is top + knobHeight / 2.

struct FaderGeometry {
    int zeroDbTop;   // knob top of level 181 (0.0 dB)
    int lowestTop;   // knob top of level 1, the lowest step
    int infTop;      // knob top of level 0 (-Inf)
    int topClamp;    // highest knob top (track top + 8): the fader's top level
    int levelBase;   // level = levelBase - top (zeroDbTop + 181)
    int knobHeight;

    int HalfHeight() const { return knobHeight / 2; }
    int MaxLevel() const { return levelBase - topClamp; }
};

// GEQ level, PEQ level and Output CH Level: track at y 40, levels 0-205.
inline constexpr FaderGeometry LevelFader{72, 252, 261, 48, 253, 16};
// Compressor gain make: track at y 2, levels 0-241.
inline constexpr FaderGeometry GainMakeFader{70, 250, 259, 10, 251, 16};

// Knob centre of a knob top.
int FaderKnobCentre(const FaderGeometry& g, int top);

// The level a knob top stands for: 0 at (or below) the -Inf gap, else
// levelBase - top within the fader's range.
int FaderLevel(const FaderGeometry& g, int top);

// The knob top that shows a stored level. Stored bytes come from files and
// devices unchecked: a level above MaxLevel shows at the top clamp.
int FaderKnobTop(const FaderGeometry& g, int level);

// The clamp after every move: above the top clamp stops there, anything
// below the lowest step is the -Inf position.
int FaderClampTop(const FaderGeometry& g, int top);

// Drag: the knob centred on centreY (pointer y plus the grab offset), clamped.
int FaderDragTop(const FaderGeometry& g, int centreY);

// One hold step toward pointerY from knob top `top`: at or below the lowest
// step with the pointer below its centre (pointerY > lowestTop + half) the
// knob goes to (or stays at) -Inf; otherwise one pixel toward the pointer,
// except that an up step from -Inf jumps to the lowest step. Level with the
// centre it stays. Clamped.
int FaderStepTop(const FaderGeometry& g, int top, int pointerY);
