#include "VXDPresetChunkManager.h"
#include "platform/folders/StrictUtf8.h"

#include "VXDPreset.h"

#include "VXDParameterHandler.h"
#include "platform/folders/PropertiesXml.h"
#include "platform/folders/StrictXmlReader.h"

#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
void WriteFourCC (juce::OutputStream& out, const char* code)
{
    out.write (code, 4);
}

/** The "SPth" list of sixteen slots without entries. */
void WriteEmptySamplePaths (juce::OutputStream& out)
{
    WriteFourCC (out, "LIST");
    out.writeInt (VXDPresetChunkManager::emptySamplePathListBytes);
    WriteFourCC (out, "SPth");
    for (int track = 0; track < 16; ++track)
    {
        WriteFourCC (out, "LIST");
        out.writeInt (16); // the type, the "Head" chunk header and its four bytes
        WriteFourCC (out, "Slot");
        WriteFourCC (out, "Head");
        out.writeInt (4);
        const uint8_t head[4] = { (uint8_t) track, 0, 0, 0 };
        out.write (head, 4);
    }
}

/** A little-endian reader over a byte range that never reads past its end. */
class ByteReader
{
public:
    ByteReader (const void* data, size_t size) : bytes (static_cast<const uint8_t*> (data)), length (size) {}

    size_t Remaining() const noexcept { return length - position; }
    bool Skip (size_t count) noexcept
    {
        if (count > Remaining())
            return false;
        position += count;
        return true;
    }
    bool Read (void* out, size_t count) noexcept
    {
        if (count > Remaining())
            return false;
        std::memcpy (out, bytes + position, count);
        position += count;
        return true;
    }
    bool ReadInt32 (int32_t& value) noexcept
    {
        uint8_t b[4];
        if (! Read (b, 4))
            return false;
        value = (int32_t) ((uint32_t) b[0] | (uint32_t) b[1] << 8 | (uint32_t) b[2] << 16 | (uint32_t) b[3] << 24);
        return true;
    }
    bool ReadInt16 (int16_t& value) noexcept
    {
        uint8_t b[2];
        if (! Read (b, 2))
            return false;
        value = (int16_t) ((uint16_t) b[0] | (uint16_t) (b[1] << 8));
        return true;
    }
    const uint8_t* Current() const noexcept { return bytes + position; }

private:
    const uint8_t* bytes;
    size_t length;
    size_t position = 0;
};

bool SkipLengthPrefixed (ByteReader& reader)
{
    int32_t length = 0;
    return reader.ReadInt32 (length) && length >= 0 && reader.Skip ((size_t) length);
}
} // namespace

VXDPresetChunkManager::VXDPresetChunkManager (VXDParameterHandler& handler)
    : parameterHandler (handler)
{
}

VXDPresetChunkManager::~VXDPresetChunkManager() = default;

//==============================================================================
juce::String VXDPresetChunkManager::CreateParameterXml()
{
    juce::XmlElement root ("VstParams");
    for (int id = 0; id < presetParameterCount; ++id)
    {
        auto* child = root.createNewChildElement ("VstParam");
        child->setAttribute ("id", id);
        child->setAttribute ("name", parameterHandler.GetParameterNameString (id));
        char value[32];
        std::snprintf (value, sizeof (value), "%.9g", (double) parameterHandler.GetValue (id));
        child->setAttribute ("value", value);
    }
    return root.toString (juce::XmlElement::TextFormat().withoutHeader());
}

bool VXDPresetChunkManager::WriteDataPart (juce::OutputStream& stream, NorvellPreset*)
{
    stream.writeShort ((short) dataPartVersion);
    stream.writeInt (0); // the project blob comes with the project preset
    WriteEmptySamplePaths (stream);
    for (int program = 0; program < programCount; ++program)
        stream.writeInt (0); // the program blobs come with the program presets
    return stream.writeString (CreateParameterXml());
}

bool VXDPresetChunkManager::ParseDataPart (const void* data, size_t size, ParsedDataPart& parsed, juce::String& error)
{
    parsed = ParsedDataPart();
    ByteReader reader (data, size);

    int16_t version = 0;
    if (! reader.ReadInt16 (version) || version < 1 || version > dataPartVersion)
    {
        error = "the data part has an unknown version";
        return false;
    }
    parsed.version = version;

    if (! SkipLengthPrefixed (reader))
    {
        error = "the project blob is truncated";
        return false;
    }

    if (version >= firstSamplePathVersion)
    {
        char tag[4], type[4];
        int32_t listSize = 0;
        if (! reader.Read (tag, 4) || std::memcmp (tag, "LIST", 4) != 0 || ! reader.ReadInt32 (listSize)
            || listSize - 4 < emptySamplePathListBytes - 4 || ! reader.Read (type, 4) || std::memcmp (type, "SPth", 4) != 0
            || ! reader.Skip ((size_t) listSize - 4))
        {
            error = "the sample-path list is damaged";
            return false;
        }
    }

    for (int program = 0; program < programCount; ++program)
        if (! SkipLengthPrefixed (reader))
        {
            error = "a program blob is truncated";
            return false;
        }

    // The parameters: text up to its zero byte or the end.
    const auto* text = reinterpret_cast<const char*> (reader.Current());
    const size_t textLength = strnlen (text, reader.Remaining());
    if (textLength == 0 || ! platform::StrictUtf8::IsValid (text, textLength))
        return true; // no parameters: the values stay at their defaults
    const auto root = platform::StrictXmlReader::Parse (text, textLength);
    if (root == nullptr)
        return true;

    parsed.hasParameters = true;
    for (auto* child : root->getChildIterator())
    {
        const int id = child->getIntAttribute ("id", -1);
        const double value = child->getDoubleAttribute ("value", 0.0);
        if (IsPresetParameterId (id) && std::isfinite (value))
            parsed.parameters.emplace_back (id, (float) value);
    }
    return true;
}

void VXDPresetChunkManager::ApplyProjectAttributes (NorvellPreset* preset)
{
    parameterHandler.ResetStoredDefaults();
    if (const auto* project = dynamic_cast<const VXDPreset*> (preset))
        parameterHandler.GetStore().ReadProjectAttributes (*project);
}

bool VXDPresetChunkManager::ReadDataPart (juce::InputStream* stream, NorvellPreset* preset)
{
    if (stream == nullptr)
    {
        ApplyProjectAttributes (preset);
        return true;
    }

    juce::MemoryBlock bytes;
    stream->readIntoMemoryBlock (bytes, (juce::int64) maxDataPartBytes);
    ParsedDataPart parsed;
    juce::String error;
    if (! ParseDataPart (bytes.getData(), bytes.getSize(), parsed, error))
        return false;

    ApplyProjectAttributes (preset);
    for (const auto& [id, value] : parsed.parameters)
        parameterHandler.SetValue (id, value);
    return true;
}

} // namespace NORVELL_VEXEL
