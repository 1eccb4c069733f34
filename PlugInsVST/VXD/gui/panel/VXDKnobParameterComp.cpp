/*
 * Lays out columns of assignable knobs and keeps them on the right tracks, for two controller
 * models. The full-size version follows the shown half of the sixteen tracks with a column per
 * pad; the small version has one column, which follows the selected drum. Refresh rereads the
 * assignments from the parameters, while AssignKnobParameter updates a single knob. On the small
 * version, three mode parameters can also take over the first two knobs, and parameterChanged
 * switches them and gives them back.
 */
#include "VXDKnobParameterComp.h"

#include "PadBindings.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
constexpr int filterMode = 3848, sendMode = 3849, panLevelMode = 3850;
} // namespace

VXDKnobParameterComp::VXDKnobParameterComp (NJGuiInterface* guiInterface) : gui (guiInterface)
{
    setInterceptsMouseClicks (false, true);
}

void VXDKnobParameterComp::SetKitPreset (NorvellPreset* preset)
{
    // The columns only store the pointer, so names drawn from the preset change at the next
    // refresh or assignment.
    for (auto& column : columns)
        column->SetKitPreset (preset);
}

int VXDKnobParameterComp::SelectedDrum() const
{
    return gui != nullptr ? PadBindings::DrumOf (gui->GetParameter (P::selectedDrum)) : 0;
}

VXDVexelKnobParameterComp::VXDVexelKnobParameterComp (NJGuiInterface* g) : VXDKnobParameterComp (g)
{
    for (int i = 0; i < PadBindings::padCount; ++i)
    {
        columns.push_back (std::make_unique<VXDKnobParameterMonoComp> (g, i, VXDKnobParameterMonoComp::Geometry { 54, 0, 41 }));
        addAndMakeVisible (*columns.back());
    }
}

void VXDVexelKnobParameterComp::Refresh()
{
    const bool firstBank = gui == nullptr || gui->GetParameter (P::shownInstrumentHalf) == 0.0f;
    const int drum = SelectedDrum();
    for (int i = 0; i < GetColumnCount(); ++i)
    {
        const int track = PadBindings::TrackOf (i, firstBank);
        columns[(size_t) i]->SetTrack (track);
        columns[(size_t) i]->SetSelected (track == drum);
    }
}

void VXDVexelKnobParameterComp::AssignKnobParameter (int track, int knob, int baseId)
{
    const bool firstBank = gui == nullptr || gui->GetParameter (P::shownInstrumentHalf) == 0.0f;
    // Tracks of the half not shown are dropped here; Refresh reads their stored assignments once
    // that half is shown. With the second half shown, track 10 lands on column 10 % 8 = 2, while
    // track 2 is ignored.
    if (track < 0 || track > 15 || (firstBank ? track >= 8 : track < 8))
        return;
    auto& column = *columns[(size_t) (track % 8)];
    // AssignKnob works on the column's own track, so a column still on another track is moved
    // first, which also rereads its knobs.
    if (column.GetTrack() != track)
        column.SetTrack (track);
    column.AssignKnob (knob, baseId);
}

void VXDVexelKnobParameterComp::SetSelectedDrum (int drum)
{
    for (int i = 0; i < GetColumnCount(); ++i)
        columns[(size_t) i]->SetSelected (i == drum % 8);
}

void VXDVexelKnobParameterComp::resized()
{
    for (int i = 0; i < GetColumnCount(); ++i)
        columns[(size_t) i]->setBounds (72 + 96 * i, 84, 96, 300);
}

VXDVexelMiniKnobParameterComp::VXDVexelMiniKnobParameterComp (NJGuiInterface* g) : VXDKnobParameterComp (g)
{
    columns.push_back (std::make_unique<VXDVexelMiniKnobParameterMonoComp> (g, SelectedDrum(), VXDKnobParameterMonoComp::Geometry { 92, 8, 49 }));
    addAndMakeVisible (*columns.back());
    for (const int id : { filterMode, sendMode, panLevelMode, 3117, 3118, 3119, 3120, 3121, 3122 })
        registrations.Parameter (g, id, this);
}

void VXDVexelMiniKnobParameterComp::Refresh() { columns[0]->Refresh(); }

void VXDVexelMiniKnobParameterComp::AssignKnobParameter (int track, int knob, int baseId)
{
    if (track == columns[0]->GetTrack())
        columns[0]->AssignKnob (knob, baseId);
}

void VXDVexelMiniKnobParameterComp::SetSelectedDrum (int drum) { columns[0]->SetTrack (drum); }

void VXDVexelMiniKnobParameterComp::resized() { columns[0]->setBounds (0, 0, 96, 600); }

void VXDVexelMiniKnobParameterComp::parameterChanged (int id, float value)
{
    if (gui == nullptr)
        return;
    auto& column = *columns[0];
    const auto on = [this] (int mode) { return gui->GetParameter (mode) != 0.0f; };
    // The mirrors of the pair a mode button put on the first two knobs.
    struct Pair
    {
        int mode, first, second;
    };
    static constexpr Pair pairs[] = { { panLevelMode, 3117, 3118 }, { filterMode, 3119, 3120 }, { sendMode, 3121, 3122 } };
    for (const auto& pair : pairs)
    {
        // A mirror value moves its knob only while its mode is on; otherwise it is dropped.
        if ((id == pair.first || id == pair.second) && on (pair.mode))
        {
            column.GetKnob (id == pair.first ? 0 : 1).SetNormalisedValue (value);
            return;
        }
        if (id == pair.mode)
        {
            if (value != 0.0f)
            {
                column.AssignKnob (0, pair.first);
                column.AssignKnob (1, pair.second);
            }
            else if (! on (filterMode) && ! on (sendMode) && ! on (panLevelMode))
            {
                // The stored assignments return only when no mode is left on, so turning one off
                // while another is on leaves the knobs alone. For track 5 they come from 775 and
                // 791; the third knob was never taken over.
                const int track = column.GetTrack();
                column.AssignKnob (0, (int) gui->GetParameter (770 + track));
                column.AssignKnob (1, (int) gui->GetParameter (786 + track));
            }
            return;
        }
    }
}

std::unique_ptr<VXDKnobParameterComp> CreateKnobParameterComp (NJGuiInterface* gui)
{
    // Without an interface the model counts as 0, so the full-size group is built.
    const int model = gui != nullptr ? gui->GetControllerModel() : 0;
    if (model == 0)
        return std::make_unique<VXDVexelKnobParameterComp> (gui);
    if (model == 1)
        return std::make_unique<VXDVexelMiniKnobParameterComp> (gui);
    return nullptr;
}

} // namespace NORVELL_VEXEL
