// The instance's sound data as the editor's views reach it, through the
// chunk manager's base: programs and project, records by instance and by
// kind, typed fields of the sample-instrument records, and display names.

#include "StorageTestFolder.h"

#include "VXD/kernel/TypedValue.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/storage/PresetChunkManager.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VariantValue.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace K = ModuleKinds;

namespace
{
// The manager is held twice, as its own type and as a reference to its base class, so a test can
// set data through one and check what the other returns. Google Test builds a new fixture for each
// test, so a track or field changed in one test does not reach the next.
class PresetChunkManagerTest : public ::testing::Test
{
protected:
    // The declaration order matters: the handler's initialiser asks this member for a path, and
    // the manager is built on the handler. Destruction runs in reverse, so the folders outlive
    // both.
    ScopedTestFolders folders;
    VXDParameterHandler handler { 1, folders.Get ("plugin.prefs") };
    VXDPresetChunkManager chunks { handler };
    PresetChunkManager& base = chunks;
};
} // namespace

TEST_F (PresetChunkManagerTest, ProgramsProjectAndCurrentProgramAreTheInstancesOwn)
{
    // The base counts programs from 0 while the manager counts tracks from 1, so index 8 must give
    // the program of track 9.
    for (int index = 0; index < 16; ++index)
    {
        EXPECT_EQ (base.GetProgramAt (index), chunks.GetTrackProgram (index + 1)) << index;
        EXPECT_EQ (base.GetProgramAt (index)->GetTrack(), index + 1);
    }
    // Both neighbours of the valid range 0 to 15 give null rather than the nearest program.
    EXPECT_EQ (base.GetProgramAt (-1), nullptr);
    EXPECT_EQ (base.GetProgramAt (16), nullptr);
    EXPECT_EQ (&base.GetProjectPreset(), &chunks.GetProjectPreset());
    EXPECT_EQ (base.GetCurrentProgram().GetTrack(), 1);
    // Takes a track number, not an index. The base must follow the change at once, with no reload
    // between the two checks.
    chunks.SetCurrentTrack (9);
    EXPECT_EQ (base.GetCurrentProgram().GetTrack(), 9);
}

TEST_F (PresetChunkManagerTest, ARecordByKindIsTheProgramsInstanceOfThatNumber)
{
    struct Case
    {
        const char* what;
        int track, kind, number, instance; // -1: none
    };
    // The instance column is the expected result of turning kind and number into an instance.
    // Samples start at instance 56, so number 1023 lands on 56 + 1023 = 1079, and number 1024 has
    // passed the end of the run and must be refused.
    const Case cases[] = {
        { "the first sample", 1, K::sample, 0, 56 },
        { "the last sample", 16, K::sample, 1023, 1079 },
        { "the second insert", 4, K::effect, 1, 50 },
        { "the sample instrument", 2, K::sampleInstrument, 0, 1152 },
        { "a number past the run", 1, K::sample, 1024, -1 },
        { "a voice module is not of the program's scope", 1, K::oscillator, 0, -1 },
        { "a negative number", 1, K::effect, -1, -1 },
        { "a track that does not exist", 17, K::sample, 0, -1 },
    };
    for (const Case& c : cases)
    {
        // The two lengths start out different on purpose. On a refused row expectedLength stays 0,
        // so the comparison holds only if the call itself overwrites the -1 with 0.
        int length = -1, expectedLength = 0;
        int16_t* record = base.GetModuleRecordByKind (c.track, c.kind, c.number, length);
        int16_t* expected = c.instance >= 0 ? chunks.GetModuleRecord (c.track, c.instance, expectedLength) : nullptr;
        EXPECT_EQ (record, expected) << c.what;
        EXPECT_EQ (length, expectedLength) << c.what;
        // Comparing the two pointers alone would also pass if both lookups returned null, so this
        // checks separately that a record exists where the row names an instance.
        EXPECT_EQ (record != nullptr, c.instance >= 0) << c.what;
    }
}

TEST_F (PresetChunkManagerTest, ATypedFieldIsReadAsTheSampleInstrumentFieldsLayItOut)
{
    // The sample setter takes a zero-based track index and ReadModuleParameter a track number,
    // hence the + 1 in the reads: index 3 is track 4. The value 60 is an instance, that is sample
    // number 60 - 56 = 4.
    const int trackIndex = 3, sample = 60;
    ASSERT_EQ (chunks.GetSamples().SetSampleField (trackIndex, sample, 8, VariantValue::FromFloat (12.5f)), 0);
    ASSERT_EQ (chunks.GetSamples().SetSampleField (trackIndex, sample, 4, VariantValue::FromInt64 (2)), 0);
    // A value of 2 to the power 40 needs more than 32 bits, so a read that narrowed it would give
    // 0 instead.
    ASSERT_EQ (chunks.GetSamples().SetSampleField (trackIndex, sample, 6, VariantValue::FromInt64 (1LL << 40)), 0);

    TypedValue value;
    ASSERT_TRUE (base.ReadModuleParameter (trackIndex + 1, sample, 8, value));
    EXPECT_EQ (value.GetType(), 8);
    float start = 0.0f;
    // A float travels as its raw bit pattern in the 64-bit scalar. Copying the first four bytes
    // recovers it where the low-order bytes come first in memory; a numeric cast would turn the
    // pattern into an unrelated number.
    const uint64_t bits = value.GetBits();
    std::memcpy (&start, &bits, sizeof (start));
    EXPECT_EQ (start, 12.5f);
    ASSERT_TRUE (base.ReadModuleParameter (trackIndex + 1, sample, 4, value));
    EXPECT_EQ (value.GetType(), 0);
    EXPECT_EQ (value.GetBits(), 2u);
    ASSERT_TRUE (base.ReadModuleParameter (trackIndex + 1, sample, 6, value));
    EXPECT_EQ (value.GetBits(), 1ull << 40);

    // Field 0 is the whole payload, as the record's own bytes.
    ASSERT_TRUE (base.ReadModuleParameter (trackIndex + 1, sample, 0, value));
    EXPECT_EQ (value.GetType(), TypedValue::typeByteBlock);
    EXPECT_EQ (value.GetLength(), 44u);

    // What has no typed field leaves the value as it was.
    value.SetScalar (3, 77);
    // The type 3 and value 77 set just before act as a marker: a refused read that cleared or
    // partly filled the value would change one of them.
    const struct
    {
        const char* what;
        int track, instance, field;
    } refused[] = {
        { "a field past the kind's list", trackIndex + 1, sample, 11 },
        { "a negative field", trackIndex + 1, sample, -1 },
        { "a kind without typed fields", trackIndex + 1, 20, 3 },
        { "an instance outside the program", trackIndex + 1, 1153, 1 },
        { "a track that does not exist", 17, sample, 8 },
    };
    for (const auto& r : refused)
    {
        EXPECT_FALSE (base.ReadModuleParameter (r.track, r.instance, r.field, value)) << r.what;
        EXPECT_EQ (value.GetType(), 3) << r.what;
        EXPECT_EQ (value.GetBits(), 77u) << r.what;
    }
}

TEST_F (PresetChunkManagerTest, TheModuleGraphEditorsNamesAndTheDrumClasses)
{
    EXPECT_EQ (base.GetModuleInstanceDisplayName (20), "Output 1");
    EXPECT_EQ (base.GetModuleInstanceDisplayName (21), "Output 2");
    EXPECT_EQ (base.GetModuleInstanceDisplayName (48), "Keyboard");
    // Unlike the instances above, this one is expected to carry the plain name from the instance
    // table.
    EXPECT_EQ (base.GetModuleInstanceDisplayName (14), juce::String (ModuleInstanceTable::GetName (14)));
    EXPECT_EQ (PresetChunkManager::GetModuleDisplayName (K::vca), "Output");
    EXPECT_EQ (PresetChunkManager::GetModuleDisplayName (K::progInputs), "Keyboard");
    EXPECT_EQ (PresetChunkManager::GetModuleDisplayName (K::analogDualPhaser), "Dual Phaser");
    EXPECT_EQ (base.GetOutputPortName (K::vca, 0), "Audio L");
    EXPECT_EQ (base.GetInputPortName (K::vca, 3), "PAN");
    // An unknown kind gives an empty name, as do the drum class indices on either side of 0 to 3
    // further down.
    EXPECT_EQ (base.GetInputPortName (0, 0), "");
    EXPECT_EQ (base.GetModuleDisplayHook (5), 0);

    ASSERT_EQ (base.GetDrumClassCount(), 4);
    const char* classes[] = { "Empty", "Bass Drum", "Snare Drum", "Hi Hat" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (base.GetDrumClassName (i), classes[i]);
    EXPECT_EQ (base.GetDrumClassName (4), "");
    EXPECT_EQ (base.GetDrumClassName (-1), "");
    EXPECT_EQ (base.GetRecordWord (1, 20, 0), chunks.GetRecordWord (1, 20, 0));
}
