#include "StorageTestFolder.h"

#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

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
        if (id != 767 && id != 768)
        {
            ASSERT_EQ (handler.GetValue (id), (float) ((id * 37) % 101) / 100.0f) << id;
        }
}

TEST_F (VXDPresetChunkManagerTest, DataPartsThatCannotBeReadChangeNothing)
{
    handler.SetValue (10, 0.5f);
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
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (Read (c.part)) << c.name;
        EXPECT_EQ (handler.GetValue (10), 0.5f) << c.name;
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
    EXPECT_EQ (handler.GetValue (1), 0.25f);
    EXPECT_EQ (handler.GetValue (2), 0.0f);
    EXPECT_EQ (handler.GetValue (767), 0.0f);
    EXPECT_TRUE (std::isfinite (handler.GetValue (3)));

    // Text that is no XML leaves the defaults the read began with.
    handler.SetValue (1, 0.9f);
    ASSERT_TRUE (Read (Build (6, "not xml at all")));
    EXPECT_NE (handler.GetValue (1), 0.9f);
}
