/*
 * Stores built track programs as presets and checks what can be recovered from them. One path
 * turns the preset back into a builder and compares records and connections; another serializes
 * it, parses the blob and compares the bytes. The remaining tests take the knob settings derived
 * from a preset and recompute the record words those knobs would write, because sending the
 * settings must not change the sound. The drum kit recipes supply the programs.
 */
#include "VXD/commands/StoredTrackProgram.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/parameters/ParameterIdTable.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/storage/DataPartUpgrade.h"
#include "VXD/storage/VXDProgramPreset.h"

#include "tests/support/DrumVoiceRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace NORVELL_VEXEL;

namespace
{
/** The words of a record after its header (the header holds the length of its place). */
std::vector<int16_t> Body (const std::vector<int16_t>& record)
{
    // The record itself tells which of the two header lengths applies, so both forms can be
    // compared from their first value word on.
    const size_t header = ModuleRecordHeader::IsLong (record.data()) ? ModuleRecordHeader::longHeaderWords
                                                                     : ModuleRecordHeader::shortHeaderWords;
    // A record no longer than its header gives an empty body; without the test the start iterator
    // could pass the end.
    return record.size() > header ? std::vector<int16_t> (record.begin() + (long) header, record.end()) : std::vector<int16_t>();
}
} // namespace

TEST (StoredTrackProgram, EveryKitTrackComesBackWithItsRecordsAndConnections)
{
    for (int track = 1; track <= DrumVoiceRecipes::kitTracks; ++track)
    {
        SCOPED_TRACE (testing::Message() << "track " << track);
        const TrackProgramBuilder kit = DrumVoiceRecipes::KitTrack (track);
        VXDProgramPreset program (track);
        StoredTrackProgram::Store (kit, program);
        const TrackProgramBuilder back = StoredTrackProgram::ToBuilder (program, track);

        for (const auto& [instance, words] : kit.GetRecords())
        {
            ASSERT_TRUE (back.HasRecord (instance)) << "instance " << instance;
            const std::vector<int16_t>& stored = back.GetRecords().at (instance);
            const std::vector<int16_t> expected = Body (words);
            const std::vector<int16_t> got = Body (stored);
            // A stored record may be longer than the built one, so the built words are compared as
            // a prefix of it. The size check also keeps std::equal from reading past the stored
            // body.
            ASSERT_GE (got.size(), expected.size()) << "instance " << instance;
            EXPECT_TRUE (std::equal (expected.begin(), expected.end(), got.begin())) << "instance " << instance;
        }
        // Stops here on a mismatch, because the loop indexes both lists by the kit's count.
        ASSERT_EQ (back.GetConnectionCount(), kit.GetConnectionCount());
        for (int i = 0; i < kit.GetConnectionCount(); ++i)
        {
            EXPECT_EQ (back.GetConnections()[i], kit.GetConnections()[i])
                << "connection " << i << ": " << std::hex << back.GetConnections()[i].word << " " << kit.GetConnections()[i].word
                << std::dec << " " << back.GetConnections()[i].amount << " " << kit.GetConnections()[i].amount << " "
                << back.GetConnections()[i].value2 << " " << kit.GetConnections()[i].value2;
        }
    }
}

TEST (StoredTrackProgram, AStoredProgramIsTheOneItsSavedBlobReadsBackAs)
{
    // A project saved and loaded again plays what it played before: the
    // program header a read does not take must not differ from the stored one.
    for (int track : { 1, 2, 9, 16 })
    {
        SCOPED_TRACE (testing::Message() << "track " << track);
        VXDProgramPreset stored (track);
        StoredTrackProgram::Store (DrumVoiceRecipes::KitTrack (track), stored);
        const std::vector<uint8_t> blob = stored.Serialize();

        VXDProgramPreset read (track);
        read.Reset (true);
        // Parse returns 0 on success. Comparing the two blobs afterwards covers whatever the
        // format writes, not just fields picked by hand.
        ASSERT_EQ (read.Parse (blob), 0);
        EXPECT_EQ (read.Serialize(), blob);
    }
}

TEST (StoredTrackProgram, TheDecayKnobOfAStoredKitGivesTheWordsItWasBuiltWith)
{
    // The third knob drives the first envelope's decay and release (a read
    // assigns it so when a program leaves it free); its value must give back
    // the kit's own words, or a stored kit plays longer or shorter than built.
    constexpr int decayPair = 2;
    for (int track = 1; track <= DrumVoiceRecipes::kitTracks; ++track)
    {
        SCOPED_TRACE (testing::Message() << "track " << track);
        VXDProgramPreset program (track);
        StoredTrackProgram::Store (DrumVoiceRecipes::KitTrack (track), program);
        const auto settings = StoredTrackProgram::KnobSettings (program, track);
        // Tracks count from 1 in the store calls but from 0 in the parameter id, hence track - 1.
        const int id = DataPartUpgrade::AssignableParameterId (decayPair, track - 1);
        const auto found = std::find_if (settings.begin(), settings.end(), [id] (const auto& s) { return s.first == id; });
        ASSERT_NE (found, settings.end());
        // The knob drives two assignment slots, and its single value has to give back the stored
        // word of both.
        for (int slot = 0; slot < 2; ++slot)
        {
            const int16_t* s = program.SlotWords (decayPair, slot);
            ASSERT_NE (s, nullptr);
            ASSERT_EQ (s[AssignmentSlot::type], AssignmentSlot::moduleParameterType);
            // A slot names its target by level, kind and instance within the kind; the record
            // lookup needs the one instance number these three stand for.
            const int instance = ModuleInstanceTable::FindInstance (s[AssignmentSlot::moduleLevel], s[AssignmentSlot::moduleKind],
                                                                    s[AssignmentSlot::moduleInstance]);
            const int word = *program.GetRecordWord (instance, s[AssignmentSlot::parameterId]);
            const int start = s[AssignmentSlot::start], end = s[AssignmentSlot::end];
            // The knob value runs from start to end, and the cast drops the fraction. From 0 to
            // 1000 a value of 0.25 gives 250; from 1000 down to 0 it gives 750. A value slightly
            // too low would land one word short, which is why exact equality is asked for.
            const int driven = (int) ((float) (end - start) * found->second + (float) start);
            EXPECT_EQ (driven, word) << "slot " << slot;
        }
    }
    VXDProgramPreset program (1);
    // Tracks 0 and 17 lie just outside the valid range of 1 to 16 and give no settings.
    EXPECT_TRUE (StoredTrackProgram::KnobSettings (program, 0).empty());
    EXPECT_TRUE (StoredTrackProgram::KnobSettings (program, 17).empty());
}

TEST (StoredTrackProgram, TheInsertKnobsOfAStoredProgramGiveItsEffectsColumnsBack)
{
    // A knob left at its default would write its default into the slot when
    // the stored values are sent: a distortion at full drive would play dry.
    TrackProgramBuilder kit = DrumVoiceRecipes::KitTrack (2);
    // Points into the kit's own record, so the edits below are part of what gets stored; they have
    // to come before Store.
    std::vector<int16_t>* insert = kit.Record (49);
    ASSERT_NE (insert, nullptr);
    // The record is brought to the full slot length first, so that the nested effect and the
    // column written below have room.
    insert->resize ((size_t) EffectSlotRecord::lengthWords);
    ASSERT_TRUE (InitEffectRecordForType (ModuleKinds::distortion, 1, 0, *insert));
    (*insert)[(size_t) EffectSlotRecord::nestedFirstWord + 10] = 16256;
    VXDProgramPreset program (2);
    StoredTrackProgram::Store (kit, program);

    int checked = 0;
    for (const auto& [id, value] : StoredTrackProgram::KnobSettings (program, 2))
    {
        const ParameterIdInfo info = ParameterIdTable::Describe (id);
        // The settings cover other parameters too; just the insert effect's knobs in slot 0 belong
        // to the record changed above.
        if (info.range != ParameterRange::insertEffectKnob || info.slot != 0)
            continue;
        // Described tracks count from 0, so track 2 appears as 1.
        EXPECT_EQ (info.track, 1);
        // The column counts within the nested effect. Adding the container offset turns it into an
        // index into the slot's whole record.
        const int nested = GetEffectKnobColumn (ModuleKinds::distortion, info.index, true);
        const int most = GetEffectKnobMax (ModuleKinds::distortion, info.index);
        int length = 0;
        const int16_t* record = program.GetRecord (49, length);
        ASSERT_LT (nested + EffectKnobTable::containerColumnOffset, length);
        // A setting is a fraction of the knob's maximum, cut to a whole number: with a maximum of
        // 100, a value of 0.5 must match a stored 50.
        EXPECT_EQ ((int) ((float) most * value), record[nested + EffectKnobTable::containerColumnOffset]) << "knob " << info.index;
        ++checked;
    }
    // If the filter let nothing through, the loop would pass without comparing anything.
    EXPECT_GT (checked, 0) << "the distortion's knobs are among the settings";
}
