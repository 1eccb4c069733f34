/*
 * Tests the store that keeps parameter values by id in one block of 4-byte words. Snapshots of
 * that block let the tests see which words a write touched, apart from what GetValue reports.
 * Project values are filled from a project's attributes and written back after a change, global
 * settings come from the settings file and return to it on Release, and the selected drum's six
 * values are mirrored under ids of their own. The image can be copied out and restored whole, and
 * the paths meant for the audio thread must not allocate.
 */
#include "VXD/storage/VXDParameterStore.h"
#include "tests/PlugInsVST/VXD/storage/FakeProjectAttributes.h"

#include "VXD/parameters/ParameterIdTable.h"
#include "platform/folders/SystemFolders.h"
#include "tests/support/AudioThreadAllocationCounter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
using FakeProject = vexel_test::FakeProjectAttributes;

using Image = std::vector<unsigned char>;

class ParameterStoreTest : public ::testing::Test
{
protected:
    platform::PrivateTemporaryFolder folder { "vexel-store-test" };
    juce::File settingsFile = folder.GetFolder().getChildFile ("plugin.prefs");

    // Stores made in one test share the settings file, so a later one reads what an earlier one
    // has released.
    std::unique_ptr<VXDParameterStore> MakeStore (int instance = 1)
    {
        return std::make_unique<VXDParameterStore> (instance, settingsFile);
    }

    static Image Snapshot (const VXDParameterStore& store)
    {
        // The size has to match exactly, because CopyImageTo refuses a buffer that is larger or
        // smaller.
        Image image (VXDParameterStore::imageSize);
        EXPECT_TRUE (store.CopyImageTo (image.data(), image.size()));
        return image;
    }

    static uint32_t WordAt (const Image& image, size_t byteOffset)
    {
        uint32_t word;
        // Copies the bytes instead of casting the pointer, which keeps clear of alignment and
        // aliasing rules. The word is in the machine's byte order.
        std::memcpy (&word, image.data() + byteOffset, 4);
        return word;
    }
};

bool IsMirrored (ParameterId id)
{
    // Six groups of 16 tracks. A write to one of these ids, or to 3116 to 3122, can change a
    // second value, so tests that expect a single changed word skip them.
    for (ParameterId first : { 39, 57, 73, 89, 191, 207 })
        if (id >= first && id < first + 16)
            return true;
    return id >= 3116 && id <= 3122;
}
} // namespace

TEST_F (ParameterStoreTest, ImageSizeAndTheOffsetOfEveryBlock)
{
    EXPECT_EQ (VXDParameterStore::imageSize, 17756u);

    auto store = MakeStore();
    const auto bits = [] (float v) { return std::bit_cast<uint32_t> (v); };

    store->SetValue (0, 0.5f);
    store->SetValue (2982, 0.25f);
    store->SetValue (2984, 3.0f);
    store->SetValue (3037, 4.0f);
    store->SetValue (3096, 2.0f);  // generator code of track 1
    store->SetValue (3111, 3.0f);  // ... of track 16
    store->SetValue (3080, 7.0f);  // drum icon of track 1
    store->SetValue (3095, 9.0f);
    store->SetValue (3114, 0.125f);
    store->SetValue (3116, 0.0f);
    store->SetValue (4482, 48000.0f);

    const auto image = Snapshot (*store);
    struct Case { size_t offset; uint32_t word; };
    // The blocks follow each other: generator codes from 0, drum icons from 64, the tempo at 128,
    // the changed flag at 132, engine and editor state from 136, the settings-file slot at 5604,
    // global settings from 5608 and preset parameters from 5824. Within a block the offset is four
    // times the distance from its first id: 4482 - 3116 = 1366 words puts id 4482 at 136 + 5464 =
    // 5600. Id 2982 ends at 17752 + 4 = 17756, the image size.
    const Case cases[] = {
        { 0, bits (2.0f) }, { 60, bits (3.0f) }, { 64, bits (7.0f) }, { 124, bits (9.0f) },
        { 128, bits (0.125f) }, { 132, 1u } /* project values changed */, { 136, bits (0.0f) },
        { 136 + 4 * (3833 - 3116), bits (1.0f) } /* instance number */, { 136 + 4 * (4482 - 3116), bits (48000.0f) },
        { 5604, 0u } /* settings-file slot */, { 5608, bits (3.0f) }, { 5608 + 4 * 53, bits (4.0f) },
        { 5824, bits (0.5f) }, { 5824 + 4 * 2982, bits (0.25f) }, { 17752, bits (0.25f) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WordAt (image, c.offset), c.word) << "offset " << c.offset;

    std::vector<unsigned char> wrong (VXDParameterStore::imageSize + 1, 0xAB);
    EXPECT_FALSE (store->CopyImageTo (wrong.data(), wrong.size()));
    EXPECT_FALSE (store->CopyImageTo (wrong.data(), VXDParameterStore::imageSize - 4));
    EXPECT_FALSE (store->CopyImageTo (nullptr, VXDParameterStore::imageSize));
    EXPECT_EQ (wrong[0], 0xAB) << "a refused copy writes nothing";
}

TEST_F (ParameterStoreTest, DefaultsAfterConstruction)
{
    // Instance 7 is used so that the instance number at id 3833 cannot be mistaken for a default
    // of 1.
    auto store = MakeStore (7);
    struct Case { ParameterId id; float value; };
    const Case cases[] = {
        // preset parameters
        { 0, 0.88f }, { 1, 0.0f }, { 6, 1.0f }, { 110, 1.0f }, { 39, 0.78947f }, { 54, 0.78947f }, { 55, 0.0f },
        { 57, 0.5f }, { 72, 0.5f }, { 143, 0.5f }, { 159, 0.0f }, { 175, 1.0f }, { 190, 1.0f }, { 191, 1.0f },
        { 207, 0.0f }, { 770, 143.0f }, { 786, 159.0f }, { 817, 175.0f }, { 818, 6.0f }, { 833, 6.0f },
        { 834, 0.0f }, { 1106, 0.0f }, { 1298, 1.0f }, { 1489, 1.0f }, { 1506, 0.5f }, { 1601, 0.5f },
        { 1634, 1.0f }, { 1635, 1.0f }, { 1636, 0.0f }, { 1750, 0.0f }, { 1751, 1.0f }, { 2374, 1.0f },
        { 2375, 0.0f }, { 2982, 0.0f },
        // global settings (no settings file yet)
        { 2984, 0.0f }, { 2986, 1.0f }, { 2987, 2.0f }, { 2989, 1.0f }, { 2994, 0.0f }, { 2995, 1.0f },
        { 3009, 15.0f }, { 3011, 0.5f }, { 3016, 1.0f }, { 3023, 2.0f }, { 3026, 0.5f }, { 3032, 1.0f },
        { 3035, 1.0f }, { 3036, 0.0f }, { 3037, 2.0f },
        // project values
        { 3080, 0.0f }, { 3096, 0.0f }, { 3114, 0.3793103f }, { 3112, -1.0f }, { 3113, -1.0f }, { 3115, -1.0f },
        // engine and editor state
        { 3116, 0.0f }, { 3135, -1.0f }, { 3136, -1.0f }, { 3150, 2.0f }, { 3152, 1.0f }, { 3797, -1.0f },
        { 3801, 2.0f }, { 3824, 1.0f }, { 3832, 1.0f }, { 3833, 7.0f }, { 3851, 1.0f }, { 3858, 1.0f },
        { 3859, 1.0f }, { 3870, 1.0f }, { 3871, 0.0f }, { 3872, -1.0f }, { 3887, -1.0f }, { 3888, 0.0f },
        { 4481, 0.0f }, { 4482, 44100.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (store->GetValue (c.id), c.value) << c.id;
    // Filling in the default project values must not count as a change, or the first write would
    // touch a project nobody edited.
    EXPECT_FALSE (store->IsProjectValuesChanged());
}

TEST_F (ParameterStoreTest, EveryIdIsStoredByItsClassAndTouchesOnlyItsOwnWord)
{
    auto store = MakeStore();
    constexpr float written = 0.123f;
    const int flagWord = VXDParameterImage::projectChangedWord;

    // Runs three ids past both ends, so that invalid ids are tried along with the real ones.
    for (ParameterId id = -3; id < ParameterIds::count + 3; ++id)
    {
        if (IsMirrored (id))
            continue;
        const auto before = Snapshot (*store);
        const float old = store->GetValue (id);
        store->SetValue (id, written);
        const auto after = Snapshot (*store);

        // The word is -1 for an id that has no place in the image. The loop below then skips just
        // the flag word, so a write to such an id may change nothing else.
        const int word = VXDParameterImage::WordOf (id);
        for (int w = 0; w < VXDParameterImage::wordCount; ++w)
        {
            if (w == word || w == flagWord)
                continue;
            ASSERT_EQ (WordAt (before, (size_t) w * 4), WordAt (after, (size_t) w * 4)) << "id " << id << " changed word " << w;
        }

        switch (ParameterIdTable::GetStorageClass (id))
        {
            case ParameterStorageClass::invalid:
            case ParameterStorageClass::notStored:
            case ParameterStorageClass::momentary:
                ASSERT_EQ (word, -1) << id;
                ASSERT_EQ (store->GetValue (id), 0.0f) << id;
                break;
            // An unplaced id reads -1 where the classes above read 0, so callers can see the two
            // apart.
            case ParameterStorageClass::unplaced:
                ASSERT_EQ (word, -1) << id;
                ASSERT_EQ (store->GetValue (id), -1.0f) << id;
                break;
            default:
                ASSERT_GE (word, 0) << id;
                ASSERT_EQ (store->GetValue (id), written) << id;
                // Puts the old value back, so that the following ids are tried on a store close to
                // its defaults.
                store->SetValue (id, old);
                break;
        }
    }

    // 3038 is neither a global setting nor a preset parameter.
    const auto before = Snapshot (*store);
    store->SetValue (3038, 0.9f);
    EXPECT_EQ (store->GetValue (3038), 0.0f);
    EXPECT_EQ (Snapshot (*store), before);
}

TEST_F (ParameterStoreTest, ProjectValuesMarkTheProjectChanged)
{
    struct Case { ParameterId id; bool marks; };
    const Case cases[] = { { 3080, true }, { 3111, true }, { 3114, true }, { 3112, false }, { 3116, false }, { 0, false }, { 2990, false } };
    for (const auto& c : cases)
    {
        // Each case needs a fresh store, because a flag set by one case would still be seen in the
        // next.
        auto store = MakeStore();
        store->SetValue (c.id, 1.0f);
        EXPECT_EQ (store->IsProjectValuesChanged(), c.marks) << c.id;
    }
}

TEST_F (ParameterStoreTest, SelectedDrumMirrors)
{
    auto store = MakeStore();
    // 3/15 selects drum index 3, whose volume is id 39 + 3 = 42. Writing the mirror 3117 must
    // reach it.
    store->SetValue (3116, 3.0f / 15.0f);
    store->SetValue (3117, 0.2f);
    EXPECT_FLOAT_EQ (store->GetValue (42), 0.2f) << "the selected drum's own volume";
    // Id 45 is the volume of index 6, which is not selected. The mirror still follows it, while
    // the selected drum's own value stays at 0.2.
    store->SetValue (45, 0.6f);
    EXPECT_FLOAT_EQ (store->GetValue (3117), 0.6f) << "any track's volume reaches the mirror";
    EXPECT_FLOAT_EQ (store->GetValue (42), 0.2f);

    // Selecting a drum copies its six values into the mirrors, and each mirror
    // writes back to its own group.
    const ParameterId groups[] = { 39, 57, 191, 207, 73, 89 };
    for (int m = 0; m < 6; ++m)
        store->SetValue (groups[m] + 5, 0.11f * (float) (m + 1));
    store->SetValue (3116, 5.0f / 15.0f);
    for (int m = 0; m < 6; ++m)
    {
        EXPECT_FLOAT_EQ (store->GetValue (3117 + m), 0.11f * (float) (m + 1)) << 3117 + m;
        store->SetValue (3117 + m, 0.05f * (float) (m + 1));
        EXPECT_FLOAT_EQ (store->GetValue (groups[m] + 5), 0.05f * (float) (m + 1)) << groups[m] + 5;
        // Index 3 was selected before. Its volume keeps the 0.2 written earlier, and its other
        // five values keep their defaults.
        EXPECT_FLOAT_EQ (store->GetValue (groups[m] + 3), m == 0 ? 0.2f : VXDParameterImage::GetPresetDefault (groups[m] + 3)) << "drum 3 untouched";
    }

    // The returns have no mirror.
    const float mirror = store->GetValue (3117);
    // Id 55 comes right after the 16 track volumes, 39 to 54, so this catches a range that is one
    // too long.
    store->SetValue (55, 0.9f);
    EXPECT_FLOAT_EQ (store->GetValue (3117), mirror);

    // A selection that is no drum leaves the mirrors and the tracks alone.
    for (float bad : { 2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        const auto before = Snapshot (*store);
        store->SetValue (3116, bad);
        // The second write comes when the selection is already bad, which must be as harmless as
        // the change to it.
        store->SetValue (3116, bad);
        auto after = Snapshot (*store);
        const size_t selected = 136;
        // The selection word itself may change. It is set back in the copy, so that the rest can
        // be compared as bytes, which also works for NaN.
        std::memcpy (after.data() + selected, before.data() + selected, 4);
        EXPECT_EQ (after, before) << bad;

        // The mirror keeps the new value for itself, but with no drum selected none of the 16 pans
        // may receive it.
        store->SetValue (3118, 0.77f);
        for (int t = 0; t < 16; ++t)
            EXPECT_NE (store->GetValue (57 + t), 0.77f) << bad << " track " << t;
        EXPECT_FLOAT_EQ (store->GetValue (3118), 0.77f);
    }
}

TEST_F (ParameterStoreTest, ImageRoundTripsIntoAnotherStore)
{
    auto source = MakeStore (1);
    for (ParameterId id = 0; id < ParameterIds::count; ++id)
        if (! IsMirrored (id))
            source->SetValue (id, (float) id * 0.5f + 0.25f);
    source->SetValue (3116, 9.0f / 15.0f);
    const auto image = Snapshot (*source);

    auto target = MakeStore (3);
    ASSERT_TRUE (target->RestoreImageFrom (image.data(), image.size()));
    // Includes -1 and count, so that ids outside the range have to agree as well.
    for (ParameterId id = -1; id <= ParameterIds::count; ++id)
        ASSERT_EQ (std::bit_cast<uint32_t> (target->GetValue (id)), std::bit_cast<uint32_t> (source->GetValue (id))) << id;
    // The target was made as instance 3 but now equals the source in every byte, the instance
    // number included.
    EXPECT_EQ (Snapshot (*target), image);
    EXPECT_TRUE (target->IsProjectValuesChanged());

    // A forged settings-file slot never reaches the store; wrong sizes are refused.
    auto forged = image;
    forged[5604] = 0x5A;
    // Flips one bit of parameter 0, to show that the rest of the changed image is taken over while
    // the slot still reads 0.
    forged[5824] ^= 1;
    ASSERT_TRUE (target->RestoreImageFrom (forged.data(), forged.size()));
    EXPECT_EQ (Snapshot (*target)[5604], 0);
    EXPECT_EQ (Snapshot (*target)[5824], forged[5824]);

    const auto held = Snapshot (*target);
    EXPECT_FALSE (target->RestoreImageFrom (image.data(), image.size() - 1));
    EXPECT_FALSE (target->RestoreImageFrom (nullptr, image.size()));
    EXPECT_EQ (Snapshot (*target), held);
}

TEST_F (ParameterStoreTest, ResetsRestoreTheirBlocksOnly)
{
    auto store = MakeStore (4);
    store->SetValue (0, 0.1f);
    store->SetValue (1751, 0.0f);
    store->SetValue (2990, 0.7f);
    store->SetValue (3150, 8.0f);
    store->SetValue (3114, 0.6f);

    store->ResetPresetParameters();
    EXPECT_FLOAT_EQ (store->GetValue (0), 0.88f);
    EXPECT_FLOAT_EQ (store->GetValue (1751), 1.0f);
    EXPECT_FLOAT_EQ (store->GetValue (2990), 0.7f) << "global settings stay";
    EXPECT_FLOAT_EQ (store->GetValue (3150), 8.0f) << "engine state stays";

    // The reset takes the instance number to store, so id 3833 changes from 4 to 9 while the rest
    // of its block goes back to defaults.
    store->ResetKernelState (9);
    EXPECT_FLOAT_EQ (store->GetValue (3150), 2.0f);
    EXPECT_FLOAT_EQ (store->GetValue (3833), 9.0f);
    EXPECT_FLOAT_EQ (store->GetValue (3114), 0.6f) << "project values stay";
}

TEST_F (ParameterStoreTest, ProjectAttributesAreRead)
{
    FakeProject preset;
    preset.SetTrackAttribute (1, "Generator", "Sample");
    preset.SetTrackAttribute (2, "Generator", "Analog");
    preset.SetTrackAttribute (3, "Generator", "Physical Model");
    preset.SetTrackAttribute (4, "Generator", "Banjo");
    preset.SetTrackAttribute (5, "Generator", "analog");
    preset.SetTrackAttribute (0, "Drum", "5");
    preset.SetTrackAttribute (1, "Drum", "0");
    preset.SetTrackAttribute (2, "Drum", "Bass Drum");
    preset.SetAttribute ("ProjectBPM", "130");

    auto store = MakeStore();
    // Codes 2 and 1 are set beforehand so that a generator text nobody knows, such as "Banjo", can
    // be seen to leave the old code in place.
    store->SetValue (3100, 2.0f); // track 5 already has a physical model
    store->SetValue (3101, 1.0f);
    store->ReadProjectAttributes (preset);

    struct Case { ParameterId id; float value; };
    // Analog is code 1, Physical Model 2 and Sample 3; a track without the attribute gets 0. A
    // drum of 0 or no drum gives 18. The tempo is stored as (BPM - 10) / 290, so 130 gives 120 /
    // 290 = 0.4137931.
    const Case cases[] = {
        { 3096, 0.0f }, { 3097, 3.0f }, { 3098, 1.0f }, { 3099, 2.0f }, { 3100, 2.0f } /* unknown text: unchanged */,
        { 3101, 1.0f }, { 3111, 0.0f },
        // The drum kind in either stored form: a number (old headers) or a category name.
        { 3080, 5.0f }, { 3081, 18.0f }, { 3082, 1.0f }, { 3095, 18.0f }, { 3114, 0.4137931f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (store->GetValue (c.id), c.value) << c.id;

    // One track into another; tracks outside 0..15 are ignored.
    store->ReadTrackAttributes (preset, 0, 9);
    EXPECT_FLOAT_EQ (store->GetValue (3089), 5.0f);
    EXPECT_FLOAT_EQ (store->GetValue (3105), 0.0f);
    store->ReadTrackAttributes (preset, 3);
    EXPECT_FLOAT_EQ (store->GetValue (3099), 2.0f);
    const auto before = Snapshot (*store);
    // An index out of range in either place is enough for the call to be ignored.
    store->ReadTrackAttributes (preset, 16, 0);
    store->ReadTrackAttributes (preset, 0, -1);
    store->ReadTrackAttributes (preset, -5);
    EXPECT_EQ (Snapshot (*store), before);
}

TEST_F (ParameterStoreTest, MissingTempoFallsBackAfterALoad)
{
    struct Case { const char* bpm; float spare; bool readsZero; float tempo; };
    const Case cases[] = {
        { "", 0.0f, true, 0.3793103f }, { "abc", 0.0f, true, 0.3793103f }, { "0", 0.5f, true, 0.5f },
        { "inf", 0.0f, true, 0.3793103f }, { "90", 0.5f, false, 80.0f / 290.0f },
    };
    for (const auto& c : cases)
    {
        FakeProject preset;
        preset.SetAttribute ("ProjectBPM", c.bpm);
        auto store = MakeStore();
        // Id 1 supplies the tempo when the project's reads 0: 0.5 there becomes the tempo. If it
        // is 0 too, the default 0.3793103 = 110 / 290 is used, which is 120 BPM. A project at 90
        // BPM keeps 80 / 290 whatever id 1 holds.
        store->SetValue (1, c.spare);
        store->ReadProjectAttributes (preset);
        if (c.readsZero)
        {
            EXPECT_EQ (store->GetValue (3114), 0.0f) << "a project without a tempo reads 0 first: " << c.bpm;
        }
        // A separate step after the read. Until it has run, a project without a usable tempo reads
        // 0.
        store->ApplyLoadedTempoFallback();
        EXPECT_NEAR (store->GetValue (3114), c.tempo, 1e-6f) << c.bpm;
    }
}

TEST_F (ParameterStoreTest, ProjectAttributesAreWrittenOnlyAfterAChange)
{
    FakeProject preset;
    preset.SetAttribute ("ProjectBPM", "100");
    preset.SetTrackAttribute (0, "Generator", "Sample");
    auto store = MakeStore();
    store->ReadProjectAttributes (preset);
    // A marker that the read did not see. It stays unless the write really stores a tempo.
    preset.SetAttribute ("ProjectBPM", "untouched");

    store->WriteProjectAttributes (preset);
    EXPECT_EQ (preset.GetAttribute ("ProjectBPM"), "untouched") << "nothing changed since the read";

    // 140.5 becomes 130.5 / 290 = 0.45 and has to come back as the text 140.5. Setting a project
    // value also raises the changed flag, without which the write does nothing.
    store->SetValue (3114, ParameterIdTable::BpmToValue (140.5f));
    store->SetValue (3096, 1.0f);
    store->SetValue (3097, 2.0f);
    store->SetValue (3098, 3.0f);
    store->SetValue (3099, 7.0f); // no generator has code 7
    // 1.5 is no code either. For this track and the one before, the text already in the project
    // has to stay, so both are given "Analog" first.
    store->SetValue (3100, 1.5f);
    preset.SetTrackAttribute (3, "Generator", "Analog");
    preset.SetTrackAttribute (4, "Generator", "Analog");
    store->WriteProjectAttributes (preset);

    EXPECT_EQ (preset.GetAttribute ("ProjectBPM"), "140.5");
    const char* generators[] = { "Analog", "Physical Model", "Sample", "Analog", "Analog" };
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ (preset.GetTrackAttribute (t, "Generator"), generators[t]) << t;
    // Code 0 is written as an empty attribute, not left out.
    EXPECT_TRUE (preset.HasTrackAttribute (15, "Generator"));
    EXPECT_EQ (preset.GetTrackAttribute (15, "Generator"), "");

    store->SetValue (3114, ParameterIdTable::BpmToValue (120.0f));
    store->WriteProjectAttributes (preset);
    EXPECT_EQ (preset.GetAttribute ("ProjectBPM"), "120");
}

TEST_F (ParameterStoreTest, ReleaseWritesTheSettingsOnce)
{
    auto store = MakeStore();
    ASSERT_TRUE (store->HasSettingsFile());
    EXPECT_FALSE (settingsFile.exists());

    store->SetValue (3000, 0.625f);
    EXPECT_EQ (store->Release(), VXDGlobalSettings::SaveResult::saved);
    EXPECT_FALSE (store->HasSettingsFile());
    EXPECT_EQ (store->Release(), VXDGlobalSettings::SaveResult::notOpen);

    // The first store still exists here, but Release has already written the file. Id 2986, which
    // was not set, comes back with its default 1.
    auto reopened = MakeStore();
    EXPECT_FLOAT_EQ (reopened->GetValue (3000), 0.625f);
    EXPECT_FLOAT_EQ (reopened->GetValue (2986), 1.0f);
}

TEST_F (ParameterStoreTest, ReadsWritesAndSnapshotsNeverAllocate)
{
    auto store = MakeStore();
    // The buffer is allocated before the counter starts, so it is not counted.
    std::vector<unsigned char> image (VXDParameterStore::imageSize);

    vexel_test::ScopedAllocationCounter counter;
    float sum = 0.0f;
    // Goes two ids past both ends, because refused ids must not allocate either.
    for (ParameterId id = -2; id < ParameterIds::count + 2; ++id)
    {
        store->SetValue (id, 0.25f);
        sum += store->GetValue (id);
    }
    // Two selections that name a drum, one that names none and NaN, so both the copying and the
    // refusing path are run.
    for (float selection : { 0.0f, 7.0f / 15.0f, 2.0f, std::numeric_limits<float>::quiet_NaN() })
        store->SetValue (3116, selection);
    store->ApplyLoadedTempoFallback();
    EXPECT_TRUE (store->CopyImageTo (image.data(), image.size()));
    EXPECT_TRUE (store->RestoreImageFrom (image.data(), image.size()));
    EXPECT_EQ (counter.GetCount(), 0) << "the paths the audio thread takes allocate nothing";
    // Using the sum keeps the compiler from dropping the reads.
    EXPECT_GT (sum, 0.0f);
}
