/*
 * Checks a single preset record and its file format, from the escaping of values to the bytes on
 * disk. Some tests write a VXDPreset to memory or to a file and read the result into a second
 * record; others build the bytes by hand, so that a length, a version or the data part can be
 * chosen freely. FakeChunk supplies the data part and remembers what it was given, while
 * FakePresetOwner brings a registry and collects notices. A full read takes the header first and
 * the data part second, and has to undo the header if the data part is refused.
 */
#include "PresetTestFakes.h"
#include "StorageTestFolder.h"

#include "VXD/storage/NorvellPresetChunkInterface.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/ZlibBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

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
        // No stream counts as an empty data part and is accepted, leaving `read` empty.
        if (stream != nullptr)
            stream->readIntoMemoryBlock (bytes);
        // The size is tested first so that a part shorter than three bytes is not compared past
        // its end. A refusal comes before `read` and `kitSeen` are touched.
        if (bytes.getSize() >= 3 && std::memcmp (bytes.getData(), "BAD", 3) == 0)
            return false;
        read = bytes;
        // Asked of the preset during the call, so it shows which header the record holds at the
        // moment its data part is read.
        kitSeen = preset != nullptr ? preset->GetAttribute ("Kit") : juce::String();
        return true;
    }
    bool WriteDataPart (juce::OutputStream& stream, NorvellPreset*) override { return stream.write (written.getData(), written.getSize()); }

    juce::MemoryBlock written { "the data part", 13 };
    juce::MemoryBlock read;
    juce::String kitSeen;
};

// A null chunk is allowed and gives a file with an empty data part. The check is an EXPECT because
// a fatal assertion cannot be used in a function that returns a value.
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
    // Quotes, ampersands and angle brackets get named entities, other escaped characters decimal
    // ones. The code counts characters, not bytes: the two UTF-8 bytes C3 A9 are the one character
    // U+00E9, so they become &#233;. The fifth row lists punctuation that passes unchanged, while
    // $, ^, ` and | do not.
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

    // Given a path alone, the tests pass the library's folder for a new record, which gets an id
    // of its own; with `true` the path is the preset's own file.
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
    // 15 is the last track there is, so an off-by-one in the track loop would lose this value.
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
    // Loading fills in the attributes without counting as an edit.
    EXPECT_FALSE (copy.IsModified());
}

TEST (NorvellPresetTest, DamagedFilesLeaveTheRecordAsItWas)
{
    FakeChunk chunk;
    VXDPreset source (nullptr, juce::File ("/library"));
    source.SetAttribute ("Kit", "New", false);
    const juce::MemoryBlock good = FileOf (source, &chunk);
    // The frame and the header of this second file are sound; only the chunk interface objects,
    // once the data part has been unpacked. By then the new header is already in the record.
    chunk.written = juce::MemoryBlock ("BAD data part", 13);
    const juce::MemoryBlock refused = FileOf (source, &chunk);

    juce::MemoryOutputStream hugeHeader;
    hugeHeader.writeString ("XML");
    // The largest int, with no bytes behind it: the length has to be checked against the stream
    // before it is used.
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
        // The files carry another id and, where a header can be read, the Kit "New". Finding "Old"
        // and "U_old" afterwards shows that nothing of a refused file remains.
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
    // Emptied so that the size of 0 below cannot be a leftover or hide one from the cases above.
    chunk.read.reset();
    EXPECT_TRUE (preset.ReadFromStream (&chunk, in));
    EXPECT_EQ (chunk.read.getSize(), 0u);
}

TEST (NorvellPresetTest, SettingAnAttributeToItsValueChangesNothingAndReadingKeepsRepeats)
{
    VXDPreset preset (nullptr, juce::File ("/library/z.dat"), true);
    preset.SetAttribute ("Style", "House", true);
    ASSERT_TRUE (preset.IsModified());
    // The flag is lowered by hand, so the next check sees only what the second, identical call
    // does.
    preset.SetModified (false);
    preset.SetAttribute ("Style", "House", true);
    EXPECT_FALSE (preset.IsModified());

    const auto root = juce::parseXML ("<VXDProject><PresetAttributes Style=\"A\"/><PresetAttributes Style=\"B\"/>"
                                      "<Instrument0Attributes Drum=\"1\" Drum2=\"x\"/></VXDProject>");
    ASSERT_NE (root, nullptr);
    // SetAttribute would let "B" replace "A", but a header read keeps both. "House", set earlier,
    // is gone because the header replaces the attributes the record had.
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

    // This record knows only its file path. The bank was set by nobody, so "Factory" comes from
    // the folder, and the library root is the folder above it.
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

namespace
{
// Bytes are compared as text so that a mismatch prints readably. Each byte gives two digits and a
// space, the last one too, hence the trailing space in the expected string further down.
std::string Hex (const void* data, size_t size)
{
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < size; ++i)
    {
        // Taken as unsigned so that the shift gives an index from 0 to 15 even for bytes above 7F:
        // DA gives 13 and 10, thus "DA".
        const auto byte = static_cast<const uint8_t*> (data)[i];
        text += digits[byte >> 4];
        text += digits[byte & 15];
        text += ' ';
    }
    return text;
}

juce::MemoryBlock Bytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

/** The bytes after "DATA" and its zero: the flags and the compressed data part. */
juce::MemoryBlock DataPartBytes (const juce::MemoryBlock& file)
{
    // Adding to i avoids subtracting from an unsigned size, which would wrap for a file shorter
    // than five bytes. The zero belongs to the match, so the bare word inside the header text is
    // passed over.
    for (size_t i = 0; i + 5 <= file.getSize(); ++i)
        if (std::memcmp (static_cast<const char*> (file.getData()) + i, "DATA\0", 5) == 0)
            return juce::MemoryBlock (static_cast<const char*> (file.getData()) + i + 5, file.getSize() - i - 5);
    return {};
}
} // namespace

TEST (NorvellPresetTest, TheFileIsTheXmlTagTheAsciiHeaderThenDataTheFlagsAndAZlibStream)
{
    VXDPreset preset (nullptr, juce::File ("/library/User/Kick/Kick.dat"), true);
    preset.SetId ("U_1");
    preset.Rename ("Kick & \"Snare\"");
    preset.SetAttribute ("Style", "House", false);
    preset.SetAttribute ("Kit", juce::String::fromUTF8 ("caf\xc3\xa9 <1>\n"), false);
    preset.SetTrackAttribute (2, "Drum", "Snare Drum", false);

    // Style was set before Kit but comes after it: attributes are written in key order, each in an
    // element of its own.
    juce::String expectedHeader = "<VXDProject><PresetId ids=\"U_1\" name=\"Kick &amp; &quot;Snare&quot;\" version=\"2\"/>"
                                  "<PresetAttributes Kit=\"caf&#233; &lt;1&gt;&#10;\"/><PresetAttributes Style=\"House\"/>";
    for (int t = 0; t < 16; ++t)
        expectedHeader << (t == 2 ? "<Instrument2Attributes Drum=\"Snare Drum\"/>" : "<Instrument" + juce::String (t) + "Attributes/>");
    expectedHeader << "</VXDProject>";

    juce::MemoryOutputStream expected;
    // Byte counts are given explicitly because these texts contain zeros, at which a plain C
    // string would end.
    expected.write ("XML\0", 4);
    // The stored length includes the closing zero. Counting characters is enough here, since
    // escaping leaves one byte for each of them.
    expected.writeInt (expectedHeader.length() + 1);
    expected.write (expectedHeader.toRawUTF8(), (size_t) expectedHeader.length() + 1);
    expected.write ("DATA\0", 5);
    expected.write ("\x01\x00\x00\x00", 4);
    // An empty data part compressed at level 9: the zlib header 78 DA, an empty final block and the Adler-32 of nothing.
    expected.write ("\x78\xDA\x03\x00\x00\x00\x00\x01", 8);

    const juce::MemoryBlock file = FileOf (preset, nullptr);
    EXPECT_EQ (Hex (file.getData(), file.getSize()), Hex (expected.getData(), expected.getDataSize()));

    // With a data part: the same frame, the stream still starts 78 DA and inflates to the bytes written.
    FakeChunk chunk;
    const juce::MemoryBlock withData = FileOf (preset, &chunk);
    const juce::MemoryBlock data = DataPartBytes (withData);
    // Six bytes are read below: four of flags and the first two of the stream.
    ASSERT_GE (data.getSize(), 6u);
    EXPECT_EQ (Hex (data.getData(), 6), "01 00 00 00 78 DA ");

    VXDPreset reread (nullptr, juce::File ("/library/User/Kick/Kick.dat"), true);
    juce::MemoryInputStream in (withData, false);
    ASSERT_TRUE (reread.ReadFromStream (&chunk, in));
    EXPECT_EQ (chunk.read, chunk.written);
    EXPECT_EQ (reread.GetName(), preset.GetName());
    EXPECT_EQ (reread.GetAttribute ("Kit"), preset.GetAttribute ("Kit"));
    EXPECT_EQ (reread.GetTrackAttribute (2, "Drum"), "Snare Drum");
    // Writing the reread record gives the same header again, so unescaping undoes the escaping
    // exactly and nothing is escaped twice.
    EXPECT_EQ (reread.CreateHeaderText(), expectedHeader);
}

TEST (NorvellPresetTest, RepeatedKeysAndUnsavedKeysFollowTheRegistry)
{
    FakePresetOwner owner;
    owner.registry.RegisterAttribute ("Scratch", 0, -1); // not saved
    VXDPreset preset (&owner, juce::File ("/library/User/a.dat"), true);
    preset.SetAttribute ("Characteristics", "Dark", false);
    preset.SetAttribute ("Characteristics", "Dark", false);
    preset.SetAttribute ("Characteristics", "Acid", false);
    preset.SetAttribute ("Style", "House", false);
    preset.SetAttribute ("Style", "Techno", false);
    preset.SetAttribute ("Scratch", "not stored", false);
    // Characteristics holds several values on the project but one on a track: the registry's flag
    // does not carry over to track attributes.
    preset.SetTrackAttribute (4, "Characteristics", "Soft", false);
    preset.SetTrackAttribute (4, "Characteristics", "Hard", false);

    const juce::String header = preset.CreateHeaderText();
    EXPECT_TRUE (header.contains ("<PresetAttributes Characteristics=\"Dark\"/><PresetAttributes Characteristics=\"Dark\"/>"
                                  "<PresetAttributes Characteristics=\"Acid\"/>")) << header;
    EXPECT_TRUE (header.contains ("<PresetAttributes Style=\"Techno\"/>")) << "a single-valued key keeps its last value";
    EXPECT_FALSE (header.contains ("Scratch")) << "a key that is not saved stays out of the file";
    EXPECT_TRUE (header.contains ("<Instrument4Attributes Characteristics=\"Hard\"/>")) << "a track element keeps the last value";

    // The second record has the same owner, so its values are read under the same registry. The
    // repeated "Dark" has to survive, as a multi-valued key is a list and not a set.
    VXDPreset reread (&owner, juce::File ("/library/User/a.dat"), true);
    juce::MemoryBlock file = FileOf (preset, nullptr);
    juce::MemoryInputStream in (file, false);
    ASSERT_TRUE (reread.ReadFromStream (nullptr, in));
    juce::StringArray values;
    reread.GetValues ("Characteristics", values);
    EXPECT_EQ (values, juce::StringArray ({ "Dark", "Dark", "Acid" }));
    values.clear();
    reread.GetTrackValues (4, "Characteristics", values);
    EXPECT_EQ (values, juce::StringArray ({ "Hard" }));
}

TEST (NorvellPresetTest, AttributeChangesMarkTheRecordAndTellTheOwnerByTheRules)
{
    struct Case
    {
        const char* name;
        std::function<void (VXDPreset&)> change;
        bool modified;
        // Compared whole, so a notice sent twice fails just as a missing one does.
        std::vector<std::string> notices;
    };
    // The last argument acts differently from call to call. With false, SetAttribute changes the
    // value without marking the record; RemoveAttribute on a whole key marks it but sends nothing;
    // removing a single value marks it and sends a notice all the same. An empty value means the
    // whole key, and setting "Dark" again is a change because a multi-valued key gains an entry.
    const Case cases[] = {
        { "set with notice", [] (VXDPreset& p) { p.SetAttribute ("Style", "Dub", true); }, true, { "modified" } },
        { "set without notice", [] (VXDPreset& p) { p.SetAttribute ("Style", "Dub", false); }, false, {} },
        { "set to the same value", [] (VXDPreset& p) { p.SetAttribute ("Style", "House", true); }, false, {} },
        { "a multi-valued key gains its value again", [] (VXDPreset& p) { p.SetAttribute ("Characteristics", "Dark", true); },
          true, { "modified" } },
        { "remove a key without notice", [] (VXDPreset& p) { p.RemoveAttribute ("Style", "", false); }, true, {} },
        { "remove a key with notice", [] (VXDPreset& p) { p.RemoveAttribute ("Style", "", true); }, true, { "modified" } },
        { "remove a value that is not there", [] (VXDPreset& p) { p.RemoveAttribute ("Characteristics", "Acid", true); }, false, {} },
        { "remove a value without notice", [] (VXDPreset& p) { p.RemoveAttribute ("Characteristics", "Dark", false); }, true,
          { "modified" } },
        { "remove a track value", [] (VXDPreset& p) { p.RemoveTrackAttribute (1, "Drum", "Clap", false); }, true, { "modified" } },
        { "set a track value to its value", [] (VXDPreset& p) { p.SetTrackAttribute (1, "Drum", "Clap", true); }, false, {} },
        { "rename", [] (VXDPreset& p) { p.Rename ("Other"); }, true, { "renamed" } },
        { "rename to the same name", [] (VXDPreset& p) { p.Rename ("Name"); }, false, {} },
    };
    for (const auto& c : cases)
    {
        FakePresetOwner owner;
        VXDPreset preset (&owner, juce::File ("/library/User/a.dat"), true);
        preset.Rename ("Name");
        preset.SetAttribute ("Style", "House", false);
        preset.SetAttribute ("Characteristics", "Dark", false);
        preset.SetTrackAttribute (1, "Drum", "Clap", false);
        // The setup itself marks the record, through Rename at least, and sends notices. Both are
        // cleared so that only the change under test is seen.
        preset.SetModified (false);
        owner.notices.clear();
        c.change (preset);
        EXPECT_EQ (preset.IsModified(), c.modified) << c.name;
        EXPECT_EQ (owner.notices, c.notices) << c.name;
    }
}

TEST (NorvellPresetTest, AHeaderLengthIsBoundedByTheFileOnEveryPath)
{
    ScopedTestFolders folders;
    const juce::File file = folders.Get ("Library").getChildFile ("User").getChildFile ("damaged.dat");
    const juce::String header = "<VXDProject><PresetId ids=\"U_9\" name=\"Nine\" version=\"2\"/></VXDProject>";
    struct Case
    {
        const char* name;
        int64_t length; // relative to the header block's real length when `relative`
        bool relative;
        bool readable;
    };
    // In the fourth row, 5 bytes of "DATA" with its zero, 4 of flags and 8 of stream follow the
    // header, 17 in all. A header length 18 too long therefore ends one byte past the file, the
    // smallest excess that has to be refused.
    const Case cases[] = {
        { "negative", -1, false, false },
        { "zero", 0, false, false },
        { "huge", 0x7fffffff, false, false },
        { "one past the end of the file", 1 + 5 + 4 + 8, true, false },
        { "exact", 0, true, true },
    };
    for (const auto& c : cases)
    {
        const int blockLength = header.length() + 1;
        juce::MemoryOutputStream bytes;
        bytes.write ("XML\0", 4);
        bytes.writeInt ((int) (c.relative ? blockLength + c.length : c.length));
        bytes.write (header.toRawUTF8(), (size_t) blockLength);
        bytes.write ("DATA\0", 5);
        bytes.writeInt (1);
        bytes.write ("\x78\xDA\x03\x00\x00\x00\x00\x01", 8);
        // This also succeeds when the folder is there already, so it can run in each round. The
        // file is written anew each time, because RewriteHeader may have changed it.
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getDataSize()));

        VXDPreset scanned (nullptr, file, true);
        EXPECT_EQ (scanned.ReadHeader(), c.readable) << c.name;
        // A record made from a path has no id until a header has been read, so a refused header
        // leaves it empty.
        EXPECT_EQ (scanned.GetId(), c.readable ? "U_9" : "") << c.name;
        EXPECT_EQ (scanned.GetAttribute ("Fact_User"), "User") << c.name << ": the folder still tells the bank";

        VXDPreset full (nullptr, file, true);
        // Set beforehand to tell a refused read, which keeps this id, from one that clears the
        // record first.
        full.SetId ("U_before");
        EXPECT_EQ (full.ReadFile (nullptr), c.readable) << c.name;
        EXPECT_EQ (full.GetId(), c.readable ? "U_9" : "U_before") << c.name;

        // A damaged file is never rewritten.
        full.Rename ("Changed");
        // The record itself is fine and has a change to save; the refusal has to come from
        // checking the file's present header before writing.
        EXPECT_EQ (full.RewriteHeader(), c.readable) << c.name;
        if (! c.readable)
        {
            EXPECT_EQ (Bytes (file), bytes.getMemoryBlock()) << c.name;
        }
    }
}

TEST (NorvellPresetTest, RewriteHeaderReplacesTheHeaderAndKeepsTheDataPartByteForByte)
{
    ScopedTestFolders folders;
    FakeChunk chunk;
    const juce::File file = folders.Get ("Library").getChildFile ("User").getChildFile ("One").getChildFile ("One.dat");
    VXDPreset preset (nullptr, folders.Get ("Library"));
    preset.SetId ("U_1");
    preset.Rename ("One");
    ASSERT_TRUE (preset.SaveAs (&chunk, file));
    const juce::MemoryBlock before = Bytes (file);

    // The new header is longer than the old one, so the data part has to move within the file:
    // writing over the header in place would run into it.
    preset.SetAttribute ("Kit", "A much longer kit name than before", false);
    preset.SetTrackAttribute (9, "Drum", "Clap", false);
    ASSERT_TRUE (preset.RewriteHeader());
    const juce::MemoryBlock after = Bytes (file);
    EXPECT_EQ (DataPartBytes (after), DataPartBytes (before));
    EXPECT_GT (after.getSize(), before.getSize());

    VXDPreset reread (nullptr, file, true);
    ASSERT_TRUE (reread.ReadFile (&chunk));
    EXPECT_EQ (reread.GetAttribute ("Kit"), "A much longer kit name than before");
    EXPECT_EQ (reread.GetTrackAttribute (9, "Drum"), "Clap");
    EXPECT_EQ (chunk.read, chunk.written);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";

    // A file with a header and no data part is not a preset file to rewrite.
    juce::MemoryOutputStream headerOnly;
    headerOnly.write ("XML\0", 4);
    // Eight is right for "<a></a>", seven characters and a zero. The header is sound, so the
    // missing "DATA" is what has to be noticed.
    headerOnly.writeInt (8);
    headerOnly.write ("<a></a>\0", 8);
    ASSERT_TRUE (file.replaceWithData (headerOnly.getData(), headerOnly.getDataSize()));
    EXPECT_FALSE (preset.RewriteHeader());
    EXPECT_EQ (Bytes (file), headerOnly.getMemoryBlock());
    // A missing file is refused too; rewriting a header does not create one.
    EXPECT_FALSE (VXDPreset (nullptr, folders.Get ("missing.dat"), true).RewriteHeader());
}

TEST (NorvellPresetTest, AFileBlobIsTheIdTheSizeAndTheFileAsItIs)
{
    ScopedTestFolders folders;
    const juce::File file = folders.Get ("blob.dat");
    VXDPreset preset (nullptr, folders.Get ("Library"));
    preset.SetId ("U_42");
    ASSERT_TRUE (preset.SaveAs (nullptr, file));
    const juce::MemoryBlock bytes = Bytes (file);

    juce::MemoryOutputStream blob;
    ASSERT_TRUE (preset.WriteFileBlob (blob));
    juce::MemoryOutputStream expected;
    // The id takes five bytes: four characters and the zero that ends it. The size has no such end
    // mark and is a plain int.
    expected.write ("U_42\0", 5);
    expected.writeInt ((int) bytes.getSize());
    expected.write (bytes.getData(), bytes.getSize());
    EXPECT_EQ (blob.getMemoryBlock(), expected.getMemoryBlock());

    file.deleteFile();
    juce::MemoryOutputStream missing;
    EXPECT_FALSE (preset.WriteFileBlob (missing));
    // The call fails only after it has written: nine bytes are in the stream, so a caller cannot
    // take a failure to mean that the stream is unchanged.
    EXPECT_EQ (missing.getDataSize(), 5u + 4u) << "the id and a size of 0";
}

TEST (NorvellPresetTest, AFullReadClassifiesUnversionedHeadersUpgradesOldOnesAndNamesNumberedDrums)
{
    ScopedTestFolders folders;
    struct Case
    {
        const char* name;
        const char* header;
        const char* key;     // project key to look at, or a track key on track 0 when `track`
        bool track;
        const char* value;
    };
    // The file lies under "Factory" in each case, yet a full read takes the bank from there for
    // version 0 and leaves it empty for version 2. ReadHeader differs: the tests above get the
    // bank from the folder with a version 2 header. Drum numbers are turned into names for version
    // 1, where "2" becomes "Snare Drum"; in version 2 the same "2" stays as text.
    const Case cases[] = {
        { "version 0 takes the bank from the folders", "<VXDProject><PresetId ids=\"F\" version=\"0\"/></VXDProject>", "Fact_User",
          false, "Factory" },
        { "version 2 keeps what its header says", "<VXDProject><PresetId ids=\"F\" version=\"2\"/></VXDProject>", "Fact_User", false, "" },
        { "version 5 upgrades the old expansion tag",
          "<VXDProject><PresetId ids=\"F\" version=\"5\"/><PresetAttributes KtlPreset=\"True\"/></VXDProject>", "VexelByGenreVersion",
          false, "KTL" },
        { "the upgrade removes the old key",
          "<VXDProject><PresetId ids=\"F\" version=\"5\"/><PresetAttributes KtlPreset=\"True\"/></VXDProject>", "KtlPreset", false, "" },
        { "version 1 numbers its drums", "<VXDProject><PresetId version=\"1\"/><Instrument0Attributes Drum=\"2\"/></VXDProject>", "Drum",
          true, "Snare Drum" },
        { "version 1 keeps a drum that is no number", "<VXDProject><PresetId version=\"1\"/><Instrument0Attributes Drum=\"Kick\"/></VXDProject>",
          "Drum", true, "Kick" },
        { "version 2 keeps a number", "<VXDProject><PresetId version=\"2\"/><Instrument0Attributes Drum=\"2\"/></VXDProject>", "Drum", true,
          "2" },
    };
    const juce::File file = folders.Get ("Library").getChildFile ("Factory").getChildFile ("Old").getChildFile ("Old.dat");
    for (const auto& c : cases)
    {
        juce::MemoryOutputStream bytes;
        bytes.write ("XML\0", 4);
        // The terminating zero is counted in the length and written with the header, as in a file
        // the preset writes itself.
        bytes.writeInt ((int) strlen (c.header) + 1);
        bytes.write (c.header, strlen (c.header) + 1);
        bytes.write ("DATA\0", 5);
        bytes.writeInt (1);
        bytes.write ("\x78\xDA\x03\x00\x00\x00\x00\x01", 8);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getDataSize()));

        VXDPreset preset (nullptr, file, true);
        ASSERT_TRUE (preset.ReadFile (nullptr)) << c.name;
        EXPECT_EQ (c.track ? preset.GetTrackAttribute (0, c.key) : preset.GetAttribute (c.key), c.value) << c.name;
        // An upgrade changes attributes, but the record still counts as unmodified.
        EXPECT_FALSE (preset.IsModified()) << c.name;
        // The upgrade is written back into the file.
        VXDPreset header (nullptr, file, true);
        header.ReadHeader();
        if (juce::String (c.key) == "VexelByGenreVersion")
        {
            EXPECT_EQ (header.GetAttribute (c.key), "KTL") << c.name;
        }
    }
}

TEST (NorvellPresetTest, NewUserIdsAreTheTimeAndNeverRepeatInAProcess)
{
    // Taken before the first id, so it is a lower bound for the time in all of them. There is no
    // check for an upper bound.
    const juce::int64 before = juce::Time::currentTimeMillis();
    std::set<juce::String> ids;
    for (int i = 0; i < 1000; ++i)
        ids.insert (NorvellPreset::NewUserId());
    EXPECT_EQ (ids.size(), 1000u) << "many presets made within one millisecond";
    // The set sorts as text. Millisecond times of the same number of digits sort the same way as
    // numbers, so this is the earliest id and the bound holds for the rest.
    const juce::String first = *ids.begin();
    ASSERT_TRUE (first.startsWith ("U_"));
    // Skips the two characters of "U_" so that only the number is read.
    EXPECT_GE (first.substring (2).getLargeIntValue(), before);
}
