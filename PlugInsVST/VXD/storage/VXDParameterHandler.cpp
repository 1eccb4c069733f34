/*
 * Keeps parameter values in a store and composes the display names of parameters for the current
 * project. A name request takes the filter manager's lock, fetches the current project, and
 * ComposeName picks the text by the range ParameterIdTable gives the id. Some names depend on
 * stored values as well as on the id: effect knobs follow the effect kind, master filter names the
 * filter type, and the selected drum's values the drum selected. Such names therefore change when
 * those values do. The global settings are saved when the handler is destroyed.
 */
#include "VXDParameterHandler.h"

#include "VXDPresetAttributes.h"

#include "VXD/parameters/ParameterIdTable.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using R = ParameterRange;

/** Abbreviation of the drum a track's "Drum" attribute names; rows outside
    the table have none. */
constexpr const char* drumAbbreviations[] = {
    "", "BD", "SD", "CH", "OH", "HT", "MT", "LT", "CR", "CP", "RS", "RD", "RD", "PC", "PC", "FX", "FX", "SY",
};
// Taken from the table itself, so the row check in TrackPrefix follows when rows are added; now
// 18, which allows rows 0 to 17.
constexpr int drumAbbreviationCount = (int) (sizeof (drumAbbreviations) / sizeof (drumAbbreviations[0]));

constexpr const char* masterFilterNames[] = { "LPF", "BPF", "HPF", "OB-LPF", "OB-BPF", "OB-HPF", "MMF 1", "MMF 2" };
// Has to equal the number of names above, because it bounds the choice that indexes them.
constexpr int masterFilterTypeCount = 8;

constexpr const char* loopSlicerNames[] = {
    "Loop Mode", "Loop Divide", "Loop Move Mode", "Loop Position", "Slicer Size", "Slicer Bypass", "Slicer Effect",
};
constexpr const char* touchLatchNames[] = {
    "Filter Mode", "Slicer Mode", "Roller Mode", "Instr Filter Mode", "Send 1/2 Mode", "Pan/Level Mode",
};
// The leading blank separates the suffix from the drum prefix it is appended to directly.
constexpr const char* selectedDrumSuffixes[] = { " Vol", " Pan", " Cut", " Res", " S1", " S2" };

// Knobs 10 and 11, counted from 0, carry fixed names instead of the effect module's own.
constexpr int bypassKnob = 10;
constexpr int dryWetKnob = 11;

juce::String Number (int n)
{
    return juce::String (n);
}

/** Unlocks the filter manager when the name is done, whatever happens. */
struct ScopedTryLock
{
    // TryLock (true) takes the lock and TryLock (false) gives it back. The result is kept so that
    // the destructor does not release a lock this object failed to get.
    explicit ScopedTryLock (VXDCurrentProjectSource& m) : manager (m), locked (m.TryLock (true)) {}
    ~ScopedTryLock()
    {
        if (locked)
            manager.TryLock (false);
    }
    VXDCurrentProjectSource& manager;
    const bool locked;
};
} // namespace

VXDParameterHandler::VXDParameterHandler (int instanceNumber)
    : store (instanceNumber)
{
}

VXDParameterHandler::VXDParameterHandler (int instanceNumber, const juce::File& settingsFile)
    : store (instanceNumber, settingsFile)
{
}

VXDParameterHandler::~VXDParameterHandler()
{
    // Releasing the store is what saves the settings. A destructor has no result to return, so a
    // failure is reported on the error stream.
    if (store.Release() == VXDGlobalSettings::SaveResult::failed)
        std::fprintf (stderr, "VXDParameterHandler: the global settings could not be saved\n");
}

void VXDParameterHandler::SetValue (ParameterId id, float value)
{
    store.SetValue (id, value);
}

float VXDParameterHandler::GetValue (ParameterId id) const
{
    return store.GetValue (id);
}

void VXDParameterHandler::ResetStoredDefaults()
{
    store.ResetPresetParameters();
}

// The buffer must hold at least nameBufferSize bytes, as it is cleared to that length whatever the
// name. With no filter manager, or when the lock is not obtained, the name stays empty and length
// is left untouched, so callers should set length beforehand.
void VXDParameterHandler::GetName (ParameterId id, char* buffer, int* length)
{
    if (buffer == nullptr)
        return;
    std::memset (buffer, 0, (size_t) nameBufferSize);

    if (filterManager == nullptr)
        return;
    // Held until the function returns, so the project pointer fetched below is used only under the
    // lock.
    ScopedTryLock lock (*filterManager);
    if (! lock.locked)
        return;

    ComposeName (id, filterManager->GetCurrentProject()).copyToUTF8 (buffer, (size_t) nameBufferSize);
    // Counts UTF-8 bytes, not characters, and is taken after the copy, so it matches a name that
    // was cut to fit the buffer.
    if (length != nullptr)
        *length = (int) std::strlen (buffer);
}

juce::String VXDParameterHandler::GetParameterNameString (ParameterId id)
{
    char buffer[nameBufferSize];
    int length = 0;
    GetName (id, buffer, &length);
    return juce::String::fromUTF8 (buffer);
}

// Track 0 with drum row 1 gives " 1 BD", and track 9 gives "10 BD": the number is padded to two
// places. A row without an abbreviation leaves the number and a blank. Without a project the
// prefix is empty, and names built on it then begin with the blank of their suffix.
juce::String VXDParameterHandler::TrackPrefix (int track, const VXDProjectAttributes* project) const
{
    if (project == nullptr || track < 0 || track >= P::trackCount)
        return {};

    const int row = VXDPresetAttributes::DrumIndexOfAttribute (project->GetTrackAttribute (track, VXDProjectAttributes::drumKey));
    const char* abbreviation = row >= 0 && row < drumAbbreviationCount ? drumAbbreviations[row] : "";

    char text[16];
    std::snprintf (text, sizeof (text), "%2i %s", track + 1, abbreviation);
    return text;
}

juce::String VXDParameterHandler::ChannelPrefix (int channel, const VXDProjectAttributes* project) const
{
    // Channels after the last track are the returns: with 16 tracks, channel 16 is "Return 1".
    if (channel >= P::trackCount)
        return "Return " + Number (channel - P::trackCount + 1);
    return TrackPrefix (channel, project);
}

// A slotNumber of 0 means that the caller has already written the slot into its own prefix. Slot
// 2, knob 3 gives " Fx 2 Parameter 4" as the generic text; with slotNumber 0 it is " Parameter 4".
juce::String VXDParameterHandler::EffectKnobText (ParameterId kindParameter, int knob, int slotNumber) const
{
    const bool trackSlot = slotNumber > 0;
    const juce::String generic = trackSlot ? " Fx " + Number (slotNumber) + " Parameter " + Number (knob + 1)
                                           : " Parameter " + Number (knob + 1);
    if (effectKnobNames == nullptr)
        return generic;

    // The kind parameter carries kind code - 22 as a raw integer; anything
    // that is not one names no kind.
    const float stored = store.GetValue (kindParameter);
    // The range is tested before the cast, because converting a NaN or a float too large for an
    // int is undefined. A stored 3 gives the kind 3 + kindParameterOffset; a rejected value gives
    // -1.
    const int kind = std::isfinite (stored) && std::abs (stored) < 1.0e6f
                         ? (int) stored + VXDEffectKnobNames::kindParameterOffset
                         : -1;

    // Checked before the fixed names are considered, so a kind without a bypass knob shows
    // "Parameter 11" and not "Bypass".
    const int column = effectKnobNames->GetEffectKnobColumn (kind, knob, true);
    if (column == VXDEffectKnobNames::noSuchKnob || column >= effectKnobNames->GetEffectColumnCount (kind))
        return generic;

    const juce::String parameter = knob == bypassKnob   ? juce::String ("Bypass")
                                 : knob == dryWetKnob   ? juce::String ("Dry Wet")
                                                        : effectKnobNames->GetModuleParameterName (kind, column);
    const auto shortName = effectKnobNames->GetEffectShortName (kind);
    return trackSlot ? " " + shortName + " " + Number (slotNumber) + " " + parameter
                     : " " + shortName + " " + parameter;
}

// Indexes and slots from Describe count from 0 and are shown from 1. An empty result means that
// the parameter has no name at present.
juce::String VXDParameterHandler::ComposeName (ParameterId id, const VXDProjectAttributes* project) const
{
    const auto info = ParameterIdTable::Describe (id);
    const int t = info.track;
    // A lambda, so that the project's attribute is read only for the names that start with a track
    // prefix.
    auto prefix = [&] { return TrackPrefix (t, project); };

    switch (info.range)
    {
        case R::trackMute:            return prefix() + " Mute";
        case R::trackSolo:            return prefix() + " Solo";
        // Volumes cover the returns as well as the tracks, hence ChannelPrefix here where its
        // neighbours use the plain track prefix.
        case R::channelVolume:        return ChannelPrefix (t, project) + " Vol";
        case R::trackPan:             return prefix() + " Pan";
        case R::trackSend1:           return prefix() + " S1";
        case R::trackSend2:           return prefix() + " S2";
        case R::trackFilterCutoff:    return prefix() + " Cutoff";
        case R::trackFilterResonance: return prefix() + " Resonance";
        case R::trackFilterType:      return prefix() + " Filter Type";

        case R::assignableKnob:
            if (project == nullptr)
                return prefix() + " Param " + Number (info.index + 1);
            // The attribute key is the common text with the knob's index from 0 appended, while
            // the fallback name above counts from 1.
            return prefix() + " " + project->GetTrackAttribute (t, VXDProjectAttributes::assignParameterKey + Number (info.index));

        case R::insertEffectKnob:
            // Insert slots are numbered inside the knob text; the return and master cases below
            // put the number in front and pass 0.
            return prefix() + EffectKnobText (ParameterIdTable::GetEffectKindParameter (id), info.index, info.slot + 1);
        case R::returnEffectKnob:
            return "Return " + Number (info.slot + 1) + EffectKnobText (ParameterIdTable::GetEffectKindParameter (id), info.index, 0);
        case R::masterEffectKnob:
            return "Master FX " + Number (info.slot + 1) + EffectKnobText (ParameterIdTable::GetEffectKindParameter (id), info.index, 0);

        case R::pad:              return prefix() + " Trig";
        // Index 0 is "Bank A", index 1 "Bank B".
        case R::bankButton:       return "Bank " + juce::String::charToString ((juce::juce_wchar) ('A' + info.index));
        case R::patternButton:    return "Pattern " + Number (info.index + 1);
        case R::padPressMode:     return "Pad " + Number (info.index + 1) + "\nPress (Mute/Solo/Select)";
        case R::trackVelocity:    return prefix() + " Velo";
        case R::secondAssignSlot: return prefix() + " Param " + Number (info.index + 1) + " ";
        // The table has six names, so the index Describe gives for this range must lie in 0 to 5;
        // loopSlicer below needs 0 to 6 for its seven.
        case R::touchLatchMode:   return touchLatchNames[info.index];
        case R::layerGain:        return prefix() + " Layer " + Number (info.index + 1) + " Gain ";

        case R::mainVolume:       return "Main Volume";
        case R::shuffleAmount:    return "Shuffle Amount";
        case R::masterFilterType: return "Master Filter";

        case R::masterFilterCutoff:
        case R::masterFilterResonance:
        {
            const int k = ParameterIdTable::ValueToChoice (store.GetValue (P::masterFilterType), masterFilterTypeCount);
            // A negative choice means that the stored type selects none of the eight filters, and
            // the name is left empty.
            if (k < 0)
                return {};
            return juce::String (masterFilterNames[k]) + (info.range == R::masterFilterCutoff ? " Cut" : " Res");
        }
        case R::masterFilterBypass:
        {
            // Bypass reads the type with 7.5 rather than 7 steps, as it always has.
            const int k = ParameterIdTable::TruncateToIndex (store.GetValue (P::masterFilterType) * 7.5f, masterFilterTypeCount);
            if (k < 0)
                return {};
            return juce::String (masterFilterNames[k]) + " Bypass";
        }

        case R::loopSlicer:  return loopSlicerNames[info.index];
        case R::nextPattern: return "Next Pattern";
        case R::nextBank:    return "Next Bank";
        case R::softClip:    return "Soft Clip";

        case R::globalSetting:
            if (id == P::followMode)
                return "Follow Mode";
            if (id == P::quantiseRecord)
                return "Quantize Record";
            // Settings other than these two return an empty name here and do not reach the
            // "Unused" text at the end.
            return {};

        case R::tempo:
        case R::bpmSpeed:
            return "BPM Speed";

        case R::selectedDrumValue:
        {
            // The drum comes from the value of selectedDrum, not from this id. With choice 2 and a
            // track of drum row 2, the volume reads " 3 SD Vol"; without a project it reads "Drum
            // 3 Vol".
            const int d = ParameterIdTable::ValueToChoice (store.GetValue (P::selectedDrum), P::trackCount);
            if (d < 0)
                return {};
            auto drumPrefix = TrackPrefix (d, project);
            if (drumPrefix.isEmpty())
                drumPrefix = "Drum " + Number (d + 1);
            return drumPrefix + selectedDrumSuffixes[info.index];
        }

        case R::shownInstrumentHalf: return "Show Instruments";
        case R::accentMode:          return "Accent Mode";
        case R::shownStepPage:       return "Current Steps";
        case R::patternResolution:   return "Pattern Resolution";
        case R::patternLength:       return "Pattern Length";
        case R::songMode:            return "Song Mode";
        case R::rollerRate:
        case R::rollerFeel:          return "Roller";
        case R::metronome:           return "Metronome";
        case R::controllerState:     return "Vexel Controller";
        case R::tempoNudge:          return "Tempo";
        case R::fullVelocity:        return "Full Velo";
        case R::tuneMode:            return "TUNE Mode";
        case R::tuneOffset:          return "Tune Offset";
        case R::rollerEffect:        return "Roller Effect";

        default:
            break;
    }

    // Reached by ids whose range has no case above. A host parameter still gets a text with its
    // id, so the host has something to show; other ids get an empty name.
    if (ParameterIdTable::IsHostParameter (id))
        return "Unused " + Number (id);
    return {};
}

} // namespace NORVELL_VEXEL
