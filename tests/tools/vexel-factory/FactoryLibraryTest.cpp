/*
 * Checks the embedded factory library against the designs it is made from. The fixture installs
 * the embedded files into a fresh folder and then builds the preset manager on it; most tests go
 * through the designs, read each project back with Load and compare the loaded parameter values,
 * programs, patterns and attributes with the design. Two tests go nearer to the bytes: one writes
 * the designs again and compares files, one parses the parameter text of a stored project. The
 * last test needs no loaded project and judges the songs from the designs alone. Tracks count from
 * 1 in calls to the chunk manager, but from 0 in design arrays, preset attributes and parameter
 * offsets.
 */
#include "FactoryProjectDesign.h"
#include "FactoryProjectWriter.h"
#include "FactoryStartProject.h"

#include "resources/EmbeddedFactory.h"
#include "tests/PlugInsVST/VXD/storage/StorageTestFolder.h"

#include "VXD/commands/StoredTrackProgram.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/storage/DataPartUpgrade.h"
#include "VXD/storage/FactoryLibraryInstaller.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/VXDProgramPreset.h"
#include "VXD/storage/VXDPresetAttributes.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
using vexel_tools::FactoryProjectDesign;
using vexel_tools::FactoryProjectDesigns;

namespace
{
namespace P = ParameterIds;

// Instance of a track's first insert; the second follows it, so slot 1 is 50.
constexpr int firstInsertEffect = 49;
// The global effects are read with track 0 and lie in a row: 1164 and 1165 for the master, 1166
// and 1167 for the returns.
constexpr int firstGlobalEffect = 1164;
constexpr int keyboard = 0;
constexpr int velocityPort = 5;
// Both instances must take the velocity connection; one of the two is not enough.
constexpr int vcas[] = { 20, 21 };
constexpr int vcaLevelInput = 2;
// Sound leaves this record out, or two tracks with equal drums could still look different.
constexpr int programHeader = 47;

/** A fresh data folder with the embedded library installed, and the preset manager that scanned it. */
class FactoryLibraryTest : public ::testing::Test
{
protected:
    // The order matters: the files must lie in the folder before the manager is built on it. A
    // failed ASSERT here makes GoogleTest skip the test body, so the tests can use the manager
    // without checking it.
    void SetUp() override
    {
        library = FactoryLibraryInstaller::FolderForInstall (finder);
        ASSERT_NE (library, juce::File());
        std::vector<FactoryLibraryInstaller::File> files;
        for (const EmbeddedFactory::File& file : EmbeddedFactory::GetFiles())
            files.push_back ({ file.path, file.data, file.size });
        const FactoryLibraryInstaller::Result result = FactoryLibraryInstaller::InstallMissing (library, files);
        // The folder starts fresh, so no file may be passed over as present already: the count
        // must equal the whole embedded list.
        ASSERT_EQ (result.installed, (int) files.size());
        manager = std::make_unique<VXDPresetManager> (finder);
    }

    /** The project of a design read into an instance's chunk manager through the preset manager. */
    struct Loaded
    {
        // Declared before the chunk manager because that one is constructed from it; members are
        // built in the order of declaration.
        VXDParameterHandler values { 1 };
        VXDPresetChunkManager chunks { values };
        // Not owned here: it points at the preset the manager found, and stays null if the lookup
        // failed.
        VXDPreset* preset = nullptr;
    };

    // Never returns a null pointer, but its preset may be null, so callers assert on that before
    // they use it. The checks inside are EXPECTs because GoogleTest's ASSERT macros return without
    // a value and cannot stand in a function that returns one.
    std::unique_ptr<Loaded> Load (const FactoryProjectDesign& design)
    {
        auto loaded = std::make_unique<Loaded>();
        // The cast gives null both for an id that is not found and for a preset of another type,
        // so one check covers both.
        loaded->preset = dynamic_cast<VXDPreset*> (manager->FindInLibrary (design.id));
        EXPECT_NE (loaded->preset, nullptr) << design.name;
        if (loaded->preset != nullptr)
        {
            EXPECT_TRUE (manager->LoadPresetData (&loaded->chunks, loaded->preset)) << design.name;
        }
        return loaded;
    }

    // Members are built from top to bottom and destroyed in reverse: JUCE is up before the rest
    // and goes down after it, and the manager is gone before the finder it was built with.
    juce::ScopedJuceInitialiser_GUI toolkit;
    ScopedTestFolders folders;
    NorvellFindFolder finder;
    juce::File library;
    std::unique_ptr<VXDPresetManager> manager;
};

// True if some connection joins exactly these two endpoints. The amount plays no part, so a
// connection with amount 0 counts as well.
bool HasConnection (const TrackProgramBuilder& program, int source, int port, int destination, int input)
{
    for (int k = 0; k < program.GetConnectionCount(); ++k)
    {
        // One word packs all four endpoint numbers, and all four must match.
        const uint32_t word = program.GetConnections()[k].word;
        if (ConnectionWord::GetSourceInstance (word) == source && ConnectionWord::GetSourcePort (word) == port
            && ConnectionWord::GetDestinationInstance (word) == destination && ConnectionWord::GetDestinationPort (word) == input)
            return true;
    }
    return false;
}

/** A program's sound: its records but the header (whose note range is the track's own) and its connections. */
std::vector<int16_t> Sound (const TrackProgramBuilder& program)
{
    // The result serves only for comparing whole programs. Connections are added in table order,
    // so the same connections in another order count as a different sound.
    std::vector<int16_t> words;
    for (const auto& [instance, record] : program.GetRecords())
        if (instance != programHeader)
        {
            // The instance goes in front of its record, so equal words in different modules do not
            // compare as equal.
            words.push_back ((int16_t) instance);
            words.insert (words.end(), record.begin(), record.end());
        }
    for (int k = 0; k < program.GetConnectionCount(); ++k)
    {
        const ConnectionEntry& entry = program.GetConnections()[k];
        // The list holds 16-bit words, so the 32-bit word goes in as its low half and then its
        // high half: 0x00050014 becomes 0x0014, 0x0005.
        words.push_back ((int16_t) (entry.word & 0xffff));
        words.push_back ((int16_t) (entry.word >> 16));
        words.push_back (entry.amount);
    }
    return words;
}

// Track 0 asks for the global effects, 1 and up for a track's inserts.
int EffectKind (VXDPresetChunkManager& chunks, int track, int instance)
{
    int length = 0;
    // The call fills in length, which must travel with the pointer to the kind lookup.
    const int16_t* record = chunks.GetModuleRecord (track, instance, length);
    return DataPartUpgrade::EffectKindOf (record, length);
}
} // namespace

TEST_F (FactoryLibraryTest, EveryProjectInstallsOnAFreshDataFolderAndLoadsThroughThePresetManager)
{
    const auto& designs = FactoryProjectDesigns();
    // With an empty list the loops over the designs, here and in the other tests, would pass
    // without checking anything.
    ASSERT_GE (designs.size(), 4u);
    EXPECT_EQ (manager->GetPresetCount(), (int) designs.size());
    // A fresh library starts with the first project.
    EXPECT_EQ (manager->GetPreferedId (0), juce::String (designs.front().id));
    EXPECT_EQ (manager->GetPreferedPreset (nullptr)->GetName(), juce::String (designs.front().name));
    // A set drops duplicates, so its size equals the number of designs at the end only if no two
    // share a style.
    std::set<juce::String> styles;
    for (const FactoryProjectDesign& design : designs)
    {
        SCOPED_TRACE (design.name);
        const auto loaded = Load (design);
        VXDPreset* preset = loaded->preset;
        ASSERT_NE (preset, nullptr);
        EXPECT_EQ (preset->GetName(), juce::String (design.name));
        EXPECT_FALSE (preset->IsUser());
        EXPECT_TRUE (preset->GetFile().isAChildOf (library.getChildFile (NorvellPreset::factoryValue)));
        styles.insert (preset->GetAttribute ("Style"));

        // Sixteen drums, no two the same, each taking its velocity to its level.
        std::set<std::vector<int16_t>> sounds;
        bool sampled = false;
        for (int track = 1; track <= FactoryProjectDesign::trackCount; ++track)
        {
            SCOPED_TRACE (track);
            const TrackProgramBuilder program = StoredTrackProgram::ToBuilder (*loaded->chunks.GetTrackProgram (track), track);
            // Two tracks with the same sound leave one entry, and the count after the loop falls
            // below the track count.
            sounds.insert (Sound (program));
            for (const int vca : vcas)
                EXPECT_TRUE (HasConnection (program, keyboard, velocityPort, vca, vcaLevelInput));
            EXPECT_FALSE (preset->GetTrackAttribute (track - 1, "Drum").isEmpty());

            // A sampled drum's file lies in the project's own folder, marked as factory content.
            if (preset->GetTrackAttribute (track - 1, "Generator") == "Sample")
            {
                sampled = true;
                const SamplePathMap& map = loaded->chunks.GetSamples().GetTrackSampleMap (track);
                // Must stop the test on failure, since the next line reads the first entry of the
                // map.
                ASSERT_EQ (map.size(), 1u);
                const SamplePathEntry& entry = map.begin()->second;
                EXPECT_TRUE (entry.factory);
                EXPECT_TRUE (juce::File (entry.path).existsAsFile()) << entry.path;
                EXPECT_TRUE (juce::File (entry.path).isAChildOf (preset->GetFile().getParentDirectory())) << entry.path;
                EXPECT_TRUE (program.HasRecord (45)) << "the sample player";
            }
        }
        EXPECT_EQ (sounds.size(), (size_t) FactoryProjectDesign::trackCount);
        // The first track speaks for the whole design: with a sample there, some drum must be
        // marked as sampled; without one, none may be. A design sampled on track 5 alone would
        // fail.
        EXPECT_EQ (sampled, design.tracks[0].sample != nullptr);

        // The three hats cut one another; nothing else does.
        using Role = FactoryProjectDesign::Role;
        // The closed hat's group is the reference for the other hats. It must be above 0, because
        // 0 is what the other drums are held to below.
        const float hats = loaded->values.GetValue (P::chokeGroup + FactoryProjectDesign::TrackOf (Role::closedHat));
        EXPECT_GT (hats, 0.0f);
        for (int t = 0; t < FactoryProjectDesign::trackCount; ++t)
        {
            const Role role = FactoryProjectDesign::RoleOf (t);
            const bool hat = role == Role::closedHat || role == Role::pedalHat || role == Role::openHat;
            EXPECT_EQ (loaded->values.GetValue (P::chokeGroup + t), hat ? hats : 0.0f) << "track " << t + 1;
        }

        // Effects on the inserts, the returns and the master.
        int inserts = 0;
        for (int track = 1; track <= FactoryProjectDesign::trackCount; ++track)
            for (int slot = 0; slot < 2; ++slot)
            {
                const int kind = EffectKind (loaded->chunks, track, firstInsertEffect + slot);
                const int designed = design.tracks[track - 1].inserts[slot].kind;
                // A design writes an empty slot as kind 0, while the project stores a bypass
                // module there; without this mapping each unused insert would fail.
                EXPECT_EQ (kind, designed == 0 ? ModuleKinds::bypass : designed) << "track " << track << " slot " << slot;
                inserts += kind != ModuleKinds::bypass ? 1 : 0;
            }
        EXPECT_GT (inserts, 0);
        // Master first, then returns: index k serves both the instance 1164 + k and the parameter
        // masterEffect1Kind + k, so the order must not change.
        const FactoryProjectDesign::Effect globals[] = { design.masterEffects[0], design.masterEffects[1], design.returnEffects[0],
                                                         design.returnEffects[1] };
        for (int k = 0; k < 4; ++k)
        {
            // Unlike the inserts, these slots may not be empty, so the next check needs no mapping
            // from 0 to bypass.
            EXPECT_NE (globals[k].kind, 0) << "slot " << k;
            EXPECT_EQ (EffectKind (loaded->chunks, 0, firstGlobalEffect + k), globals[k].kind) << "slot " << k;
            // The parameter counts kinds from bypass: bypass itself would be 0, and a kind three
            // above it is stored as 3.
            EXPECT_EQ (loaded->values.GetValue (P::masterEffect1Kind + k), (float) (globals[k].kind - ModuleKinds::bypass));
        }
    }
    EXPECT_EQ (styles.size(), designs.size()) << "each project a style of its own";
}

TEST_F (FactoryLibraryTest, APatternAndTheSongReadBackAsWritten)
{
    for (const FactoryProjectDesign& design : FactoryProjectDesigns())
    {
        SCOPED_TRACE (design.name);
        const auto loaded = Load (design);
        ASSERT_NE (loaded->preset, nullptr);
        const PatternStore& store = loaded->chunks.GetPatternReader().GetPatternStore();

        std::set<int> banks;
        // Gathered over all patterns of a project, to prove that it uses these step features at
        // all; otherwise the comparisons could hold with plain hits alone.
        bool accents = false, repeats = false, shifts = false;
        for (const FactoryProjectDesign::Pattern& p : design.patterns)
        {
            // Bank and pattern as one number, the form the song test also uses: bank 2, pattern 3
            // is 35.
            SCOPED_TRACE (p.bank * 16 + p.pattern);
            banks.insert (p.bank);
            const Pattern& pattern = store.GetPattern (p.bank, p.pattern);
            EXPECT_EQ (pattern.header.length, p.length);
            for (int t = 0; t < FactoryProjectDesign::trackCount; ++t)
                for (int s = 0; s < p.length; ++s)
                {
                    // An empty row stands for a silent track and reads as rests; indexing it by
                    // step would run past its end.
                    const char code = p.rows[t].empty() ? '.' : p.rows[t][(size_t) s];
                    const PatternStep& step = pattern.steps[t][s];
                    // The row codes: '.' is a rest and any other character a hit. 'X' adds an
                    // accent, 'r' gives repeat 2, 'f' repeat 1, and 'l' moves the hit off the
                    // grid. Each check runs both ways, so an 'X' step must also have repeat 0 and
                    // the grid shift.
                    EXPECT_EQ (step.velocity != 0, code != '.') << "track " << t << " step " << s;
                    EXPECT_EQ (step.accent != 0, code == 'X') << "track " << t << " step " << s;
                    EXPECT_EQ (step.repeat, code == 'r' ? 2 : code == 'f' ? 1 : 0) << "track " << t << " step " << s;
                    EXPECT_EQ (step.shift != PatternStep::gridShift, code == 'l') << "track " << t << " step " << s;
                    accents = accents || step.accent != 0;
                    repeats = repeats || step.repeat != 0;
                    shifts = shifts || step.shift != PatternStep::gridShift;
                    if (step.repeat != 0)
                    {
                        // A step with a repeat also needs its track's repeat lane switched on. The
                        // lanes of one track lie together, so track index 2 starts at laneEnable +
                        // 2 * laneCount.
                        EXPECT_EQ (loaded->values.GetValue (P::laneEnable + P::laneCount * t + PatternStep::repeatLane), 1.0f);
                    }
                }
        }
        EXPECT_EQ (banks.size(), (size_t) PatternStore::bankCount) << "patterns in every bank";
        EXPECT_TRUE (accents && repeats && shifts) << "accents, ratchets and pushed hits";

        const SongChain& chain = store.GetSongChain();
        // The lengths must agree before the loop compares entry by entry.
        ASSERT_EQ (chain.length, design.song.size());
        for (size_t i = 0; i < design.song.size(); ++i)
            EXPECT_EQ (chain.entries[i], design.song[i]) << "entry " << i;
        EXPECT_EQ (loaded->values.GetValue (P::shuffleAmount), design.swing);
        // A swing above 0 keeps the check before it from passing on a parameter that was left at
        // zero.
        EXPECT_GT (design.swing, 0.0f);
        // The tempo is kept as a text attribute of the preset, so it is turned back into a number
        // for the comparison.
        EXPECT_EQ (loaded->preset->GetAttribute ("ProjectBPM").getFloatValue(), design.bpm);
        EXPECT_EQ (loaded->values.GetValue (P::spareTempo), 0.0f) << "the host's \"Unused 1\" shows nothing of the tempo";
    }
}

TEST_F (FactoryLibraryTest, TheToolWritesTheBytesThePlugInCarries)
{
    // The designs give the same files at every run (no clock, no chance in
    // them), and those the build embedded.
    const juce::File written = folders.Get ("Written");
    for (const FactoryProjectDesign& design : FactoryProjectDesigns())
    {
        juce::String error;
        // The project writer gets the factory folder itself, while the start project below is
        // written from the library's root.
        ASSERT_TRUE (vexel_tools::FactoryProjectWriter::Write (design, written.getChildFile (NorvellPreset::factoryValue), error))
            << error;
    }
    ASSERT_TRUE (vexel_tools::FactoryStartProject::Write (written, FactoryProjectDesigns().front().id));
    int compared = 0;
    for (const EmbeddedFactory::File& file : EmbeddedFactory::GetFiles())
    {
        SCOPED_TRACE (file.path);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (written.getChildFile (file.path).loadFileAsData (bytes));
        // Must stop on a mismatch: the comparison below reads file.size bytes from both sides and
        // would run past a shorter buffer.
        ASSERT_EQ (bytes.getSize(), file.size);
        EXPECT_EQ (std::memcmp (bytes.getData(), file.data, file.size), 0);
        ++compared;
    }
    // Each carried file was found above, so an equal count leaves no room for an extra one. The
    // search goes into subfolders, where the projects lie.
    EXPECT_EQ (written.findChildFiles (juce::File::findFiles, true, "*").size(), compared) << "nothing written that is not carried";
}

TEST_F (FactoryLibraryTest, EveryKitHasItsDrumsInGeneralMidiOrder)
{
    // Track n plays the drum of General MIDI note 35 + n, so that the
    // default note map plays a General MIDI file on the drums it names.
    struct Slot
    {
        // Used only to label a failure; the checks rest on the category.
        int note; // the General MIDI drum the track plays
        const char* category;
    };
    // Indexed by track from 0, so entry t holds note 36 + t. Categories repeat, as with the two
    // snares at 38 and 40, so the names are what tells the drums apart further down.
    const Slot slots[FactoryProjectDesign::trackCount] = {
        { 36, "Bass Drum" }, { 37, "Rimshot" },      { 38, "Snare Drum" }, { 39, "Clap" },
        { 40, "Snare Drum" }, { 41, "Low-Tom" },      { 42, "Closed Hi-Hat" }, { 43, "Low-Tom" },
        { 44, "Closed Hi-Hat" }, { 45, "Mid-Tom" },   { 46, "Open Hi-Hat" }, { 47, "Mid-Tom" },
        { 48, "Hi-Tom" },      { 49, "Crash" },       { 50, "Hi-Tom" },      { 51, "Ride" },
    };
    for (const FactoryProjectDesign& design : FactoryProjectDesigns())
    {
        SCOPED_TRACE (design.name);
        const auto loaded = Load (design);
        ASSERT_NE (loaded->preset, nullptr);
        std::set<juce::String> names;
        for (int t = 0; t < FactoryProjectDesign::trackCount; ++t)
        {
            SCOPED_TRACE (slots[t].note);
            EXPECT_EQ (loaded->preset->GetTrackAttribute (t, "Drum"), juce::String (slots[t].category));
            names.insert (loaded->preset->GetTrackAttribute (t, "Drum_name"));
        }
        // A missing name shows here as well, once two tracks lack it: both read as the same empty
        // text.
        EXPECT_EQ (names.size(), (size_t) FactoryProjectDesign::trackCount) << "every drum a name of its own";
    }
}

TEST_F (FactoryLibraryTest, EveryDrumHasSixNamedKnobsThatGiveItBackAsBuiltTheFirstItsPitch)
{
    // Each knob moves what its slots name; the value the project stores
    // gives every slot the word the program holds, so a loaded project
    // sounds as it was made. The first knob tunes the drum (tune mode plays it).
    for (const FactoryProjectDesign& design : FactoryProjectDesigns())
    {
        SCOPED_TRACE (design.name);
        const auto loaded = Load (design);
        ASSERT_NE (loaded->preset, nullptr);
        for (int track = 1; track <= FactoryProjectDesign::trackCount; ++track)
        {
            SCOPED_TRACE (testing::Message() << "track " << track);
            VXDProgramPreset& program = *loaded->chunks.GetTrackProgram (track);
            // The kind comes from the program's first knob, and the track's mode parameter must
            // say the same, or program and host would disagree about the pitch knob.
            const int pitchKind = program.GetPitchAssignmentKind (0);
            EXPECT_TRUE (pitchKind == 1 || pitchKind == 2) << pitchKind;
            EXPECT_EQ (loaded->values.GetValue (P::assignableKnob1Mode + track - 1), (float) pitchKind);
            std::set<juce::String> names;
            for (int knob = 0; knob < AssignmentSlot::parameterCount; ++knob)
            {
                SCOPED_TRACE (testing::Message() << "knob " << knob + 1);
                const juce::String name = loaded->preset->GetTrackAttribute (track - 1, "AssignParameter_" + juce::String (knob));
                EXPECT_TRUE (name.isNotEmpty());
                names.insert (name);
                // One value drives all slots of the knob, so it has to fit each of their ranges at
                // once.
                const float value = loaded->values.GetValue (DataPartUpgrade::AssignableParameterId (knob, track - 1));
                int used = 0;
                for (int slot = 0; slot < AssignmentSlot::slotsPerParameter; ++slot)
                {
                    const int16_t* s = program.SlotWords (knob, slot);
                    ASSERT_NE (s, nullptr);
                    // Free slots have no target to compare; the count of the others must still be
                    // above 0, so a knob that moves nothing fails.
                    if (s[AssignmentSlot::type] == AssignmentSlot::freeType)
                        continue;
                    ++used;
                    EXPECT_EQ (s[AssignmentSlot::mode], 0) << "a range";
                    // Level, kind and number together name the module. For a parameter slot it is
                    // the one whose record is read, for a connection slot the source of the
                    // connection.
                    const int instance = ModuleInstanceTable::FindInstance (s[AssignmentSlot::moduleLevel], s[AssignmentSlot::moduleKind],
                                                                            s[AssignmentSlot::moduleInstance]);
                    int built = -1;
                    if (s[AssignmentSlot::type] == AssignmentSlot::moduleParameterType)
                    {
                        // Reads the word the program holds now, which is the value the knob has to
                        // give back.
                        const int16_t* word = program.GetRecordWord (instance, s[AssignmentSlot::parameterId]);
                        ASSERT_NE (word, nullptr);
                        built = *word;
                    }
                    else
                    {
                        const int destination = ModuleInstanceTable::FindInstance (
                            s[AssignmentSlot::destinationLevel], s[AssignmentSlot::destinationKind], s[AssignmentSlot::destinationInstance]);
                        const ConnectionManager& table = program.GetConnectionManager();
                        // A connection has no record word of its own, so the slot is matched by
                        // its endpoints and its amount is compared instead. A negative index means
                        // there is no such connection and must stop the test before the table is
                        // read.
                        const int index = table.IndexOfEndpoints (instance, s[AssignmentSlot::sourceOutputPort], 0, destination,
                                                                  s[AssignmentSlot::destinationInputPort]);
                        ASSERT_GE (index, 0) << "a connection the program has";
                        built = table.GetEntries()[index].amount;
                    }
                    const int start = s[AssignmentSlot::start], end = s[AssignmentSlot::end];
                    // With equal ends the slot would give the same word at any knob value, and the
                    // next check would say nothing about the knob.
                    EXPECT_NE (start, end) << "slot " << slot << " moves";
                    // The cast cuts off the fraction, so the stored value must not fall just
                    // short: from 100 to 300, 0.5 gives 200, but 0.4999 gives 199.98 and so 199. A
                    // falling range works the same way: from 300 to 100, 0.25 gives 250.
                    EXPECT_EQ ((int) ((float) (end - start) * value + (float) start), built) << "slot " << slot;
                }
                EXPECT_GT (used, 0);
            }
            EXPECT_EQ (names.size(), (size_t) AssignmentSlot::parameterCount) << "six different knobs";
        }
    }
}

TEST_F (FactoryLibraryTest, EveryParameterIsStoredWithTheNameThePlugInGivesIt)
{
    // The files are written by the plug-in's own writer: the parameters
    // carry their names (the track's drum and its knob), and the slots'
    // stored values are what their records hold.
    for (const FactoryProjectDesign& design : FactoryProjectDesigns())
    {
        SCOPED_TRACE (design.name);
        const auto loaded = Load (design);
        ASSERT_NE (loaded->preset, nullptr);
        // The file is opened again because the names are checked as stored text, not through the
        // loaded values.
        juce::FileInputStream file (loaded->preset->GetFile());
        NorvellPreset::FileImage image;
        juce::String error;
        ASSERT_TRUE (NorvellPreset::ReadFileImage (file, image, error)) << error;
        // The parameters end the data part, as text.
        const std::string data (static_cast<const char*> (image.dataPart.getData()), image.dataPart.getSize());
        // Searches from the end, so an earlier run of the same characters is not taken for the
        // parameters.
        const size_t at = data.rfind ("<VstParams");
        ASSERT_NE (at, std::string::npos);
        const std::unique_ptr<juce::XmlElement> parameters = juce::XmlDocument::parse (juce::String::fromUTF8 (data.c_str() + at));
        ASSERT_NE (parameters, nullptr);
        std::map<int, juce::String> names;
        for (const juce::XmlElement* p : parameters->getChildIterator())
            names[p->getIntAttribute ("id")] = p->getStringAttribute ("name");
        // Must come before the lookups: reading a missing id from the map adds it with an empty
        // name and would change the count.
        ASSERT_EQ (names.size(), (size_t) P::presetCount);
        EXPECT_EQ (names[0], "Main Volume");
        // The leading space belongs to the stored name. Offsets count from 0, so trackMute + 2 is
        // track 3.
        EXPECT_EQ (names[P::trackMute], " 1 BD Mute");
        EXPECT_EQ (names[P::trackMute + 2], " 3 SD Mute");
        for (int t = 0; t < FactoryProjectDesign::trackCount; ++t)
        {
            const juce::String knob = loaded->preset->GetTrackAttribute (t, "AssignParameter_0");
            // The space in front keeps the match to whole words: a knob called "Tune" must not
            // match a parameter that ends in "Detune".
            EXPECT_TRUE (names[P::assignableKnob1 + t].endsWith (" " + knob)) << names[P::assignableKnob1 + t] << " for " << knob;
        }
        // Every host parameter has a name (the ids above them mostly have none).
        for (int id = 0; id < P::hostCount; ++id)
            EXPECT_TRUE (names[id].isNotEmpty()) << "id " << id;
    }
}

TEST_F (FactoryLibraryTest, EverySongPlaysEveryDrumAndEndsOnALastHitOfTheKit)
{
    using Role = FactoryProjectDesign::Role;
    for (const FactoryProjectDesign& design : FactoryProjectDesigns())
    {
        SCOPED_TRACE (design.name);
        // Finds the pattern a song entry names: entry 35 is bank 2, pattern 3. Gives null if the
        // design has no such pattern; the pointer leads into the design's own list.
        auto patternOf = [&design] (int entry) -> const FactoryProjectDesign::Pattern* {
            for (const auto& p : design.patterns)
                if (p.bank * 16 + p.pattern == entry)
                    return &p;
            return nullptr;
        };
        bool heard[FactoryProjectDesign::trackCount] {};
        for (const int entry : design.song)
        {
            const FactoryProjectDesign::Pattern* p = patternOf (entry);
            ASSERT_NE (p, nullptr) << "entry " << entry;
            // A track counts as heard once any pattern of the song has something other than a rest
            // in its row. An empty row finds nothing and leaves the flag as it was.
            for (int t = 0; t < FactoryProjectDesign::trackCount; ++t)
                heard[t] = heard[t] || p->rows[t].find_first_not_of ('.') != std::string::npos;
        }
        for (int t = 0; t < FactoryProjectDesign::trackCount; ++t)
            EXPECT_TRUE (heard[t]) << "track " << t + 1 << " plays in the song";

        // The last bar is the ending: one hit of the kit on its first step, the crash among it, and nothing after.
        const FactoryProjectDesign::Pattern* ending = patternOf (design.song.back());
        ASSERT_NE (ending, nullptr);
        int drums = 0;
        for (int t = 0; t < FactoryProjectDesign::trackCount; ++t)
        {
            const std::string& row = ending->rows[t];
            // Silent tracks are written as empty rows and have no first step to read.
            if (row.empty())
                continue;
            // The search starts at the second step, so a hit on the first is allowed and a later
            // one fails. A row of a single step passes, since nothing follows it.
            EXPECT_EQ (row.find_first_not_of ('.', 1), std::string::npos) << "track " << t + 1 << " only on the one";
            // Rows that begin with a rest do not count towards the four drums the ending needs.
            drums += row[0] != '.' ? 1 : 0;
        }
        EXPECT_GE (drums, 4);
        EXPECT_FALSE (ending->rows[FactoryProjectDesign::TrackOf (Role::crash)].empty());
        EXPECT_FALSE (ending->rows[FactoryProjectDesign::TrackOf (Role::kick)].empty());
    }
}
