#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The effect descriptors the host names of effect knobs are made from: the
    effect slot and knob tables and the module parameter names. The module
    descriptors implement it; without one every effect knob gets the generic
    name. Implementations must be safe to call from the host's threads. */
class VXDEffectKnobNames
{
public:
    /** Result of GetEffectKnobColumn for a knob the kind does not have. */
    static constexpr int noSuchKnob = -2;
    /** The slot kinds are stored as kind code minus this. */
    static constexpr int kindParameterOffset = 22;

    virtual ~VXDEffectKnobNames() = default;

    /** Short name of an effect kind ("-" for none or an unknown kind). */
    virtual juce::String GetEffectShortName (int kind) const = 0;
    /** Nested record column of a knob: -3 for knob 10 (bypass), -1 for knob
        11 (dry/wet), noSuchKnob for a knob the kind lacks. */
    virtual int GetEffectKnobColumn (int kind, int knob, bool mainPage) const = 0;
    /** Column count of the kind's nested record, header words included. */
    virtual int GetEffectColumnCount (int kind) const = 0;
    /** Parameter name of a column of a module kind. */
    virtual juce::String GetModuleParameterName (int kind, int column) const = 0;
};

} // namespace NORVELL_VEXEL
