/*
 * Binds three encoders and their name buttons to the parameters assigned to them on one track, and
 * offers the menu that changes an assignment. The stored assignment parameters are the source:
 * Refresh reads them through GetAssignedParameter, which the small panel overrides, and points
 * each encoder at the result. AssignKnob shows an assignment without storing it, while MenuChosen
 * stores one. A track change has to go through SetTrack, because the parameter ids are worked out
 * from the track.
 */
#include "VXDKnobParameterMonoComp.h"

#include "KnobAssignmentTable.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/LaneNames.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
using T = KnobAssignmentTable;
constexpr int emptyEffectKind = 22;
constexpr int firstModeButton = 3848, lastModeButton = 3850;
} // namespace

VXDKnobParameterMonoComp::VXDKnobParameterMonoComp (NJGuiInterface* guiInterface, int columnTrack, Geometry given)
    : gui (guiInterface), track (columnTrack), geometry (given)
{
    setInterceptsMouseClicks (false, true);
    for (int k = 0; k < knobCount; ++k)
    {
        // A virtual call in a constructor would not reach the small panel's GetAssignedParameter,
        // so its fixed pairs are not considered until a later Refresh. Names and motion ids are
        // not set here either.
        const int assigned = gui != nullptr ? (int) gui->GetParameter (T::AssignmentParameter (k, track)) : T::none;
        knobs[(size_t) k] = std::make_unique<VXDEncoder> (gui, T::KnobParameter (assigned, track), false, NJKnob::noParameter);
        knobs[(size_t) k]->setRange (0.0, 1.0, 0.001);
        knobs[(size_t) k]->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        addAndMakeVisible (*knobs[(size_t) k]);
        names[(size_t) k] = std::make_unique<VXDParameterNameButton> (gui, track, k);
        names[(size_t) k]->addListener (this);
        addAndMakeVisible (*names[(size_t) k]);
    }
}

VXDKnobParameterMonoComp::~VXDKnobParameterMonoComp()
{
    stopTimer();
    for (auto& name : names)
        name->removeListener (this);
}

int VXDKnobParameterMonoComp::MapToMotionParameter (int baseId, int forTrack) const { return T::MotionParameter (baseId, forTrack); }

int VXDKnobParameterMonoComp::GetAssignedParameter (int knob) const
{
    return gui != nullptr ? (int) gui->GetParameter (T::AssignmentParameter (knob, track)) : T::none;
}

int VXDVexelMiniKnobParameterMonoComp::GetAssignedParameter (int knob) const
{
    NJGuiInterface* g = GetGui();
    if (g != nullptr && knob < 2)
    {
        bool modeOn = false;
        for (int id = firstModeButton; id <= lastModeButton; ++id)
            modeOn = modeOn || g->GetParameter (id) != 0.0f;
        if (modeOn)
        {
            // The rows belong to effects 3, 4 and 5, the columns to the first two knobs: effect 4
            // on knob 1 gives 89. With another effect, or for the third knob, the stored
            // assignment applies even while a mode is on.
            static constexpr int pairs[3][2] = { { 191, 207 }, { 73, 89 }, { 39, 57 } };
            const int effect = (int) g->GetParameter (ParameterIds::selectedLiveEffect);
            if (effect >= 3 && effect <= 5)
                return pairs[effect - 3][knob];
        }
    }
    return VXDKnobParameterMonoComp::GetAssignedParameter (knob);
}

void VXDKnobParameterMonoComp::SetTrack (int newTrack)
{
    // The new track goes in first, because Refresh works out parameter ids and names from it.
    track = newTrack;
    for (auto& name : names)
        name->SetTrack (track);
    Refresh();
}

void VXDKnobParameterMonoComp::SetSelected (bool on)
{
    for (auto& name : names)
        name->SetSelected (on);
}

void VXDKnobParameterMonoComp::UpdateName (int knob)
{
    const int assigned = GetAssignedParameter (knob);
    juce::String text = "--";
    if (assigned != T::none)
        text = LaneNames::Get (T::Find (assigned).lane, track, kitPreset, gui);
    names[(size_t) knob]->setButtonText (text);
}

void VXDKnobParameterMonoComp::AssignKnob (int knob, int baseId)
{
    if (knob < 0 || knob >= knobCount)
        return;
    auto& encoder = *knobs[(size_t) knob];
    encoder.SetMotionParameterId (MapToMotionParameter (baseId, track));
    if (baseId != T::none)
        encoder.SetParameterId (T::KnobParameter (baseId, track));
    names[(size_t) knob]->setButtonText (baseId == T::none ? juce::String ("--")
                                                           : LaneNames::Get (T::Find (baseId).lane, track, kitPreset, gui));
}

void VXDKnobParameterMonoComp::Refresh()
{
    for (int k = 0; k < knobCount; ++k)
    {
        const int assigned = GetAssignedParameter (k);
        auto& encoder = *knobs[(size_t) k];
        encoder.SetParameterId (T::KnobParameter (assigned, track));
        encoder.SetMotionParameterId (MapToMotionParameter (assigned, track));
        UpdateName (k);
    }
}

void VXDKnobParameterMonoComp::AddEffectMenu (juce::PopupMenu& menu, int slot, int ticked) const
{
    const int kindParameter = (slot == 0 ? ParameterIds::insertEffect1Kind : ParameterIds::insertEffect2Kind) + track;
    // Each track has 12 consecutive parameters per slot, the one at offset 11 being the dry/wet
    // item; track 2 starts 24 above the first. The caller must have checked gui, which is used
    // here without a test.
    const int firstKnob = (slot == 0 ? T::firstInsert1 : T::firstInsert2) + 12 * track;
    // The stored kind counts from the empty kind: 0 gives 22, which adds no submenu, and -22 gives
    // kind 0.
    const int kind = (int) (gui->GetParameter (kindParameter) + (float) emptyEffectKind);
    const int count = GetEffectKnobCount (kind, true);
    if (kind == emptyEffectKind || count <= 0)
        return;
    // The tick index is one below the item id: in slot 0, index 102 ticks item 103, which is
    // effect knob 2.
    const int firstItem = slot == 0 ? 101 : 201;
    juce::PopupMenu effect;
    effect.addItem (slot == 0 ? T::insert1DryWetItem : T::insert2DryWetItem, gui->GetParameterName (firstKnob + 11));
    for (int i = 0; i < count; ++i)
        if (IsEffectKnobAutomatable (kind, i))
            effect.addItem (firstItem + i, gui->GetParameterName (firstKnob + i), true, ticked == firstItem - 1 + i);
    menu.addSubMenu (slot == 0 ? "FX 1" : "FX 2", effect);
}

juce::PopupMenu VXDKnobParameterMonoComp::BuildMenu (int knob) const
{
    juce::PopupMenu menu;
    if (gui == nullptr)
        return menu;
    // The tick follows the stored assignment, even while a mode button shows a fixed pair. Item
    // ids start at 1, since JUCE returns 0 for a dismissed menu.
    const int ticked = T::MenuIndex ((int) gui->GetParameter (T::AssignmentParameter (knob, track)));
    for (int i = 0; i < 6; ++i)
        menu.addItem (i + 1, LaneNames::Get (6 + i, track, kitPreset, gui), true, ticked == i);
    menu.addSeparator();
    static constexpr const char* fixed[] = { "Cutoff", "Resonance", "Aux1", "Aux2", "Panning", "Volume" };
    for (int i = 0; i < 6; ++i)
        menu.addItem (7 + i, fixed[i], true, ticked == 6 + i);
    menu.addSeparator();
    AddEffectMenu (menu, 0, ticked);
    AddEffectMenu (menu, 1, ticked);
    return menu;
}

void VXDKnobParameterMonoComp::MenuChosen (int knob, int item)
{
    // Done before the check below, so the button is also reset when the choice has no base id.
    names[(size_t) knob]->SetMenuOpen (false);
    const int baseId = T::BaseIdOfMenuItem (item);
    if (baseId == T::none || gui == nullptr)
        return;
    auto& encoder = *knobs[(size_t) knob];
    encoder.SetShape (T::SkewOfMenuItem (item));
    encoder.SetMotionParameterId (MapToMotionParameter (baseId, track));
    gui->SetParameter (NJGuiInterface::set, T::AssignmentParameter (knob, track), (float) baseId, true, 0, 0);
    // Keeps one parameter on at most one knob of the column. If knob 0 holds the base id just
    // chosen for knob 2, knob 0 is unbound and its assignment is set to none.
    for (int other = 0; other < knobCount; ++other)
    {
        if (other == knob || (int) gui->GetParameter (T::AssignmentParameter (other, track)) != baseId)
            continue;
        knobs[(size_t) other]->SetParameterId (NJKnob::noParameter);
        knobs[(size_t) other]->SetMotionParameterId (NJKnob::noParameter);
        gui->SetParameter (NJGuiInterface::set, T::AssignmentParameter (other, track), (float) T::none, true, 0, 0);
    }
}

void VXDKnobParameterMonoComp::buttonClicked (juce::Button* button)
{
    for (int k = 0; k < knobCount; ++k)
    {
        if (button != names[(size_t) k].get())
            continue;
        menuRecentlyClosed = true;
        names[(size_t) k]->SetMenuOpen (true);
        // The menu closes later, possibly after this column is deleted, so the callback holds a
        // SafePointer that then reads null.
        BuildMenu (k).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (button), [safe = self, k] (int item) {
            if (safe == nullptr)
                return;
            safe->MenuChosen (k, item);
            safe->startTimer (menuClosedMs);
        });
    }
}

void VXDKnobParameterMonoComp::timerCallback()
{
    stopTimer();
    menuRecentlyClosed = false;
}

void VXDKnobParameterMonoComp::resized()
{
    for (int k = 0; k < knobCount; ++k)
    {
        // Only positions are set; sizes stay as they are. With a pitch of 54 and a nameY of 41,
        // knob 2 sits at y 108 and its name at 149.
        knobs[(size_t) k]->setTopLeftPosition (18, k * geometry.pitch);
        names[(size_t) k]->setTopLeftPosition (geometry.nameX, k * geometry.pitch + geometry.nameY);
    }
}

} // namespace NORVELL_VEXEL
