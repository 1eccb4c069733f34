/*
 * Turns a factory design into a saved project in two passes over the same .dat file. The first
 * pass fills fresh storage objects with drum programs, effects, samples, mixer values, patterns,
 * the song and attributes, and saves them as a draft. The second reads the draft into new objects,
 * copies the effect slots' record values into the parameter store and saves over the draft. It
 * runs only when the first succeeded, and both share one settings file. Failures travel up as
 * false, with the message set in `error` at the level that knows the design and the track.
 */
#include "FactoryProjectWriter.h"

#include "VXD/commands/EffectSlotValues.h"
#include "VXD/commands/StoredTrackProgram.h"
#include "VXD/commands/VXDEffectKnobNameTable.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/ParameterIdTable.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetAttributes.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDProgramPreset.h"
#include "VXD/storage/VXDProjectAttributes.h"

#include "platform/folders/AtomicFileWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

namespace vexel_tools
{
namespace
{
namespace N = NORVELL_VEXEL;
namespace P = N::ParameterIds;

// Instance number of a track's first insert slot; the second slot is the next number, 50.
constexpr int firstInsertEffect = 49;
constexpr int firstGlobalEffect = 1164; // master 1, master 2, return 1, return 2
constexpr int effectKindBase = N::ModuleKinds::bypass;
constexpr int knobFullScale = N::EffectKnobTable::fullScale;
// The kernel settings record carries the project's tempo (the tempo value x full scale).
constexpr int kernelSettingsInstance = 1171;
constexpr int tempoColumn = 4;

/** Writes an effect kind into a slot's container record; false when the slot does not offer it. */
bool PutEffect (std::span<int16_t> record, const FactoryProjectDesign::Effect& effect, int channel, int number)
{
    // Kind 0 in a design means an empty slot. It is still written, as the bypass kind, so the
    // record gets set up either way.
    const int kind = effect.kind == 0 ? N::ModuleKinds::bypass : effect.kind;
    if (! N::InitEffectRecordForType (kind, channel, number, record))
        return false;
    // The design's mix and knobs must come after both default steps, or the defaults would
    // overwrite them.
    N::ApplyEffectTypeExtraDefaults (kind, record);
    // An empty slot keeps the mix its defaults gave. The cast truncates, while the knobs below are
    // rounded.
    if (effect.kind != 0)
        record[(size_t) N::EffectSlotRecord::mixWord] = (int16_t) (std::clamp (effect.mix, 0.0f, 1.0f) * (float) knobFullScale);
    for (const FactoryProjectDesign::Knob& knob : effect.knobs)
    {
        // The knob's column is counted within the effect's own nested record; the offset below
        // moves it into the container record the slot holds.
        const int nested = N::GetEffectKnobColumn (kind, knob.knob, true);
        const int column = nested + N::EffectKnobTable::containerColumnOffset;
        const int most = N::GetEffectKnobMax (kind, knob.knob);
        // The marker for a missing knob is compared before the offset is added, since the shifted
        // column would no longer equal it. On false the record may already hold some of the new
        // values, so the caller has to give up the project.
        if (nested == N::EffectKnobTable::noSuchKnob || column < 0 || column >= (int) record.size() || most <= 0)
            return false;
        // Each knob scales to its own maximum: 0.5 on a knob whose maximum is 3 gives 1.5, stored
        // as 2.
        record[(size_t) column] = (int16_t) std::lround (std::clamp (knob.value, 0.0f, 1.0f) * (float) most);
    }
    return true;
}

// Sets one step from one character of a pattern row. The step must have been cleared before,
// because a code sets only the fields it needs and leaves the rest as they are.
void PutStep (N::PatternStep& step, char code)
{
    switch (code)
    {
        case 'g': step.velocity = 38; break;
        case 'o': step.velocity = 72; break;
        case 'x': step.velocity = 104; break;
        case 'X': step.velocity = 127; step.accent = 1; break;
        case 'f': step.velocity = 96; step.repeat = 1; break;
        case 'r': step.velocity = 92; step.repeat = 2; break;
        // Three quarters of the way to the next step: a lazy, dragged hit.
        case 'l': step.velocity = 84; step.shift = N::PatternStep::gridShift + 48; break;
        // Any other character is a rest: the step stays as the clearing left it.
        default: break;
    }
}

// Fills the pattern store and the song chain, and switches on in `values` the lanes the patterns
// use. On false the store can be half filled, and the caller drops it unsaved.
bool WritePatterns (const FactoryProjectDesign& design, N::PatternStore& store, N::VXDParameterHandler& values,
                    juce::String& error)
{
    // Collected over all patterns, because a lane is switched on per track and not per pattern:
    // one 'l' in a single pattern turns on the shift lane of that track for the whole project.
    bool repeats[FactoryProjectDesign::trackCount] {};
    bool shifts[FactoryProjectDesign::trackCount] {};
    for (const FactoryProjectDesign::Pattern& p : design.patterns)
    {
        // Checked before GetPattern, so no index outside the store reaches it.
        if (p.bank < 0 || p.bank >= N::PatternStore::bankCount || p.pattern < 0 || p.pattern >= N::PatternStore::patternsPerBank
            || p.length < N::PatternHeader::minLength || p.length > N::PatternHeader::maxLength)
        {
            error = "a pattern of " + juce::String (design.name) + " names no place of the store";
            return false;
        }
        N::Pattern& target = store.GetPattern (p.bank, p.pattern);
        // Cleared first, so tracks with no row stay empty and a place the design lists twice takes
        // its steps from the later entry.
        N::PatternStore::ClearPattern (target, true);
        target.header.length = (uint8_t) p.length;
        for (int t = 0; t < FactoryProjectDesign::trackCount; ++t)
        {
            const std::string& row = p.rows[t];
            if (row.empty())
                continue;
            // A row needs exactly one character per step, which keeps row[s] inside the string in
            // the loop below.
            if ((int) row.size() != p.length)
            {
                // The message counts patterns from 1 across the banks: bank 1, pattern 2 is
                // reported as 1 * 16 + 2 + 1 = 19.
                error = juce::String (design.name) + ": a row of pattern " + juce::String (p.bank * 16 + p.pattern + 1)
                        + " is not " + juce::String (p.length) + " steps long";
                return false;
            }
            for (int s = 0; s < p.length; ++s)
            {
                PutStep (target.steps[t][s], row[(size_t) s]);
                repeats[t] = repeats[t] || target.steps[t][s].repeat != 0;
                shifts[t] = shifts[t] || target.steps[t][s].shift != N::PatternStep::gridShift;
            }
        }
        for (const FactoryProjectDesign::Pattern::Sweep& sweep : p.sweeps)
        {
            if (sweep.track < 0 || sweep.track >= FactoryProjectDesign::trackCount || sweep.lane < 0
                || sweep.lane >= N::PatternStep::laneCount)
            {
                error = juce::String (design.name) + ": a sweep names no lane of the pattern";
                return false;
            }
            constexpr int subSteps = N::PatternStep::subStepCount;
            for (int s = 0; s < p.length; ++s)
            {
                N::PatternStep& step = target.steps[sweep.track][s];
                // A straight ramp over all sub-steps of the pattern. From 0 to 1 over 16 steps,
                // step 8 starts at 0.5. The last sub-step stops one increment short of `to`, so
                // `to` itself is never stored unless it equals `from`.
                for (int sub = 0; sub < subSteps; ++sub)
                    step.SetValue (sweep.lane, sub,
                                   sweep.from + (sweep.to - sweep.from) * (float) (s * subSteps + sub) / (float) (p.length * subSteps));
                // Only this lane's bit is added, so several sweeps can share a track. The 1 is
                // widened before the shift, so a lane number of 32 or more would still get its own
                // bit.
                step.SetLaneMask (step.GetLaneMask() | (uint64_t (1) << sweep.lane));
            }
            // Lane switches lie track after track: track 2, lane 3 is laneEnable + 2 * laneCount +
            // 3.
            values.SetValue (P::laneEnable + P::laneCount * sweep.track + sweep.lane, 1.0f);
        }
        target.header.changed = 1;
    }
    // The sequencer plays a step's repeats and shifts only on tracks whose lanes are on.
    for (int t = 0; t < FactoryProjectDesign::trackCount; ++t)
    {
        if (repeats[t])
            values.SetValue (P::laneEnable + P::laneCount * t + N::PatternStep::repeatLane, 1.0f);
        if (shifts[t])
            values.SetValue (P::laneEnable + P::laneCount * t + N::PatternStep::shiftLane, 1.0f);
    }

    N::SongChain& chain = store.GetSongChain();
    // Every entry is emptied first, so those past the end of the song read as empty. A design
    // without a song leaves a chain of length 0.
    std::fill (std::begin (chain.entries), std::end (chain.entries), N::SongChain::emptyEntry);
    if (design.song.size() > (size_t) N::SongChain::entryCount)
    {
        error = juce::String (design.name) + ": the song is longer than the chain";
        return false;
    }
    for (size_t i = 0; i < design.song.size(); ++i)
        chain.entries[i] = (uint8_t) design.song[i];
    chain.length = (uint8_t) design.song.size();
    return true;
}

/** The project the parameter names are made of: the preset being written. */
class ProjectBeingWritten : public N::VXDCurrentProjectSource
{
public:
    // Holds a reference only, so the preset must outlive this object.
    explicit ProjectBeingWritten (const N::VXDPreset& written) : preset (written) {}
    bool TryLock (bool) override { return true; }
    const N::VXDProjectAttributes* GetCurrentProject() const override { return &preset; }

private:
    const N::VXDPreset& preset;
};

/** The design in the storage layer's objects, saved as `datFile`: the draft
    of the project, before the plug-in's reading makes what it derives. */
bool WriteDraft (const FactoryProjectDesign& design, const juce::File& datFile, const juce::File& settings, juce::String& error)
{
    const juce::File sampleFolder = datFile.getParentDirectory().getChildFile (FactoryProjectWriter::sampleFolderName);
    N::VXDParameterHandler values (0, settings);
    // The chunk manager works on `values`, so it is declared after it and destroyed before it.
    auto chunks = std::make_unique<N::VXDPresetChunkManager> (values);
    // Kept aside because each drum lives for one turn of the loop, while the track attributes that
    // need its knob names are set near the end.
    std::array<juce::String, FactoryKnobs::count> knobNames[FactoryProjectDesign::trackCount];

    // Tracks count from 1 here, as the chunk manager takes them, with 0 for the project's own
    // records. Design arrays and parameter ids count from 0, hence the `track - 1`.
    for (int track = 1; track <= FactoryProjectDesign::trackCount; ++track)
    {
        const FactoryProjectDesign::Track& spec = design.tracks[track - 1];
        FactoryDrum drum = spec.sample != nullptr ? spec.sampleVoice.Build (track) : spec.voice.Build (track);
        if (! drum.HasAllKnobs())
        {
            error = juce::String (design.name) + ": track " + juce::String (track) + " lacks a knob";
            return false;
        }
        knobNames[track - 1] = drum.knobNames;
        for (int slot = 0; slot < 2; ++slot)
        {
            // The inserts go into the drum's program before it is stored below, so the stored
            // program already contains them.
            std::vector<int16_t>* record = drum.program.Record (firstInsertEffect + slot);
            if (record == nullptr
                || ! PutEffect (*record, spec.inserts[slot], track - 1, N::ModuleInstanceTable::GetNumber (firstInsertEffect + slot)))
            {
                error = juce::String (design.name) + ": track " + juce::String (track) + " cannot hold its insert effect";
                return false;
            }
        }
        N::VXDProgramPreset* stored = chunks->GetTrackProgram (track);
        N::StoredTrackProgram::Store (drum.program, *stored);
        // The knob values are read back from the stored program and not from the design, so the
        // parameter store and the program agree.
        for (const auto& [id, value] : N::StoredTrackProgram::KnobSettings (*stored, track))
            values.SetValue (id, value);

        if (spec.sample != nullptr)
        {
            // The sample is rendered and written before the project is saved. An empty encoding
            // counts as a failed write.
            const juce::File file = sampleFolder.getChildFile (spec.sample->fileName);
            const std::vector<uint8_t> wav = FactorySampleSynth::EncodeWav (FactorySampleSynth::Render (*spec.sample));
            if (wav.empty() || ! platform::AtomicFileWriter::Replace (file, wav.data(), wav.size()))
            {
                error = "cannot write " + file.getFullPathName();
                return false;
            }
            // Filled in only after the file was written, which is what makes `exists` true.
            N::SamplePathEntry entry;
            entry.path = file.getFullPathName();
            entry.relative = true;
            entry.factory = true;
            entry.exists = true;
            chunks->GetSamples().GetTrackSampleMap (track)[FactorySampleVoice::firstSample] = entry;
        }

        const int t = track - 1;
        values.SetValue (P::trackPan + t, spec.pan);
        values.SetValue (P::channelVolume + t, spec.volume);
        values.SetValue (P::trackSend1 + t, spec.send1);
        values.SetValue (P::trackSend2 + t, spec.send2);
        values.SetValue (P::chokeGroup + t, (float) spec.chokeGroup);
    }

    // The returns and the master.
    const FactoryProjectDesign::Effect* slots[] = { &design.masterEffects[0], &design.masterEffects[1], &design.returnEffects[0],
                                                    &design.returnEffects[1] };
    // Runs in step with `slots` and the instance numbers: k = 2 is return 1, with
    // returnEffects[0], the first return channel and instance 1164 + 2 = 1166.
    const int channels[] = { N::EffectSlotTable::masterChannel, N::EffectSlotTable::masterChannel, N::EffectSlotTable::firstReturnChannel,
                             N::EffectSlotTable::secondReturnChannel };
    for (int k = 0; k < 4; ++k)
    {
        int length = 0;
        int16_t* record = chunks->GetModuleRecord (0, firstGlobalEffect + k, length);
        const int number = N::ModuleInstanceTable::GetNumber (firstGlobalEffect + k);
        // The span covers the chunk manager's own record, so the effect is written in place and
        // needs no storing afterwards.
        if (record == nullptr || ! PutEffect ({ record, (size_t) length }, *slots[k], channels[k], number))
        {
            error = juce::String (design.name) + ": a return or master slot cannot hold its effect";
            return false;
        }
    }
    // The two return volumes follow directly after those of the tracks, and both take the design's
    // single value.
    values.SetValue (P::channelVolume + P::trackCount, design.returnVolume);
    values.SetValue (P::channelVolume + P::trackCount + 1, design.returnVolume);
    values.SetValue (P::shuffleAmount, design.swing);
    values.SetValue (P::swingRange, (float) design.swingRange);
    // The tempo is no stored parameter: the engine takes it from the project's
    // record, the host's value from the header's "ProjectBPM". The spare slot,
    // which older projects without one fall back on, stays empty.
    const float tempo = N::ParameterIdTable::BpmToValue (design.bpm);
    // The tempo goes to three places that must agree: here, in the kernel settings record scaled
    // to full scale, and in the project attributes as BPM text with one decimal, so 120 becomes
    // "120.0".
    values.SetValue (P::tempo, tempo);
    chunks->GetProjectPreset().SetStoredRecordWord (kernelSettingsInstance, tempoColumn,
                                                    (int) std::lround (tempo * (float) knobFullScale));

    if (! WritePatterns (design, chunks->GetPatternReader().GetPatternStore(), values, error))
        return false;

    N::VXDPreset preset (nullptr, datFile, true);
    // The id comes from the design, so writing the same design again gives the same id.
    preset.SetId (design.id);
    preset.Rename (design.name);
    using A = N::VXDPresetAttributes;
    using Project = N::VXDProjectAttributes;
    preset.SetAttribute (N::NorvellPreset::factoryUserKey, N::NorvellPreset::factoryValue, false);
    preset.SetAttribute (A::bankKey, N::NorvellPreset::factoryValue, false);
    preset.SetAttribute (A::libraryTagKey, A::factoryTag, false);
    preset.SetAttribute (A::styleKey, design.style, false);
    preset.SetAttribute (A::characteristicsKey, design.characteristic, false);
    preset.SetAttribute (Project::projectBpmKey, juce::String (design.bpm, 1), false);
    preset.SetAttribute (A::kitNameKey, design.name, false);
    for (int t = 0; t < FactoryProjectDesign::trackCount; ++t)
    {
        const FactoryProjectDesign::Track& track = design.tracks[t];
        // The same test that chose the voice above, so the named generator matches the stored
        // program.
        preset.SetTrackAttribute (t, Project::generatorKey,
                                  track.sample != nullptr ? Project::sampleGenerator : Project::analogGenerator, false);
        preset.SetTrackAttribute (t, Project::drumKey, FactoryProjectDesign::DrumCategoryOf (t), false);
        preset.SetTrackAttribute (t, A::drumNameKey, track.name, false);
        for (int k = 0; k < FactoryKnobs::count; ++k)
            preset.SetTrackAttribute (t, Project::assignParameterKey + juce::String (k), knobNames[t][(size_t) k], false);
    }
    // The file itself is checked as well, because the second pass reads it from disk.
    if (! preset.SaveAs (chunks.get(), datFile) || ! datFile.existsAsFile())
    {
        error = "cannot write " + datFile.getFullPathName();
        return false;
    }
    return true;
}

/** The draft read back as the plug-in reads a project, its effect slots'
    stored values made as a project's send makes them, and saved as the
    plug-in saves it, its parameters named as the project names them: what
    the plug-in would write of it. */
bool WriteAsThePlugInSaves (const FactoryProjectDesign& design, const juce::File& datFile, const juce::File& settings,
                            juce::String& error)
{
    // New objects, so the final file is built from what the draft holds and not from values left
    // in memory.
    N::VXDParameterHandler values (0, settings);
    auto chunks = std::make_unique<N::VXDPresetChunkManager> (values);
    N::VXDPreset preset (nullptr, datFile, true);
    juce::String readError;
    if (! preset.ReadFile (chunks.get(), &readError))
    {
        error = juce::String (design.name) + ": the draft does not read back: " + readError;
        return false;
    }
    // Track 0 stands for the four global slots, two master and two return; each other track has
    // its two inserts.
    for (int track = 0; track <= FactoryProjectDesign::trackCount; ++track)
        for (int slot = 0; slot < (track == 0 ? 4 : 2); ++slot)
        {
            int length = 0;
            const int16_t* record = chunks->GetModuleRecord (track, (track == 0 ? firstGlobalEffect : firstInsertEffect) + slot, length);
            // A slot without a record is passed over here, while the first pass treats it as an
            // error.
            if (record == nullptr)
                continue;
            for (const auto& [id, value] : N::EffectSlotValues::FromRecord (track, slot, { record, (size_t) length }))
                values.SetValue (id, value);
        }

    ProjectBeingWritten project (preset);
    // Set only for the save, which names the parameters through it. `values` outlives `project`,
    // so the pointer is cleared again before the function returns, whether or not the save worked.
    values.SetFilterManager (&project);
    values.SetEffectKnobNames (&N::VXDEffectKnobNameTable::GetShared());
    const bool saved = preset.SaveAs (chunks.get(), datFile);
    values.SetFilterManager (nullptr);
    if (! saved)
        error = "cannot write " + datFile.getFullPathName();
    return saved;
}
} // namespace

bool FactoryProjectWriter::Write (const FactoryProjectDesign& design, const juce::File& bankFolder, juce::String& error)
{
    // The bank folder is split into the folder above it and its own name, the two parts
    // ProjectFile takes.
    const juce::File datFile = N::VXDPreset::ProjectFile (bankFolder.getParentDirectory(), bankFolder.getFileName(), design.name);
    // The global settings belong to an instance, not to the library: the
    // writing instance keeps them in a file of its own.
    const juce::TemporaryFile settings ("plugin.prefs");
    // The second pass is skipped when the draft fails. Files already written stay on disk after a
    // failure. The temporary settings file lasts through both passes and is deleted on return.
    return WriteDraft (design, datFile, settings.getFile(), error) && WriteAsThePlugInSaves (design, datFile, settings.getFile(), error);
}

} // namespace vexel_tools
