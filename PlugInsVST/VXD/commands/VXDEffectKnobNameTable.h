#pragma once

#include "VXD/storage/VXDEffectKnobNames.h"

namespace NORVELL_VEXEL
{
/** The effect descriptors of the module library behind the parameter
    handler's knob names: short names, knob columns and column counts from the
    effect knob table, parameter names from the module parameter name lists.
    Stateless; one shared instance serves every plug-in instance. */
class VXDEffectKnobNameTable : public VXDEffectKnobNames
{
public:
    juce::String GetEffectShortName (int kind) const override;
    int GetEffectKnobColumn (int kind, int knob, bool mainPage) const override;
    int GetEffectColumnCount (int kind) const override;
    /** The name list entry of the column; empty for a column without a name. */
    juce::String GetModuleParameterName (int kind, int column) const override;

    static const VXDEffectKnobNameTable& GetShared() noexcept;
};

} // namespace NORVELL_VEXEL
