/*
 * Turns a host parameter's value into writes for engine modules and into the number, unit and text
 * shown for it. Resolve clears the target list, sets defaults and offers the id to four groups of
 * ranges in turn; the first group that returns true ends the search. Apply then takes the target
 * at the display index and lets the module setter show its raw word against the stored record,
 * unless the row has already given a final shown value. Shown values are kept in a table of
 * atomics, and several texts also read the current values of other parameters.
 */
#include "VXDParameterMapper.h"

#include "VXD/modules/handlers/ParameterWord.h"
#include "VXD/parameters/ParameterIdTable.h"
#include "VXDModuleParameterSetter.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDParameterMapperSource.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/formats/PatternInfoReader.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
namespace U = DisplayUnits;
namespace K = ModuleKinds;
using R = ParameterRange;
using Target = ParameterTarget;

// Engine instances the host parameters drive.
constexpr int Instance (int level, int kind, int number = 0) { return ModuleInstanceTable::FindInstance (level, kind, number); }

constexpr int leftAmplifier = Instance (voiceLevel, K::vca, 0);
constexpr int rightAmplifier = Instance (voiceLevel, K::vca, 1);
constexpr int firstLayerSettings = Instance (voiceLevel, K::sampleServerSettings, 0);
constexpr int sampleOscillator = Instance (voiceLevel, K::sampleOscillator);
constexpr int firstInsertEffect = Instance (programLevel, K::effect, 0);
constexpr int programSpecification = Instance (programLevel, K::progSpec);
constexpr int firstSample = Instance (programLevel, K::sample, 0);
constexpr int firstSampleZone = Instance (programLevel, K::sampleZone, 0);
constexpr int firstTrackFilter = Instance (globalLevel, K::dualStereoFilter, 0); // one per two tracks
constexpr int volumeMixer = Instance (globalLevel, K::mixer20, 0);
constexpr int send1Mixer = Instance (globalLevel, K::mixer20, 1);
constexpr int send2Mixer = Instance (globalLevel, K::mixer20, 2);
constexpr int firstGlobalEffect = Instance (globalLevel, K::effect, 0); // master 1, master 2, return 1, return 2
constexpr int masterMultiModeFilter = Instance (globalLevel, K::multiModeFilter);
constexpr int kernelLevels = Instance (globalLevel, K::globalKernelLevels);
constexpr int kernelSettings = Instance (globalLevel, K::globalKernelSettings);
constexpr int masterStereoFilter = Instance (globalLevel, K::stereoFilter);
constexpr int topSpec = Instance (globalLevel, K::topSpec);
constexpr int beatRepeater = Instance (globalLevel, K::beatRepeater);

// These numbers are pinned at compile time because the code below adds track, slot and layer
// indices to them. If the instance table moved, the build would stop instead of a host parameter
// driving another module.
static_assert (leftAmplifier == 20 && rightAmplifier == 21 && firstLayerSettings == 32 && sampleOscillator == 41);
static_assert (firstInsertEffect == 49 && programSpecification == 55 && firstSample == 56 && firstSampleZone == 1080);
static_assert (firstTrackFilter == 1153 && volumeMixer == 1161 && send1Mixer == 1162 && send2Mixer == 1163);
static_assert (firstGlobalEffect == 1164 && masterMultiModeFilter == 1168 && kernelLevels == 1169);
static_assert (kernelSettings == 1171 && masterStereoFilter == 1172 && topSpec == 1173 && beatRepeater == 1174);

constexpr int globalTrack = 0;
constexpr int fullScale = ParameterWord::fullScale;

// Mixer20 slices: channel c owns level, mute, solo and output columns 4c + 4 to 4c + 7.
constexpr int MixerLevelColumn (int c) { return 4 * c + 4; }
constexpr int MixerMuteColumn (int c) { return 4 * c + 5; }
constexpr int MixerSoloColumn (int c) { return 4 * c + 6; }
// Channel 3, for example, owns columns 16 to 19 and channel 4 starts at 20, so neighbouring slices
// never overlap.
constexpr int MixerOutputColumn (int c) { return 4 * c + 7; }

// Columns of the engine instances.
constexpr int amplifierLevelColumn = 8;
constexpr int trackFilterColumns[2][3] = { { 7, 8, 9 }, { 14, 15, 16 } }; // even / odd track: cutoff, resonance, type
constexpr int layerColumns[4] = { 5, 6, 7, 8 };       // attack start, attack end, release start, release end
constexpr int sampleCountColumns[2] = { 11, 12 };
constexpr int effectKindColumn = 11;
constexpr int chokeMaskFirstColumn = 10;
constexpr int mainVolumeColumn = 5;
constexpr int shuffleColumn = 4;
constexpr int softClipColumn = 24;
constexpr int tempoColumn = 4;
constexpr int syncColumn = 8;
constexpr int stereoFilterCutoff = 7, stereoFilterResonance = 8, stereoFilterType = 9, stereoFilterBypass = 11;
constexpr int multiModeSelect = 3, multiModeMix = 4, multiModeCutoff = 5, multiModeResonance = 6, multiModeBypass = 7;
constexpr int repeaterAction = 8, repeaterEffect = 9, repeaterBypass = 11;

// Typed fields.
constexpr int layerTypedField = 4;
constexpr int layerGainField = 10;
constexpr int zoneTypedField = 6;

constexpr int masterFilterTypeCount = 8;
constexpr int stereoFilterTypeCount = 3; // types 0..2 run on the stereo filter, 3..7 on the multimode filter

// The assignable knobs' entries: after the record's 4-word header, 6 knobs x 4 entries x 15 words.
constexpr int assignmentHeaderWords = 4;
constexpr int assignmentEntryWords = 15;
constexpr int assignmentEntriesPerKnob = 4;
// Word offsets inside one entry. A module entry uses the source words, the column and the minimum
// and maximum; a connection entry uses the source and destination words and both ports, with the
// same minimum, maximum and mode.
enum AssignmentWord
{
    entryType = 0,
    sourceLevel = 2, sourceKind = 3, sourceNumber = 4,
    entryColumn = 5,
    entryMinimum = 7, entryMaximum = 8,
    destinationLevel = 9, destinationKind = 10, destinationNumber = 11,
    sourcePort = 12, destinationPort = 13,
    entryMode = 14,
};
constexpr int entryTypeModule = 1, entryTypeConnection = 2;
// Range mode spreads the knob between the entry's minimum and maximum; offset mode moves a stored
// assignment value up or down around the knob's centre.
constexpr int modeRange = 0, modeOffset = 1;
// The sample counts a zone group knob counts through: bytes 13 and 14 of the first zone's record.
constexpr int zoneCountBytes[2] = { 13, 14 };

constexpr const char* masterFilterTexts[] = { "LPF", "BPF", "HPF", "OB-LPF", "OB-BPF", "OB-HPF", "MMF 1", "MMF 2" };
constexpr const char* rollerEffectTexts[] = { "Roller", "Cut/Res", "Aux1/Aux2", "Vol/Pan" };
constexpr const char* stepPageTexts[] = { " 1 - 16", "17 - 32", "33 - 48", "49 - 64" };
constexpr int resolutionSteps[] = { 2, 4, 6, 8, 12, 16, 24, 32, 48, 64, 128 };
// Taken from the array, so the number of choices follows when a resolution is added or removed.
constexpr int resolutionCount = (int) (sizeof (resolutionSteps) / sizeof (resolutionSteps[0]));

// Slicer effects by bit, lowest first; row 0 is the plain repeat.
constexpr int slicerEffectRows = 7;
constexpr const char* slicerRowNames[slicerEffectRows] = { "Repeat", "Tape ", "Reverse", "Strobe", "Pan", "Repeat Mix", "Bit Crush" };
constexpr const char* slicerEffectNames[slicerEffectRows] = { "Repeat", "Tape", "Reverse", "Strobe", "Pan", "Repeat Mixed", "Bit Crusher" };
constexpr int slicerSizeCount = 7; // entry 6 of every row is empty
// The row comes from SlicerRow and the column from the shown size, so rows must keep the order of
// the two name tables above.
constexpr const char* slicerSizes[slicerEffectRows][slicerSizeCount] = {
    { "1/4", "3/16", "1/8", "1/16", "1/32", "1/64", "" },
    { "8  ", "4  ", "2  ", "1  ", "1/2", "1/4", "" },
    { "1   ", "1/2 ", "1/4 ", "1/8 ", "1/16", "1/32", "" },
    { "1/2'", "3/8'", "1/4'", "1/4 ", "1/8 ", "1/16", "" },
    { "1/4 ", "3/16", "1/8 ", "1/16", "1/32", "1/64", "" },
    { "1   ", "1/2 ", "3/8 ", "1/4", "1/8", "1/16", "" },
    { "2bits", "3bits", "4bits", "5bits", "6bits", "7bits", "" },
};

// Doublings and halvings of the loop texts stop where further steps no
// longer change the text (a float halved 160 times from 64 is 0).
constexpr int maxLoopDoublings = 30;
constexpr int maxLoopHalvings = 160;

int Truncate (float x) noexcept { return ParameterValueFormatter::Truncate (x); }

/** An integer truncated to its low 16 bits, as the engine's words are. */
int16_t Low16 (int x) noexcept { return (int16_t) (uint16_t) ((unsigned) x & 0xffffu); }

/** A normalised value as a parameter word. */
int16_t Word (float v) noexcept { return Low16 (Truncate (v * (float) fullScale)); }

// The lowest set bit wins: bits = 6 has bits 1 and 2 set and gives row 2, while 32 gives row 6.
// With none of the six effect bits set the result is row 0, so the return value can index the row
// tables without a check.
int SlicerRow (int bits) noexcept
{
    for (int row = 1; row < slicerEffectRows; ++row)
        if ((bits & (1 << (row - 1))) != 0)
            return row;
    return 0;
}

// Addresses one column of one module with a raw word. The value keeps only its low 16 bits, so
// 32768 is stored as -32768 with the same bit pattern, which bit masks rely on.
Target Module (int track, int instance, int column, int value) noexcept
{
    Target t;
    t.kind = Target::moduleParameter;
    t.track = (int16_t) track;
    t.instance = (int16_t) instance;
    t.column = (int16_t) column;
    t.value = Low16 (value);
    return t;
}

// Addresses a typed field rather than a column: the field number travels in `column`, the raw word
// is set to -1, and the real value goes into `typed`, which the two helpers below fill.
Target Typed (int track, int instance, int field) noexcept
{
    Target t;
    t.kind = Target::typedField;
    t.track = (int16_t) track;
    t.instance = (int16_t) instance;
    t.column = (int16_t) field;
    t.value = -1;
    return t;
}

Target TypedInt8 (int track, int instance, int field, int value) noexcept
{
    auto t = Typed (track, instance, field);
    t.typed.SetInt8 (value);
    return t;
}

Target TypedFloat (int track, int instance, int field, float value) noexcept
{
    auto t = Typed (track, instance, field);
    t.typed.SetFloat (value);
    return t;
}

/** The pan law: the position p and the two amplifier words. */
float PanLaw (int track, float v, ParameterTargetList& targets) noexcept
{
    // Dividing by atan(3) makes the ends exact: v = 0 gives x = -3 and p = 0, v = 1 gives p = 1.
    // At the centre p is 0.5 and both amplifiers get 0.75 of full scale; at p = 0 the left one
    // gets full scale and the right one 0.
    const float x = 6.0f * (v - 0.5f);
    const float p = (std::atan (x) / std::atan (3.0f) + 1.0f) * 0.5f;
    // Programs sit on engine tracks from 1 upwards because track 0 is the global one, hence track
    // + 1 here and in the other per-track targets.
    targets[0] = Module (track + 1, leftAmplifier, amplifierLevelColumn, Word (1.0f - p * p));
    targets[1] = Module (track + 1, rightAmplifier, amplifierLevelColumn, Word (1.0f - (p - 1.0f) * (p - 1.0f)));
    return p;
}

// Consulted only for ids that no range group handles; it changes the unit of the shown value and
// nothing else.
bool IsToggleShownAsOnOff (ParameterId id) noexcept
{
    switch (id)
    {
        case P::loopMode: case P::followMode: case P::quantiseRecord: case P::accentMode:
        case P::songMode: case P::metronome: case P::fullVelocity: case P::tuneMode:
            return true;
        default:
            return false;
    }
}

juce::String Number (int n) { return juce::String (n); }
} // namespace

VXDParameterMapper::VXDParameterMapper()
{
    // Each entry starts as 0.0f with unit 0, so a read before the first store gives a defined
    // value.
    for (auto& entry : displayTable)
        entry.store (0, std::memory_order_relaxed);
}

void VXDParameterMapper::SetSelectedDrumValue (float value) noexcept
{
    // A negative choice means the value names no drum, and the earlier selection stays.
    const int drum = ParameterIdTable::ValueToChoice (value, P::trackCount);
    if (drum >= 0)
        SetSelectedDrum (drum);
}

void VXDParameterMapper::SetSelectedDrum (int drum) noexcept
{
    // The selected drum is later used directly to compute mixer columns and filter instances, so
    // out-of-range numbers are dropped here. Relaxed order is enough because the byte stands alone
    // and publishes no other data.
    if (drum >= 0 && drum < P::trackCount)
        selectedDrum.store ((uint8_t) drum, std::memory_order_relaxed);
}

float VXDParameterMapper::GetValue (ParameterId id) const noexcept
{
    // Without a chunk manager every parameter reads as 0, so code that depends on another
    // parameter, such as the master filter type, then takes its first choice.
    return chunkManager != nullptr ? chunkManager->GetParameterHandler().GetValue (id) : 0.0f;
}

const int16_t* VXDParameterMapper::GetRecord (int track, int instance, int& lengthWords) const noexcept
{
    lengthWords = 0;
    if (chunkManager == nullptr)
        return nullptr;
    const int16_t* record = chunkManager->GetModuleRecord (track, instance, lengthWords);
    // A missing record and an empty one are reported alike, as null with length 0, so callers need
    // only the null test before they check the length for the word they want.
    if (record == nullptr || lengthWords <= 0)
    {
        lengthWords = 0;
        return nullptr;
    }
    return record;
}

void VXDParameterMapper::StoreDisplayValue (ParameterId id, float shown, int unit) noexcept
{
    if (! ParameterIdTable::IsValid (id))
        return;
    uint32_t bits;
    std::memcpy (&bits, &shown, sizeof (bits));
    // The unit fills the upper 32 bits and the float's bits the lower 32. Storing both in a single
    // atomic word keeps a reader from pairing a new value with an old unit.
    displayTable[(size_t) id].store ((uint64_t) (uint32_t) unit << 32 | bits, std::memory_order_relaxed);
}

bool VXDParameterMapper::GetDisplayValue (ParameterId id, float& shown, int& unit) const noexcept
{
    // Both outputs are reset before the id is checked, so they hold 0 even when the call returns
    // false.
    shown = 0.0f;
    unit = 0;
    if (! ParameterIdTable::IsValid (id))
        return false;
    const uint64_t entry = displayTable[(size_t) id].load (std::memory_order_relaxed);
    const auto bits = (uint32_t) entry;
    std::memcpy (&shown, &bits, sizeof (shown));
    // Going through uint32_t restores the unit exactly as it was stored, a negative one included.
    unit = (int) (uint32_t) (entry >> 32);
    return true;
}

void VXDParameterMapper::ResolveParameter (ParameterId id, float value, ParameterTargetList& targets, int& displayIndex,
                                           float& shown, int& unit) noexcept
{
    // Passing true lets rows with a final shown value store it in the display table as part of
    // resolving.
    Resolve (id, value, targets, displayIndex, shown, unit, true);
}

// Fills the target list and the display result for one id. It may read other parameters and the
// stored records, but it writes nothing to a module: the targets only describe the writes. With
// `storeFinal` false the display table stays untouched too.
void VXDParameterMapper::Resolve (ParameterId id, float v, ParameterTargetList& targets, int& displayIndex,
                                  float& shown, int& unit, bool storeFinal) noexcept
{
    // Rows fill only the targets they need, so the rest must be cleared first or the list would
    // still carry writes from an earlier call.
    for (auto& target : targets)
        target.Clear();
    // These defaults suit the common row, whose shown value comes from the module behind the first
    // target. Rows that differ override them.
    displayIndex = 0;
    shown = v;
    unit = U::plain;

    // The groups write through this bundle into the caller's variables; nothing is copied back
    // after they return.
    Resolution r { id, v, ParameterIdTable::Describe (id), targets, displayIndex, shown, unit, storeFinal };
    // An id without a range gets no target and shows its own value, which is not stored.
    if (r.info.range == R::invalid)
    {
        displayIndex = finalDisplay;
        return;
    }
    // The calls short-circuit, so at most one group handles the id. A group returns false only for
    // rows it leaves to the code below.
    if (ResolveTrackMix (r) || ResolveTrackSound (r) || ResolveEffects (r) || ResolveMaster (r))
        return;

    if (id == P::clockMode)
    {
        targets[0] = Module (globalTrack, kernelSettings, syncColumn, Truncate (v));
        return;
    }

    // What is left drives no module: no target is set, and the value itself is shown and stored.
    ShowFinal (r, v, IsToggleShownAsOnOff (id) ? U::onOff : U::plain, true);
}

// Marks the shown value as complete, so Apply does not ask a module for it. Targets already set
// are kept: a pan row still writes its two amplifiers while the position is shown. The value
// reaches the display table only if both the row and the caller allow it.
void VXDParameterMapper::ShowFinal (Resolution& r, float value, int displayUnit, bool store) noexcept
{
    // Rows whose shown value is final; the ones marked also store it here.
    r.displayIndex = finalDisplay;
    r.shown = value;
    r.unit = displayUnit;
    if (store && r.storeFinal)
        StoreDisplayValue (r.id, value, displayUnit);
}

bool VXDParameterMapper::ResolveTrackMix (Resolution& r) noexcept
{
    const float v = r.v;
    const ParameterIdInfo& info = r.info;
    const int t = r.info.track;
    ParameterTargetList& targets = r.targets;
    int& displayIndex = r.displayIndex;
    float& shown = r.shown;
    switch (r.info.range)
    {
        case R::channelVolume:
            targets[0] = Module (globalTrack, volumeMixer, MixerLevelColumn (t), Word (v));
            return true;

        case R::trackPan:
            // The law fills targets 0 and 1 and returns the position p, which is shown in place of
            // either amplifier word.
            ShowFinal (r, PanLaw (t, v, targets), U::pan, true);
            return true;

        case R::trackMute:
        case R::trackSolo:
        {
            // The channel's slice has the same columns in all three mixers, so one column number
            // serves them all. Each mixer has its own flag, and both sends must be written along
            // with the volume mixer for the track's state to match everywhere.
            const int column = info.range == R::trackMute ? MixerMuteColumn (t) : MixerSoloColumn (t);
            targets[0] = Module (globalTrack, volumeMixer, column, Truncate (v));
            targets[1] = Module (globalTrack, send1Mixer, column, Truncate (v));
            targets[2] = Module (globalTrack, send2Mixer, column, Truncate (v));
            return true;
        }

        case R::trackSend1:
            targets[0] = Module (globalTrack, send1Mixer, MixerLevelColumn (t), Word (v));
            return true;

        case R::trackSend2:
            targets[0] = Module (globalTrack, send2Mixer, MixerLevelColumn (t), Word (v));
            return true;

        case R::trackFilterCutoff:
            // One filter instance serves two tracks: track 5 uses the third instance, 1153 + 2 =
            // 1155, and as an odd track the second column row, so its cutoff is column 14.
            targets[0] = Module (globalTrack, firstTrackFilter + t / 2, trackFilterColumns[t % 2][0], Word (v));
            return true;

        case R::trackFilterResonance:
            targets[0] = Module (globalTrack, firstTrackFilter + t / 2, trackFilterColumns[t % 2][1], Word (v));
            return true;

        case R::trackFilterType:
            // Truncation splits the range into steps: below 0.5 gives type 0, from 0.5 gives type
            // 1, and only 1.0 reaches type 2.
            targets[0] = Module (globalTrack, firstTrackFilter + t / 2, trackFilterColumns[t % 2][2], Truncate (v * 2.0f));
            return true;

        case R::automationLaneValue:
            // The automation values of lanes 0 to 11 act as the ids they automate.
            switch (info.index)
            {
                case 0: targets[0] = Module (globalTrack, firstTrackFilter + t / 2, trackFilterColumns[t % 2][0], Word (v)); return true;
                case 1: targets[0] = Module (globalTrack, firstTrackFilter + t / 2, trackFilterColumns[t % 2][1], Word (v)); return true;
                case 2: targets[0] = Module (globalTrack, volumeMixer, MixerLevelColumn (t), Word (v)); return true;
                case 3: ShowFinal (r, PanLaw (t, v, targets), U::pan, true); return true;
                case 4: targets[0] = Module (globalTrack, send1Mixer, MixerLevelColumn (t), Word (v)); return true;
                case 5: targets[0] = Module (globalTrack, send2Mixer, MixerLevelColumn (t), Word (v)); return true;
                // Lane 6 maps to knob 0 and lane 11 to knob 5, with the same result as turning the
                // knob itself.
                default: ResolveAssignableKnob (t, info.index - 6, v, targets, displayIndex, shown); return true;
            }

        case R::outputRouting:
            targets[0] = Module (globalTrack, volumeMixer, MixerOutputColumn (t), Truncate (v));
            return true;

        case R::chokeGroup:
        {
            // Group g (1..16) is bit g - 1 of the mask; 0 and anything that
            // names no group give no bit.
            const int bit = ParameterIdTable::TruncateToIndex (v - 1.0f, P::trackCount);
            // Group 3 gives bit 2 and the mask 4. Group 16 gives 1 << 15, which Module keeps as
            // the same 16 bits. Each track has a column of its own, from 10 upwards.
            targets[0] = Module (globalTrack, kernelSettings, chokeMaskFirstColumn + t, bit < 0 ? 0 : 1 << bit);
            return true;
        }

        case R::selectedDrumValue:
        {
            // Read once, so the whole row uses the same drum even if the selection changes while
            // it is being resolved.
            const int d = GetSelectedDrum();
            switch (info.index)
            {
                case 0: targets[0] = Module (globalTrack, volumeMixer, MixerLevelColumn (d), Word (v)); return true;
                // Unlike the per-track pan row, this one hands the position back without storing
                // it in the display table.
                case 1: ShowFinal (r, PanLaw (d, v, targets), U::pan, false); return true;
                case 2: targets[0] = Module (globalTrack, firstTrackFilter + d / 2, trackFilterColumns[d % 2][0], Word (v)); return true;
                case 3: targets[0] = Module (globalTrack, firstTrackFilter + d / 2, trackFilterColumns[d % 2][1], Word (v)); return true;
                case 4: targets[0] = Module (globalTrack, send1Mixer, MixerLevelColumn (d), Word (v)); return true;
                default: targets[0] = Module (globalTrack, send2Mixer, MixerLevelColumn (d), Word (v)); return true;
            }
        }

        default:
            return false;
    }
}

bool VXDParameterMapper::ResolveTrackSound (Resolution& r) noexcept
{
    const ParameterId id = r.id;
    const float v = r.v;
    const ParameterIdInfo& info = r.info;
    const int t = r.info.track;
    ParameterTargetList& targets = r.targets;
    int& displayIndex = r.displayIndex;
    float& shown = r.shown;
    switch (r.info.range)
    {
        case R::spareHostSlot:
            // Returning true with no target set ends the search before the fallback in Resolve,
            // which would otherwise store a shown value. Lower spare ids return false and do take
            // that fallback.
            if (id >= P::secondSpareHostSlots)
                return true; // these spare slots resolve to nothing and keep their display
            return false;

        case R::assignableKnob:
            ResolveAssignableKnob (t, info.index, v, targets, displayIndex, shown);
            return true;

        case R::layerTypedSetting:
            // The layer number picks the sample instance, so layer 2 of a track is the first
            // sample instance plus 2, on that track's program.
            targets[0] = TypedInt8 (t + 1, firstSample + info.index, layerTypedField, Truncate (v));
            return true;

        case R::layerAttackStart:
        case R::layerAttackEnd:
        case R::layerReleaseStart:
        case R::layerReleaseEnd:
        {
            // The difference is an index into the layer columns, so the four range names must stay
            // consecutive and in that column order. The release start, for instance, gives 2 and
            // so column 7.
            const int which = (int) info.range - (int) R::layerAttackStart;
            targets[0] = Module (t + 1, firstLayerSettings + info.index, layerColumns[which], Word (v));
            return true;
        }

        case R::layerGain:
            // The gain goes out as the float it arrives as, without scaling to a parameter word.
            targets[0] = TypedFloat (t + 1, firstSample + info.index, layerGainField, v);
            return true;

        case R::sampleCount1:
            // The count is sent as a whole number rather than scaled to full scale; any fraction
            // is cut off.
            targets[0] = Module (t + 1, sampleOscillator, sampleCountColumns[0], Truncate (v));
            return true;

        case R::sampleCount2:
            targets[0] = Module (t + 1, sampleOscillator, sampleCountColumns[1], Truncate (v));
            return true;

        case R::zoneTypedSetting:
            // Addresses the program's first sample zone, whatever the row's index.
            targets[0] = TypedInt8 (t + 1, firstSampleZone, zoneTypedField, Truncate (v));
            return true;

        default:
            return false;
    }
}

bool VXDParameterMapper::ResolveEffects (Resolution& r) noexcept
{
    const ParameterId id = r.id;
    const float v = r.v;
    const ParameterIdInfo& info = r.info;
    const int t = r.info.track;
    ParameterTargetList& targets = r.targets;
    switch (r.info.range)
    {
        case R::insertEffectKind:
            targets[0] = Module (t + 1, firstInsertEffect + info.slot, effectKindColumn, Truncate (v));
            return true;

        case R::masterEffectKind:
        case R::returnEffectKind:
            // The distance from the first master effect's id is used as the instance offset, so
            // the kind ids of master 1, master 2, return 1 and return 2 must stay consecutive and
            // in this order.
            targets[0] = Module (globalTrack, firstGlobalEffect + (id - P::masterEffect1Kind), effectKindColumn, Truncate (v));
            return true;

        case R::insertEffectKnob:
        case R::insertEffectKnobAutomation:
            ResolveEffectKnob (t, info.slot, info.index, true, v, targets[0]);
            return true;

        case R::insertEffectSecondPage:
            ResolveEffectKnob (t, info.slot, info.index, false, v, targets[0]);
            return true;

        case R::returnEffectKnob:
        case R::returnEffectSecondPage:
            // Any channel from the track count upwards selects the global effects. The added 2
            // skips the two masters, so return slot 0 becomes instance 1164 + 2 = 1166.
            ResolveEffectKnob (P::trackCount + info.slot, 2 + info.slot, info.index, info.range == R::returnEffectKnob, v, targets[0]);
            return true;

        case R::masterEffectKnob:
        case R::masterEffectSecondPage:
            // The channel is again past the tracks, and the slot is used unshifted: slots 0 and 1
            // are instances 1164 and 1165.
            ResolveEffectKnob (P::trackCount + 2, info.slot, info.index, info.range == R::masterEffectKnob, v, targets[0]);
            return true;

        default:
            return false;
    }
}

bool VXDParameterMapper::ResolveMaster (Resolution& r) noexcept
{
    const ParameterId id = r.id;
    const float v = r.v;
    ParameterTargetList& targets = r.targets;
    switch (r.info.range)
    {
        case R::mainVolume:
            targets[0] = Module (globalTrack, kernelLevels, mainVolumeColumn, Word (v));
            return true;

        case R::shuffleAmount:
            // The full travel of the parameter covers only half the word range: v = 1 sends half
            // of full scale.
            targets[0] = Module (globalTrack, topSpec, shuffleColumn, Word (v * 0.5f));
            return true;

        case R::masterFilterCutoff:
        {
            // The cutoff goes to whichever filter runs the current type, so that type is read
            // here. Adding 0.5 before truncating rounds to the nearest of eight types: a stored
            // 3/7 gives 3.5 and so type 3, the first one on the multimode filter.
            const int f = Truncate (GetValue (P::masterFilterType) * 7.0f + 0.5f);
            targets[0] = f < stereoFilterTypeCount ? Module (globalTrack, masterStereoFilter, stereoFilterCutoff, Word (v))
                                                   : Module (globalTrack, masterMultiModeFilter, multiModeCutoff, Word (v));
            return true;
        }

        case R::masterFilterResonance:
        {
            const int f = Truncate (GetValue (P::masterFilterType) * 7.0f + 0.5f);
            if (f >= 0 && f < stereoFilterTypeCount)
            {
                targets[0] = Module (globalTrack, masterStereoFilter, stereoFilterResonance, Word (v));
                return true;
            }
            // For types 6 and 7 the same knob also moves the filter's mix, in opposite directions:
            // v = 0.25 sends a mix of 0.25 for type 6 and 0.75 for type 7. The other multimode
            // types leave the mix as it is.
            targets[0] = Module (globalTrack, masterMultiModeFilter, multiModeResonance, Word (v));
            if (f == 6)
                targets[1] = Module (globalTrack, masterMultiModeFilter, multiModeMix, Word (v));
            else if (f == 7)
                targets[1] = Module (globalTrack, masterMultiModeFilter, multiModeMix, Word (1.0f - v));
            return true;
        }

        case R::masterFilterType:
        {
            const int g = Truncate (v * 7.0f + 0.5f);
            // Types 0 to 2 go straight to the stereo filter as its own type number. Types 3 to 7
            // are settings of the multimode filter: type 4 selects 0, the others select 1, and
            // types 3 and 5 are told apart by a mix of 0 or full scale. Types 6 and 7 write no mix
            // here, since the resonance row sets it.
            if (g >= 0 && g < stereoFilterTypeCount)
                targets[0] = Module (globalTrack, masterStereoFilter, stereoFilterType, g);
            else if (g == 3)
            {
                targets[0] = Module (globalTrack, masterMultiModeFilter, multiModeSelect, 1);
                targets[1] = Module (globalTrack, masterMultiModeFilter, multiModeMix, 0);
            }
            else if (g == 4)
                targets[0] = Module (globalTrack, masterMultiModeFilter, multiModeSelect, 0);
            else if (g == 5)
            {
                targets[0] = Module (globalTrack, masterMultiModeFilter, multiModeSelect, 1);
                targets[1] = Module (globalTrack, masterMultiModeFilter, multiModeMix, fullScale);
            }
            else
                targets[0] = Module (globalTrack, masterMultiModeFilter, multiModeSelect, 1);
            // The shown value is the whole type number, which TextOf uses as an index into the
            // filter names; the targets alone could not give it, as several types share the same
            // select word.
            ShowFinal (r, (float) g, U::plain, true);
            return true;
        }

        case R::masterFilterBypass:
            // Which filter is in use depends on the type, so the bypass goes to both and still
            // holds after the type changes.
            targets[0] = Module (globalTrack, masterStereoFilter, stereoFilterBypass, Truncate (v));
            targets[1] = Module (globalTrack, masterMultiModeFilter, multiModeBypass, Truncate (v));
            return true;

        case R::loopSlicer:
            switch (id)
            {
                // Gives 0 to 5 for v from 0 to 1, matching the six sizes that have a text in each
                // slicer row.
                case P::slicerSize:   targets[0] = Module (globalTrack, beatRepeater, repeaterAction, Truncate (v * 5.0f)); return true;
                case P::slicerBypass: targets[0] = Module (globalTrack, beatRepeater, repeaterBypass, Truncate (v)); return true;
                // The result is read as effect bits: v = 0.5 gives 16, which is bit 4 and so row
                // 5, and v = 1 gives 32 for row 6.
                case P::slicerEffect: targets[0] = Module (globalTrack, beatRepeater, repeaterEffect, Truncate (v * 32.0f)); return true;
                default: break;
            }
            // Other ids of this range drive no module and fall through to the plain display at the
            // end of Resolve.
            return false;

        case R::softClip:
            targets[0] = Module (globalTrack, topSpec, softClipColumn, Truncate (v));
            return true;

        case R::tempo:
            targets[0] = Module (globalTrack, kernelSettings, tempoColumn, Word (v));
            return true;

        default:
            return false;
    }
}

// Finds the engine column of one effect knob. The column depends on the effect loaded in the slot,
// so the stored record is read first; when the record or the knob is missing, the target stays
// cleared and nothing is written.
void VXDParameterMapper::ResolveEffectKnob (int channel, int slot, int knob, bool mainPage, float v,
                                            ParameterTarget& target) const noexcept
{
    // Tracks address their program's slot; returns and masters the project's
    // effects 1164.. (master 1, master 2, return 1, return 2).
    const bool trackSlot = channel < P::trackCount;
    const int track = trackSlot ? channel + 1 : globalTrack;
    const int instance = trackSlot ? firstInsertEffect + slot : firstGlobalEffect + slot;

    int length = 0;
    const int16_t* record = GetRecord (track, instance, length);
    // The effect kind is read from this column next, so the record must reach past it.
    if (record == nullptr || length <= effectKindColumn)
        return;

    // The kind is the high byte of the word: 0x0300 gives 3. The unsigned cast comes before the
    // shift so that kinds from 128 up do not turn negative.
    const int kind = (int) ((uint16_t) record[effectKindColumn] >> 8);
    const int nested = GetEffectKnobColumn (kind, knob, mainPage);
    if (nested == EffectKnobTable::noSuchKnob)
        return; // a knob the kind lacks writes nothing

    // A main-page knob has its own maximum, which depends on the effect; second-page knobs run to
    // full scale.
    const int m = mainPage ? GetEffectKnobMax (kind, knob) : EffectKnobTable::fullScale;
    // The table counts columns within the nested effect, so the container's offset is added to
    // reach the same column from outside.
    target = Module (track, instance, nested + EffectKnobTable::containerColumnOffset, Truncate ((float) m * v));
}

// One knob can drive up to four destinations, each from its own entry in the program's record. All
// are resolved into the matching targets, while a separate parameter says which of them is shown.
void VXDParameterMapper::ResolveAssignableKnob (int track, int knob, float v, ParameterTargetList& targets,
                                                int& displayIndex, float& shown) const noexcept
{
    // The ids run knob by knob within a track, then track by track, and this sum relies on that
    // layout.
    const ParameterId shownEntryId = P::assignShownEntry + P::assignableKnobCount * track + knob;
    const int shownEntry = ParameterIdTable::TruncateToIndex (GetValue (shownEntryId), assignmentEntriesPerKnob);
    // An index outside the four entries falls back to the first. This is set before the early
    // returns, so the display index is in range even when no record is found.
    displayIndex = shownEntry < 0 ? 0 : shownEntry;

    if (chunkManager == nullptr)
        return;

    int length = 0;
    const int16_t* record = GetRecord (track + 1, programSpecification, length);
    if (record == nullptr)
        return;

    for (int j = 0; j < assignmentEntriesPerKnob; ++j)
    {
        // For knob 2, entry 1 this is 4 + (2 x 4 + 1) x 15 = 139, and the entry ends at word 153.
        const int first = assignmentHeaderWords + (knob * assignmentEntriesPerKnob + j) * assignmentEntryWords;
        // An entry must fit whole. If the record is too short, this target and those after it stay
        // cleared.
        if (first + assignmentEntryWords > length)
            return;
        ResolveAssignmentEntry (track, knob, j, record + first, v, targets[(size_t) j], shown);
    }
}

// Turns one stored entry into one target. An unknown type or mode, or an instance the table does
// not know, leaves the target cleared, so an unused entry writes nothing.
void VXDParameterMapper::ResolveAssignmentEntry (int track, int knob, int entry, const int16_t* words, float v,
                                                 ParameterTarget& target, float& shown) const noexcept
{
    target.Clear();
    const int type = words[entryType];
    const int mode = words[entryMode];
    const int minimum = words[entryMinimum];
    const int maximum = words[entryMaximum];
    const int programTrack = track + 1;

    // With minimum 20, maximum 100 and v = 0.25 this gives 80 x 0.25 + 20 = 40. A minimum above
    // the maximum simply reverses the knob.
    auto rangeValue = [&] { return Truncate ((float) (maximum - minimum) * v + (float) minimum); };
    // The centre position changes nothing: a stored 0.3 with v = 0.7 gives 0.5, and with v = 0.5
    // stays 0.3. The chunk manager is used without a test, so the caller must have checked it.
    auto offsetWord = [&] { return Word (chunkManager->GetAssignmentValue (programTrack, knob, entry) + v - 0.5f); };

    if (type == entryTypeModule)
    {
        const int kind = words[sourceKind];
        const int instance = ModuleInstanceTable::FindInstance (words[sourceLevel], kind, words[sourceNumber]);
        const int column = words[entryColumn];
        if (instance < 0)
            return;

        if (mode == modeRange)
        {
            if (kind != K::sampleZoneGroup)
            {
                target = Module (programTrack, instance, column, rangeValue());
                return;
            }
            // Zone group settings are typed fields, so they take the knob position as a float and
            // the entry's minimum and maximum are not used.
            target = TypedFloat (programTrack, instance, column, v);
            if (column == 1 || column == 2)
            {
                // A zone group knob counts through the samples of the first zone: 1..n.
                int zoneLength = 0;
                const int16_t* zone = GetRecord (programTrack, firstSampleZone, zoneLength);
                const int byte = zoneCountBytes[column - 1];
                // The record length is in words and the count is a single byte, hence the doubling
                // before the comparison.
                if (zone != nullptr && byte < zoneLength * 2)
                {
                    const int n = reinterpret_cast<const uint8_t*> (zone)[byte];
                    // The range is cut into n equal steps: with n = 4, v = 0.5 gives s = 2 and
                    // shows 3. At v = 1 s would equal n, so it steps back by one and shows 4. With
                    // no samples s becomes -1 and 0 is shown.
                    int s = juce::jlimit (0, n, Truncate ((float) n * v));
                    if (s == n)
                        --s;
                    shown = (float) (s + 1);
                }
            }
            return;
        }
        if (mode == modeOffset)
            target = Module (programTrack, instance, column, offsetWord());
        return;
    }

    if (type == entryTypeConnection)
    {
        const int source = ModuleInstanceTable::FindInstance (words[sourceLevel], words[sourceKind], words[sourceNumber]);
        const int destination = ModuleInstanceTable::FindInstance (words[destinationLevel], words[destinationKind], words[destinationNumber]);
        // Both ends and the mode are checked before the first write, so a connection target is
        // either complete or still cleared.
        if (source < 0 || destination < 0 || (mode != modeRange && mode != modeOffset))
            return;

        target.kind = Target::connectionAmount;
        target.track = (int16_t) programTrack;
        target.instance = (int16_t) source;
        target.column = words[sourcePort];
        target.destinationInstance = (int16_t) destination;
        target.destinationPort = words[destinationPort];
        // Only the two known modes get this far, so whatever is not range mode is offset mode.
        target.value = mode == modeRange ? Low16 (rangeValue()) : offsetWord();
    }
}

// True means the module's handler supplied `shown` and `unit`. False can still leave a usable
// final value in them, already stored if its row stores one.
bool VXDParameterMapper::ApplyModuleParameter (ParameterId id, float value, float& shown, int& unit) noexcept
{
    int displayIndex = 0;
    return Apply (id, value, shown, unit, true, displayIndex);
}

bool VXDParameterMapper::Apply (ParameterId id, float value, float& shown, int& unit, bool storeFinal,
                                int& displayIndex) noexcept
{
    ParameterTargetList targets;
    Resolve (id, value, targets, displayIndex, shown, unit, storeFinal);
    // Rows that gave a final shown value leave here, since no target of theirs is meant for
    // display.
    if (displayIndex < 0 || displayIndex >= maxParameterTargets)
        return false;

    const auto& target = targets[(size_t) displayIndex];
    // Typed fields and connections have no raw column word a handler could show, and a cleared
    // target has nothing to show, so all of these return false.
    if (target.kind != Target::moduleParameter || ! target.IsValid() || moduleSetter == nullptr)
        return false;

    int length = 0;
    const int16_t* record = GetRecord (target.track, target.instance, length);
    if (record == nullptr)
        return false;

    // The kind comes from the instance's place in the table, not from the record's contents.
    const int kind = ModuleInstanceTable::GetKind (target.instance);
    // The handler gets copies, so a failure leaves the caller with the value and unit that Resolve
    // chose.
    float handlerShown = shown;
    int handlerUnit = unit;
    if (! moduleSetter->ShowModuleParameter (kind, record, length, target.value, target.column, engineData,
                                             handlerShown, handlerUnit))
        return false;
    shown = handlerShown;
    unit = handlerUnit;
    return true;
}

juce::String VXDParameterMapper::GetParameterName (ParameterId id)
{
    if (chunkManager == nullptr)
        return {};
    return chunkManager->GetParameterHandler().GetParameterNameString (id);
}

void VXDParameterMapper::GetParameterNameChars (ParameterId id, char* buffer, int* length)
{
    if (buffer == nullptr)
        return;
    if (chunkManager == nullptr)
    {
        // The whole name buffer is cleared, so the caller must provide at least nameBufferSize
        // bytes even when no chunk manager is set. `length` is not written in this case.
        std::memset (buffer, 0, (size_t) VXDParameterHandler::nameBufferSize);
        return;
    }
    chunkManager->GetParameterHandler().GetName (id, buffer, length);
}

// Reads the last stored display value instead of resolving the parameter again, so the text is
// only as recent as the last store for this id.
juce::String VXDParameterMapper::GetParameterText (ParameterId id)
{
    float shown = 0.0f;
    int unit = 0;
    if (! GetDisplayValue (id, shown, unit))
        return {};
    return TextOf (id, shown, unit);
}

// Gives the text for a value the parameter need not have. Nothing is stored while it is worked
// out, so asking does not disturb the display value of the current setting. A value shown by a
// handler goes straight to the unit formatter; a final one goes through the texts chosen by id.
juce::String VXDParameterMapper::GetParameterTextForValue (ParameterId id, float value)
{
    float shown = value;
    int unit = U::plain;
    int displayIndex = 0;
    if (Apply (id, value, shown, unit, false, displayIndex))
        return FormatParameterValue (unit, shown);
    // A final shown value needs no module to be shown.
    if (displayIndex == finalDisplay && ParameterIdTable::IsValid (id))
        return TextOf (id, shown, unit);
    // Reached when the display depends on a module that could not show it, for example for lack of
    // a record.
    return {};
}

// Looks up the pattern that the current bank and pattern parameters name, out of 4 banks of 16.
// Without a chunk manager or reader, or with an index out of range, the length is 0.
int VXDParameterMapper::GetCurrentPatternLength() const noexcept
{
    if (chunkManager == nullptr)
        return 0;
    const PatternInfoReader* reader = chunkManager->GetPatternReader();
    const int bank = ParameterIdTable::TruncateToIndex (GetValue (P::currentBank), 4);
    const int pattern = ParameterIdTable::TruncateToIndex (GetValue (P::currentPattern), 16);
    if (reader == nullptr || bank < 0 || pattern < 0)
        return 0;
    return reader->GetPatternLength ((uint8_t) bank, (uint8_t) pattern);
}

// Ids with their own wording are handled first and the rest go to the unit formatter. `s` is the
// shown value, which for module parameters need not equal the normalised one. Cases that index a
// table check the range first and give an empty text outside it.
juce::String VXDParameterMapper::TextOf (ParameterId id, float s, int unit) const
{
    const int si = Truncate (s);
    switch (id)
    {
        case P::masterFilterType:
            return si >= 0 && si < masterFilterTypeCount ? juce::String (masterFilterTexts[si]) : juce::String();

        case P::loopDivide:
        {
            const int m = juce::jmax (1, Truncate (GetValue (P::loopDivisions)));
            float e = (float) m * s;
            // The text starts at 1/2 and the denominator doubles once for each started unit of e.
            // With 4 divisions and s = 0.5, e is 2 and the text is 1/8. The limit on doublings
            // keeps n well within 64 bits.
            int64_t n = 2;
            for (int i = 0; e > 0.0f && i < maxLoopDoublings; ++i, e -= 1.0f)
                n *= 2;
            return "1/" + juce::String (n);
        }
        case P::loopMoveMode:
            return juce::String ("Shift by ") + (s != 0.0f ? "one step" : "loop size");
        case P::loopPosition:
        {
            const int length = GetCurrentPatternLength();
            const int m = juce::jmax (1, Truncate (GetValue (P::loopDivisions)));
            const int halvings = juce::jlimit (0, maxLoopHalvings, Truncate (GetValue (P::loopDivide) * (float) m));
            // The loop starts as half the pattern in whole steps and is then halved as often as
            // the divide setting asks. For 16 steps, 4 divisions and a divide of 0.5 it is 8, then
            // 4, then 2 steps.
            float h = (float) (length / 2);
            for (int i = 0; i < halvings; ++i)
                h *= 0.5f;
            float r;
            if (GetValue (P::loopMoveMode) == 0.0f)
            {
                // A length below 2 makes h zero, so the division is skipped and the text stays at
                // step 1.
                if (h > 0.0f)
                {
                    const float q = (float) length / h;
                    // One loop length is taken off so that the last position still holds a whole
                    // loop: 16 steps with a loop of 2 give q = 8 and r = 14. The position then
                    // runs from step 1 at s = 0 to step 15 at s = 1.
                    r = (q > 1.0f ? q - 1.0f : q) * h;
                }
                else
                    r = 0.0f;
            }
            else
                r = (float) length - h;
            return "Step " + Number (Truncate (s * r + 1.0f));
        }
        case P::slicerSize:
        {
            // The size text depends on the current slicer effect as well as on the size, because
            // each effect has its own list of lengths.
            const int row = SlicerRow (Truncate (GetValue (P::slicerEffect) * 32.0f));
            const char* size = si >= 0 && si < slicerSizeCount ? slicerSizes[row][si] : "";
            return juce::String (slicerRowNames[row]) + " " + size;
        }
        case P::slicerEffect:
            return slicerEffectNames[SlicerRow (si)];
        case P::nextPattern:
            // Rounds to the nearest of 16 patterns and counts from 1: 0 shows 1 and 1.0 shows 16.
            return juce::String ((int64_t) Truncate (s * 15.0f + 0.5f) + 1);
        case P::nextBank:
            return juce::String ((int64_t) Truncate (s * 3.0f + 0.5f) + 1);
        case P::shownInstrumentHalf:
            return s != 0.0f ? " 9 - 16" : "1 - 8";
        case P::shownStepPage:
            // A page is named only for a whole number; 1.5 would truncate to page 1 but gives an
            // empty text.
            return si >= 0 && si < 4 && (float) si == s ? juce::String (stepPageTexts[si]) : juce::String();
        case P::patternResolution:
        {
            const int k = ParameterIdTable::ValueToChoice (s, resolutionCount);
            return k >= 0 ? "1/" + Number (resolutionSteps[k]) : juce::String();
        }
        case P::patternLength:
            return Number (si) + " step" + (si > 1 ? "s" : "");
        case P::rollerRate:
        case P::rollerFeel:
        {
            // Rate and feel share one text built from the current parameters instead of `s`, so
            // both ids show the same thing. A rate other than 1, 2, 4 or 8 gives an empty text.
            const char* rate = nullptr;
            switch (Truncate (GetValue (P::rollerRate)))
            {
                case 1: rate = "1/4"; break;
                case 2: rate = "1/8"; break;
                case 4: rate = "1/16"; break;
                case 8: rate = "1/32"; break;
                default: return {};
            }
            juce::String text (rate);
            // The suffix appears only while the feel is below 0.5, and the triplet setting then
            // decides which word it is.
            if (GetValue (P::rollerFeel) < 0.5f)
                text << (GetValue (P::rollerTriplets) == 1.0f ? " Triplet" : " Swing");
            return text;
        }
        case P::controllerState:
            return s == 0.0f ? "Disconnected" : "Connected";
        case P::tempoNudge:
            // The number of signs grows with the distance from 1: 1.07 gives two plus signs, 1.2
            // gives three, and 0.93 gives two minus signs.
            if (s > 1.0f)
                return juce::String ("+") + (s > 1.05f ? "+" : "") + (s > 1.1f ? "+" : "");
            return juce::String ("-") + (s < 0.95f ? "-" : "") + (s < 0.9f ? "-" : "");
        case P::rollerEffect:
        {
            const int k = Truncate (s * 3.0f + 0.5f);
            return k >= 0 && k < 4 ? juce::String (rollerEffectTexts[k]) : juce::String();
        }
        default:
            break;
    }

    // The latch modes are six consecutive ids, so a range test replaces six cases.
    if (id >= P::touchLatchMode && id < P::touchLatchMode + 6)
        return s == 0.0f ? "TOUCH" : "LATCH";

    return FormatParameterValue (unit, s);
}

} // namespace NORVELL_VEXEL
