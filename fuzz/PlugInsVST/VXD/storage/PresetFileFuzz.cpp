// Fuzzes the reader of preset files (".dat"): the frame ("XML", the header
// length, the header block, "DATA", the flags, the zlib data part), the
// header's XML and the record it fills, as a full read from a stream and as
// the library scan and the header rewrite read a file. A file is either
// refused with a reason, leaving the record as it was, or read whole; a
// header that was read writes out and reads back to the same header. Any
// crash, overrun, hang or broken invariant stops the run.

#include "FuzzSeeds.h"
#include "VXD/storage/NorvellPresetChunkInterface.h"
#include "VXD/storage/VXDPreset.h"
#include "platform/folders/SystemFolders.h"

#include <cstdlib>
#include <cstring>

using namespace NORVELL_VEXEL;

namespace
{
void Require (bool condition)
{
    if (! condition)
        std::abort();
}

/** Takes any data part whole, as the instance would, and keeps nothing. */
struct DataPartSink : NorvellPresetChunkInterface
{
    bool ReadDataPart (juce::InputStream* stream, NorvellPreset*) override
    {
        juce::MemoryBlock bytes;
        if (stream != nullptr)
            stream->readIntoMemoryBlock (bytes, (juce::int64) NorvellPreset::maxDataPartBytes);
        return true;
    }
    bool WriteDataPart (juce::OutputStream& stream, NorvellPreset*) override { return stream.writeString ("data part"); }
};

juce::File Folder()
{
    static platform::PrivateTemporaryFolder folder ("vexel-fuzz-preset");
    return folder.GetFolder().getChildFile ("Library").getChildFile ("User").getChildFile ("Fuzz");
}

bool IsAscii (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p > 127)
            return false;
    return true;
}

std::vector<uint8_t> Bytes (const juce::MemoryOutputStream& out)
{
    const auto* data = static_cast<const uint8_t*> (out.getData());
    return { data, data + out.getDataSize() };
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    DataPartSink chunk;
    const juce::File file = Folder().getChildFile ("Fuzz.dat");

    // A full read from a stream: refused with a reason and nothing changed, or read whole.
    VXDPreset preset (nullptr, file, true);
    preset.SetId ("U_before");
    preset.SetAttribute ("Kit", "before", false);
    juce::MemoryInputStream in (data, size, false);
    juce::String error;
    if (! preset.ReadFromStream (&chunk, in, &error))
    {
        Require (error.isNotEmpty());
        Require (preset.GetId() == "U_before" && preset.GetAttribute ("Kit") == "before");
    }
    else
    {
        // What was read writes a plain ASCII header that reads back the same.
        const juce::String header = preset.CreateHeaderText();
        Require (IsAscii (header));
        juce::MemoryOutputStream written;
        Require (preset.WriteToStream (&chunk, written));
        VXDPreset reread (nullptr, file, true);
        juce::MemoryInputStream back (written.getData(), written.getDataSize(), false);
        Require (reread.ReadFromStream (&chunk, back));
        Require (reread.CreateHeaderText() == header);
    }

    // The library scan's and the header rewrite's reads of a file.
    Require (file.getParentDirectory().createDirectory());
    Require (file.replaceWithData (data, size));
    VXDPreset scanned (nullptr, file, true);
    scanned.ReadHeader();
    Require (scanned.GetAttribute (NorvellPreset::factoryUserKey) == NorvellPreset::userValue);
    if (! scanned.RewriteHeader())
    {
        juce::MemoryBlock now; // an empty input leaves no file at all
        file.loadFileAsData (now);
        // A file not rewritten is left whole.
        Require (now.getSize() == size && (size == 0 || std::memcmp (now.getData(), data, size) == 0));
    }
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    // The writer's own files: a project with attributes, repeated keys and
    // track tables; an empty one; one without a data part; an old header.
    DataPartSink chunk;
    VXDPreset project (nullptr, Folder().getParentDirectory().getParentDirectory());
    project.SetId ("U_1");
    project.Rename (juce::String::fromUTF8 ("Seed \"one\" & caf\xc3\xa9"));
    project.SetAttribute ("Kit", "Seed Kit", false);
    project.SetAttribute ("Style", "House", false);
    project.SetTrackAttribute (0, "Drum", "Bass Drum", false);
    project.SetTrackAttribute (15, "Drum_name", "Last <one>", false);
    juce::MemoryOutputStream full;
    project.WriteToStream (&chunk, full);
    seeds.push_back (Bytes (full));

    juce::MemoryOutputStream empty;
    VXDPreset (nullptr, juce::File ("/library/User/e.dat"), true).WriteToStream (nullptr, empty);
    seeds.push_back (Bytes (empty));

    const juce::String old = "<VXDProject><PresetId ids=\"F\" version=\"1\"/><PresetAttributes KtlPreset=\"True\"/>"
                             "<PresetAttributes Characteristics=\"Dark\"/><PresetAttributes Characteristics=\"Dark\"/>"
                             "<Instrument0Attributes Drum=\"2\"/></VXDProject>";
    juce::MemoryOutputStream headerOnly;
    headerOnly.write ("XML\0", 4);
    headerOnly.writeInt (old.length() + 1);
    headerOnly.write (old.toRawUTF8(), (size_t) old.length() + 1);
    seeds.push_back (Bytes (headerOnly));
    headerOnly.write ("DATA\0", 5);
    headerOnly.writeInt (0);
    headerOnly.write ("raw data part", 13);
    seeds.push_back (Bytes (headerOnly));
}
