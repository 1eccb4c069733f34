/*
 * Holds the fixed layout of the module panels as constant data: for each kind its size, its
 * controls with their parameter indices, ranges and laws, and its curve view if it has one. Small
 * constexpr helpers fill in the common control shapes, the per-kind arrays list the controls, and
 * the panel rows refer to those arrays through spans. ModulePanel is built from a row found by
 * kind and later looks controls up by parameter index. Everything has static storage, so the
 * returned pointers and spans stay valid and callers own nothing.
 */
#include "ModulePanelTable.h"

#include "VXD/modules/ModuleKind.h"

#include <array>

namespace NORVELL_VEXEL
{
namespace
{
using C = ModuleControlSpec;
using T = C::Type;
using L = C::Law;
using Item = C::Item;

// A knob from 0 to 1 in steps of 0.001 without skew, written as 0 to 16256.
constexpr C Rotary (const char* caption, int index, C::Bounds b) { return { T::rotary, caption, index, L::normalised, 0, 1, 0.001f, 1, b }; }
// Minimum and skew are open because time faders need a floor above zero and finer travel at the
// short end.
constexpr C Fader (const char* caption, int index, C::Bounds b, float minimum = 0.0f, float skew = 1.0f)
{
    return { T::linearVertical, caption, index, L::normalised, minimum, 1, 0.001f, skew, b };
}
// The numeric range is only filler here: a combo takes its values from the items, whose array must
// outlive the spec because the span does not copy it.
constexpr C Combo (const char* caption, int index, C::Bounds b, std::span<const Item> items)
{
    return { T::combo, caption, index, L::items, 0, 0, 1, 1, b, items };
}

// In the item lists the number is the raw word stored in the program, while the position only
// decides the combo id. Items can thus be reordered without changing saved programs, but changing
// a number changes what saved words mean. Here "8'" stores 0 and has id 4.
constexpr Item oscillatorRanges[] = { { "Low", -3 }, { "32'", -2 }, { "16'", -1 }, { "8'", 0 }, { "4'", 1 }, { "2'", 2 } };
// Raw values may have gaps: 4 is followed by 10.
constexpr Item oscillatorWaves[] = { { "SAW", 0 }, { "SQUARE", 1 }, { "SINE", 2 }, { "TRI", 3 }, { "WHITE NOISE", 4 }, { "RANDOM", 10 } };
// White noise is 5 here but 4 in the oscillator's list, so the two lists cannot be shared.
constexpr Item lfoShapes[] = { { "SAW", 0 }, { "SQUARE", 1 }, { "SINE", 2 }, { "TRI", 3 }, { "WHITE NOISE", 5 } };
constexpr Item filterTypes[] = { { "2P LP", 0 }, { "4P LP", 1 }, { "2P BP", 2 }, { "4P BP", 3 },
                                 { "2P HP", 4 }, { "4P HP", 5 }, { "1P HP", 6 }, { "NOTCH", 7 } };
constexpr Item stereoFilterTypes[] = { { "LP", 0 }, { "BP", 1 }, { "HP", 2 } };
constexpr Item bodShiftScales[] = { { "EXP", 0 }, { "5", 1 }, { "50", 2 }, { "500", 3 }, { "5K", 4 } };
constexpr Item dampingTypes[] = { { "GAIN", 0 }, { "1P", 1 }, { "2P", 2 } };
constexpr Item massNumbers[] = { { "1", 0 }, { "2", 1 }, { "3", 2 }, { "4", 3 }, { "5", 4 } };
constexpr Item springTypes[] = { { "LINEAR", 0 }, { "RIGHT-ONLY", 1 }, { "LEFT-ONLY", 2 } };

// Coarse is written out in full because it steps in whole semitones from -24 to 24 and has its own
// law.
constexpr C oscillator[] = {
    { T::rotary, "Coarse", 10, L::coarse, -24, 24, 1, 1, { 50, 50, 50, 50 } },
    Rotary ("Fine", 9, { 150, 50, 50, 50 }),
    Rotary ("Width", 8, { 250, 50, 50, 50 }),
    Combo ("Range", 7, { 50, 150, 100, 25 }, oscillatorRanges),
    Combo ("Waveform", 12, { 250, 150, 100, 25 }, oscillatorWaves),
};
constexpr C filter[] = {
    Rotary ("Cutoff", 7, { 25, 25, 60, 50 }),
    Rotary ("Resonance", 8, { 165, 25, 60, 50 }),
    Combo ("Type", 11, { 305, 25, 90, 25 }, filterTypes),
};
// With a skew of 0.25 the value grows with the fourth power of the travel, so half way up a time
// fader gives about 0.063 instead of 0.5. The floor of 0.001 is stored as raw 16, which keeps a
// time set from the panel above zero.
constexpr float envelopeSkew = 0.25f, shortest = 0.001f;
// Times use the floor and the skew; levels and slopes stay linear from 0. The order here is only
// the order of creation, as each control carries its own index and place.
constexpr C envelope[] = {
    Fader ("Delay", 17, { 25, 225, 80, 150 }, shortest, envelopeSkew),
    Fader ("Attack", 8, { 25, 50, 70, 150 }, shortest, envelopeSkew),
    Fader ("Decay Time", 9, { 200, 50, 70, 150 }, shortest, envelopeSkew),
    Fader ("Decay Level", 11, { 340, 50, 70, 150 }),
    Fader ("Release", 10, { 445, 50, 70, 150 }, shortest, envelopeSkew),
    Fader ("Predecay Time", 14, { 105, 225, 80, 150 }, shortest, envelopeSkew),
    Fader ("Predecay Level", 13, { 185, 225, 80, 150 }),
    Fader ("Attack Slope", 12, { 95, 50, 70, 150 }),
    Fader ("Decay Slope", 19, { 270, 50, 70, 150 }),
    Fader ("Release Slope", 16, { 515, 50, 70, 150 }),
};
// In the 200 x 300 panel this gives x = 75 and y = 75: centred across, above the middle.
constexpr C vca[] = { Rotary ("gain", 9, { 200 / 2 - 25, 300 / 2 - 75, 50, 50 }) };
constexpr C lfo[] = {
    Rotary ("Rate", 8, { 100, 25, 50, 50 }),
    Rotary ("Width", 10, { 200, 25, 50, 50 }),
    Rotary ("Delay", 13, { 100, 125, 50, 50 }),
    Rotary ("Fade In", 14, { 200, 125, 50, 50 }),
    Combo ("Shape", 9, { 50, 225, 100, 25 }, lfoShapes),
    { T::toggle, "Sync", 11, L::toggle, 0, 1, 1, 1, { 250, 225, 100, 25 } },
};
// Gives 200, which centres the 100 high faders in the 500 high mixer panel; it must change with
// that height.
constexpr int mixerFaderY = 500 / 2 - 50;
constexpr C miniMixer[] = {
    Fader ("Gain 1", 7, { 25, mixerFaderY, 40, 100 }),  Fader ("Gain 2", 8, { 105, mixerFaderY, 40, 100 }),
    Fader ("Gain 3", 9, { 185, mixerFaderY, 40, 100 }), Fader ("Gain 4", 10, { 265, mixerFaderY, 40, 100 }),
    Fader ("Gain 5", 11, { 345, mixerFaderY, 40, 100 }),
};
constexpr C ringMod[] = { Fader ("Depth", 7, { 100, 50, 40, 100 }), Fader ("Rate", 13, { 180, 50, 40, 100 }) };
constexpr C bodShift[] = {
    Rotary ("Shift Amount", 10, { 100, 200, 50, 100 }),
    Rotary ("Mixture", 11, { 200, 200, 50, 100 }),
    Combo ("Scale", 9, { 100, 50, 100, 25 }, bodShiftScales),
};
// Both offsets are bipolar, so a raw word of 8128 stands at 0 and a raw 0 at -1.
constexpr C cvModulator[] = {
    { T::rotary, "DC offset", 8, L::bipolar, -1, 1, 0.001f, 1, { 300, 125, 50, 50 } },
    { T::rotary, "AM offset", 9, L::bipolar, -1, 1, 0.001f, 1, { 108, 125, 50, 50 } },
    Rotary ("Gain", 7, { 215, 125, 50, 50 }),
};
constexpr C stereoFilter[] = {
    Rotary ("Cutoff", 7, { 25, 25, 60, 50 }),
    Rotary ("Resonance", 8, { 165, 25, 60, 50 }),
    Combo ("Type", 9, { 305, 25, 90, 25 }, stereoFilterTypes),
};
constexpr C karplusStrong[] = {
    Fader ("Frequency", 9, { 50, 50, 40, 200 }),
    Fader ("Noise", 8, { 300, 50, 40, 200 }),
    Rotary ("Damping", 7, { 175, 75, 50, 50 }),
    Combo ("Damping type", 10, { 150, 175, 100, 25 }, dampingTypes),
};

// The two controls of spring j, for j from 0 to 5. Their indices alternate: stiffness at 20 + 2j
// and type at 21 + 2j, so spring 5 uses 30 and 31. The stiffness knobs start at x = 72 and the
// mass knobs at 122, both 100 apart, so the row alternates between springs and masses with a
// spring at each end.
constexpr C Spring (int j, bool type)
{
    return type ? Combo ("Type", 21 + 2 * j, { 55 + 100 * j, 380, 90, 25 }, springTypes)
                : Rotary ("Stiff", 20 + 2 * j, { 72 + 100 * j, 70, 45, 45 });
}
// Captions repeat in this panel, so a control can be told apart only by its index. The indices run
// from 7 to 31, each used once.
constexpr C springMass[] = {
    Rotary ("Gbl stiff", 10, { 140, 440, 80, 80 }),
    Rotary ("Gbl damp", 11, { 366, 440, 80, 80 }),
    Rotary ("Gbl mass", 9, { 253, 440, 80, 80 }),
    Rotary ("In gain", 12, { 20, 210, 60, 60 }),
    Rotary ("Out gain", 13, { 620, 210, 60, 60 }),
    Rotary ("Non lin.", 14, { 479, 440, 80, 80 }),
    Combo ("Input", 7, { 28, 300, 50, 25 }, massNumbers),
    Combo ("Output", 8, { 628, 300, 50, 25 }, massNumbers),
    Rotary ("Mass", 15, { 122, 70, 45, 45 }), Rotary ("Mass", 16, { 222, 70, 45, 45 }), Rotary ("Mass", 17, { 322, 70, 45, 45 }),
    Rotary ("Mass", 18, { 422, 70, 45, 45 }), Rotary ("Mass", 19, { 522, 70, 45, 45 }),
    Spring (0, false), Spring (0, true), Spring (1, false), Spring (1, true), Spring (2, false), Spring (2, true),
    Spring (3, false), Spring (3, true), Spring (4, false), Spring (4, true), Spring (5, false), Spring (5, true),
};

namespace K = ModuleKinds;
using Curve = ModulePanelSpec::Curve;
// The filter views sit under the controls: (10, 0.3 h + 10, w - 20, 2 h / 3 - 20) of a 400 x 300 panel.
constexpr C::Bounds filterCurveBounds { 10, 100, 380, 180 };

// One row per kind, panelCount in all. A row too many does not compile, but a missing one would
// leave an empty row of kind 0, so the count must change with the list. Fields left out take their
// defaults: no curve and no frequency label. Curve bounds are panel coordinates chosen to fit
// around the controls; the spring view, from y = 150 to 350, lies between the knobs and the type
// combos at 380.
const std::array<ModulePanelSpec, ModulePanelTable::panelCount> panels { {
    { K::oscillator, "OscillatorPanel", 400, 300, oscillator, Curve::none, {}, true },
    { K::filter, "FilterPanel", 400, 300, filter, Curve::filter, filterCurveBounds },
    { K::envelope, "EnvelopePanel", 600, 400, envelope, Curve::envelope, { 265, 225, 320, 150 } },
    { K::vca, "VcaPanel", 200, 300, vca },
    { K::lfo, "LFOPanel", 400, 300, lfo },
    { K::miniMixer, "MiniMixerPanel", 400, 500, miniMixer },
    { K::ringMod, "RingModPanel", 400, 300, ringMod },
    { K::bodShift, "BodShiftPanel", 400, 300, bodShift },
    { K::cvModulator, "CVModulatorPanel", 400, 300, cvModulator },
    { K::stereoFilter, "StereoFilterPanel", 400, 300, stereoFilter, Curve::stereoFilter, filterCurveBounds },
    { K::karplusStrong, "KarplusStrongPanel", 400, 300, karplusStrong },
    { K::springMass, "SpringMassPanel", 700, 550, springMass, Curve::springMass, { 100, 150, 500, 200 } },
} };
} // namespace

const ModulePanelSpec* ModulePanelTable::Find (int kind) noexcept
{
    for (const auto& panel : panels)
        if (panel.kind == kind)
            return &panel;
    return nullptr;
}

std::span<const ModulePanelSpec> ModulePanelTable::All() noexcept { return panels; }

// Returns the first match, so an index must not appear twice within one panel.
const ModuleControlSpec* ModulePanelTable::FindControl (const ModulePanelSpec& panel, int index) noexcept
{
    for (const auto& control : panel.controls)
        if (control.index == index)
            return &control;
    return nullptr;
}

} // namespace NORVELL_VEXEL
