#include "StorageTestFolder.h"

#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionManager.h"

#include <gtest/gtest.h>

#include "VXD/storage/SamplePathList.h"

#include <cmath>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
class VXDPresetChunkManagerTest : public ::testing::Test
{
protected:
    juce::MemoryBlock DataPart()
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (chunks.WriteDataPart (out, nullptr));
        return out.getMemoryBlock();
    }

    /** A data part of the given version with the given parameter XML. */
    static juce::MemoryBlock Build (int16_t version, const char* xml, bool samplePaths = true)
    {
        juce::MemoryOutputStream out;
        out.writeShort (version);
        out.writeInt (0);
        if (samplePaths && version >= 6)
        {
            out.write ("LIST", 4);
            out.writeInt (VXDPresetChunkManager::emptySamplePathListBytes);
            out.write ("SPth", 4);
            for (int t = 0; t < 16; ++t)
            {
                out.write ("LIST", 4);
                out.writeInt (16);
                out.write ("SlotHead", 8);
                out.writeInt (4);
                out.writeInt (t);
            }
        }
        for (int p = 0; p < 16; ++p)
            out.writeInt (0);
        out.writeString (xml);
        return out.getMemoryBlock();
    }

    bool Read (const juce::MemoryBlock& part)
    {
        juce::MemoryInputStream in (part, false);
        return chunks.ReadDataPart (&in, nullptr);
    }

    /** Values a load derives again from the project and its programs: the
        mutes and solos (off), the slicer's bypass (on) and the effect kinds
        (from the effect records). */
    static bool IsDerivedAfterALoad (int id)
    {
        return (id >= 7 && id <= 38) || id == 110 || (id >= 834 && id <= 869);
    }

    ScopedTestFolders folders;
    VXDParameterHandler handler { 1, folders.Get ("plugin.prefs") };
    VXDPresetChunkManager chunks { handler };
};
} // namespace

TEST_F (VXDPresetChunkManagerTest, TheParametersOfADataPartRoundTripExceptTheTwoCommands)
{
    for (int id = 0; id < VXDPresetChunkManager::presetParameterCount; ++id)
        handler.SetValue (id, (float) ((id * 37) % 101) / 100.0f);
    const juce::MemoryBlock part = DataPart();
    const auto* bytes = static_cast<const uint8_t*> (part.getData());
    EXPECT_EQ (bytes[0] | bytes[1] << 8, 6) << "version 6";

    for (int id = 0; id < VXDPresetChunkManager::presetParameterCount; ++id)
        handler.SetValue (id, 0.0f);
    ASSERT_TRUE (Read (part));
    for (int id = 0; id < VXDPresetChunkManager::presetParameterCount; ++id)
        if (id != 767 && id != 768 && ! IsDerivedAfterALoad (id))
        {
            ASSERT_EQ (handler.GetValue (id), (float) ((id * 37) % 101) / 100.0f) << id;
        }
}

TEST_F (VXDPresetChunkManagerTest, EveryValueTheInstanceHoldsReadsBackAsWritten)
{
    // The defaults (some far outside 0 to 1: the second assign slots name
    // ids, the ids no table row describes start at 6), then values past 1 in
    // the ids that take any value, written and read back.
    handler.GetStore().ResetPresetParameters();
    std::vector<float> written ((size_t) VXDPresetChunkManager::presetParameterCount);
    for (int id = 0; id < VXDPresetChunkManager::presetParameterCount; ++id)
        written[(size_t) id] = handler.GetValue (id);
    for (int t = 0; t < 16; ++t)
    {
        written[(size_t) (818 + t)] = 6.0f + (float) t;
        handler.SetValue (818 + t, written[(size_t) (818 + t)]);
    }
    const juce::MemoryBlock part = DataPart();

    for (int id = 0; id < VXDPresetChunkManager::presetParameterCount; ++id)
        handler.SetValue (id, 0.25f);
    ASSERT_TRUE (Read (part));
    for (int id = 0; id < VXDPresetChunkManager::presetParameterCount; ++id)
        if (id != 767 && id != 768 && ! IsDerivedAfterALoad (id))
        {
            EXPECT_EQ (handler.GetValue (id), written[(size_t) id]) << id;
        }
}

TEST_F (VXDPresetChunkManagerTest, DataPartsThatCannotBeReadChangeNothing)
{
    handler.SetValue (P::trackMute + 3, 0.5f);
    const char* xml = "<VstParams><VstParam id=\"10\" value=\"0.9\"/></VstParams>";
    juce::MemoryBlock longBlob = Build (6, xml);
    // The project blob's length runs past the end.
    reinterpret_cast<uint8_t*> (longBlob.getData())[2] = 0xff;

    struct Case
    {
        const char* name;
        juce::MemoryBlock part;
    };
    const Case cases[] = {
        { "version 0", Build (0, xml) },
        { "version 7", Build (7, xml) },
        { "negative version", Build (-3, xml) },
        { "project blob longer than the part", longBlob },
        { "version 6 without sample paths", Build (6, xml, false) },
        { "a few bytes", juce::MemoryBlock ("\x06", 1) },
        { "no parameter list", Build (6, "") },
        { "text that is no XML", Build (6, "not xml at all") },
        { "a value that is no number", Build (6, "<VstParams><VstParam id=\"10\" value=\"0.9x\"/></VstParams>") },
        { "an id that is no number", Build (6, "<VstParams><VstParam id=\"10b\" value=\"0.9\"/></VstParams>") },
        { "an empty value", Build (6, "<VstParams><VstParam id=\"10\" value=\"\"/></VstParams>") },
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (Read (c.part)) << c.name;
        EXPECT_EQ (handler.GetValue (P::trackMute + 3), 0.5f) << c.name;
    }
}

TEST_F (VXDPresetChunkManagerTest, ParameterElementsAreTakenByTheirAttributes)
{
    ASSERT_TRUE (Read (Build (5, "<AnyRoot>"
                                 "<VstParam id=\"1\" value=\"0.25\"/>"
                                 "<VstParam value=\"0.75\"/>"      // no id: ignored
                                 "<VstParam id=\"2\"/>"            // no value: 0
                                 "<VstParam id=\"767\" value=\"1\"/>"
                                 "<VstParam id=\"2983\" value=\"1\"/>"
                                 "<VstParam id=\"3\" value=\"nan\"/>"
                                 "</AnyRoot>")));
    EXPECT_EQ (handler.GetValue (P::spareTempo), 0.25f);
    EXPECT_EQ (handler.GetValue (P::shuffleAmount), 0.0f);
    EXPECT_EQ (handler.GetValue (P::nextPattern), 0.0f);
    EXPECT_TRUE (std::isfinite (handler.GetValue (P::masterFilterCutoff)));
}

TEST_F (VXDPresetChunkManagerTest, AParameterListCutShortAnywhereIsRefusedAndChangesNothing)
{
    for (int id = 0; id < VXDPresetChunkManager::presetParameterCount; ++id)
        handler.SetValue (id, (float) ((id * 13) % 97) / 100.0f);
    const juce::MemoryBlock whole = DataPart();
    const auto* bytes = static_cast<const char*> (whole.getData());
    const std::string part (bytes, whole.getSize());
    const size_t listStart = part.find ("<VstParams");
    const size_t listEnd = part.rfind ("</VstParams>") + std::strlen ("</VstParams>");
    ASSERT_NE (listStart, std::string::npos);
    ASSERT_LT (listEnd, part.size());

    for (int id = 0; id < VXDPresetChunkManager::presetParameterCount; ++id)
        handler.SetValue (id, 0.5f);
    // Cut points through the whole list, and where an element or the list
    // closes: every one leaves the values as they were.
    std::vector<size_t> cuts = { listStart, listStart + 1, part.rfind ("</VstParams>"), listEnd - 1,
                                 part.find ("/>", listStart) + 1, part.find ("/>", listStart) + 2 };
    for (size_t cut = listStart; cut < listEnd; cut += 613)
        cuts.push_back (cut);
    for (const size_t cut : cuts)
    {
        SCOPED_TRACE (cut);
        ASSERT_FALSE (Read (juce::MemoryBlock (bytes, cut)));
        ASSERT_EQ (handler.GetValue (P::mainVolume), 0.5f);
        ASSERT_EQ (handler.GetValue (P::lastPresetParameter), 0.5f);
    }
    // The whole list without its zero byte reads.
    ASSERT_TRUE (Read (juce::MemoryBlock (bytes, listEnd)));
    EXPECT_EQ (handler.GetValue (P::lastPresetParameter), (float) ((P::lastPresetParameter * 13) % 97) / 100.0f);
}

TEST_F (VXDPresetChunkManagerTest, ValuesAreBroughtIntoTheirParametersRangesAndStayFinite)
{
    struct Case
    {
        int id;
        const char* text;
        float expected;
    };
    const Case cases[] = {
        { 0, "1e300", 1.0f },           // main volume: normalised
        { 3, "-1e300", 0.0f },          // master filter cutoff
        { 57, "7.5", 1.0f },            // a pan
        { 58, "1e400", 0.5f },          // past a double: the default stays
        { 59, "inf", 0.5f },            // as older lists wrote it: the default stays
        { 60, "nan", 0.5f },
        { 2375, "40", 16.0f },          // a choke group
        { 2376, "-3", 0.0f },
        { 1735, "99", 16.0f },          // an output pair
        { 770, "1e9", 4482.0f },        // a second assign slot names an id
        { 1618, "1e6", 32767.0f },      // a sample count, a record word
        { 1010, "300", 127.0f },        // a layer setting, a byte
        { 1506, "+0.25", 0.25f },       // a layer gain, any finite float
        { 1507, "-1e39", -3.40282347e38f },
        { 1602, "1e5", 32767.0f },      // a sample count, a record word
    };
    juce::String xml = "<VstParams>";
    for (const Case& c : cases)
        xml << "<VstParam id=\"" << c.id << "\" value=\"" << c.text << "\"/>";
    xml << "</VstParams>";
    ASSERT_TRUE (Read (Build (6, xml.toRawUTF8())));
    for (const Case& c : cases)
        EXPECT_EQ (handler.GetValue (c.id), c.expected) << c.id << " " << c.text;

    // What is saved back reads again as it stands: no "inf", no "nan".
    const juce::MemoryBlock saved = DataPart();
    const std::string text (static_cast<const char*> (saved.getData()), saved.getSize());
    EXPECT_EQ (text.find ("inf"), std::string::npos);
    EXPECT_EQ (text.find ("nan"), std::string::npos);
}

TEST_F (VXDPresetChunkManagerTest, AParameterListOfTooManyElementsIsRefused)
{
    handler.SetValue (P::channelVolume + 3, 0.5f);
    // A channel level: a value the reading does not derive again from the programs.
    auto list = [] (int children) {
        std::string xml = "<VstParams>";
        for (int i = 0; i < children; ++i)
            xml += "<VstParam id=\"" + std::to_string (P::channelVolume + 3) + "\" value=\"0.25\"/>";
        return xml + "</VstParams>";
    };
    const int most = VXDPresetChunkManager::maxParameterElements - 1;
    EXPECT_FALSE (Read (Build (6, list (most + 1).c_str())));
    EXPECT_EQ (handler.GetValue (P::channelVolume + 3), 0.5f);
    EXPECT_TRUE (Read (Build (6, list (most).c_str())));
    EXPECT_EQ (handler.GetValue (P::channelVolume + 3), 0.25f);
}

namespace
{
/** The part of a data part after its version and project blob: where the
    sample-path list of version 6 starts. */
size_t AfterProjectBlob (const juce::MemoryBlock& part)
{
    const auto* b = static_cast<const uint8_t*> (part.getData());
    const uint32_t length = (uint32_t) b[2] | (uint32_t) b[3] << 8 | (uint32_t) b[4] << 16 | (uint32_t) b[5] << 24;
    return 6 + length;
}

/** A second instance's data, to read what the first one wrote. */
struct OtherInstance
{
    explicit OtherInstance (ScopedTestFolders& folders) : handler (1, folders.Get ("other.prefs")) {}
    VXDParameterHandler handler;
    VXDPresetChunkManager chunks { handler };
};

// The first envelope's decay word of a program, and a track's filter cutoff.
constexpr int envelope = 14;
constexpr int decayWord = 9;
} // namespace

TEST_F (VXDPresetChunkManagerTest, TheWholeDataPartRoundTripsItsProjectPatternsAndPrograms)
{
    chunks.GetPatternReader().SetStepVelocity (2, 5, 17, 9, 99);
    ASSERT_TRUE (chunks.SetModuleParameter (16, envelope, decayWord, 1234));
    ASSERT_TRUE (chunks.SetModuleParameter (1, envelope, decayWord, 4321));
    handler.SetValue (P::channelVolume + 5, 0.125f);
    const juce::MemoryBlock written = DataPart();

    OtherInstance other (folders);
    juce::MemoryInputStream in (written, false);
    ASSERT_TRUE (other.chunks.ReadDataPart (&in, nullptr));
    EXPECT_EQ (other.chunks.GetPatternReader().GetStepVelocity (2, 5, 17, 9), 99);
    EXPECT_EQ (other.chunks.GetRecordWord (16, envelope, decayWord), 1234);
    EXPECT_EQ (other.chunks.GetRecordWord (1, envelope, decayWord), 4321);
    EXPECT_EQ (other.handler.GetValue (P::channelVolume + 5), 0.125f);

    // A read brings the programs to their read form and derives some values
    // again (the header of a read program, the mutes); from then on what is
    // read is written back as it was.
    juce::MemoryOutputStream again;
    ASSERT_TRUE (other.chunks.WriteDataPart (again, nullptr));
    OtherInstance third (folders);
    juce::MemoryInputStream secondIn (again.getData(), again.getDataSize(), false);
    ASSERT_TRUE (third.chunks.ReadDataPart (&secondIn, nullptr));
    juce::MemoryOutputStream last;
    ASSERT_TRUE (third.chunks.WriteDataPart (last, nullptr));
    EXPECT_TRUE (last.getMemoryBlock() == again.getMemoryBlock());
}

TEST_F (VXDPresetChunkManagerTest, ATrackComesFromAnyTrackOfAnotherProjectTheLastIncluded)
{
    ASSERT_TRUE (chunks.SetModuleParameter (16, envelope, decayWord, 1234));
    constexpr int cutoff = 191; // a track's filter cutoff: one id per track
    handler.SetValue (cutoff + 15, 0.25f);
    const juce::MemoryBlock source = DataPart();

    OtherInstance other (folders);
    const float before = other.handler.GetValue (cutoff + 2);
    juce::MemoryInputStream in (source, false);
    ASSERT_TRUE (other.chunks.ReadTrack (in, 15, 2, nullptr, nullptr));
    EXPECT_EQ (other.chunks.GetRecordWord (3, envelope, decayWord), 1234) << "track 16's program is track 3's now";
    EXPECT_EQ (other.handler.GetValue (cutoff + 2), 0.25f) << "and its parameters with it";
    EXPECT_NE (other.handler.GetValue (cutoff + 2), before);
    EXPECT_NE (other.chunks.GetRecordWord (16, envelope, decayWord), 1234) << "the source track is not copied as well";

    juce::MemoryInputStream again (source, false);
    EXPECT_FALSE (other.chunks.ReadTrack (again, 16, 2, nullptr, nullptr)) << "there is no seventeenth track";
}

TEST_F (VXDPresetChunkManagerTest, ASlotWithoutEntriesLeavesItsTracksSampleMapAsItIs)
{
    // The source: samples on track 6 only.
    const juce::File kick = folders.Get ("kick.wav"), snare = folders.Get ("snare.wav");
    chunks.GetSamples().GetTrackSampleMap (6)[56] = { -1, snare.getFullPathName(), false, false, false };
    const juce::MemoryBlock source = DataPart();

    struct Case
    {
        const char* what;
        std::function<bool (VXDPresetChunkManager&, juce::InputStream&)> read;
        int trackWithSamples; // the track the read gives the source's samples to
    };
    const Case cases[] = {
        { "a whole data part", [] (VXDPresetChunkManager& c, juce::InputStream& in) { return c.ReadDataPart (&in, nullptr); }, 6 },
        { "the kit", [] (VXDPresetChunkManager& c, juce::InputStream& in) { return c.ReadKit (in, nullptr, nullptr); }, 6 },
        { "an empty track over track 3", [] (VXDPresetChunkManager& c, juce::InputStream& in) { return c.ReadTrack (in, 0, 2, nullptr, nullptr); },
          0 },
        { "track 6 over track 3", [] (VXDPresetChunkManager& c, juce::InputStream& in) { return c.ReadTrack (in, 5, 2, nullptr, nullptr); },
          3 },
    };
    for (const Case& c : cases)
    {
        OtherInstance other (folders);
        // The instance's track 3 has a sample of its own (read, not loaded yet).
        other.chunks.GetSamples().GetTrackSampleMap (3)[57] = { -1, kick.getFullPathName(), false, false, false };
        juce::MemoryInputStream in (source, false);
        ASSERT_TRUE (c.read (other.chunks, in)) << c.what;

        const SamplePathMap& three = other.chunks.GetSamples().GetTrackSampleMap (3);
        if (c.trackWithSamples == 3)
        {
            ASSERT_EQ (three.size(), 1u) << c.what;
            EXPECT_EQ (three.begin()->first, 56) << c.what << ": the slot's entries replace the map's";
            EXPECT_EQ (three.begin()->second.path, snare.getFullPathName()) << c.what;
        }
        else
        {
            ASSERT_EQ (three.size(), 1u) << c.what << ": an empty slot leaves the map";
            EXPECT_EQ (three.begin()->second.path, kick.getFullPathName()) << c.what;
        }
        if (c.trackWithSamples == 6)
        {
            EXPECT_EQ (other.chunks.GetSamples().GetTrackSampleMap (6).size(), 1u) << c.what;
        }
    }

    // The built-in default project has no samples at all.
    OtherInstance fresh (folders);
    fresh.chunks.GetSamples().GetTrackSampleMap (3)[57] = { -1, kick.getFullPathName(), false, false, false };
    ASSERT_TRUE (fresh.chunks.ReadDataPart (nullptr, nullptr));
    EXPECT_TRUE (fresh.chunks.GetSamples().GetTrackSampleMap (3).empty());
}

TEST_F (VXDPresetChunkManagerTest, AVersionFourProgramsExchangedValuesLandInTheirPlacesAndTheKnobsInTheirRecords)
{
    // Track 1 plays a compressor in its first insert slot.
    int length = 0;
    int16_t* slot = chunks.GetModuleRecord (1, 49, length);
    ASSERT_NE (slot, nullptr);
    ASSERT_TRUE (InitEffectRecordForType (ModuleKinds::compressor, 0, 0, { slot, (size_t) length }));

    // Programs of version 4 stored the assign targets (ids) where the
    // knobs of the first inserts are now, and those knobs' values in the
    // targets' places.
    auto knobValue = [] (int k, int t) { return (float) ((16 * k + t) % 15 + 1) / 16.0f; };
    for (int k = 0; k < 3; ++k)
        for (int t = 0; t < 16; ++t)
        {
            handler.SetValue (770 + 16 * k + t, knobValue (k, t));
            handler.SetValue (335 + 16 * k + t, (float) (143 + 16 * k + t));
        }
    juce::MemoryBlock part = DataPart();
    VXDPresetChunkManager::ParsedDataPart parsed;
    juce::String error;
    ASSERT_TRUE (VXDPresetChunkManager::ParseDataPart (part.getData(), part.getSize(), parsed, error)) << error;
    for (const auto& blob : parsed.programBlobs)
        static_cast<uint8_t*> (part.getData())[blob.data() - static_cast<const uint8_t*> (part.getData()) + 8] = 4;

    OtherInstance other (folders);
    juce::MemoryInputStream in (part, false);
    ASSERT_TRUE (other.chunks.ReadDataPart (&in, nullptr));
    for (int k = 0; k < 3; ++k)
        for (int t = 0; t < 16; ++t)
        {
            EXPECT_EQ (other.handler.GetValue (770 + 16 * k + t), (float) (143 + 16 * k + t)) << "the target of " << k << "/" << t;
            EXPECT_EQ (other.handler.GetValue (335 + 16 * k + t), knobValue (k, t)) << "the knob of " << k << "/" << t;
        }

    // The compressor's record holds its knobs' values: a send that shows the
    // slot from its record shows them.
    const int16_t* compressor = other.chunks.GetModuleRecord (1, 49, length);
    ASSERT_NE (compressor, nullptr);
    for (int knob = 0; knob < GetEffectKnobCount (ModuleKinds::compressor, true); ++knob)
        EXPECT_EQ (GetEffectKnobValue ({ compressor, (size_t) length }, ModuleKinds::compressor, knob, true), other.handler.GetValue (335 + knob))
            << knob;
}

TEST_F (VXDPresetChunkManagerTest, AVersionFiveDataPartHasNoSamplePathListAndReads)
{
    ASSERT_TRUE (chunks.SetModuleParameter (4, envelope, decayWord, 777));
    const juce::MemoryBlock six = DataPart();
    const size_t listAt = AfterProjectBlob (six);
    const auto* b = static_cast<const uint8_t*> (six.getData());
    const size_t listBytes = SamplePathList::ListBytes ({ b + listAt, six.getSize() - listAt });
    ASSERT_EQ (listBytes, (size_t) VXDPresetChunkManager::emptySamplePathListBytes + 8);

    juce::MemoryBlock five;
    five.append (b, listAt);
    five.append (b + listAt + listBytes, six.getSize() - listAt - listBytes);
    static_cast<uint8_t*> (five.getData())[0] = 5;

    OtherInstance other (folders);
    juce::MemoryInputStream in (five, false);
    ASSERT_TRUE (other.chunks.ReadDataPart (&in, nullptr));
    EXPECT_EQ (other.chunks.GetRecordWord (4, envelope, decayWord), 777);

    // The same bytes as version 6 lack their list: refused.
    static_cast<uint8_t*> (five.getData())[0] = 6;
    juce::MemoryInputStream six2 (five, false);
    EXPECT_FALSE (other.chunks.ReadDataPart (&six2, nullptr));
}

TEST_F (VXDPresetChunkManagerTest, PatternReadsTakeOnlyTheProjectBlobAndStopRightAfterIt)
{
    chunks.GetPatternReader().SetStepVelocity (1, 3, 4, 5, 88);
    const juce::MemoryBlock part = DataPart();
    const size_t end = AfterProjectBlob (part);

    struct Case
    {
        const char* what;
        std::function<bool (VXDPresetChunkManager&, juce::InputStream&)> read;
        int bank, pattern;
    };
    const Case cases[] = {
        { "the pattern store", [] (auto& c, auto& s) { return c.ReadPatterns (s); }, 1, 3 },
        { "a bank into another", [] (auto& c, auto& s) { return c.ReadBank (s, 1, 2); }, 2, 3 },
        { "a pattern into another", [] (auto& c, auto& s) { return c.ReadPattern (s, 1, 0, 3, 7); }, 0, 7 },
    };
    for (const Case& c : cases)
    {
        OtherInstance other (folders);
        // A stream of our own kind, not a memory stream, must also stop after the blob.
        juce::MemoryInputStream memory (part, false);
        juce::BufferedInputStream in (&memory, 64, false);
        ASSERT_TRUE (c.read (other.chunks, in)) << c.what;
        EXPECT_EQ ((size_t) in.getPosition(), end) << c.what;
        EXPECT_EQ (other.chunks.GetPatternReader().GetStepVelocity ((uint8_t) c.bank, (uint8_t) c.pattern, 4, 5), 88) << c.what;
    }

    // A blob cut short is refused and changes nothing.
    OtherInstance other (folders);
    juce::MemoryInputStream cut (part.getData(), end - 1, false);
    EXPECT_FALSE (other.chunks.ReadPatterns (cut));
    EXPECT_EQ (other.chunks.GetPatternReader().GetStepVelocity (1, 3, 4, 5), 0);
}

TEST_F (VXDPresetChunkManagerTest, OlderDataPartsLoadWithTheValuesTheirVersionLacked)
{
    // A project whose tracks 3 and 6 are a closed and an open hat; every list
    // sets emphasis, swing range and the old-project marker, and no choke group.
    VXDPreset project (nullptr, folders.Get ("Library"));
    project.SetId ("U_7");
    project.SetTrackAttribute (2, "Drum", "Closed Hi-Hat", false);
    project.SetTrackAttribute (5, "Drum", "Open Hi-Hat", false);
    constexpr int oldProjectMarker = 1634;
    const std::string xml = "<VstParams><VstParam id=\"" + std::to_string (P::velocityEmphasis) + "\" value=\"0.75\"/>"
                          + "<VstParam id=\"" + std::to_string (P::swingRange) + "\" value=\"0\"/>"
                          + "<VstParam id=\"" + std::to_string (oldProjectMarker) + "\" value=\"0\"/>"
                          + "<VstParam id=\"" + std::to_string (P::channelVolume + 3) + "\" value=\"0.25\"/></VstParams>";
    struct Case
    {
        int version;
        float emphasis, swingRange, marker, hatGroup;
    };
    const Case cases[] = {
        // Before version 2: no emphasis, the swing range's second setting, marked old.
        { 1, 0.0f, 1.0f, 1.0f, 1.0f },
        // Before version 4 the hats choke each other as a pair.
        { 2, 0.75f, 0.0f, 0.0f, 1.0f },
        { 3, 0.75f, 0.0f, 0.0f, 1.0f },
        { 5, 0.75f, 0.0f, 0.0f, 0.0f },
        { 6, 0.75f, 0.0f, 0.0f, 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "version " << c.version);
        OtherInstance other (folders);
        const juce::MemoryBlock part = Build ((int16_t) c.version, xml.c_str());
        juce::MemoryInputStream in (part, false);
        ASSERT_TRUE (other.chunks.ReadDataPart (&in, &project));
        EXPECT_EQ (other.handler.GetValue (P::velocityEmphasis), c.emphasis);
        EXPECT_EQ (other.handler.GetValue (P::swingRange), c.swingRange);
        EXPECT_EQ (other.handler.GetValue (oldProjectMarker), c.marker);
        EXPECT_EQ (other.handler.GetValue (P::chokeGroup + 2), c.hatGroup);
        EXPECT_EQ (other.handler.GetValue (P::chokeGroup + 5), c.hatGroup);
        EXPECT_EQ (other.handler.GetValue (P::chokeGroup + 0), 0.0f) << "a track that is no hat joins no pair";
        EXPECT_EQ (other.handler.GetValue (P::channelVolume + 3), 0.25f) << "what every version holds is taken";
    }
}

TEST_F (VXDPresetChunkManagerTest, TheMapperResolvesTheProjectsEffectsOnTheRecordsTheEditingSideEdits)
{
    // The editing side picks a return's kind in these records and the kernel
    // plays them: a knob of that return must map onto the kind they hold.
    VXDTrackProgramAccess& access = chunks;
    int length = 0;
    int16_t* edited = access.GetRecord (0, 1166, length);
    ASSERT_NE (edited, nullptr);
    const VXDParameterMapperSource& mapperView = chunks;
    int seen = 0;
    EXPECT_EQ (mapperView.GetModuleRecord (0, 1166, seen), edited);
    EXPECT_EQ (seen, length);
}

TEST_F (VXDPresetChunkManagerTest, TheGlobalRecordsTheEditingSideEditsAreTheProjectsOwnAndAreSaved)
{
    // One set of global records: what the editing commands edit and send, what
    // the mapper reads, what the snapshots take and what the data part stores.
    VXDTrackProgramAccess& access = chunks;
    const VXDParameterMapperSource& mapperView = chunks;
    for (int instance = VXDProjectPreset::firstInstance; instance <= VXDProjectPreset::lastInstance; ++instance)
    {
        SCOPED_TRACE (instance);
        int length = -1, seen = -1;
        const int16_t* record = access.GetRecord (0, instance, length);
        EXPECT_EQ (record, chunks.GetProjectPreset().GetStoredRecord (instance)) << "one record, not a copy";
        EXPECT_EQ (length, (int) chunks.GetProjectPreset().GetStoredRecordWords (instance).size());
        EXPECT_EQ (mapperView.GetModuleRecord (0, instance, seen), record);
        EXPECT_EQ (seen, length);
        if (record != nullptr)
        {
            EXPECT_EQ (ModuleInstanceTable::FindInstance (ModuleRecordHeader::GetLevel (record), ModuleRecordHeader::GetKind (record),
                                                          ModuleRecordHeader::GetInstance (record)),
                       instance)
                << "the header names the instance";
        }
    }
    int length = 0;
    EXPECT_EQ (access.GetRecord (0, 1152, length), nullptr);
    EXPECT_EQ (access.GetRecord (0, 1175, length), nullptr);
    EXPECT_EQ (length, 0);

    // The project's defaults: mixer 1 at 0.7, tempo 120, open filters.
    EXPECT_EQ (access.GetRecord (0, 1161, length)[4], 11379);
    EXPECT_EQ (access.GetRecord (0, 1171, length)[4], 6166);

    // A word of a return's record and of a master filter edited through the
    // access is in the saved data part and in a new instance that reads it.
    access.GetRecord (0, 1164, length)[length - 1] = 4321;
    access.GetRecord (0, 1155, length)[7] = 1234;
    const juce::MemoryBlock part = DataPart();
    OtherInstance other (folders);
    juce::MemoryInputStream in (part, false);
    ASSERT_TRUE (other.chunks.ReadDataPart (&in, nullptr));
    VXDTrackProgramAccess& read = other.chunks;
    EXPECT_EQ (read.GetRecord (0, 1164, length)[length - 1], 4321);
    EXPECT_EQ (read.GetRecord (0, 1155, length)[7], 1234);
}

TEST_F (VXDPresetChunkManagerTest, AGlobalSnapshotComesBackWholeAndBadBytesChangeNothing)
{
    VXDKitSnapshotSource& snapshots = chunks;
    VXDTrackProgramAccess& access = chunks;
    juce::MemoryOutputStream taken;
    ASSERT_TRUE (snapshots.WriteGlobalRecords (taken));
    int length = 0;
    access.GetRecord (0, 1165, length)[length - 1] = 777;
    access.GetRecord (0, 1162, length)[4] = 5000;

    const auto* bytes = static_cast<const uint8_t*> (taken.getData());
    std::vector<uint8_t> wrongLength (bytes, bytes + taken.getDataSize());
    wrongLength[0] ^= 0x01;
    const std::vector<std::vector<uint8_t>> bad = { std::vector<uint8_t> (bytes, bytes + taken.getDataSize() / 2), wrongLength, {} };
    for (const auto& b : bad)
    {
        juce::MemoryInputStream in (b.data(), b.size(), false);
        EXPECT_FALSE (snapshots.ReadGlobalRecords (in));
        EXPECT_EQ (access.GetRecord (0, 1165, length)[length - 1], 777);
        EXPECT_EQ (access.GetRecord (0, 1162, length)[4], 5000);
    }
    juce::MemoryInputStream in (taken.getData(), taken.getDataSize(), false);
    ASSERT_TRUE (snapshots.ReadGlobalRecords (in));
    EXPECT_NE (access.GetRecord (0, 1165, length)[length - 1], 777);
    EXPECT_EQ (access.GetRecord (0, 1162, length)[4], 0) << "back to the project's own";
    EXPECT_EQ (chunks.GetProjectPreset().GetStoredRecordWord (1162, 4), 0);
}

TEST_F (VXDPresetChunkManagerTest, TheMapperSeesATracksInsertsInThePlayedProgram)
{
    // An insert knob resolves on the slot the track plays (its kind in the
    // record), so a write from the host or the editor reaches it.
    const VXDParameterMapperSource& mapperView = chunks;
    for (const int track : { 1, 9, 16 })
        for (const int instance : { 49, 50 })
        {
            int length = 0, seen = 0;
            const int16_t* stored = chunks.GetModuleRecord (track, instance, length);
            ASSERT_NE (stored, nullptr);
            EXPECT_EQ (mapperView.GetModuleRecord (track, instance, seen), stored) << track << " " << instance;
            EXPECT_EQ (seen, length);
        }
}

TEST_F (VXDPresetChunkManagerTest, EditsThroughTheProgramAccessLandInTheStoredProgramAndItsDataPart)
{
    VXDTrackProgramAccess& access = chunks;
    VXDProgramPreset& program = *chunks.GetTrackProgram (4);
    int length = 0;
    ASSERT_EQ (access.GetRecord (4, 49, length), program.GetRecord (49, length)) << "one record, not a copy";

    // Program-level and sample records do not count against the twenty voice modules.
    struct Case
    {
        int instance;
        bool voiceModule;
    };
    for (const Case c : { Case { 49, false }, Case { 50, false }, Case { 56, false }, Case { 1080, false }, Case { 16, true } })
    {
        SCOPED_TRACE (c.instance);
        ASSERT_EQ (access.AddModule (4, c.instance), 0);
        const int16_t* record = access.GetRecord (4, c.instance, length);
        ASSERT_NE (record, nullptr);
        EXPECT_TRUE (ModuleRecordHeader::IsLong (record) ? ModuleRecordHeader::IsValid (record) : record[3] != -1);
        EXPECT_EQ (access.AddModule (4, c.instance), 0) << "a present instance stays as it is";
    }
    const int modules = program.CountModules();
    ASSERT_EQ (access.RemoveModule (4, 50), 0);
    EXPECT_EQ (access.GetRecord (4, 50, length)[3], -1);
    EXPECT_EQ (program.CountModules(), modules);
    EXPECT_EQ (access.AddModule (0, 49), -1);
    EXPECT_EQ (access.AddModule (17, 49), -1);

    // A column written through the access is in the saved data part.
    access.GetRecord (4, 49, length)[20] = 1234;
    const int connection = access.AddConnection (4, 1, 0, 10, 0, 9000);
    ASSERT_GE (connection, 0);
    const juce::MemoryBlock part = DataPart();
    OtherInstance other (folders);
    juce::MemoryInputStream in (part, false);
    ASSERT_TRUE (other.chunks.ReadDataPart (&in, nullptr));
    VXDTrackProgramAccess& read = other.chunks;
    EXPECT_EQ (read.GetRecord (4, 49, length)[20], 1234);
    EXPECT_GE (read.GetConnections (4)->IndexOfEndpoints (1, 0, 0, 10, 0), 0);
}

TEST_F (VXDPresetChunkManagerTest, AProgramSnapshotComesBackWholeAndBadBytesChangeNothing)
{
    VXDKitSnapshotSource& snapshots = chunks;
    VXDTrackProgramAccess& access = chunks;
    juce::MemoryOutputStream taken;
    ASSERT_TRUE (snapshots.WriteTrackProgram (2, taken));
    const std::vector<uint8_t> before = chunks.GetTrackProgram (3)->Serialize();
    ASSERT_EQ (access.AddModule (3, 49), 0);
    ASSERT_GE (access.AddConnection (3, 1, 0, 10, 0, 9000), 0);
    const std::vector<uint8_t> edited = chunks.GetTrackProgram (3)->Serialize();
    ASSERT_NE (edited, before);

    // Cut short, a wrong magic, nothing at all: the program stays the edited one.
    const auto* bytes = static_cast<const uint8_t*> (taken.getData());
    std::vector<uint8_t> wrongMagic (bytes, bytes + taken.getDataSize());
    wrongMagic[5] ^= 0xff;
    const std::vector<std::vector<uint8_t>> bad = { std::vector<uint8_t> (bytes, bytes + taken.getDataSize() / 2), wrongMagic, {} };
    for (const auto& b : bad)
    {
        juce::MemoryInputStream in (b.data(), b.size(), false);
        EXPECT_FALSE (snapshots.ReadTrackProgram (2, in));
        EXPECT_EQ (chunks.GetTrackProgram (3)->Serialize(), edited);
    }
    juce::MemoryInputStream in (taken.getData(), taken.getDataSize(), false);
    ASSERT_TRUE (snapshots.ReadTrackProgram (2, in));
    EXPECT_EQ (chunks.GetTrackProgram (3)->Serialize(), before);
    EXPECT_FALSE (snapshots.ReadTrackProgram (16, in));
}

TEST_F (VXDPresetChunkManagerTest, TypedTargetsWriteTheSampleInstrumentFieldsOfTheStoredProgram)
{
    // What a layer-gain or zone setting resolves to lands in the record the track plays and saves.
    VXDTrackProgramAccess& access = chunks;
    ParameterTarget::TypedValueBlock gain;
    gain.SetFloat (0.25f);
    ParameterTarget::TypedValueBlock setting;
    setting.SetInt8 (5);
    struct Case
    {
        int instance;
        int field;
        const ParameterTarget::TypedValueBlock& value;
        double expected;
    };
    for (const Case c : { Case { 56 + 2, 10, gain, 0.25 }, Case { 1080, 6, setting, 5.0 } })
    {
        SCOPED_TRACE (c.instance);
        ASSERT_EQ (access.AddModule (7, c.instance), 0);
        ASSERT_TRUE (access.SetTypedField (7, c.instance, c.field, c.value));
        double read = -1.0;
        ASSERT_TRUE (chunks.GetSamples().GetField (6, c.instance, c.field, read));
        EXPECT_DOUBLE_EQ (read, c.expected);
    }
    EXPECT_FALSE (access.SetTypedField (7, 16, 3, setting)) << "an envelope has no typed fields";
    EXPECT_FALSE (access.SetTypedField (7, 1080, 46, setting)) << "a field the zone does not let be set";
    EXPECT_FALSE (access.SetTypedField (0, 1080, 6, setting));
    EXPECT_FALSE (access.SetTypedField (17, 1080, 6, setting));
}
