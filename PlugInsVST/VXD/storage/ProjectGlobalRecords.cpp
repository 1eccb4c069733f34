/*
 * Keeps the records of the global module instances back to back in one vector of 16-bit words,
 * with an offset and a length per instance. The constructor lays out this table, sizes the vector
 * and calls Reset, which fills in the defaults. Get hands out views into the same vector, so a
 * change made through one is what Write stores next. Write and GetWrittenBytes walk one shared
 * order list, which keeps the output and its byte count in step.
 */
#include "ProjectGlobalRecords.h"

#include "VXD/modules/handlers/ParameterWord.h"
#include "BlobWriter.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleRecordDefaults.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
// These two lie inside the range of instances, so IsStored has to refuse them by number.
constexpr int noRecord[] = { 1168, 1170 };

constexpr int kernelSettings = 1171;
constexpr int kernelLevels = 1169;
constexpr int firstMixer = 1161, lastMixer = 1163;
constexpr int firstEffect = 1164, lastEffect = 1167;
constexpr int firstDualFilter = 1153, lastDualFilter = 1160;
constexpr int beatRepeater = 1174;

constexpr int validWord = 3;
constexpr int full = ParameterWord::fullScale;

// GlobalKernelSettings
constexpr int tempoWord = 4;
constexpr int tuneWord = 6;
// With a full scale of 16256 this comes to 6166.07, cut to a whole number.
constexpr int tempo120 = 6166;  // (120 - 10) / 290 of full scale
constexpr int centreTune = 8128;
// GlobalKernelLevels: audio in, master, headphone
constexpr int firstLevelWord = 4;
constexpr int levelDefault = 14305;
// Mixer20: 20 slices of level, mute, solo, output from word 4, then the peak switch.
constexpr int firstSliceWord = 4;
constexpr int slices = 20;
// The last slice, 19, starts at word 4 + 4 * 19 = 80 and ends at 83, so the switch follows it
// directly.
constexpr int computePeakWord = 84;
constexpr int mainMixLevel = 11379;  // 0.7 of full scale
// Filters: frequency, resonance, type of each filter.
constexpr int firstFilterWord = 7;
constexpr int secondFilterWord = 14;
// BeatRepeater
constexpr int dryWetWord = 7;
constexpr int bypassWord = 11;
// VXDTopSpec: three live-pad effects of six words from word 6.
constexpr int firstLivePadWord = 6;
constexpr int16_t livePadEffects[3][6] = {
    { 1, 0, 7, 8, 16256, 0 },  // IsAssigned, FXType, XParam, YParam, XValue, YValue
    { 1, 1, 8, 9, 0, 0 },
    { 1, 2, -1, -1, 0, 0 },
};

bool IsStored (int instance) noexcept
{
    if (instance < ProjectGlobalRecords::firstInstance || instance > ProjectGlobalRecords::lastInstance)
        return false;
    for (int none : noRecord)
        if (instance == none)
            return false;
    return true;
}

/** The writing order; the unused stereo filter only goes into the default blob. */
constexpr int writeOrder[] = {
    kernelSettings, kernelLevels, 1161, 1162, 1163, 1164, 1165, 1166, 1167, ProjectGlobalRecords::unusedStereoFilter,
    1153, 1154, 1155, 1156, 1157, 1158, 1159, 1160, ProjectGlobalRecords::liveSpecInstance, beatRepeater,
};
} // namespace

ProjectGlobalRecords::ProjectGlobalRecords()
{
    int total = 0;
    for (int instance = firstInstance; instance <= lastInstance; ++instance)
    {
        const size_t index = (size_t) (instance - firstInstance);
        // An instance without a record gets the offset of the next one but length 0, and that
        // length is what Has tests.
        offsets[index] = total;
        lengths[index] = IsStored (instance) ? ModuleRecordDefaults::GetRecordWords (ModuleInstanceTable::GetKind (instance)) : 0;
        total += lengths[index];
    }
    words.assign ((size_t) total, 0);
    Reset();
}

bool ProjectGlobalRecords::Has (int instance) const noexcept
{
    return instance >= firstInstance && instance <= lastInstance && lengths[(size_t) (instance - firstInstance)] > 0;
}

std::span<int16_t> ProjectGlobalRecords::Get (int instance) noexcept
{
    // Reset indexes the result without testing it, so it may only name instances that have a
    // record.
    if (! Has (instance))
        return {};
    const size_t index = (size_t) (instance - firstInstance);
    return { words.data() + offsets[index], (size_t) lengths[index] };
}

std::span<const int16_t> ProjectGlobalRecords::Get (int instance) const noexcept
{
    // The cast only reuses the lookup: the other Get changes nothing, and the result goes out
    // read-only.
    return const_cast<ProjectGlobalRecords*> (this)->Get (instance);
}

void ProjectGlobalRecords::Reset() noexcept
{
    for (int instance = firstInstance; instance <= lastInstance; ++instance)
        if (Has (instance))
        {
            const std::span<int16_t> record = Get (instance);
            // The default goes first, because it fills the record and would overwrite both the
            // cleared word 3 and the project's values set further down.
            ModuleRecordDefaults::WriteForInstance (instance, record);
            record[validWord] = 0;
        }

    const std::span<int16_t> settings = Get (kernelSettings);
    // Clears word 3 to the end, so the kind's default survives only in words 0 to 2; tempo and
    // tune must therefore be set after this.
    std::fill (settings.begin() + validWord, settings.end(), int16_t { 0 });
    settings[tempoWord] = tempo120;
    settings[tuneWord] = centreTune;

    const std::span<int16_t> levels = Get (kernelLevels);
    for (int w = firstLevelWord; w < firstLevelWord + 3; ++w)
        levels[(size_t) w] = levelDefault;

    for (int mixer = firstMixer; mixer <= lastMixer; ++mixer)
    {
        const std::span<int16_t> record = Get (mixer);
        const bool main = mixer == firstMixer;
        for (int slice = 0; slice < slices; ++slice)
        {
            // Slices are four words apart; the fourth word, the output, stays at the kind's
            // default.
            int16_t* s = record.data() + firstSliceWord + 4 * slice;
            s[0] = (int16_t) (main ? mainMixLevel : 0);
            s[1] = 0;
            s[2] = 0;
        }
        record[computePeakWord] = (int16_t) (main ? 1 : 0);
    }

    // Writing the default again undoes the clearing of word 3 in the first loop, so an effect slot
    // keeps its kind's own value there.
    for (int effect = firstEffect; effect <= lastEffect; ++effect)
        ModuleRecordDefaults::WriteForInstance (effect, Get (effect));

    auto openFilter = [] (std::span<int16_t> record, int firstWord)
    {
        record[(size_t) firstWord] = full;
        record[(size_t) firstWord + 1] = 0;
        record[(size_t) firstWord + 2] = 0;
    };
    for (int filter = firstDualFilter; filter <= lastDualFilter; ++filter)
    {
        openFilter (Get (filter), firstFilterWord);
        openFilter (Get (filter), secondFilterWord);
    }
    // This record accounts for the 28 bytes the default blob is longer, so it has words 0 to 13
    // and no room for a second filter at word 14.
    openFilter (Get (unusedStereoFilter), firstFilterWord);

    const std::span<int16_t> repeater = Get (beatRepeater);
    repeater[dryWetWord] = full;
    for (int w = dryWetWord + 1; w < bypassWord; ++w)
        repeater[(size_t) w] = 0;
    repeater[bypassWord] = 1;

    ForceLivePadEffects();
}

void ProjectGlobalRecords::ForceLivePadEffects() noexcept
{
    const std::span<int16_t> live = Get (liveSpecInstance);
    // Touches words 6 to 23 only; the last effect, for example, starts at 6 + 6 * 2 = 18.
    for (int effect = 0; effect < 3; ++effect)
        for (int w = 0; w < 6; ++w)
            live[(size_t) (firstLivePadWord + 6 * effect + w)] = livePadEffects[effect][w];
}

size_t ProjectGlobalRecords::GetWrittenBytes (bool withUnusedStereoFilter) const noexcept
{
    size_t bytes = 0;
    // The test for the unused filter must stay the same as in Write, or the count no longer
    // matches the bytes written.
    for (int instance : writeOrder)
        if (withUnusedStereoFilter || instance != unusedStereoFilter)
            bytes += Get (instance).size() * 2;
    return bytes;
}

bool ProjectGlobalRecords::Write (BlobWriter& writer, bool withUnusedStereoFilter) const noexcept
{
    for (int instance : writeOrder)
        if (withUnusedStereoFilter || instance != unusedStereoFilter)
            writer.PutWords (Get (instance));
    // Single records are not tested as they go out; the writer is asked once, after the last one.
    return ! writer.Failed();
}

} // namespace NORVELL_VEXEL
