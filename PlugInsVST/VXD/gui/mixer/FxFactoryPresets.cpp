/*
 * Holds a fixed table of effect settings and turns the rows of one effect kind into preset objects
 * on request. Each row pairs an effect number and a name with a short list of control values, and
 * Of() scans the table, building a fresh VXDFxPreset from each matching row. The table is constant
 * and nothing is cached, so calls share no changing state. A control is addressed by its kind
 * (knob, toggle or switch) together with its id, and an id has meaning only within its own
 * effect's panel.
 */
#include "FxFactoryPresets.h"

#include <initializer_list>

namespace NORVELL_VEXEL
{
namespace
{
// One control setting. Ids are reused from one effect to the next: knob 0 is bit depth for effect
// 23 and rate for effect 24. The table's knob values lie between 0 and 1, its toggles are 0 or 1,
// and its switches hold a whole position number, such as 2 in the "Tube_Drive_01" row.
struct Value
{
    int kind, id;
    float value;
};

// One preset of the table. The initializer_list refers to an array instead of owning its elements;
// these arrays live as long as the table because the rows are brace-initialised in place at
// namespace scope. Assigning a temporary list to the values of some other Row would leave it
// pointing at a dead array.
struct Row
{
    // The effect kind that Of() compares with its argument. Rows of one kind stand together, but
    // the scan does not depend on it; their order within the kind does matter, as it becomes the
    // order of the result.
    int effect;
    const char* name;
    // A row need not cover all of its effect's controls, and one left out gets no record:
    // "Overdrive" sets knobs 1 and 2 and says nothing of switch 0.
    std::initializer_list<Value> values;
};

// These codes go unchanged into each record, so a row must use the one that fits the control: in
// the chorus rows { S, 2, 1 } sets switch 2 to position 1, while { K, 2, 1 } would make a record
// for a knob 2, which the chorus does not list. A knob value may be written as a fraction, as in
// 10 / 15 = 0.667 for "Soft".
constexpr int K = VXDFxPresetRecord::knob, T = VXDFxPresetRecord::toggle, S = VXDFxPresetRecord::switchPosition;

// Values by control id; each kind's ids are those of its panel.
const Row rows[] {
    // Bit crusher: 0 bit depth, 1 downsample.
    { 23, "Soft", { { K, 0, 10.0f / 15.0f }, { K, 1, 1.0f / 9.0f } } },
    { 23, "Damage", { { K, 0, 5.0f / 15.0f }, { K, 1, 1.0f } } },
    { 23, "Noisy", { { K, 0, 11.0f / 15.0f }, { K, 1, 8.0f / 9.0f } } },
    { 23, "Snare_Crusher", { { K, 0, 7.0f / 15.0f }, { K, 1, 3.0f / 9.0f } } },
    // Chorus: 0 rate, 1 depth, 3 spread, 4 delay, 5 feedback; switch 2 shape (1 sine); toggle 6 sync.
    { 24, "Classic", { { K, 0, 0.3f }, { K, 1, 0.45f }, { K, 3, 0.6f }, { K, 4, 0.35f }, { K, 5, 0.1f }, { S, 2, 1 } } },
    { 24, "Delay", { { K, 0, 0.15f }, { K, 1, 0.2f }, { K, 3, 0.8f }, { K, 4, 0.85f }, { K, 5, 0.45f }, { S, 2, 1 } } },
    { 24, "Detuned", { { K, 0, 0.1f }, { K, 1, 0.7f }, { K, 3, 0.5f }, { K, 4, 0.25f }, { K, 5, 0.0f }, { S, 2, 0 } } },
    { 24, "Dimensional", { { K, 0, 0.2f }, { K, 1, 0.35f }, { K, 3, 1.0f }, { K, 4, 0.4f }, { K, 5, 0.15f }, { S, 2, 1 } } },
    { 24, "Flanger", { { K, 0, 0.25f }, { K, 1, 0.8f }, { K, 3, 0.4f }, { K, 4, 0.05f }, { K, 5, 0.75f }, { S, 2, 1 } } },
    // Compressor: 0 input, 1 threshold, 2 ratio, 3 attack, 4 release, 5 makeup.
    { 63, "Attack_Boost", { { K, 0, 0.5f }, { K, 1, 0.45f }, { K, 2, 0.6f }, { K, 3, 0.55f }, { K, 4, 0.3f }, { K, 5, 0.6f } } },
    { 63, "Smooth", { { K, 0, 0.5f }, { K, 1, 0.6f }, { K, 2, 0.3f }, { K, 3, 0.25f }, { K, 4, 0.6f }, { K, 5, 0.55f } } },
    { 63, "Snare_Comp", { { K, 0, 0.55f }, { K, 1, 0.4f }, { K, 2, 0.7f }, { K, 3, 0.2f }, { K, 4, 0.35f }, { K, 5, 0.65f } } },
    { 63, "Compressor-Attack_Sharp", { { K, 0, 0.5f }, { K, 1, 0.35f }, { K, 2, 0.8f }, { K, 3, 0.05f }, { K, 4, 0.25f }, { K, 5, 0.7f } } },
    // Delay: toggles 0 sync, 1 link, 2 ping-pong; knobs 3 time L, 4 feedback L, 5 damping, 6 time R, 7 feedback R.
    { 28, "Classic_Ping-Pong", { { K, 3, 0.58f }, { K, 4, 0.424f }, { K, 5, 0.188f }, { K, 6, 0.568f }, { K, 7, 0.388f }, { T, 0, 1 }, { T, 2, 1 } } },
    { 28, "Digital_Dub", { { K, 3, 0.75f }, { K, 4, 0.6f }, { K, 5, 0.5f }, { T, 0, 1 }, { T, 1, 1 } } },
    { 28, "Long_3D", { { K, 3, 0.9f }, { K, 4, 0.5f }, { K, 5, 0.35f }, { K, 6, 0.7f }, { K, 7, 0.55f }, { T, 0, 1 } } },
    { 28, "Slap_Delay", { { K, 3, 0.12f }, { K, 4, 0.1f }, { K, 5, 0.2f }, { T, 0, 0 }, { T, 1, 1 } } },
    { 28, "Tape-Delay", { { K, 3, 0.5f }, { K, 4, 0.55f }, { K, 5, 0.7f }, { T, 0, 1 }, { T, 1, 1 } } },
    // Distortion: switch 0 function, 1 drive, 2 output.
    { 32, "Extreme", { { K, 1, 1.0f }, { K, 2, 0.08f }, { S, 0, 1 } } },
    { 32, "Overdrive", { { K, 1, 1.0f }, { K, 2, 1.0f } } },
    { 32, "Tube_Drive_01", { { K, 1, 0.376f }, { K, 2, 0.561f }, { S, 0, 2 } } },
    { 32, "Tube_Drive_02", { { K, 1, 0.764f }, { K, 2, 0.561f }, { S, 0, 2 } } },
    // Dual phaser: 3 / 7 rates, 0 / 4 feedbacks, 1 / 5 depths; switches 2 / 6 shapes; toggles 8 sync, 9 dual mode.
    { 40, "Auto_Filter", { { K, 3, 0.3f }, { K, 0, 0.7f }, { K, 1, 0.8f }, { S, 2, 0 }, { T, 8, 1 } } },
    { 40, "Classic_Resonance", { { K, 3, 0.2f }, { K, 0, 0.85f }, { K, 1, 0.6f }, { S, 2, 0 }, { T, 8, 0 } } },
    { 40, "Space_Out", { { K, 3, 0.1f }, { K, 0, 0.5f }, { K, 1, 1.0f }, { K, 7, 0.15f }, { K, 4, 0.5f }, { K, 5, 1.0f }, { T, 9, 1 } } },
    { 40, "Steps_3D", { { K, 3, 0.5f }, { K, 0, 0.6f }, { K, 1, 0.7f }, { S, 2, 1 }, { S, 6, 1 }, { T, 8, 1 }, { T, 9, 1 } } },
    // Degrade: 0 clipping, 1 bits, 2 rate, 3 tone, 4 harmonics, 5 level (from 0.1).
    { 88, "Bit AM radio", { { K, 1, 0.55f }, { K, 2, 0.4f }, { K, 3, 0.3f }, { K, 5, 0.8f } } },
    { 88, "5 bit decimation", { { K, 1, 0.3f }, { K, 2, 0.6f }, { K, 5, 0.7f } } },
    { 88, "8 Bit Machine", { { K, 1, 0.5f }, { K, 2, 0.75f }, { K, 3, 0.7f }, { K, 5, 0.8f } } },
    { 88, "10bit saturator", { { K, 0, 0.4f }, { K, 1, 0.65f }, { K, 4, 0.4f }, { K, 5, 0.75f } } },
    { 88, "12 bit vintage sampler", { { K, 1, 0.78f }, { K, 2, 0.85f }, { K, 3, 0.6f }, { K, 5, 0.85f } } },
    { 88, "80's Mirage", { { K, 1, 0.7f }, { K, 2, 0.7f }, { K, 3, 0.55f }, { K, 4, 0.2f } } },
    { 88, "Cat in a bag", { { K, 0, 0.8f }, { K, 3, 0.15f }, { K, 4, 0.6f }, { K, 5, 0.6f } } },
    { 88, "dist-tone", { { K, 0, 0.7f }, { K, 4, 0.7f }, { K, 3, 0.5f }, { K, 5, 0.55f } } },
    { 88, "House Wrecker", { { K, 0, 1.0f }, { K, 1, 0.4f }, { K, 4, 0.9f }, { K, 5, 0.45f } } },
    { 88, "MyPC 60", { { K, 1, 0.45f }, { K, 2, 0.5f }, { K, 3, 0.4f } } },
    { 88, "Overdriven Cassette Tape", { { K, 0, 0.55f }, { K, 3, 0.35f }, { K, 4, 0.5f }, { K, 5, 0.7f } } },
    { 88, "Tape Compressor", { { K, 0, 0.35f }, { K, 3, 0.6f }, { K, 4, 0.25f }, { K, 5, 0.85f } } },
    { 88, "Tape Saturator", { { K, 0, 0.45f }, { K, 3, 0.5f }, { K, 4, 0.45f }, { K, 5, 0.75f } } },
    { 88, "Train Wreck", { { K, 0, 0.95f }, { K, 1, 0.25f }, { K, 2, 0.3f }, { K, 4, 1.0f } } },
    { 88, "Low Tone", { { K, 3, 0.1f }, { K, 0, 0.2f }, { K, 5, 0.9f } } },
    // Flanger: 0 rate, 1 depth, 2 feedback, 3 minimum delay.
    { 89, "Comb hummer", { { K, 3, 0.2f }, { K, 1, 0.1f }, { K, 0, 0.05f }, { K, 2, 0.9f } } },
    { 89, "Hollow Flange", { { K, 3, 0.4f }, { K, 1, 0.5f }, { K, 0, 0.2f }, { K, 2, 0.5f } } },
    { 89, "Jet Flange", { { K, 3, 0.1f }, { K, 1, 0.9f }, { K, 0, 0.15f }, { K, 2, 0.8f } } },
    { 89, "Lewis Flange", { { K, 3, 0.3f }, { K, 1, 0.6f }, { K, 0, 0.35f }, { K, 2, 0.4f } } },
    { 89, "light flange", { { K, 3, 0.25f }, { K, 1, 0.3f }, { K, 0, 0.25f }, { K, 2, 0.2f } } },
    { 89, "Resonant Evil", { { K, 3, 0.15f }, { K, 1, 0.7f }, { K, 0, 0.6f }, { K, 2, 0.95f } } },
    { 89, "Resonator", { { K, 3, 0.05f }, { K, 1, 0.05f }, { K, 0, 0.1f }, { K, 2, 1.0f } } },
    // Limiter: 0 threshold, 1 gain, 2 attack, 3 release, 4 knee.
    { 92, "Full Leveler", { { K, 0, 0.3f }, { K, 1, 0.7f }, { K, 2, 0.3f }, { K, 3, 0.7f }, { K, 4, 0.8f } } },
    { 92, "Parallel Pumper", { { K, 0, 0.2f }, { K, 1, 0.8f }, { K, 2, 0.1f }, { K, 3, 0.35f }, { K, 4, 0.2f } } },
    { 92, "Parallel Punch", { { K, 0, 0.35f }, { K, 1, 0.7f }, { K, 2, 0.5f }, { K, 3, 0.2f }, { K, 4, 0.3f } } },
    { 92, "Snapper", { { K, 0, 0.4f }, { K, 1, 0.65f }, { K, 2, 0.7f }, { K, 3, 0.1f }, { K, 4, 0.1f } } },
    { 92, "Soft Limit", { { K, 0, 0.6f }, { K, 1, 0.55f }, { K, 2, 0.2f }, { K, 3, 0.5f }, { K, 4, 1.0f } } },
    { 92, "Squasher", { { K, 0, 0.1f }, { K, 1, 0.9f }, { K, 2, 0.05f }, { K, 3, 0.6f }, { K, 4, 0.0f } } },
    // Round panner: 0 pan, 1 speed.
    { 90, "moving ambience", { { K, 0, 0.448f }, { K, 1, 0.704f } } },
    { 90, "Slow pan", { { K, 0, 0.824f }, { K, 1, 0.412f } } },
    { 90, "Wild panner", { { K, 0, 0.824f }, { K, 1, 1.0f } } },
    // Sub bass: switch 0 type, 1 tune, 2 threshold, 3 release.
    { 91, "Add_808 kick", { { S, 0, 0 }, { K, 1, 0.4f }, { K, 2, 0.3f }, { K, 3, 0.6f } } },
    { 91, "Chopped Low Dirt", { { S, 0, 1 }, { K, 1, 0.5f }, { K, 2, 0.5f }, { K, 3, 0.2f } } },
    { 91, "Civic Drive by", { { S, 0, 3 }, { K, 1, 0.3f }, { K, 2, 0.2f }, { K, 3, 0.8f } } },
    // Parametric EQ: 0 / 1 low frequency and gain, 3 / 4 / 5 mid frequency, width and gain, 7 / 8 high frequency and gain; 0.5 is flat.
    { 34, "Param_EQ_Bass_Boost", { { K, 0, 0.25f }, { K, 1, 0.75f }, { K, 5, 0.5f }, { K, 8, 0.5f } } },
    { 34, "Param_EQ_Hi_Cut", { { K, 7, 0.55f }, { K, 8, 0.15f }, { K, 1, 0.5f }, { K, 5, 0.5f } } },
    { 34, "Param_EQ_Hi_Enhancer", { { K, 7, 0.75f }, { K, 8, 0.72f }, { K, 1, 0.5f }, { K, 5, 0.5f } } },
    { 34, "Param_EQ_Medium_Cut", { { K, 3, 0.5f }, { K, 4, 0.5f }, { K, 5, 0.25f }, { K, 1, 0.5f }, { K, 8, 0.5f } } },
    { 34, "Param_EQ_Presence", { { K, 3, 0.7f }, { K, 4, 0.4f }, { K, 5, 0.7f }, { K, 1, 0.5f }, { K, 8, 0.5f } } },
    { 34, "AM radio", { { K, 1, 0.1f }, { K, 3, 0.55f }, { K, 4, 0.3f }, { K, 5, 0.8f }, { K, 8, 0.1f } } },
    { 34, "Sub bump", { { K, 0, 0.1f }, { K, 1, 0.8f }, { K, 5, 0.5f }, { K, 8, 0.5f } } },
    // Plate: 0 size, 1 pre-delay, 2 damping, 3 low cut, 4 high cut, 5 stereo.
    { 30, "Dark_Tunnel", { { K, 0, 0.9f }, { K, 1, 0.2f }, { K, 2, 0.85f }, { K, 4, 0.3f }, { K, 5, 0.8f } } },
    { 30, "Delayed_Reverb", { { K, 0, 0.6f }, { K, 1, 0.9f }, { K, 2, 0.4f }, { K, 5, 0.7f } } },
    { 30, "Long_Plate", { { K, 0, 0.95f }, { K, 1, 0.1f }, { K, 2, 0.3f }, { K, 5, 1.0f } } },
    { 30, "Small_Plate", { { K, 0, 0.3f }, { K, 1, 0.05f }, { K, 2, 0.4f }, { K, 5, 0.6f } } },
    { 30, "Spring_Reverb", { { K, 0, 0.45f }, { K, 1, 0.0f }, { K, 2, 0.2f }, { K, 3, 0.4f }, { K, 4, 0.6f }, { K, 5, 0.3f } } },
    // Reverb 2: 0 pre-delay time, 1 diffusion, 2 pre-delay feedback, 3 brightness, 4 decay, 5 damping, 6 gain.
    { 10, "Big_Hall", { { K, 4, 0.85f }, { K, 0, 0.3f }, { K, 5, 0.4f }, { K, 3, 0.6f }, { K, 1, 0.7f } } },
    { 10, "Hall", { { K, 4, 0.7f }, { K, 0, 0.2f }, { K, 5, 0.45f }, { K, 3, 0.55f }, { K, 1, 0.6f } } },
    { 10, "Rev_Plate01", { { K, 4, 0.6f }, { K, 0, 0.05f }, { K, 5, 0.25f }, { K, 3, 0.8f }, { K, 1, 0.8f } } },
    { 10, "Pre-Delay", { { K, 4, 0.55f }, { K, 0, 0.8f }, { K, 2, 0.3f }, { K, 5, 0.4f } } },
    { 10, "Room", { { K, 4, 0.35f }, { K, 0, 0.05f }, { K, 5, 0.5f }, { K, 3, 0.5f } } },
    { 10, "Small_Room", { { K, 4, 0.2f }, { K, 0, 0.02f }, { K, 5, 0.6f }, { K, 3, 0.45f } } },
    { 10, "Stadium", { { K, 4, 0.95f }, { K, 0, 0.5f }, { K, 2, 0.2f }, { K, 5, 0.3f }, { K, 1, 0.75f } } },
    { 10, "Big Dark Space", { { K, 4, 1.0f }, { K, 0, 0.35f }, { K, 5, 0.9f }, { K, 3, 0.2f } } },
    { 10, "Gate Verb", { { K, 4, 0.15f }, { K, 0, 0.0f }, { K, 5, 0.2f }, { K, 3, 0.7f }, { K, 6, 0.8f } } },
};
} // namespace

// Returns the presets of one effect kind in table order, built anew on each call, so the caller
// owns the vector and may change it without touching the table. Of (23), for instance, gives four:
// "Soft", "Damage", "Noisy" and "Snare_Crusher". A kind without rows, such as 0, gives an empty
// vector rather than an error.
std::vector<VXDFxPreset> FxFactoryPresets::Of (int kind)
{
    std::vector<VXDFxPreset> presets;
    for (const Row& row : rows)
        if (row.effect == kind)
        {
            // The second member is true for each preset from this table, and the records start
            // empty for the loop below to fill. The braces rely on the order of VXDFxPreset's
            // members, so reordering them there needs the same change here.
            VXDFxPreset preset { row.name, true, {} };
            // Records keep the row's order, not that of the ids: "Comb hummer" gives knobs 3, 1, 0
            // and 2. The fields change places on the way, since a record takes the value first and
            // a Value holds it last: { K, 0, 0.3f } becomes { 0.3f, K, 0 }.
            for (const Value& v : row.values)
                preset.records.push_back ({ v.value, v.kind, v.id });
            // Moved, as the preset is not used again and a copy would duplicate its records.
            presets.push_back (std::move (preset));
        }
    return presets;
}

} // namespace NORVELL_VEXEL
