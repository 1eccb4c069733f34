/*
 * Checks how stored project attributes and numeric ids become the names shown to a user. Most
 * tests run a table of cases and stream the inputs into the failure message, so a failing row can
 * be told from its neighbours. Projects are built in memory with attributes set directly, and a
 * stub parameter reader supplies names for the automation lanes.
 */
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetAttributes.h"

#include "VXD/parameters/ParameterReaderInterface.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

namespace
{
struct NamedParameters : ParameterReaderInterface
{
    // Id 335 serves the case of lane 12 on track 0, and 515 + 24 + 12 = 551 serves lane 24 on
    // track 2. The names are upper case so that the expected "LPF Cutoff" and "Decay Time" also
    // prove the lane names get formatted.
    juce::String GetParameterName (int id) override { return id == 335 ? "LPF CUTOFF" : id == 515 + 12 * 2 + 12 ? "DECAY TIME" : ""; }
    float GetParameter (int) override { return 0.0f; }
};
} // namespace

TEST (VXDPresetAttributesTest, BankNamesComeFromTheTagForFactoryProjectsOnly)
{
    struct Case
    {
        const char* bankFolder;
        const char* bank;
        const char* tag;
        const char* name;
    };
    // For factory projects a known tag wins over the stored bank: "Mine" with HIPHOP gives
    // "Hip-Hop". An unknown tag such as XYZ falls back to the bank, "Old". User projects ignore
    // the tag, so KTL still gives "Mine".
    const Case cases[] = {
        { "User", "", "DUB", "Default" },     { "Factory", "", "DUB", "Dubstep" },   { "Factory", "Mine", "HIPHOP", "Hip-Hop" },
        { "Factory", "", "EDM", "EDM" },      { "Factory", "", "JHW", "Factory" },   { "Factory", "", "KTL", "Vintage" },
        { "Factory", "Old", "XYZ", "Old" },   { "User", "Mine", "KTL", "Mine" },     { "Factory", "", "", "Default" },
    };
    for (const auto& c : cases)
    {
        // A new project per row keeps attributes of the previous row from leaking in.
        VXDPreset project (nullptr, juce::File ("/library/x.dat"), true);
        project.SetAttribute ("Fact_User", c.bankFolder, false);
        project.SetAttribute ("Bank", c.bank, false);
        project.SetAttribute ("VexelByGenreVersion", c.tag, false);
        EXPECT_EQ (VXDPresetAttributes::GetBankName (project), c.name) << c.bankFolder << " " << c.bank << " " << c.tag;
    }
}

TEST (VXDPresetAttributesTest, DrumCategoriesReadBothWays)
{
    struct Case
    {
        int index;
        const char* name;
    };
    // Indices 13/14, 15/16 and 17/18 share names, so a name cannot always restore its index: 17
    // gives "Synth", which reads back as 18.
    for (const Case c : { Case { 1, "Bass Drum" }, Case { 2, "Snare Drum" }, Case { 12, "Cym" }, Case { 13, "Perc" }, Case { 14, "Perc" },
                          Case { 15, "Fx" }, Case { 16, "Fx" }, Case { 17, "Synth" }, Case { 18, "Synth" }, Case { 0, "" },
                          Case { 19, "" }, Case { -1, "" } })
        EXPECT_EQ (VXDPresetAttributes::GetDrumTypeName (c.index), c.name) << c.index;
    // Matching is case-sensitive: "bass drum" gets 18, like the unknown "Cowbell", not 1.
    for (const Case c : { Case { 1, "Bass Drum" }, Case { 10, "Rimshot" }, Case { 16, "" }, Case { 18, "Synth" }, Case { 18, "Cowbell" },
                          Case { 18, "bass drum" } })
        EXPECT_EQ (VXDPresetAttributes::DrumIndexFromName (c.name), c.index) << c.name;
}

TEST (VXDPresetAttributesTest, InstrumentAndLaneNamesAndEffectKeys)
{
    VXDPreset project (nullptr, juce::File ("/library/x.dat"), true);
    project.Rename ("Groove");
    project.SetTrackAttribute (0, "Drum_name", "Big Kick", false);
    project.SetTrackAttribute (1, "Drum_name", "   ", false);
    // The attribute's suffix counts from 0 while the default label counts from 1. Lane 7 is 6 + 1
    // and reads this value, whereas the unassigned lane 11 shows "Parameter 6".
    project.SetTrackAttribute (2, "AssignParameter_1", "ATTACK TIME", false);
    project.SetTrackAttribute (3, "Drum", "Clap", false);
    EXPECT_EQ (VXDPresetAttributes::GetTrackInstrumentName (project, 0), "Big Kick");
    EXPECT_EQ (VXDPresetAttributes::GetTrackInstrumentName (project, 1), "Groove") << "blank: the project's name";
    EXPECT_EQ (VXDPresetAttributes::GetTrackInstrumentName (project, 2), "Groove");
    EXPECT_EQ (VXDPresetAttributes::GetTrackDrumType (project, 3), "Clap");
    EXPECT_EQ (VXDPresetAttributes::GetTrackFxPresetNumKey (15, 1), "Track_15_FX_1_PresetNum");
    EXPECT_EQ (VXDPresetAttributes::GetTrackFxPresetModifiedKey (0, 0), "Track_0_FX_0_PresetModified");

    NamedParameters names;
    struct Case
    {
        int lane, track;
        const char* name;
    };
    const Case cases[] = {
        { 0, 0, "Cutoff" },      { 5, 0, "Aux 2" },       { 6, 0, "Parameter 1" },  { 7, 2, "Attack Time" }, { 11, 0, "Parameter 6" },
        { 12, 0, "LPF Cutoff" }, { 12, 1, "" },           { 36, 9, "Repeat" },      { 38, 9, "Velocity" },   { 39, 0, "" },
        { -1, 0, "" },           { 24, 2, "Decay Time" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VXDPresetAttributes::GetAutomationLaneName (c.lane, c.track, project, names), c.name) << c.lane << " " << c.track;
}

TEST (VXDPresetAttributesTest, DisplayNamesAreCapitalisedWordByWord)
{
    struct Case
    {
        const char* text;
        const char* shown;
    };
    // Upper-case LPF and HPF survive, but lower-case "bpf" becomes "Bpf". Double and trailing
    // spaces must be kept.
    for (const Case c : { Case { "CUTOFF FREQ", "Cutoff Freq" }, Case { "LPF CUTOFF", "LPF Cutoff" }, Case { "decay", "Decay" },
                          Case { "bpf q", "Bpf Q" }, Case { "HPF ", "HPF " }, Case { "", "" }, Case { "a  b ", "A  B " } })
        EXPECT_EQ (VXDPresetAttributes::FormatDisplayName (c.text), c.shown) << c.text;
}
