/*
 * Checks how the mapper turns a parameter id and value into engine targets, and into the value,
 * unit and text a user sees. ResolveParameter fills a list of targets and gives an index: either
 * the target whose module must work out the shown value, or finalDisplay when the shown value is
 * already known. ApplyModuleParameter goes one step further and asks the module setter, while
 * GetParameterText formats what StoreDisplayValue or a final resolution left behind. The fixture
 * joins a real parameter handler to fakes for records, assignment values and the module setter, so
 * a test controls all the mapper reads.
 */
#include "VXD/host/VXDParameterMapper.h"

#include "VXD/parameters/ParameterIdTable.h"
#include "VXD/storage/VXDCurrentProjectSource.h"
#include "VXD/host/VXDModuleParameterSetter.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDParameterMapperSource.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "tests/PlugInsVST/VXD/storage/FakeProjectAttributes.h"
#include "tests/support/AudioThreadAllocationCounter.h"

#include "platform/folders/SystemFolders.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

namespace
{
// NaN compares unequal to everything, itself included, so range checks have to be written to
// refuse it; this and the infinities are used to test that.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();


// Grants the lock and offers no project, which gives the handler a manager to work with but no
// stored data.
class FakeFilterManager : public VXDCurrentProjectSource
{
public:
    bool TryLock (bool) override { return true; }
    const VXDProjectAttributes* GetCurrentProject() const override { return nullptr; }
};

/** The chunk manager's records and values, held in maps. */
class FakeChunkManager : public VXDParameterMapperSource
{
public:
    explicit FakeChunkManager (VXDParameterHandler& h) : handler (h) {}

    VXDParameterHandler& GetParameterHandler() override { return handler; }
    // A missing record gives null and leaves lengthWords alone. The pointer goes into the stored
    // vector and is good until Record replaces that record.
    const int16_t* GetModuleRecord (int track, int instance, int& lengthWords) const override
    {
        const auto found = records.find ({ track, instance });
        if (found == records.end())
            return nullptr;
        lengthWords = (int) found->second.size();
        return found->second.data();
    }
    // Knob and entry share one key, knob x 4 + entry, so knob 3, entry 0 is key 12. A value that
    // no test has set is 0.
    float GetAssignmentValue (int track, int knob, int entry) const override
    {
        const auto found = baseValues.find ({ track, knob * 4 + entry });
        return found == baseValues.end() ? 0.0f : found->second;
    }
    const PatternInfoReader* GetPatternReader() const override { return patterns; }

    // Makes or replaces a zero-filled record. The returned reference stays valid when other
    // records are added, because a std::map does not move its elements.
    std::vector<int16_t>& Record (int track, int instance, int words = 40) { return records[{ track, instance }] = std::vector<int16_t> ((size_t) words, 0); }

    /** An Effect container record whose nested kind is `kind`. */
    void EffectRecord (int track, int instance, int kind) { Record (track, instance)[11] = (int16_t) (kind << 8); }

    VXDParameterHandler& handler;
    std::map<std::pair<int, int>, std::vector<int16_t>> records;
    std::map<std::pair<int, int>, float> baseValues;
    const PatternInfoReader* patterns = nullptr;
};

/** Shows raw + 0.5 in unit 5 for every kind but kind 0, and keeps the call. */
class FakeModuleSetter : public VXDModuleParameterSetter
{
public:
    bool ShowModuleParameter (int kind, const int16_t* record, int recordWords, int raw, int column,
                              const KernelGlobals* globals, float& shown, int& unit) const override
    {
        ++calls;
        lastKind = kind, lastRaw = raw, lastColumn = column, lastGlobals = globals;
        // -1 marks a call without a usable record; otherwise the first word tells a test which
        // record was handed over.
        lastFirstWord = record != nullptr && recordWords > 0 ? record[0] : -1;
        // Refuses without touching shown or unit, though the call has been noted by then.
        if (kind == 0)
            return false;
        shown = (float) raw + 0.5f;
        unit = 5;
        return true;
    }

    // Mutable because ShowModuleParameter is const in the interface, yet the fake has to note its
    // calls.
    mutable int calls = 0;
    mutable int lastKind = -1, lastRaw = 0, lastColumn = -1, lastFirstWord = -1;
    mutable const KernelGlobals* lastGlobals = nullptr;
};

// One expected target. In the tables below, kind 0 is a connection with a destination instance and
// port, kind 1 writes a module column, and kind 2 carries its number in a typed block and leaves
// -1 as the plain value.
struct Expected
{
    int kind = ParameterTarget::moduleParameter;
    int track, instance, column, value;
};

class ParameterMapperTest : public ::testing::Test
{
protected:
    // The order of these members matters: the handler needs the folder for its preferences file,
    // and the chunk manager keeps a reference to the handler. They are destroyed in reverse, so
    // the folder goes last.
    platform::PrivateTemporaryFolder folder { "vexel-mapper-test" };
    VXDParameterHandler handler { 1, folder.GetFolder().getChildFile ("plugin.prefs") };
    FakeFilterManager filterManager;
    FakeChunkManager chunk { handler };
    FakeModuleSetter setter;
    VXDParameterMapper mapper;

    ParameterTargetList targets;
    int index = 0;
    float shown = 0.0f;
    int unit = 0;

    void SetUp() override
    {
        handler.SetFilterManager (&filterManager);
        mapper.SetChunkManager (&chunk);
        mapper.SetModuleParameterSetter (&setter);
    }

    // Overwrites the fixture's targets, index, shown and unit, so results must be checked before
    // the next call.
    void Resolve (ParameterId id, float value) { mapper.ResolveParameter (id, value, targets, index, shown, unit); }

    // Counts up to the first invalid target, which is how the list marks its end. A full list has
    // no such mark, hence the bound.
    int CountTargets() const
    {
        int n = 0;
        while (n < maxParameterTargets && targets[(size_t) n].IsValid())
            ++n;
        return n;
    }

    // Checks the count first, so a target too many fails as well as one missing. Values are
    // compared as 16-bit words, the width a target stores.
    void ExpectTargets (std::initializer_list<Expected> expected, const std::string& context)
    {
        ASSERT_EQ (CountTargets(), (int) expected.size()) << context;
        int i = 0;
        for (const auto& e : expected)
        {
            const auto& t = targets[(size_t) i++];
            EXPECT_EQ (t.kind, e.kind) << context << " target " << i - 1;
            EXPECT_EQ (t.track, e.track) << context << " target " << i - 1;
            EXPECT_EQ (t.instance, e.instance) << context << " target " << i - 1;
            EXPECT_EQ (t.column, e.column) << context << " target " << i - 1;
            EXPECT_EQ (t.value, (int16_t) e.value) << context << " target " << i - 1;
        }
    }

    // True when the mapper's stored display value and unit are these two; two NaNs count as equal
    // here. Used with StoreDisplayValue it tells whether a resolution wrote its result or left the
    // old one.
    bool DisplayIs (ParameterId id, float value, int displayUnit)
    {
        float s = 0.0f;
        int u = 0;
        mapper.GetDisplayValue (id, s, u);
        return u == displayUnit && (s == value || (std::isnan (s) && std::isnan (value)));
    }
};
} // namespace

// A pan position becomes one gain word for each side, in column 8 of instances 20 and 21 of the
// track. Hard left gives 16256 and 0, hard right the reverse, and the centre 0.75 x 16256 = 12192
// on both. Track numbers in targets count from 1, since 0 stands for the global instances.
TEST_F (ParameterMapperTest, PanLawGivesTheTwoAmplifierWords)
{
    struct Case { ParameterId id; float v; int track; int left; int right; bool stored; };
    const Case cases[] = {
        { P::trackPan, 0.5f, 0, 12192, 12192, true },       // centre: (1 - 0.25) x 16256 on both sides
        { P::trackPan + 5, 0.0f, 5, 16256, 0, true },       // hard left
        { P::trackPan + 15, 1.0f, 15, 0, 16256, true },     // hard right
        { P::automationLaneValue + 16 * 3 + 2, 0.5f, 2, 12192, 12192, true }, // its automation value
        { P::selectedDrumPan, 0.0f, 9, 16256, 0, false },        // the selected drum's pan is not stored
    };
    // The selected drum is set as a fraction of 15, so 9 / 15 picks drum 9, which is track 10 in
    // the targets.
    mapper.SetSelectedDrumValue (9.0f / 15.0f);
    for (const auto& c : cases)
    {
        const std::string context = "id " + std::to_string (c.id);
        // Puts in a pair that no resolution gives, so the check at the end of the loop can tell a
        // stored result from an untouched one.
        mapper.StoreDisplayValue (c.id, -7.0f, 99);
        Resolve (c.id, c.v);
        ExpectTargets ({ { 1, c.track + 1, 20, 8, c.left }, { 1, c.track + 1, 21, 8, c.right } }, context);
        EXPECT_EQ (index, VXDParameterMapper::finalDisplay) << context;
        EXPECT_EQ (unit, DisplayUnits::pan) << context;
        // The shown position follows an arctangent curve that agrees with the value at 0, 0.5 and
        // 1 and lies further from the centre in between. At 0.75 it is (atan (1.5) / atan (3) + 1)
        // / 2, about 0.89.
        const float p = (std::atan (6.0f * (c.v - 0.5f)) / std::atan (3.0f) + 1.0f) * 0.5f;
        EXPECT_FLOAT_EQ (shown, p) << context;
        EXPECT_EQ (DisplayIs (c.id, p, DisplayUnits::pan), c.stored) << context;
    }
    EXPECT_EQ (mapper.GetParameterText (P::trackPan), "center");
    EXPECT_EQ (mapper.GetParameterText (P::trackPan + 5), "1.00 L");
}

TEST_F (ParameterMapperTest, HostAndEngineIdsRouteToTheirColumns)
{
    // One parameter may need several targets: mute and solo go to the volume mixer and both send
    // mixers, and the master filter bypass to both master filters.
    struct Case { ParameterId id; float v; std::initializer_list<Expected> expected; };
    mapper.SetSelectedDrum (4);
    // Most continuous values are scaled by 16256, so 0.5 gives 8128. A mixer has four columns per
    // channel from column 4: track 3's mute is 5 + 4 x 3 = 17 and its solo 18. Two tracks share a
    // filter instance, 1153 + track / 2, and the odd track's columns lie 7 higher, so track 7 uses
    // column 14 of instance 1156. Kinds and counts go through unscaled and keep their sign, as -12
    // shows.
    const Case cases[] = {
        { P::mainVolume, 0.5f, { { 1, 0, 1169, 5, 8128 } } },
        { P::shuffleAmount, 0.5f, { { 1, 0, 1173, 4, 4064 } } },                 // shuffle at half scale
        { P::trackMute + 3, 1.0f, { { 1, 0, 1161, 17, 1 }, { 1, 0, 1162, 17, 1 }, { 1, 0, 1163, 17, 1 } } },
        { P::trackSolo + 3, 1.0f, { { 1, 0, 1161, 18, 1 }, { 1, 0, 1162, 18, 1 }, { 1, 0, 1163, 18, 1 } } },
        { P::channelVolume + 5, 0.5f, { { 1, 0, 1161, 24, 8128 } } },
        { P::channelVolume + 16, 0.5f, { { 1, 0, 1161, 68, 8128 } } },               // return 1
        { P::channelVolume + 17, 1.0f, { { 1, 0, 1161, 72, 16256 } } },              // return 2
        { P::automationLaneValue + 16 * 2 + 5, 0.5f, { { 1, 0, 1161, 24, 8128 } } },
        { P::trackSend1 + 4, 0.25f, { { 1, 0, 1162, 20, 4064 } } },
        { P::automationLaneValue + 16 * 4 + 4, 0.25f, { { 1, 0, 1162, 20, 4064 } } },
        { P::trackSend2 + 15, 1.0f, { { 1, 0, 1163, 64, 16256 } } },
        { P::automationLaneValue + 16 * 5 + 15, 1.0f, { { 1, 0, 1163, 64, 16256 } } },
        { P::trackFilterCutoff + 6, 0.5f, { { 1, 0, 1156, 7, 8128 } } },           // even track: first part of its filter
        { P::trackFilterCutoff + 7, 0.5f, { { 1, 0, 1156, 14, 8128 } } },          // odd track: second part
        { P::automationLaneValue + 7, 0.5f, { { 1, 0, 1156, 14, 8128 } } },
        { P::trackFilterResonance + 7, 0.5f, { { 1, 0, 1156, 15, 8128 } } },
        { P::automationLaneValue + 16 * 1 + 6, 0.5f, { { 1, 0, 1156, 8, 8128 } } },
        { P::trackFilterType + 6, 1.0f, { { 1, 0, 1156, 9, 2 } } },
        { P::trackFilterType + 7, 0.5f, { { 1, 0, 1156, 16, 1 } } },
        { P::layerAttackStart + 6 * 1 + 2, 0.5f, { { 1, 2, 34, 5, 8128 } } },
        { P::layerAttackEnd + 6 * 1 + 2, 0.5f, { { 1, 2, 34, 6, 8128 } } },
        { P::layerReleaseStart + 6 * 1 + 2, 0.5f, { { 1, 2, 34, 7, 8128 } } },
        { P::layerReleaseEnd + 6 * 1 + 2, 0.5f, { { 1, 2, 34, 8, 8128 } } },
        { P::sampleCount1 + 9, 12.0f, { { 1, 10, 41, 11, 12 } } },
        { P::sampleCount2 + 9, 3.0f, { { 1, 10, 41, 12, 3 } } },
        { P::insertEffect1Kind + 4, -12.0f, { { 1, 5, 49, 11, -12 } } },
        { P::insertEffect2Kind + 4, 1.0f, { { 1, 5, 50, 11, 1 } } },
        { P::masterEffect1Kind, 2.0f, { { 1, 0, 1164, 11, 2 } } },
        { P::masterEffect2Kind, 2.0f, { { 1, 0, 1165, 11, 2 } } },
        { P::returnEffect1Kind, 6.0f, { { 1, 0, 1166, 11, 6 } } },
        { P::returnEffect2Kind, 8.0f, { { 1, 0, 1167, 11, 8 } } },
        { P::outputRouting + 3, 7.0f, { { 1, 0, 1161, 19, 7 } } },
        { P::tempo, 0.5f, { { 1, 0, 1171, 4, 8128 } } },
        { P::clockMode, 2.0f, { { 1, 0, 1171, 8, 2 } } },
        { P::masterFilterBypass, 1.0f, { { 1, 0, 1172, 11, 1 }, { 1, 0, 1168, 7, 1 } } },
        { P::slicerSize, 0.4f, { { 1, 0, 1174, 8, 2 } } },
        { P::slicerBypass, 1.0f, { { 1, 0, 1174, 11, 1 } } },
        { P::slicerEffect, 0.25f, { { 1, 0, 1174, 9, 8 } } },
        { P::softClip, 1.0f, { { 1, 0, 1173, 24, 1 } } },
        // The selected drum's mirrors act on drum 4.
        { P::selectedDrumVolume, 0.5f, { { 1, 0, 1161, 20, 8128 } } },
        { P::selectedDrumCutoff, 0.5f, { { 1, 0, 1155, 7, 8128 } } },
        { P::selectedDrumResonance, 0.5f, { { 1, 0, 1155, 8, 8128 } } },
        { P::selectedDrumSend1, 0.5f, { { 1, 0, 1162, 20, 8128 } } },
        { P::selectedDrumSend2, 0.5f, { { 1, 0, 1163, 20, 8128 } } },
    };
    for (const auto& c : cases)
    {
        const std::string context = "id " + std::to_string (c.id);
        mapper.StoreDisplayValue (c.id, -7.0f, 99);
        Resolve (c.id, c.v);
        ExpectTargets (c.expected, context);
        // These ids leave the shown value to the module behind target 0. Until that has answered,
        // shown is just the value passed in and the unit is plain.
        EXPECT_EQ (index, 0) << context;
        EXPECT_EQ (shown, c.v) << context;
        EXPECT_EQ (unit, DisplayUnits::plain) << context;
        EXPECT_TRUE (DisplayIs (c.id, -7.0f, 99)) << context << ": the kernel stores the shown value, not the resolution";
    }
}

TEST_F (ParameterMapperTest, TypedTargetsCarryTheirValueBlock)
{
    // The layer ids run six to a track: 6 x 2 + 3 is layer 3 of track 2, which resolves to track
    // 3, instance 56 + 3 = 59.
    Resolve (1010 + 6 * 2 + 3, 200.0f);
    ExpectTargets ({ { 2, 3, 59, 4, -1 } }, "layer setting");
    EXPECT_EQ (targets[0].typed.type, ParameterTarget::typedInt8);
    EXPECT_EQ (targets[0].typed.zero, 0);
    // The byte is read back unsigned: 200 would be -56 as a signed 8-bit number.
    EXPECT_EQ (targets[0].typed.GetInt8(), 200);

    Resolve (1506 + 6 * 4 + 5, 0.7f);
    ExpectTargets ({ { 2, 5, 61, 10, -1 } }, "layer gain");
    EXPECT_EQ (targets[0].typed.type, ParameterTarget::typedFloat);
    EXPECT_EQ (targets[0].typed.GetFloat(), 0.7f);

    Resolve (2391 + 5, 300.0f);
    ExpectTargets ({ { 2, 6, 1080, 6, -1 } }, "zone setting");
    // 300 does not fit into 8 bits, and 300 - 256 = 44 is what remains.
    EXPECT_EQ (targets[0].typed.GetInt8(), 300 & 0xff) << "an 8-bit field keeps the low byte";
}

TEST_F (ParameterMapperTest, MasterFilterTypeChoosesTheFilterAndItsColumns)
{
    // Types 0 to 2 are played by instance 1172 and types 3 to 7 by instance 1168, so the same
    // cutoff and resonance ids reach different instances and columns. Types 3 and 5 set the mix in
    // column 4 to 0 or 16256 themselves; for types 6 and 7 the resonance moves it as a second
    // target.
    struct Case { int g; std::initializer_list<Expected> type; Expected cutoff; std::initializer_list<Expected> resonance; };
    const Expected mmfRes { 1, 0, 1168, 6, 8128 };
    const Case cases[] = {
        { 0, { { 1, 0, 1172, 9, 0 } }, { 1, 0, 1172, 7, 8128 }, { { 1, 0, 1172, 8, 8128 } } },
        { 2, { { 1, 0, 1172, 9, 2 } }, { 1, 0, 1172, 7, 8128 }, { { 1, 0, 1172, 8, 8128 } } },
        { 3, { { 1, 0, 1168, 3, 1 }, { 1, 0, 1168, 4, 0 } }, { 1, 0, 1168, 5, 8128 }, { mmfRes } },
        { 4, { { 1, 0, 1168, 3, 0 } }, { 1, 0, 1168, 5, 8128 }, { mmfRes } },
        { 5, { { 1, 0, 1168, 3, 1 }, { 1, 0, 1168, 4, 16256 } }, { 1, 0, 1168, 5, 8128 }, { mmfRes } },
        { 6, { { 1, 0, 1168, 3, 1 } }, { 1, 0, 1168, 5, 8128 }, { mmfRes, { 1, 0, 1168, 4, 8128 } } },
        { 7, { { 1, 0, 1168, 3, 1 } }, { 1, 0, 1168, 5, 8128 }, { mmfRes, { 1, 0, 1168, 4, 8128 } } },
    };
    for (const auto& c : cases)
    {
        const std::string context = "type " + std::to_string (c.g);
        // The parameter is a fraction of 7, so type 5 is set as 5 / 7, and the shown value is the
        // type number again.
        const float v = (float) c.g / 7.0f;
        Resolve (P::masterFilterType, v);
        ExpectTargets (c.type, context);
        EXPECT_EQ (index, VXDParameterMapper::finalDisplay) << context;
        EXPECT_EQ (shown, (float) c.g) << context;
        EXPECT_TRUE (DisplayIs (P::masterFilterType, (float) c.g, DisplayUnits::plain)) << context;

        // Cutoff and resonance take the type from the parameter handler, not from the resolution
        // just made, so it has to be stored before they are resolved.
        handler.SetValue (P::masterFilterType, v);
        Resolve (P::masterFilterCutoff, 0.5f);
        ExpectTargets ({ c.cutoff }, context + " cutoff");
        Resolve (P::masterFilterResonance, 0.5f);
        ExpectTargets (c.resonance, context + " resonance");
    }

    // MMF 2 mixes against the resonance.
    handler.SetValue (P::masterFilterType, 1.0f);
    // At 0.5 types 6 and 7 give the same mix, so the table cannot tell them apart. At 0.25 type 7
    // gives (1 - 0.25) x 16256 = 12192 for the mix against 4064 for the resonance.
    Resolve (P::masterFilterResonance, 0.25f);
    ExpectTargets ({ { 1, 0, 1168, 6, 4064 }, { 1, 0, 1168, 4, 12192 } }, "MMF 2");

    EXPECT_EQ (mapper.GetParameterText (P::masterFilterType), "MMF 2");
    // 8 is past the last type, and a shown value without a name gives an empty text rather than a
    // read past the name table.
    mapper.StoreDisplayValue (P::masterFilterType, 8.0f, 13);
    EXPECT_EQ (mapper.GetParameterText (P::masterFilterType), "");
}

TEST_F (ParameterMapperTest, ChokeGroupsBecomeOneBitMasks)
{
    struct Case { float v; int mask; };
    // Group n sets bit n - 1, so group 16 gives 1 << 15 = 32768. Group 0, anything above 16,
    // negative numbers and values that are not finite all give no group.
    const Case cases[] = { { 0.0f, 0 }, { 1.0f, 1 }, { 2.0f, 2 }, { 16.0f, 32768 }, { 17.0f, 0 }, { 1000.0f, 0 },
                           { -3.0f, 0 }, { notANumber, 0 }, { inf, 0 }, { -inf, 0 } };
    for (const auto& c : cases)
    {
        Resolve (2375 + 6, c.v);
        ASSERT_EQ (CountTargets(), 1) << c.v;
        EXPECT_EQ (targets[0].instance, 1171);
        EXPECT_EQ (targets[0].column, 16);
        // Bit 15 makes the stored 16-bit word negative, so it is compared as unsigned.
        EXPECT_EQ ((uint16_t) targets[0].value, c.mask) << c.v;
    }
}

TEST_F (ParameterMapperTest, IdsWithoutEngineTargets)
{
    // Index -1 says that the shown value is final. The rows with index 0 have no target to ask
    // either, but their display is left as it was, and ids outside the table are resolved without
    // being stored.
    struct Case { ParameterId id; int index; int unit; bool stored; };
    const Case cases[] = {
        { 105, -1, 9, true }, { 2986, -1, 9, true }, { 2989, -1, 9, true }, { 3138, -1, 9, true },
        { 3144, -1, 9, true }, { 3153, -1, 9, true }, { 3835, -1, 9, true }, { 3836, -1, 9, true },
        { 1, -1, 13, true }, { 112, -1, 13, true }, { 142, -1, 13, true }, { 106, -1, 13, true },
        { 3133, -1, 13, true }, { 3142, -1, 13, true }, { 4482, -1, 13, true },
        // Spare host slots 239 to 286 keep whatever they showed.
        { 239, 0, 13, false }, { 260, 0, 13, false }, { 286, 0, 13, false },
        { -1, -1, 13, false }, { 4483, -1, 13, false },
    };
    for (const auto& c : cases)
    {
        const std::string context = "id " + std::to_string (c.id);
        mapper.StoreDisplayValue (c.id, -7.0f, 99);
        Resolve (c.id, 1.0f);
        EXPECT_EQ (CountTargets(), 0) << context;
        EXPECT_EQ (index, c.index) << context;
        EXPECT_EQ (unit, c.unit) << context;
        EXPECT_EQ (shown, 1.0f) << context;
        // An id outside the table has no display slot to look at.
        if (ParameterIdTable::IsValid (c.id))
        {
            EXPECT_EQ (DisplayIs (c.id, 1.0f, c.unit), c.stored) << context;
        }
    }
    EXPECT_EQ (mapper.GetParameterText (P::loopMode), "ON");
}

TEST_F (ParameterMapperTest, AssignableKnobsFollowTheirAssignmentEntries)
{
    // Track 2's assignment record (ProgSpec): knob k, entry j at word 4 + (4k + j) x 15.
    auto& spec = chunk.Record (3, 55, 4 + 6 * 4 * 15);
    // Writes one entry's 15 words in the order of the column headings below.
    auto entry = [&] (int k, int j, std::initializer_list<int> words) {
        int w = 4 + (4 * k + j) * 15;
        for (const int word : words)
            spec[(size_t) w++] = (int16_t) word;
    };
    //            type  -  lvl kind num col  -  min   max  dlvl dkind dnum sport dport mode
    entry (0, 0, { 1,   0, 0,  3,   2,  7,   0, 100,  1100, 0,   0,    0,   0,    0,    0 });
    // Mode 1 starts from the stored base, here 0.25. At half turn that base comes through
    // unchanged as 0.25 x 16256 = 4064, whatever the entry's range says.
    entry (0, 1, { 2,   0, 0,  8,   1,  0,   0, 0,    0,    0,   7,    0,   0,    3,    1 });
    entry (0, 2, { 0,   0, 0,  3,   0,  7,   0, 0,    100,  0,   0,    0,   0,    0,    0 });
    // A complete entry behind one of type 0, there to show that the list ends at the gap and does
    // not skip over it.
    entry (0, 3, { 1,   0, 0,  3,   0,  7,   0, 0,    100,  0,   0,    0,   0,    0,    0 });
    entry (1, 0, { 1,   0, 1,  102, 0,  1,   0, 0,    0,    0,   0,    0,   0,    0,    0 });
    entry (1, 1, { 1,   0, 0,  3,   9,  7,   0, 0,    100,  0,   0,    0,   0,    0,    0 }); // oscillator 10: none
    entry (2, 0, { 2,   0, 0,  8,   0,  0,   0, -50,  50,   0,   4,    1,   1,    2,    0 });
    entry (3, 0, { 1,   0, 0,  4,   0,  7,   0, 0,    0,    0,   0,    0,   0,    0,    1 });
    entry (4, 0, { 1,   0, 0,  3,   0,  7,   0, 0,    0,    0,   0,    0,   0,    0,    2 }); // no such mode
    // These are the bases for the two entries in mode 1: knob 0, entry 1 and knob 3, entry 0.
    chunk.baseValues[{ 3, 0 * 4 + 1 }] = 0.25f;
    chunk.baseValues[{ 3, 3 * 4 + 0 }] = 0.6f;
    auto& zone = chunk.Record (3, 1080, 20);
    // The sample count is a single byte at offset 13, in the middle of a record of 16-bit words,
    // hence the cast.
    reinterpret_cast<uint8_t*> (zone.data())[13] = 5;

    // This id picks which of the four entries the first knob of track 2 shows; with six ids a
    // track, track 2 starts at 1638 + 12.
    handler.SetValue (1638 + 6 * 2 + 0, 1.0f);
    Resolve (143 + 2, 0.5f);
    EXPECT_EQ (index, 1) << "the knob shows entry 1";
    // Entry 0 spreads the knob over its range: 100 + 0.5 x (1100 - 100) = 600. Its module number 2
    // counts from 0 and resolves to instance 3.
    ExpectTargets ({ { 1, 3, 3, 7, 600 }, { 0, 3, 23, 0, 4064 } }, "knob 1"); // entry 2 is type 0: the list ends
    EXPECT_EQ (targets[1].destinationInstance, 20);
    EXPECT_EQ (targets[1].destinationPort, 3);
    EXPECT_FALSE (targets[2].IsValid());

    // The automation value of lane 6 is the same knob.
    Resolve (3283 + 2, 0.5f);
    ExpectTargets ({ { 1, 3, 3, 7, 600 }, { 0, 3, 23, 0, 4064 } }, "lane 6");

    // A zone group knob counts through the first zone's samples: 1..n.
    struct Count { float v; float shown; };
    // With 5 samples the shown number is 1 + the whole part of v x 5, held at 5. So 0.5 gives 1 +
    // 2 = 3, while 1.0 would give 6 and stays at 5. The target still carries the untouched knob
    // value.
    for (const auto& c : { Count { 0.0f, 1.0f }, Count { 0.5f, 3.0f }, Count { 0.99f, 5.0f }, Count { 1.0f, 5.0f } })
    {
        Resolve (159 + 2, c.v);
        ExpectTargets ({ { 2, 3, 1144, 1, -1 } }, "zone group");
        EXPECT_EQ (targets[0].typed.GetFloat(), c.v);
        EXPECT_EQ (shown, c.shown) << c.v;
    }

    Resolve (175 + 2, 0.75f);
    // The range may cross zero: -50 + 0.75 x 100 = 25. The source port, 1, takes the place of the
    // column.
    ExpectTargets ({ { 0, 3, 22, 1, 25 } }, "connection range");
    EXPECT_EQ (targets[0].destinationInstance, 11);
    EXPECT_EQ (targets[0].destinationPort, 2);

    Resolve (287 + 2, 0.9f);
    // Mode 1 again: the base of 0.6 with the knob well above its centre reaches full scale, 16256.
    ExpectTargets ({ { 1, 3, 10, 7, 16256 } }, "offset from the stored base");

    Resolve (303 + 2, 0.9f);
    EXPECT_EQ (CountTargets(), 0) << "an unknown mode makes no target";

    // The shown entry is range-checked.
    for (const float bad : { 4.0f, -1.0f, notANumber, 1.0e9f })
    {
        handler.SetValue (1638 + 6 * 2 + 0, bad);
        Resolve (143 + 2, 0.5f);
        EXPECT_EQ (index, 0) << bad;
    }

    // Without a chunk manager no target is made, and the knob shows entry 0.
    mapper.SetChunkManager (nullptr);
    // Knob resolution depends on the record from the chunk manager; the handler's settings alone
    // make no target.
    Resolve (143 + 2, 0.5f);
    EXPECT_EQ (CountTargets(), 0);
    EXPECT_EQ (index, 0);
}

TEST_F (ParameterMapperTest, AssignmentRecordsShorterThanTheirEntriesAreNotRead)
{
    // 26 words: entry 0 takes words 4 to 18, and entry 1 starts at 19 but ends after 7 of its 15
    // words.
    auto& spec = chunk.Record (1, 55, 4 + 15 + 7); // entry 0 of knob 0 and half of entry 1
    spec[4] = 1, spec[4 + 3] = 3, spec[4 + 5] = 7, spec[4 + 8] = 100;
    // Gives the cut entry a valid type, so the length check alone must keep it from being read.
    spec[4 + 15] = 1;
    Resolve (P::assignableKnob1, 1.0f);
    ExpectTargets ({ { 1, 1, 1, 7, 100 } }, "short record");
    // The entries of this knob would start beyond the end of the record altogether.
    Resolve (P::assignableKnob4 + 32, 1.0f);
    EXPECT_EQ (CountTargets(), 0);
}

TEST_F (ParameterMapperTest, EffectKnobsWriteTheNestedColumnOfTheSlotsKind)
{
    // EffectRecord puts the kind into the high byte of word 11, and that kind decides what a knob
    // means. The same knob 0 reaches column 19 in one kind and column 29 in another.
    chunk.EffectRecord (4, 50, 10);      // track 3, insert 2: Reverb2
    chunk.EffectRecord (1, 49, 23);      // track 0, insert 1: BitCrusher
    chunk.EffectRecord (2, 49, 22);      // track 1, insert 1: empty
    chunk.EffectRecord (0, 1166, 28);    // return 1: Delay
    chunk.EffectRecord (0, 1167, 98);    // return 2: VocalFilter
    chunk.EffectRecord (0, 1165, 63);    // master 2: Compressor

    struct Case { ParameterId id; float v; int track; int instance; int column; int value; };
    // Insert knobs run twelve to a track, so 36 is the first knob of track 3, which resolves to
    // track 4. Scaling goes by kind as well: a full turn is 16256 for a level, 15 for a bit depth
    // and 1 for a switch.
    const Case cases[] = {
        { P::insertEffect2Knob + 36 + 0, 0.5f, 4, 50, 19, 8128 },
        { P::insertEffect2Automation + 36 + 0, 0.5f, 4, 50, 19, 8128 },   // its automation value
        { P::insertEffect2Knob + 36 + 6, 1.0f, 4, 50, 15, 16256 },
        { P::insertEffect2Knob + 36 + 10, 1.0f, 4, 50, 7, 16256 },   // bypass
        { P::insertEffect2Knob + 36 + 11, 0.5f, 4, 50, 9, 8128 },    // dry/wet
        { P::insertEffect1Knob + 0, 1.0f, 1, 49, 19, 15 },           // bit depth: 15 at full turn
        { P::insertEffect1Knob + 1, 0.5f, 1, 49, 20, 4 },
        { P::insertEffect1Knob + 12 + 3, 1.0f, 2, 49, 22, 0 },       // empty slot
        { P::returnEffect1Knob + 0, 1.0f, 0, 1166, 29, 1 },          // a switch knob
        { P::returnEffect2Knob + 3, 0.25f, 0, 1167, 17, 4064 },
        { P::returnEffect2SecondPage + 2, 0.25f, 0, 1167, 23, 4064 },     // second page, from the same record
        { P::returnEffect2SecondPage + 10, 1.0f, 0, 1167, 7, 16256 },
        { P::masterEffect2Knob + 1, 0.5f, 0, 1165, 19, 8128 },
    };
    for (const auto& c : cases)
    {
        Resolve (c.id, c.v);
        ExpectTargets ({ { 1, c.track, c.instance, c.column, c.value } }, "id " + std::to_string (c.id));
        EXPECT_EQ (index, 0);
    }

    // No target: a knob the kind lacks, a second page of a kind without one,
    // a slot without a record, a record too short for its kind column.
    chunk.Record (0, 1164, 11);
    // The record just made has words 0 to 10, so its kind in word 11 cannot be read. An unreadable
    // or unsuitable slot gives an empty list, not a target with a guessed column.
    for (const ParameterId id : { P::insertEffect2Knob + 36 + 7, P::returnEffect2SecondPage + 12, P::insertEffect1SecondPage + 0, P::insertEffect1SecondPage + 16 * 5, P::masterEffect1Knob + 0, P::insertEffect1Knob + 12 * 9 })
    {
        Resolve (id, 1.0f);
        EXPECT_EQ (CountTargets(), 0) << id;
    }
}

TEST_F (ParameterMapperTest, ModuleValuesAreShownByTheHandlerOfTheTargetsKind)
{
    // The mapper passes this pointer on to the setter, so the object must outlive the calls below.
    KernelGlobals globals;
    mapper.SetEngineData (&globals);
    chunk.Record (0, 1161, 90)[0] = 77;
    chunk.EffectRecord (4, 50, 10);

    float s = 0.0f;
    int u = 0;
    // Resolves, finds the target's record and kind, and lets the setter show the raw word: 0.5
    // becomes 8128, and the fake adds 0.5 and answers with unit 5. Column 12 is 4 + 4 x 2, channel
    // 2 of the mixer.
    ASSERT_TRUE (mapper.ApplyModuleParameter (39 + 2, 0.5f, s, u));
    EXPECT_EQ (setter.lastKind, 33) << "Mixer20";
    EXPECT_EQ (setter.lastRaw, 8128);
    EXPECT_EQ (setter.lastColumn, 12);
    EXPECT_EQ (setter.lastFirstWord, 77) << "the stored record is handed over";
    EXPECT_EQ (setter.lastGlobals, &globals);
    EXPECT_EQ (s, 8128.5f);
    EXPECT_EQ (u, 5);
    // Same path, ending in a text: unit 5 cuts the fake's 8128.5 to whole milliseconds.
    EXPECT_EQ (mapper.GetParameterTextForValue (39 + 2, 0.5f), "8128 ms");

    ASSERT_TRUE (mapper.ApplyModuleParameter (527 + 36, 0.25f, s, u));
    EXPECT_EQ (setter.lastKind, 49) << "the Effect container";
    EXPECT_EQ (setter.lastColumn, 19);

    // Failures keep the resolution's shown value and unit.
    struct Failure { ParameterId id; float v; float shown; int unit; };
    // ApplyModuleParameter writes both outputs even when it returns false, so a caller always has
    // something to show. The id 5000 lies past the table and still gets its own value back.
    const Failure failures[] = {
        { 73, 0.5f, 0.5f, 13 },        // no stored record for Mixer20 2
        { 1010, 3.0f, 3.0f, 13 },      // a typed target
        { 57, 0.0f, 0.0f, 16 },        // final display: no module to ask
        { 3133, 2.0f, 2.0f, 13 },
        { 5000, 0.3f, 0.3f, 13 },
    };
    for (const auto& f : failures)
    {
        EXPECT_FALSE (mapper.ApplyModuleParameter (f.id, f.v, s, u)) << f.id;
        EXPECT_EQ (s, f.shown) << f.id;
        EXPECT_EQ (u, f.unit) << f.id;
    }
    // The target exists but its mixer, instance 1162, has no record here. The text is then empty
    // instead of a number in a unit nobody confirmed.
    EXPECT_EQ (mapper.GetParameterTextForValue (P::trackSend1, 0.5f), "");
    EXPECT_EQ (mapper.GetParameterTextForValue (5000, 0.5f), "");

    mapper.SetModuleParameterSetter (nullptr);
    EXPECT_FALSE (mapper.ApplyModuleParameter (39 + 2, 0.5f, s, u));
    EXPECT_EQ (mapper.GetParameterTextForValue (39 + 2, 0.5f), "");
}

TEST_F (ParameterMapperTest, TextForAValueLeavesTheShownValuesAlone)
{
    // Stored first so that the two lines at the end can show they are still there.
    // GetParameterTextForValue must answer for a value that is not set, without changing what the
    // parameter shows now.
    mapper.StoreDisplayValue (P::trackPan, 0.5f, DisplayUnits::pan);
    mapper.StoreDisplayValue (P::masterFilterType, 2.0f, DisplayUnits::plain);
    EXPECT_EQ (mapper.GetParameterTextForValue (P::trackPan, 0.0f), "1.00 L");
    EXPECT_EQ (mapper.GetParameterTextForValue (P::masterFilterType, 1.0f), "MMF 2");
    // Mute needs the module setter, and no record of its mixer was made in this test.
    EXPECT_EQ (mapper.GetParameterTextForValue (P::trackMute, 1.0f), "") << "mute waits for its module";
    EXPECT_EQ (mapper.GetParameterTextForValue (P::loopMode, 1.0f), "ON");
    EXPECT_EQ (mapper.GetParameterText (P::trackPan), "center");
    EXPECT_EQ (mapper.GetParameterText (P::masterFilterType), "HPF");
}

TEST_F (ParameterMapperTest, ValueTextsByUnit)
{
    struct Case { int unit; float v; const char* text; };
    // Decibels, milliseconds and percent are cut to whole numbers (9.7 gives 9), while 12600 Hz is
    // rounded to 13 kHz. Pan counts from the centre: (0.5 - 0.25) x 2 = 0.50 L. A unit without a
    // format of its own is shown with two decimals. Values too large for an int stop at its limits
    // and NaN counts as 0, since converting them directly would be undefined in C++.
    const Case cases[] = {
        { 0, 0.0f, "  0 db" }, { 0, 9.7f, "  9 db" }, { 0, 10.0f, " 10 db" }, { 0, -3.0f, " -3 db" },
        { 0, -10.0f, "-10 db" }, { 0, -90.0f, "-90 db" },
        { 1, 12600.0f, " 13kHz" }, { 1, 1500.0f, "1.5kHz" }, { 15, 440.0f, " 440Hz" }, { 1, 5.5f, "  5.50Hz" },
        { 1, 50.0f, "  50Hz" }, { 15, 10.0f, "  10.00Hz" },
        { 2, 99.5f, " 99.5 bpm" }, { 2, 120.0f, "120.0 bpm" },
        { 3, 0.0f, "Stopped" }, { 3, -4.0f, "Tempo / 4" }, { 3, 0.75f, "1/2T" }, { 3, 0.25f, "1/1" },
        { 3, 0.5f, "1/2" }, { 3, 1.0f / 3.0f, "1/2." }, { 3, 0.3f, "" },
        { 5, 12.9f, "12 ms" }, { 6, 3.0f, "+3 semitone" }, { 6, -7.0f, "-7 semitone" }, { 6, 0.0f, "+0 semitone" },
        { 9, 1.0f, "ON" }, { 9, 0.5f, "OFF" }, { 11, 55.5f, "55%" }, { 12, 90.0f, "90 deg" },
        { 16, 0.25f, "0.50 L" }, { 16, 1.0f, "1.00 R" }, { 16, 0.5f, "center" },
        { 19, 4.0f, "1:4.0" }, { 4, 0.126f, "0.13" }, { 8, 1.0f, "1.00" }, { 13, -2.5f, "-2.50" }, { 42, 3.0f, "3.00" },
        // Nothing from outside reaches an undefined conversion.
        { 0, notANumber, "  0 db" }, { 5, 1.0e30f, "2147483647 ms" }, { 6, -inf, "-2147483648 semitone" },
        { 3, notANumber, "" }, { 3, -1.0e30f, "Tempo / 2147483647" }, { 16, notANumber, "center" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VXDParameterMapper::FormatParameterValue (c.unit, c.v), c.text) << "unit " << c.unit << " value " << c.v;
}

TEST_F (ParameterMapperTest, SpecialTextsOfTheStoredValues)
{
    VXDPatternRecallInfoReader patterns;
    // Bank 1, pattern 2 gets 16 steps. The rows for id 108 reach it by setting 3133 to 1 and 3134
    // to 2.
    patterns.SetPatternLength (1, 2, 16);
    chunk.patterns = &patterns;

    // A row gives the shown value of one id and the settings its text also depends on. Settings a
    // row does not name are 0.
    struct Value { ParameterId id; float v; };
    struct Case { ParameterId id; float s; int unit; std::initializer_list<Value> values; const char* text; };
    // In the rows for id 108 the shown value is a fraction of the last possible offset: 0.5 x 12 =
    // 6, and steps count from 1, so Step 7. The effect names use 111 x 32 as a bit mask: 6 / 32
    // has bits 1 and 2 set, and bit 1 gives the name.
    const Case cases[] = {
        { 106, 0.0f, 13, {}, "1/2" },
        { 106, 0.5f, 13, { { 3140, 4.0f } }, "1/8" },         // e = 2: doubled twice
        { 106, 1.0f, 13, { { 3140, 1.0e9f } }, "1/2147483648" }, // stops doubling
        { 107, 1.0f, 13, {}, "Shift by one step" },
        { 107, 0.0f, 13, {}, "Shift by loop size" },
        // 16 steps, h = 8 halved once = 4; moving by loop size: (16 / 4 - 1) x 4 = 12.
        { 108, 0.5f, 13, { { 3133, 1.0f }, { 3134, 2.0f }, { 106, 0.5f }, { 3140, 2.0f } }, "Step 7" },
        { 108, 0.5f, 13, { { 3133, 1.0f }, { 3134, 2.0f }, { 106, 0.5f }, { 3140, 2.0f }, { 107, 1.0f } }, "Step 7" },
        { 108, 1.0f, 13, { { 3133, 1.0f }, { 3134, 2.0f }, { 107, 1.0f } }, "Step 9" }, // 16 - 8
        { 108, 1.0f, 13, { { 3133, 9.0f }, { 3134, 2.0f } }, "Step 1" },                  // no such bank
        { 108, 1.0f, 13, { { 3133, 1.0f }, { 3134, 2.0f }, { 106, 1.0f }, { 3140, 1.0e9f } }, "Step 1" },
        { 109, 2.0f, 13, {}, "Repeat 1/8" },
        { 109, 0.0f, 13, { { 111, 1.0f / 32.0f } }, "Tape  8  " },
        { 109, 5.0f, 13, { { 111, 6.0f / 32.0f } }, "Reverse 1/32" },   // lowest bit first
        { 109, 6.0f, 13, { { 111, 1.0f } }, "Bit Crush " },
        { 109, 9.0f, 13, {}, "Repeat " },
        { 111, 16.0f, 13, {}, "Repeat Mixed" },
        { 111, 8.0f, 13, {}, "Pan" },
        { 111, 0.0f, 13, {}, "Repeat" },
        { 767, 1.0f, 13, {}, "16" },
        { 768, 0.0f, 13, {}, "1" },
        { 3123, 1.0f, 13, {}, " 9 - 16" },
        { 3123, 0.0f, 13, {}, "1 - 8" },
        { 3139, 0.0f, 13, {}, " 1 - 16" },
        { 3139, 3.0f, 13, {}, "49 - 64" },
        { 3139, 4.0f, 13, {}, "" },
        { 3141, 0.5f, 13, {}, "1/16" },
        { 3142, 1.0f, 13, {}, "1 step" },
        { 3142, 32.0f, 13, {}, "32 steps" },
        { 3150, 0.0f, 13, { { 3150, 4.0f }, { 3151, 0.0f } }, "1/16 Swing" },
        { 3151, 0.0f, 13, { { 3150, 8.0f }, { 3151, 0.0f }, { 3032, 1.0f } }, "1/32 Triplet" },
        { 3150, 0.0f, 13, { { 3150, 1.0f }, { 3151, 1.0f } }, "1/4" },
        { 3150, 0.0f, 13, { { 3150, 3.0f } }, "" },
        { 3793, 0.0f, 13, {}, "Disconnected" },
        { 3793, 2.0f, 13, {}, "Connected" },
        { 3824, 1.2f, 13, {}, "+++" },
        { 3824, 1.03f, 13, {}, "+" },
        { 3824, 1.0f, 13, {}, "-" },
        { 3824, 0.85f, 13, {}, "---" },
        { 3839, 2.0f / 3.0f, 13, {}, "Aux1/Aux2" },
        { 3839, 2.0f, 13, {}, "" },
        { 3845, 0.0f, 13, {}, "TOUCH" },
        { 3850, 1.0f, 13, {}, "LATCH" },
        // Everything else is the stored unit's text.
        { 3114, 0.5f, 4, {}, "0.50" },
        { 191, 880.0f, 15, {}, " 880Hz" },
    };
    for (const auto& c : cases)
    {
        // The handler is shared by all rows, so each setting a row may change goes back to 0
        // before the row's own values are stored.
        for (const ParameterId id : { 106, 107, 111, 3032, 3133, 3134, 3140, 3150, 3151 })
            handler.SetValue (id, 0.0f);
        for (const auto& value : c.values)
            handler.SetValue (value.id, value.v);
        mapper.StoreDisplayValue (c.id, c.s, c.unit);
        EXPECT_EQ (mapper.GetParameterText (c.id), juce::String (c.text)) << "id " << c.id << " shown " << c.s;
    }
    EXPECT_EQ (mapper.GetParameterText (-1), "");
    EXPECT_EQ (mapper.GetParameterText (4483), "");
}

TEST_F (ParameterMapperTest, EveryHostParameterHasTheTextOfItsShownValue)
{
    // Ids that have texts of their own, which the plain formatter cannot give; they are left out
    // of the comparison.
    const std::set<ParameterId> special { 5, 106, 107, 108, 109, 111, 767, 768 };
    for (ParameterId id = 0; id < ParameterIds::hostCount; ++id)
    {
        Resolve (id, 0.75f);
        float s = shown;
        int u = unit;
        // A final display has been stored by Resolve. For the others the test takes the kernel's
        // part and stores a value, as otherwise the text would be that of an older one.
        if (index != VXDParameterMapper::finalDisplay)
        {
            // What the kernel stores after applying the display target.
            s = 0.3f, u = DisplayUnits::number4;
            mapper.StoreDisplayValue (id, s, u);
        }
        const auto text = mapper.GetParameterText (id);
        if (special.count (id) == 0)
        {
            EXPECT_EQ (text, VXDParameterMapper::FormatParameterValue (u, s)) << id;
        }
    }
    // The shown position for 0.75 is about 0.89, and its distance from the centre, doubled, is
    // 0.79.
    EXPECT_EQ (mapper.GetParameterText (P::trackPan), "0.79 R");
    EXPECT_EQ (mapper.GetParameterText (P::trackMute), "0.30");
    EXPECT_EQ (mapper.GetParameterText (P::loopMode), "OFF");
    EXPECT_EQ (mapper.GetParameterText (P::masterFilterType), "OB-HPF");
    EXPECT_EQ (mapper.GetParameterText (P::nextPattern), "12");
    EXPECT_EQ (mapper.GetParameterText (P::nextBank), "3");
}

// Feeds NaN, infinities and numbers far out of range in by two ways at once: as the value being
// resolved and as the stored settings the mapper looks up on the way. The records are present so
// that the code behind the lookups is reached too.
TEST_F (ParameterMapperTest, HostileValuesNeverIndexATable)
{
    chunk.EffectRecord (1, 49, 98);
    chunk.EffectRecord (0, 1167, 23);
    chunk.Record (1, 55, 4 + 6 * 4 * 15);
    chunk.Record (1, 1080, 20);
    chunk.Record (0, 1161, 90);
    VXDPatternRecallInfoReader patterns;
    chunk.patterns = &patterns;

    const float hostile[] = { notANumber, inf, -inf, 1.0e30f, -1.0e30f, 3.0e9f, -0.5f, 1.5f };
    // These settings are turned into indices or counts while other ids are resolved or shown, so
    // each one has to be checked where it is read.
    for (const float bad : hostile)
        for (const ParameterId id : { 5, 1638, 3116, 3133, 3134, 3140, 106, 107, 111, 3150 })
            handler.SetValue (id, bad);

    for (const float v : hostile)
    {
        mapper.SetSelectedDrumValue (v);
        // Runs two ids past either end of the valid range's neighbours, so the id itself is tested
        // as an index as well.
        for (ParameterId id = -2; id <= ParameterIds::count + 1; ++id)
        {
            Resolve (id, v);
            // The index must be finalDisplay or a place in the target list, because callers use it
            // to pick a target.
            ASSERT_TRUE (index == VXDParameterMapper::finalDisplay || (index >= 0 && index < maxParameterTargets)) << id;
            for (int i = 0; i < CountTargets(); ++i)
            {
                const auto& t = targets[(size_t) i];
                ASSERT_TRUE (t.track >= 0 && t.track <= 16) << id;
                ASSERT_TRUE (t.instance < 1175) << id;
            }
            float s;
            int u;
            // The results are not compared; the calls are here to run the display and text code on
            // the same values.
            mapper.ApplyModuleParameter (id, v, s, u);
            mapper.GetParameterText (id);
            mapper.GetParameterTextForValue (id, v);
        }
    }
    // An unusable value selects drum 0 rather than the nearest drum: the last one tried, 1.5, does
    // not become 15.
    EXPECT_EQ (mapper.GetSelectedDrum(), 0) << "no hostile value selects a drum";
    mapper.SetSelectedDrumValue (1.0f);
    EXPECT_EQ (mapper.GetSelectedDrum(), 15);
}

TEST_F (ParameterMapperTest, RecordsOfAnyContentNeverIndexATable)
{
    // Stored records come from project files: every word of them may be anything.
    uint32_t seed = 12345;
    // A fixed seed makes each run use the same numbers, so a failure can be repeated. The high
    // half is taken because the low bits of such a generator repeat after short cycles.
    auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return (int16_t) (seed >> 16); };
    for (int round = 0; round < 20; ++round)
    {
        for (int track = 1; track <= 16; ++track)
        {
            // Lengths change with the round so that records also end in awkward places. 30 words
            // cut the second assignment entry, and the zone record has 0 to 7 words, of which just
            // 7 reach the sample count in byte 13.
            for (auto* record : { &chunk.Record (track, 55, round % 5 == 0 ? 30 : 4 + 6 * 4 * 15),
                                  &chunk.Record (track, 49, 12 + round), &chunk.Record (track, 50, 12),
                                  &chunk.Record (track, 1080, round % 8) })
                for (auto& word : *record)
                    word = next();
            // Entries of types 1 and 2 with valid instances, to reach the value paths too.
            auto& spec = chunk.records[{ track, 55 }];
            // Touches complete entries only; in the 30-word record that is the first one.
            for (size_t w = 4; w + 15 <= spec.size(); w += 15)
            {
                // Narrows the fields that would otherwise end nearly every entry at its first
                // check: type 1 or 2, one of two kinds, a module number from 0 to 3 and a known
                // mode. Columns, ranges and ports stay random.
                spec[w] = (int16_t) (1 + (next() & 1));
                spec[w + 2] = (int16_t) (next() & 1);
                spec[w + 3] = (int16_t) ((next() & 1) != 0 ? 102 : 3);
                spec[w + 4] = (int16_t) (next() & 3);
                spec[w + 14] = (int16_t) (next() & 1);
            }
            // Bases are meant to be fractions but lie anywhere within the 16-bit range here, so
            // the scaled result has to be limited before it becomes a word.
            chunk.baseValues[{ track, round % 24 }] = (float) next();
        }
        // 11, 12 or 13 words: the shortest ends just before the kind in word 11.
        for (const int instance : { 1164, 1165, 1166, 1167 })
            for (auto& word : chunk.Record (0, instance, 11 + round % 3))
                word = next();
        // The remainder keeps its sign, so the shown entry runs from -5 to 5 and is often outside
        // 0 to 3.
        for (int k = 0; k < 6; ++k)
            handler.SetValue (1638 + 6 * (round % 16) + k, (float) (next() % 6));

        for (ParameterId id = 0; id < ParameterIds::count; ++id)
        {
            // Spreads the 16-bit number over -2 up to just under 2, so values on both sides of the
            // valid range occur.
            const float v = (float) next() / 16384.0f;
            Resolve (id, v);
            ASSERT_TRUE (index == VXDParameterMapper::finalDisplay || (index >= 0 && index < maxParameterTargets)) << id;
            for (int i = 0; i < CountTargets(); ++i)
                ASSERT_LT (targets[(size_t) i].instance, 1175) << id;
            float s;
            int u;
            mapper.ApplyModuleParameter (id, v, s, u);
        }
    }
}

// Goes through all ids the way the kernel would, resolving, applying and storing, and expects no
// memory to be allocated. An allocation may wait on a lock, which an audio thread cannot afford.
TEST_F (ParameterMapperTest, ResolvingAllocatesNothing)
{
    chunk.EffectRecord (1, 49, 10);
    chunk.EffectRecord (0, 1167, 98);
    auto& spec = chunk.Record (1, 55, 4 + 6 * 4 * 15);
    // One valid assignment, type 1 with kind 3 and column 7, so that the knob path makes a target
    // instead of stopping at an empty entry.
    spec[4] = 1, spec[4 + 3] = 3, spec[4 + 5] = 7;
    chunk.Record (0, 1161, 90);
    KernelGlobals globals;
    mapper.SetEngineData (&globals);

    // Made after the records and globals are in place, so their allocations are not counted.
    vexel_test::ScopedAllocationCounter counter;
    for (ParameterId id = 0; id < ParameterIds::count; ++id)
    {
        Resolve (id, 0.5f);
        float s;
        int u;
        mapper.ApplyModuleParameter (id, 0.5f, s, u);
        // Mirrors the division of work tested above: a final display was stored by the resolution,
        // the others are stored by the caller.
        if (index >= 0)
            mapper.StoreDisplayValue (id, s, u);
    }
    mapper.SetSelectedDrumValue (0.2f);
    EXPECT_EQ (counter.GetCount(), 0);
}

TEST_F (ParameterMapperTest, NamesComeFromTheParameterHandler)
{
    EXPECT_EQ (mapper.GetParameterName (P::mainVolume), "Main Volume");
    EXPECT_EQ (mapper.GetParameterName (P::secondSpareHostSlots + 1), "Unused 240");
    // The size comes from the handler, as GetParameterNameChars is not told how large the buffer
    // is.
    char name[VXDParameterHandler::nameBufferSize];
    int length = -1;
    mapper.GetParameterNameChars (P::controllerState, name, &length);
    EXPECT_STREQ (name, "Vexel Controller");
    // The length leaves out the terminating zero: 5 + 1 + 10 characters.
    EXPECT_EQ (length, 16);

    mapper.SetChunkManager (nullptr);
    EXPECT_EQ (mapper.GetParameterName (P::mainVolume), "");
    // Set back to -1 to show that without a chunk manager the name is emptied but the length is
    // not written. A caller must not rely on it then.
    length = -1;
    mapper.GetParameterNameChars (P::mainVolume, name, &length);
    EXPECT_STREQ (name, "");
    EXPECT_EQ (length, -1);
}
