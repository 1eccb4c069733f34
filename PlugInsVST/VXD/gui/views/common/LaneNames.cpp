/*
 * Answers lane names and drum kinds by feeding VXDPresetAttributes from two sources: the project
 * behind the preset and the editor interface. Small adapters cover for either one being absent, so
 * the lane lookup runs without a project or a gui.
 */
#include "LaneNames.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterReaderInterface.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetAttributes.h"
#include "VXD/storage/VXDProjectAttributes.h"

namespace NORVELL_VEXEL
{
namespace
{
/** The parameter names of the editor interface, as the preset attributes read them. */
class GuiNames final : public ParameterReaderInterface
{
public:
    // Holds a borrowed pointer and lives only for one call to Get. Without a gui, names read as
    // empty and parameters as 0.
    explicit GuiNames (NJGuiInterface* g) : gui (g) {}
    juce::String GetParameterName (int id) override { return gui != nullptr ? gui->GetParameterName (id) : juce::String(); }
    float GetParameter (int id) override { return gui != nullptr ? gui->GetParameter (id) : 0.0f; }

private:
    NJGuiInterface* gui;
};

/** A project without attributes. */
class NoAttributes final : public VXDProjectAttributes
{
public:
    juce::String GetAttribute (const juce::String&) const override { return {}; }
    void SetAttribute (const juce::String&, const juce::String&) override {}
    juce::String GetTrackAttribute (int, const juce::String&) const override { return {}; }
    void SetTrackAttribute (int, const juce::String&, const juce::String&) override {}
};

// dynamic_cast gives null both for a null preset and for one that is not a VXDPreset, so one null
// test in the callers covers both.
const VXDProjectAttributes* ProjectOf (const NorvellPreset* preset) { return dynamic_cast<const VXDPreset*> (preset); }
} // namespace

juce::String LaneNames::Get (int lane, int track, const NorvellPreset* preset, NJGuiInterface* gui)
{
    GuiNames names (gui);
    // One shared instance is enough because it holds no state.
    static const NoAttributes none;
    const VXDProjectAttributes* project = ProjectOf (preset);
    return VXDPresetAttributes::GetAutomationLaneName (lane, track, project != nullptr ? *project : none, names);
}

juce::String LaneNames::DrumText (int track, const NorvellPreset* preset)
{
    const VXDProjectAttributes* project = ProjectOf (preset);
    return project != nullptr ? VXDPresetAttributes::GetTrackDrumType (*project, track) : juce::String();
}

int LaneNames::DrumKind (int track, const NorvellPreset* preset)
{
    const VXDProjectAttributes* project = ProjectOf (preset);
    if (project == nullptr)
        return -1;
    return VXDPresetAttributes::DrumIndexOfAttribute (VXDPresetAttributes::GetTrackDrumType (*project, track));
}

} // namespace NORVELL_VEXEL
