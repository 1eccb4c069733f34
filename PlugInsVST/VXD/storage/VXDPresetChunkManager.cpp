#include "VXDPresetChunkManager.h"
#include "platform/folders/StrictUtf8.h"

#include "VXDPreset.h"

#include "VXD/parameters/ParameterIdTable.h"
#include "VXDParameterHandler.h"
#include "platform/folders/PropertiesXml.h"
#include "platform/folders/StrictXmlReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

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

/** A decimal integer and nothing else (no sign but a leading minus). */
bool ReadInteger (const juce::String& text, int& value)
{
    const std::string s = text.toStdString();
    const char* end = s.data() + s.size();
    const auto [stop, failure] = std::from_chars (s.data(), end, value);
    return failure == std::errc() && stop == end;
}

/** A decimal number (or "inf" or "nan"), signed or not, and nothing else;
    one beyond the range of a double reads as NaN. */
bool ReadNumber (const juce::String& text, double& value)
{
    const std::string s = text.toStdString();
    const char* begin = s.data();
    const char* end = begin + s.size();
    if (end - begin > 1 && *begin == '+' && begin[1] != '-')
        ++begin;
    const auto [stop, failure] = std::from_chars (begin, end, value);
    if (failure == std::errc::result_out_of_range && stop == end)
    {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return failure == std::errc() && stop == end;
}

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
    // The toolkit appends a child by walking its siblings: the children go in
    // front one by one, last first, so the writing stays linear.
    juce::XmlElement root ("VstParams");
    for (int id = presetParameterCount - 1; id >= 0; --id)
    {
        auto* child = new juce::XmlElement ("VstParam");
        root.prependChildElement (child);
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

    // The parameters: text up to its zero byte or the end. A list that does
    // not read whole (cut short, damaged, too large) refuses the data part:
    // taking part of it would leave the other values at their defaults.
    const auto* text = reinterpret_cast<const char*> (reader.Current());
    const size_t textLength = strnlen (text, reader.Remaining());
    const auto root = textLength > 0 ? platform::StrictXmlReader::Parse (text, textLength, maxParameterListBytes, maxParameterElements)
                                     : nullptr;
    if (root == nullptr)
    {
        error = textLength == 0 ? "the parameter list is missing" : "the parameter list is cut short, damaged or too large";
        return false;
    }

    parsed.hasParameters = true;
    parsed.parameters.reserve ((size_t) root->getNumChildElements());
    for (auto* child : root->getChildIterator())
    {
        int id = -1;
        double value = 0.0;
        const bool idRead = ! child->hasAttribute ("id") || ReadInteger (child->getStringAttribute ("id"), id);
        const bool valueRead = ! child->hasAttribute ("value") || ReadNumber (child->getStringAttribute ("value"), value);
        if (! idRead || ! valueRead)
        {
            error = "the parameter list holds a value that is not a number";
            return false;
        }
        // Values that are no finite number (older lists may hold "inf") keep their defaults.
        if (! IsPresetParameterId (id) || ! std::isfinite (value))
            continue;
        const ParameterValueRange range = ParameterIdTable::GetValueRange (id);
        parsed.parameters.emplace_back (id, (float) std::clamp (value, (double) range.lowest, (double) range.highest));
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

bool VXDPresetChunkManager::ReadTrack (juce::InputStream&, int, int, NorvellPreset*, NorvellPreset*)
{
    return false;
}

bool VXDPresetChunkManager::ResetTrack (int, int)
{
    return false;
}

bool VXDPresetChunkManager::ReadKit (juce::InputStream&, NorvellPreset*, NorvellPreset*)
{
    return false;
}

bool VXDPresetChunkManager::ReadPatterns (juce::InputStream&)
{
    return false;
}

bool VXDPresetChunkManager::ReadBank (juce::InputStream&, int, int)
{
    return false;
}

bool VXDPresetChunkManager::ReadPattern (juce::InputStream&, int, int, int, int)
{
    return false;
}

} // namespace NORVELL_VEXEL
