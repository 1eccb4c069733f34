/*
 * Tests the names and values that the parameter handler gives for numeric parameter ids. To name
 * an id the handler takes the filter manager's lock, reads the current project behind it, builds
 * the text from the id's range, the track's attributes and some stored values, and releases the
 * lock. The fakes stand in for the lock, the project and the effect descriptors, and count lock
 * calls so that the tests can check the balance. Values pass through the handler to its store, and
 * the global settings among them reach the file when the handler is destroyed.
 */
#include "VXD/storage/VXDParameterHandler.h"
#include "tests/PlugInsVST/VXD/storage/FakeProjectAttributes.h"

#include "platform/folders/SystemFolders.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>
#include <map>
#include <string>

using namespace NORVELL_VEXEL;

namespace
{
using FakeProject = vexel_test::FakeProjectAttributes;

class FakeFilterManager : public VXDCurrentProjectSource
{
public:
    bool TryLock (bool acquire) override
    {
        // A call with false is the release. It is counted even while busy, so a release without a
        // lock before it would show in the counters.
        if (! acquire)
        {
            ++releases;
            return true;
        }
        if (busy)
            return false;
        ++acquisitions;
        return true;
    }
    const VXDProjectAttributes* GetCurrentProject() const override { return project; }

    // Not owned. Null means there is no current project, which is the state most tests start from.
    const VXDProjectAttributes* project = nullptr;
    bool busy = false;
    int acquisitions = 0;
    int releases = 0;
};

/** Two kinds: 22 (no effect) and 10 (a reverb with seven knobs). */
class FakeEffectKnobNames : public VXDEffectKnobNames
{
public:
    juce::String GetEffectShortName (int kind) const override { return kind == 10 ? "Reverb" : "-"; }
    int GetEffectKnobColumn (int kind, int knob, bool mainPage) const override
    {
        // Knobs 10 and 11 are answered before the kind is looked at, so kind 22 has them too. The
        // tests show -3 ending up as the Bypass name and -1 as Dry Wet.
        if (knob == 10)
            return -3;
        if (knob == 11)
            return -1;
        // Kind 22 reports 0 columns, so column 12 lies outside them and the handler has to fall
        // back to the generic parameter name.
        if (kind == 22)
            return 12;
        // Maps a knob to a column of the module: knob 0 gives column 9, "predelay time", and knob
        // 6 gives column 5, "gain". Knob 7 has no entry and yields noSuchKnob.
        static constexpr int reverbColumns[] = { 9, 10, 11, 7, 8, 6, 5 };
        if (kind == 10 && mainPage && knob >= 0 && knob < 7)
            return reverbColumns[knob];
        return noSuchKnob;
    }
    int GetEffectColumnCount (int kind) const override { return kind == 10 ? 12 : 0; }
    juce::String GetModuleParameterName (int kind, int column) const override
    {
        if (kind != 10)
            return "?";
        switch (column)
        {
            case 9: return "predelay time";
            case 5: return "gain";
            default: return "col" + juce::String (column);
        }
    }
};

class ParameterHandlerTest : public ::testing::Test
{
protected:
    platform::PrivateTemporaryFolder folder { "vexel-handler-test" };
    juce::File settingsFile = folder.GetFolder().getChildFile ("plugin.prefs");
    FakeFilterManager manager;
    FakeProject project;
    FakeEffectKnobNames knobNames;

    // The handler is given the fixture's manager by pointer. The manager is a fixture member, so
    // it outlives a handler held by a test body.
    std::unique_ptr<VXDParameterHandler> MakeHandler()
    {
        auto handler = std::make_unique<VXDParameterHandler> (1, settingsFile);
        handler->SetFilterManager (&manager);
        return handler;
    }

    /** Track t is drum t + 1 (so track 0 is "BD", track 15 "FX"). */
    void NameEveryTrack()
    {
        // Drum numbers start at 1 while tracks start at 0. The project is also made current here,
        // so calling this is enough to get track prefixes.
        for (int t = 0; t < 16; ++t)
            project.SetTrackAttribute (t, "Drum", juce::String (t + 1));
        manager.project = &project;
    }
};

/** The name of host id `id` with no current project and every value at its
    default, written out range by range. */
std::string ExpectedHostNameWithoutProject (int id)
{
    // The upper end is exclusive: inRange (7, 16) covers ids 7 to 22, and 23 starts the next
    // group.
    auto inRange = [id] (int first, int count) { return id >= first && id < first + count; };
    const char* loopNames[] = { "Loop Mode", "Loop Divide", "Loop Move Mode", "Loop Position", "Slicer Size", "Slicer Bypass", "Slicer Effect" };

    switch (id)
    {
        case 0: return "Main Volume";
        case 2: return "Shuffle Amount";
        case 3: return "LPF Cut";
        case 4: return "LPF Res";
        case 5: return "Master Filter";
        case 6: return "LPF Bypass";
        case 55: return "Return 1 Vol";
        case 56: return "Return 2 Vol";
        case 767: return "Next Pattern";
        case 768: return "Next Bank";
        default: break;
    }
    // The leading space belongs to the name: it follows the track prefix, which is empty without a
    // project.
    if (inRange (7, 16)) return " Mute";
    if (inRange (23, 16)) return " Solo";
    if (inRange (39, 16)) return " Vol";
    if (inRange (57, 16)) return " Pan";
    if (inRange (73, 16)) return " S1";
    if (inRange (89, 16)) return " S2";
    if (inRange (105, 7)) return loopNames[id - 105];
    if (inRange (143, 16)) return " Param 1";
    if (inRange (159, 16)) return " Param 2";
    if (inRange (175, 16)) return " Param 3";
    if (inRange (191, 16)) return " Cutoff";
    if (inRange (207, 16)) return " Resonance";
    if (inRange (223, 16)) return " Filter Type";
    if (inRange (287, 16)) return " Param 4";
    if (inRange (303, 16)) return " Param 5";
    if (inRange (319, 16)) return " Param 6";
    // Each track has 12 parameters in a row. Id 352 is 17 past the start, and 17 % 12 + 1 makes it
    // parameter 6, of the second track.
    if (inRange (335, 192)) return " Fx 1 Parameter " + std::to_string ((id - 335) % 12 + 1);
    if (inRange (527, 192)) return " Fx 2 Parameter " + std::to_string ((id - 527) % 12 + 1);
    if (inRange (719, 12)) return "Return 1 Parameter " + std::to_string (id - 719 + 1);
    if (inRange (731, 12)) return "Return 2 Parameter " + std::to_string (id - 731 + 1);
    if (inRange (743, 12)) return "Master FX 1 Parameter " + std::to_string (id - 743 + 1);
    if (inRange (755, 12)) return "Master FX 2 Parameter " + std::to_string (id - 755 + 1);
    return "Unused " + std::to_string (id);
}
} // namespace

TEST_F (ParameterHandlerTest, NamesOfAllHostParametersWithoutACurrentProject)
{
    auto handler = MakeHandler();
    int unused = 0;
    for (ParameterId id = 0; id < ParameterIds::hostCount; ++id)
    {
        const auto expected = ExpectedHostNameWithoutProject (id);
        ASSERT_EQ (handler->GetParameterNameString (id).toStdString(), expected) << id;
        // rfind with position 0 can match just at the start of the string, so this tests for the
        // prefix.
        unused += expected.rfind ("Unused ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ (unused, 1 + 31 + 48) << "ids 1, 112-142 and 239-286 are spare";
    EXPECT_EQ (handler->GetParameterNameString (1), "Unused 1");
    EXPECT_EQ (handler->GetParameterNameString (112), "Unused 112");
    EXPECT_EQ (handler->GetParameterNameString (240), "Unused 240");
    EXPECT_EQ (manager.acquisitions, manager.releases) << "every name query releases the lock";
}

TEST_F (ParameterHandlerTest, TrackPrefixesComeFromTheCurrentProject)
{
    NameEveryTrack();
    project.SetTrackAttribute (0, "AssignParameter_0", "Decay");
    project.SetTrackAttribute (15, "AssignParameter_5", "Tone");
    auto handler = MakeHandler();

    struct Case { ParameterId id; const char* name; };
    // Track numbers are padded to two places, so track 1 reads " 1" and track 16 "16". Id 22 + 16
    // is 38, the last Solo id. Id 334 is the last Param 6 id and takes its text from
    // AssignParameter_5 of track 16, while id 159 has no such attribute and ends after the prefix.
    // Ids outside the table, down to INT_MIN and up to INT_MAX, must give an empty name.
    const Case cases[] = {
        { 7, " 1 BD Mute" }, { 22 + 16, "16 FX Solo" }, { 39 + 9, "10 RS Vol" }, { 55, "Return 1 Vol" },
        { 57 + 1, " 2 SD Pan" }, { 73 + 2, " 3 CH S1" }, { 89 + 3, " 4 OH S2" }, { 191 + 4, " 5 HT Cutoff" },
        { 207 + 5, " 6 MT Resonance" }, { 223 + 6, " 7 LT Filter Type" },
        { 143, " 1 BD Decay" }, { 159, " 1 BD " }, { 334, "16 FX Tone" }, { 319 + 14, "15 FX " },
        { 335 + 12 * 7 + 3, " 8 CR Fx 1 Parameter 4" }, { 527 + 12 * 11, "12 RD Fx 2 Parameter 1" },
        { 719, "Return 1 Parameter 1" }, { 755 + 11, "Master FX 2 Parameter 12" },
        { 1, "Unused 1" }, { 0, "Main Volume" },
        // Ids above the host range.
        { 3040, " 1 BD Trig" }, { 3045, " 6 MT Trig" }, { 3056, "Bank A" }, { 3059, "Bank D" },
        { 3060, "Pattern 1" }, { 3075, "Pattern 16" }, { 3125, "Pad 1\nPress (Mute/Solo/Select)" },
        { 3132, "Pad 8\nPress (Mute/Solo/Select)" }, { 4464, " 1 BD Velo" }, { 4479, "16 FX Velo" },
        { 770, " 1 BD Param 1 " }, { 786 + 5, " 6 MT Param 2 " }, { 817, "16 FX Param 3 " },
        { 1506 + 6 * 5 + 2, " 6 MT Layer 3 Gain " }, { 1010, "" }, { 1300, "" }, { 1489, "" },
        { 3845, "Filter Mode" }, { 3846, "Slicer Mode" }, { 3847, "Roller Mode" }, { 3848, "Instr Filter Mode" },
        { 3849, "Send 1/2 Mode" }, { 3850, "Pan/Level Mode" },
        { 1637, "Soft Clip" }, { 2986, "Follow Mode" }, { 2989, "Quantize Record" }, { 2984, "" },
        { 3114, "BPM Speed" }, { 3827, "BPM Speed" }, { 3123, "Show Instruments" }, { 3138, "Accent Mode" },
        { 3139, "Current Steps" }, { 3141, "Pattern Resolution" }, { 3142, "Pattern Length" },
        { 3144, "Song Mode" }, { 3150, "Roller" }, { 3151, "Roller" }, { 3153, "Metronome" },
        { 3793, "Vexel Controller" }, { 3824, "Tempo" }, { 3835, "Full Velo" }, { 3836, "TUNE Mode" },
        { 3837, "Tune Offset" }, { 3839, "Roller Effect" }, { 3117, " 1 BD Vol" }, { 3122, " 1 BD S2" },
        { 769, "" }, { 818, "" }, { 2000, "" }, { 3133, "" }, { 4482, "" },
        { -1, "" }, { 4483, "" }, { INT_MIN, "" }, { INT_MAX, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (handler->GetParameterNameString (c.id), juce::String::fromUTF8 (c.name)) << c.id;
}

TEST_F (ParameterHandlerTest, DrumAttributesThatNameNoAbbreviation)
{
    struct Case { const char* drum; const char* name; };
    // The numbers 1 to 17 have abbreviations, and some share one: 14 gives PC as 13 does, and 16
    // gives FX as 15 does. For other text the abbreviation is left out and both spaces around it
    // stay.
    const Case cases[] = {
        { "not a number", " 1  Mute" }, { "", " 1  Mute" }, { "0", " 1  Mute" }, { "18", " 1  Mute" },
        { "-3", " 1  Mute" }, { "99999999999", " 1  Mute" }, { "14", " 1 PC Mute" }, { "16", " 1 FX Mute" }, { "17", " 1 SY Mute" },
        { "Cowbell", " 1  Mute" },
    };
    manager.project = &project;
    auto handler = MakeHandler();
    for (const auto& c : cases)
    {
        // The same handler is asked again after each change, so the attribute has to be read at
        // each query and not be remembered.
        project.SetTrackAttribute (0, "Drum", c.drum);
        EXPECT_EQ (handler->GetParameterNameString (7), c.name) << c.drum;
    }
}

TEST_F (ParameterHandlerTest, DrumCategoryNamesGiveTheAbbreviationsTheirNumbersGive)
{
    // Headers store a track's drum as its category name; old ones stored the number.
    struct Case { const char* name; const char* number; const char* expected; };
    const Case cases[] = {
        { "Bass Drum", "1", " 1 BD Mute" }, { "Snare Drum", "2", " 1 SD Mute" }, { "Closed Hi-Hat", "3", " 1 CH Mute" },
        { "Open Hi-Hat", "4", " 1 OH Mute" }, { "Low-Tom", "7", " 1 LT Mute" }, { "Clap", "9", " 1 CP Mute" },
        { "Rimshot", "10", " 1 RS Mute" }, { "Perc", "13", " 1 PC Mute" }, { "Fx", "15", " 1 FX Mute" },
    };
    manager.project = &project;
    auto handler = MakeHandler();
    for (const auto& c : cases)
    {
        // The category name and its number are tried one after the other on the same track and
        // must lead to the same text.
        project.SetTrackAttribute (0, "Drum", c.name);
        EXPECT_EQ (handler->GetParameterNameString (7), c.expected) << c.name;
        project.SetTrackAttribute (0, "Drum", c.number);
        EXPECT_EQ (handler->GetParameterNameString (7), c.expected) << c.number;
    }
}

TEST_F (ParameterHandlerTest, BusyOrMissingFilterManagerLeavesTheNameEmpty)
{
    auto handler = std::make_unique<VXDParameterHandler> (1, settingsFile);

    // Returns true when the buffer holds nothing but zeros. It is filled with 'x' first, so a
    // handler that left it untouched would give false.
    auto query = [&] (ParameterId id, int& length) {
        char buffer[VXDParameterHandler::nameBufferSize];
        std::memset (buffer, 'x', sizeof (buffer));
        handler->GetName (id, buffer, &length);
        for (char c : buffer)
            if (c != 0)
                return false;
        return true;
    };

    // 77 is not the length of the name asked for, so an unchanged length can be told from a
    // written one.
    int length = 77;
    EXPECT_TRUE (query (0, length)) << "no filter manager: the buffer is cleared";
    EXPECT_EQ (length, 77) << "and the length untouched";

    handler->SetFilterManager (&manager);
    manager.busy = true;
    EXPECT_TRUE (query (0, length));
    EXPECT_EQ (length, 77);
    EXPECT_EQ (manager.releases, 0) << "a lock that was not taken is not released";

    manager.busy = false;
    // Now a name is written, so the buffer is no longer all zeros. "Main Volume" has 11
    // characters.
    EXPECT_FALSE (query (0, length));
    EXPECT_EQ (length, (int) std::strlen ("Main Volume"));
    EXPECT_EQ (manager.acquisitions, 1);
    EXPECT_EQ (manager.releases, 1);

    handler->GetName (0, nullptr, &length); // no buffer: nothing to write, no crash
    // Still 1: without a buffer the handler returns before it asks for the lock.
    EXPECT_EQ (manager.acquisitions, 1);
}

TEST_F (ParameterHandlerTest, LongNamesAreCutAtTheBufferAndTheLengthFollows)
{
    manager.project = &project;
    project.SetTrackAttribute (0, "Drum", "1");
    project.SetTrackAttribute (0, "AssignParameter_0", juce::String::repeatedString ("a", 300));
    project.SetTrackAttribute (1, "AssignParameter_0", juce::String::fromUTF8 ("R\xc3\xa9sonance \xe2\x82\xac"));
    auto handler = MakeHandler();

    // Larger than the handler's own buffer size. The 'Z' bytes behind that size show whether the
    // handler writes too far.
    char buffer[300];
    std::memset (buffer, 'Z', sizeof (buffer));
    int length = 0;
    handler->GetName (143, buffer, &length);
    // The length is that of the cut text and leaves out the terminating zero, which sits at index
    // maxNameLength.
    EXPECT_EQ (length, VXDParameterHandler::maxNameLength);
    EXPECT_EQ (buffer[VXDParameterHandler::maxNameLength], 0);
    EXPECT_EQ (std::string (buffer, 6), " 1 BD ");
    for (size_t i = VXDParameterHandler::nameBufferSize; i < sizeof (buffer); ++i)
        ASSERT_EQ (buffer[i], 'Z') << "nothing written past the name buffer, at " << i;

    // Track 2 has no Drum attribute, hence the two spaces. The characters of two and three bytes
    // must come through unbroken.
    EXPECT_EQ (handler->GetParameterNameString (144), juce::String::fromUTF8 (" 2  R\xc3\xa9sonance \xe2\x82\xac"));
}

TEST_F (ParameterHandlerTest, MasterFilterNamesFollowTheFilterType)
{
    auto handler = MakeHandler();
    const char* types[] = { "LPF", "BPF", "HPF", "OB-LPF", "OB-BPF", "OB-HPF", "MMF 1", "MMF 2" };
    for (int k = 0; k < 8; ++k)
    {
        // The filter type is stored in steps of 1/7: 3/7 selects index 3, "OB-LPF".
        handler->SetValue (5, (float) k / 7.0f);
        EXPECT_EQ (handler->GetParameterNameString (3), juce::String (types[k]) + " Cut") << k;
        EXPECT_EQ (handler->GetParameterNameString (4), juce::String (types[k]) + " Res") << k;
        EXPECT_EQ (handler->GetParameterNameString (6), juce::String (types[k]) + " Bypass") << k;
    }

    struct Case { float type; const char* cut; const char* bypass; };
    // At 0.5 the cut name uses index 4, "OB-BPF", but the bypass name takes 0.5 * 7.5 = 3.75 down
    // to index 3, "OB-LPF". The other rows select no type, and the whole name is then empty, not
    // just the type.
    const Case cases[] = {
        { 0.5f, "OB-BPF Cut", "OB-LPF Bypass" }, // bypass reads the type with 7.5 steps
        { 1.2f, "", "" },
        { -0.5f, "", "" },
        { std::numeric_limits<float>::quiet_NaN(), "", "" },
        { 1.0e20f, "", "" },
    };
    for (const auto& c : cases)
    {
        handler->SetValue (5, c.type);
        EXPECT_EQ (handler->GetParameterNameString (3), c.cut) << c.type;
        EXPECT_EQ (handler->GetParameterNameString (6), c.bypass) << c.type;
    }
}

TEST_F (ParameterHandlerTest, SelectedDrumNames)
{
    auto handler = MakeHandler();
    EXPECT_EQ (handler->GetParameterNameString (3117), "Drum 1 Vol") << "no project: the drum number";
    // The selection is stored as the drum's index divided by 15, so 15/15 is index 15, drum 16.
    // The value 2.0 used below would be index 30, which no drum has.
    handler->SetValue (3116, 15.0f / 15.0f);
    EXPECT_EQ (handler->GetParameterNameString (3118), "Drum 16 Pan");
    handler->SetValue (3116, 2.0f);
    EXPECT_EQ (handler->GetParameterNameString (3119), "") << "a value that selects no drum";

    NameEveryTrack();
    handler->SetValue (3116, 3.0f / 15.0f);
    // The order is that of the ids 3117 to 3122: volume, pan, cutoff, resonance and the two sends.
    const char* expected[] = { " 4 OH Vol", " 4 OH Pan", " 4 OH Cut", " 4 OH Res", " 4 OH S1", " 4 OH S2" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (handler->GetParameterNameString (3117 + i), expected[i]);
}

TEST_F (ParameterHandlerTest, EffectKnobNamesFromTheEffectDescriptors)
{
    auto handler = MakeHandler();
    handler->SetEffectKnobNames (&knobNames);

    // Every kind parameter starts at 0: kind 22, no effect.
    EXPECT_EQ (handler->GetParameterNameString (335 + 2), " Fx 1 Parameter 3");
    EXPECT_EQ (handler->GetParameterNameString (335 + 10), " - 1 Bypass");
    EXPECT_EQ (handler->GetParameterNameString (527 + 11), " - 2 Dry Wet");
    EXPECT_EQ (handler->GetParameterNameString (719 + 2), "Return 1 Parameter 3");
    EXPECT_EQ (handler->GetParameterNameString (743 + 10), "Master FX 1 - Bypass");

    // A kind parameter holds the kind minus 22, so 10 - 22 = -12 stands for kind 10, and the
    // initial 0 for kind 22.
    handler->SetValue (838, 10.0f - 22.0f); // track 1, insert 1: the reverb
    handler->SetValue (837, 10.0f - 22.0f); // return 2
    struct Case { ParameterId id; const char* name; };
    // Knob 0 maps to column 9, knob 6 to column 5. Knob 7 has no column on the reverb, so the
    // generic name returns. Knobs 10 and 11 become Bypass and Dry Wet.
    const Case cases[] = {
        { 335, " Reverb 1 predelay time" }, { 335 + 6, " Reverb 1 gain" }, { 335 + 7, " Fx 1 Parameter 8" },
        { 335 + 10, " Reverb 1 Bypass" }, { 335 + 12, " Fx 1 Parameter 1" } /* track 2 keeps kind 22 */,
        { 731, "Return 2 Reverb predelay time" }, { 731 + 11, "Return 2 Reverb Dry Wet" }, { 731 + 9, "Return 2 Parameter 10" },
        { 719, "Return 1 Parameter 1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (handler->GetParameterNameString (c.id), c.name) << c.id;

    // A kind parameter that holds no kind code names no kind.
    for (float garbage : { std::numeric_limits<float>::quiet_NaN(), 1.0e30f, -1.0e30f })
    {
        // NaN and huge values cannot be turned into an int kind. The names must then be the ones
        // that kind 22 gives.
        handler->SetValue (838, garbage);
        EXPECT_EQ (handler->GetParameterNameString (335), " Fx 1 Parameter 1") << garbage;
        EXPECT_EQ (handler->GetParameterNameString (345), " - 1 Bypass") << garbage;
    }
}

TEST_F (ParameterHandlerTest, ValuesGoThroughTheStoreAndTheSettingsAreSavedOnDestruction)
{
    {
        auto handler = MakeHandler();
        handler->SetValue (0, 0.25f);
        EXPECT_FLOAT_EQ (handler->GetValue (0), 0.25f);
        EXPECT_FLOAT_EQ (handler->GetStore().GetValue (0), 0.25f);
        EXPECT_FLOAT_EQ (handler->GetValue (3833), 1.0f) << "the instance number";
        handler->ResetStoredDefaults();
        EXPECT_FLOAT_EQ (handler->GetValue (0), 0.88f);

        // Set after the reset, so that the value found in the file later is this one. Id 2990 is a
        // global setting, unlike id 0.
        handler->SetValue (2990, 0.75f);
        EXPECT_FALSE (settingsFile.exists()) << "nothing is written before the handler ends";
    }
    ASSERT_TRUE (settingsFile.existsAsFile());
    // The previous handler has to be gone by now, since its destructor writes the file read here.
    // The value 0.75 comes from that file, but the instance number comes from the constructor
    // argument.
    VXDParameterHandler reopened (2, settingsFile);
    EXPECT_FLOAT_EQ (reopened.GetValue (2990), 0.75f);
    EXPECT_FLOAT_EQ (reopened.GetValue (3833), 2.0f);
}
