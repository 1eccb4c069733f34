#pragma once

#include <cstdint>
#include <span>

// The effect panels as data: for each effect kind, its name, the width of
// its title button, the words printed on its picture and its controls (kind,
// caption, the effect knob each one drives, where it sits, its range and the
// law of its switch). The picture tool prints the panels from this table and
// the editor builds them from it, so the printed words and the controls agree
// by construction. No toolkit here: the table is plain data.
namespace vexel_resources
{
enum class FxControlKind : uint8_t
{
    knob,
    slider,
    toggle,
    switch2Vertical,
    switch2Horizontal,
    switch3,
    switch4,
};

/** How a switch's position and its parameter's value map onto each other. */
enum class FxSwitchLaw : uint8_t
{
    position,         // value p, position = integer part
    inverted,         // value 1 - p (the lever up is position 1)
    rawChoice,        // the engine's choice word is p itself
    distortionChoice, // the engine's choice words 0, 1, 3
    subBassType,      // 1.0 for 0, else p / 4; shown as 1 + int (3.5 v), 4 as 0
};

struct FxControlSpec
{
    FxControlKind kind = FxControlKind::knob;
    const char* caption = "";
    /** The effect knob (0-9) the control drives. */
    int id = 0;
    int x = 0, y = 0;
    /** 0: the control's own size. */
    int width = 0, height = 0;
    float minimum = 0.0f, maximum = 1.0f, step = 0.001f;
    /** The words printed under the control on the picture (may be empty). */
    const char* printed = "";
};

struct FxPanelSpec
{
    int kind = 22;
    const char* name = "None";
    int titleX = 23;
    int titleWidth = 84;
    /** The title printed on the picture. */
    const char* title = "";
    std::span<const FxControlSpec> controls;
    FxSwitchLaw switchLaw = FxSwitchLaw::position;
    /** The empty slot's panel: no dry/wet slider, no presets. */
    bool bare = false;
    /** The vocal filter's vowel pad sits at (183, 24). */
    bool vowelPad = false;
};

/** Every kind with a panel, in kind order (the empty slot's, 22, among them). */
std::span<const FxPanelSpec> EffectPanels();
/** The panel of a kind; the empty slot's for a kind without one. */
const FxPanelSpec& EffectPanelOf (int kind);
/** Position of a kind in EffectPanels(); -1 for a kind without a panel. */
int EffectPanelIndex (int kind);

constexpr int effectPanelWidth = 367;
constexpr int effectPanelHeight = 126;
constexpr int effectPanelCount = 21;

} // namespace vexel_resources
