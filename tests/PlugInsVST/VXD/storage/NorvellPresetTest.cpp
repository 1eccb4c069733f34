#include "StorageTestFolder.h"

#include "VXD/storage/NorvellPresetChunkInterface.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/ZlibBlock.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
/** A data part of raw bytes; it refuses parts that start with "BAD". */
class FakeChunk : public NorvellPresetChunkInterface
{
public:
    bool ReadDataPart (juce::InputStream* stream, NorvellPreset* preset) override
    {
        juce::MemoryBlock bytes;
        if (stream != nullptr)
            stream->readIntoMemoryBlock (bytes);
        if (bytes.getSize() >= 3 && std::memcmp (bytes.getData(), "BAD", 3) == 0)
            return false;
        read = bytes;
        kitSeen = preset != nullptr ? preset->GetAttribute ("Kit") : juce::String();
        return true;
    }
    bool WriteDataPart (juce::OutputStream& stream, NorvellPreset*) override { return stream.write (written.getData(), written.getSize()); }

    juce::MemoryBlock written { "the data part", 13 };
    juce::MemoryBlock read;
    juce::String kitSeen;
};

juce::MemoryBlock FileOf (NorvellPreset& preset, NorvellPresetChunkInterface* chunk)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (preset.WriteToStream (chunk, out));
    return out.getMemoryBlock();
}
} // namespace

TEST (NorvellPresetTest, HeaderValuesAreEscapedIntoPlainAscii)
{
    struct Case
    {
        juce::String value;
        const char* stored;
    };
    const Case cases[] = {
        { "a \"b\" & c", "a &quot;b&quot; &amp; c" },
        { "<tag>", "&lt;tag&gt;" },
        { "line\nbreak\r", "line&#10;break&#13;" },
        { juce::String::fromUTF8 ("caf\xc3\xa9"), "caf&#233;" },
        { "!#%'()*+,-./:;=?[\\]_{}~@", "!#%'()*+,-./:;=?[\\]_{}~@" },
        { "tab\there$^`|", "tab&#9;here&#36;&#94;&#96;&#124;" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (NorvellPreset::EscapeValue (c.value), c.stored) << c.stored;

    VXDPreset preset (nullptr, juce::File ("/library"));
    preset.SetAttribute ("Kit", juce::String::fromUTF8 ("K\xc3\xbc\"&"), false);
    preset.SetTrackAttribute (3, "Drum", "Snare Drum", false);
    const juce::String header = preset.CreateHeaderText();
    for (auto p = header.getCharPointer(); ! p.isEmpty(); ++p)
        ASSERT_LT ((int) *p, 128) << header;
    EXPECT_TRUE (header.startsWith ("<VXDProject><PresetId ids=\"" + preset.GetId() + "\" name=\"Untitled\" version=\"2\"/>"));
    EXPECT_TRUE (header.contains ("<PresetAttributes Kit=\"K&#252;&quot;&amp;\"/>"));
    EXPECT_TRUE (header.contains ("<Instrument3Attributes Drum=\"Snare Drum\"/>"));
    EXPECT_TRUE (header.contains ("<Instrument15Attributes/>")) << "every track element is present";
}

TEST (NorvellPresetTest, APresetFileRoundTripsItsHeaderAndDataPart)
{
    FakeChunk chunk;
    VXDPreset preset (nullptr, juce::File ("/library"));
    preset.SetId ("U_7");
    preset.Rename ("Beat \"One\"");
    preset.SetAttribute ("Kit", "Acoustic", false);
    preset.SetTrackAttribute (15, "Generator", "Sample", false);
    const juce::MemoryBlock file = FileOf (preset, &chunk);
    EXPECT_EQ (juce::String (static_cast<const char*> (file.getData()), 3), "XML");

    VXDPreset copy (nullptr, juce::File ("/elsewhere.dat"), true);
    juce::MemoryInputStream in (file, false);
    ASSERT_TRUE (copy.ReadFromStream (&chunk, in));
    EXPECT_EQ (copy.GetId(), "U_7");
    EXPECT_EQ (copy.GetName(), "Beat \"One\"");
    EXPECT_EQ (copy.GetAttribute ("Kit"), "Acoustic");
    EXPECT_EQ (copy.GetTrackAttribute (15, "Generator"), "Sample");
    EXPECT_EQ (chunk.read, chunk.written);
    EXPECT_EQ (chunk.kitSeen, "Acoustic") << "the data part is read with the new header in place";
    EXPECT_FALSE (copy.IsModified());
}

TEST (NorvellPresetTest, DamagedFilesLeaveTheRecordAsItWas)
{
    FakeChunk chunk;
    VXDPreset source (nullptr, juce::File ("/library"));
    source.SetAttribute ("Kit", "New", false);
    const juce::MemoryBlock good = FileOf (source, &chunk);
    chunk.written = juce::MemoryBlock ("BAD data part", 13);
    const juce::MemoryBlock refused = FileOf (source, &chunk);

    juce::MemoryOutputStream hugeHeader;
    hugeHeader.writeString ("XML");
    hugeHeader.writeInt (0x7fffffff);
    juce::MemoryOutputStream negativeHeader;
    negativeHeader.writeString ("XML");
    negativeHeader.writeInt (-4);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
    };
    const Case cases[] = {
        { "truncated data part", juce::MemoryBlock (good.getData(), good.getSize() - 6) },
        { "header longer than the file", hugeHeader.getMemoryBlock() },
        { "negative header length", negativeHeader.getMemoryBlock() },
        { "empty", juce::MemoryBlock() },
        { "data part the chunk interface refuses", refused },
    };
    for (const auto& c : cases)
    {
        VXDPreset preset (nullptr, juce::File ("/library/x.dat"), true);
        preset.SetAttribute ("Kit", "Old", false);
        preset.SetId ("U_old");
        juce::MemoryInputStream in (c.bytes, false);
        juce::String error;
        EXPECT_FALSE (preset.ReadFromStream (&chunk, in, &error)) << c.name;
        EXPECT_TRUE (error.isNotEmpty()) << c.name;
        EXPECT_EQ (preset.GetAttribute ("Kit"), "Old") << c.name;
        EXPECT_EQ (preset.GetId(), "U_old") << c.name;
    }

    // A file that starts with "DATA" has neither header nor data part.
    juce::MemoryOutputStream dataFirst;
    dataFirst.writeString ("DATA");
    dataFirst.writeInt (1);
    VXDPreset preset (nullptr, juce::File ("/library/y.dat"), true);
    juce::MemoryInputStream in (dataFirst.getData(), dataFirst.getDataSize(), false);
    chunk.read.reset();
    EXPECT_TRUE (preset.ReadFromStream (&chunk, in));
    EXPECT_EQ (chunk.read.getSize(), 0u);
}

TEST (NorvellPresetTest, SettingAnAttributeToItsValueChangesNothingAndReadingKeepsRepeats)
{
    VXDPreset preset (nullptr, juce::File ("/library/z.dat"), true);
    preset.SetAttribute ("Style", "House", true);
    ASSERT_TRUE (preset.IsModified());
    preset.SetModified (false);
    preset.SetAttribute ("Style", "House", true);
    EXPECT_FALSE (preset.IsModified());

    const auto root = juce::parseXML ("<VXDProject><PresetAttributes Style=\"A\"/><PresetAttributes Style=\"B\"/>"
                                      "<Instrument0Attributes Drum=\"1\" Drum2=\"x\"/></VXDProject>");
    ASSERT_NE (root, nullptr);
    preset.ApplyHeader (*root);
    juce::StringArray values;
    preset.GetValues ("Style", values);
    EXPECT_EQ (values, juce::StringArray ({ "A", "B" }));
    EXPECT_EQ (preset.GetTrackAttribute (0, "Drum2"), "x");
    EXPECT_EQ (preset.GetTrackAttribute (16, "Drum"), "") << "tracks outside 0..15 read empty";
}

TEST (NorvellPresetTest, SaveAsReplacesTheFileWholeAndReadHeaderFindsTheBank)
{
    ScopedTestFolders folders;
    FakeChunk chunk;
    const juce::File file = folders.Get ("Library").getChildFile ("Factory").getChildFile ("Kick").getChildFile ("Kick.dat");
    VXDPreset preset (nullptr, folders.Get ("Library"));
    preset.SetId ("F_1");
    ASSERT_TRUE (preset.SaveAs (&chunk, file));
    EXPECT_EQ (preset.GetFile(), file);

    VXDPreset scanned (nullptr, file, true);
    ASSERT_TRUE (scanned.ReadHeader());
    EXPECT_EQ (scanned.GetId(), "F_1");
    EXPECT_EQ (scanned.GetAttribute ("Fact_User"), "Factory");
    EXPECT_EQ (scanned.GetLibraryRoot(), folders.Get ("Library"));

    // A target that cannot be written is reported and the record keeps its file.
    const juce::File blocker = folders.Get ("blocker");
    blocker.replaceWithText ("x");
    EXPECT_FALSE (preset.SaveAs (&chunk, blocker.getChildFile ("x.dat")));
    EXPECT_EQ (preset.GetFile(), file);
}
