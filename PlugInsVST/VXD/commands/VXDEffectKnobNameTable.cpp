/*
 * Answers the parameter handler's questions about effect names and knob columns by passing them on
 * to the module library's lookup functions.
 */
#include "VXDEffectKnobNameTable.h"

#include "VXD/modules/ModuleParamNames.h"
#include "VXD/modules/effects/EffectKnobTable.h"

namespace NORVELL_VEXEL
{
// Knob codes pass through unchanged, so the build stops if the two constants ever differ.
static_assert (VXDEffectKnobNames::noSuchKnob == EffectKnobTable::noSuchKnob,
               "the name interface and the knob table agree on the no-such-knob code");

juce::String VXDEffectKnobNameTable::GetEffectShortName (int kind) const
{
    // The namespace must be written out: the bare name would find this method first and call
    // itself without end. The next two methods need it for the same reason.
    return NORVELL_VEXEL::GetEffectShortName (kind);
}

int VXDEffectKnobNameTable::GetEffectKnobColumn (int kind, int knob, bool mainPage) const
{
    return NORVELL_VEXEL::GetEffectKnobColumn (kind, knob, mainPage);
}

int VXDEffectKnobNameTable::GetEffectColumnCount (int kind) const
{
    return NORVELL_VEXEL::GetEffectColumnCount (kind);
}

juce::String VXDEffectKnobNameTable::GetModuleParameterName (int kind, int column) const
{
    const char* name = GetModuleParamName (kind, column);
    return name != nullptr ? juce::String (name) : juce::String();
}

const VXDEffectKnobNameTable& VXDEffectKnobNameTable::GetShared() noexcept
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const VXDEffectKnobNameTable shared;
    return shared;
}

} // namespace NORVELL_VEXEL
