#include "VXDDataPartParser.h"

#include "DataPartUpgrade.h"
#include "ProgramBlob.h"
#include "ProjectBlob.h"

#include "VXD/formats/PatternStore.h"
#include "VXD/parameters/ParameterIdTable.h"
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
/** A little-endian reader over a byte range that never reads past its end. */
class ByteReader
{
public:
    explicit ByteReader (std::span<const uint8_t> data) : bytes (data) {}

    size_t Remaining() const noexcept { return bytes.size() - position; }
    size_t GetPosition() const noexcept { return position; }
    bool Skip (size_t count) noexcept
    {
        if (count > Remaining())
            return false;
        position += count;
        return true;
    }
    bool ReadInt32 (int32_t& value) noexcept
    {
        if (Remaining() < 4)
            return false;
        const uint8_t* b = bytes.data() + position;
        value = (int32_t) ((uint32_t) b[0] | (uint32_t) b[1] << 8 | (uint32_t) b[2] << 16 | (uint32_t) b[3] << 24);
        position += 4;
        return true;
    }
    bool ReadInt16 (int16_t& value) noexcept
    {
        if (Remaining() < 2)
            return false;
        const uint8_t* b = bytes.data() + position;
        value = (int16_t) ((uint16_t) b[0] | (uint16_t) (b[1] << 8));
        position += 2;
        return true;
    }
    /** A blob with its 32-bit length in front; false for a negative length or one past the end. */
    bool ReadFramed (std::span<const uint8_t>& blob, size_t maxBytes) noexcept
    {
        int32_t length = 0;
        if (! ReadInt32 (length) || length < 0 || (size_t) length > maxBytes || (size_t) length > Remaining())
            return false;
        blob = bytes.subspan (position, (size_t) length);
        position += (size_t) length;
        return true;
    }
    std::span<const uint8_t> Rest() const noexcept { return bytes.subspan (position); }

private:
    std::span<const uint8_t> bytes;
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

/** The project blob must be one whose pattern store the reader can take. */
bool IsReadableProjectBlob (std::span<const uint8_t> blob) noexcept
{
    if (blob.size() < ProjectBlob::headBytes || ! ProjectBlob::HasMagic (blob))
        return false;
    size_t position = ProjectBlob::headBytes;
    return PatternStore::Skip (blob[ProjectBlob::magicBytes], blob, position);
}

bool IsReadableProgramBlob (std::span<const uint8_t> blob) noexcept
{
    return blob.size() >= ProgramBlob::headBytes && ProgramBlob::HasMagic (blob);
}

/** The id whose range holds a stored value: the id the value ends up in,
    which for the values a version-4 program's load exchanges is the other one. */
int RangeIdOf (int id, const VXDDataPartParser::Parsed& parsed) noexcept
{
    int track = -1;
    const int partner = DataPartUpgrade::ExchangePartner (id, track);
    if (partner < 0)
        return id;
    const std::span<const uint8_t> blob = parsed.programBlobs[(size_t) track];
    return blob.size() > ProgramBlob::magicBytes && blob[ProgramBlob::magicBytes] == DataPartUpgrade::exchangingProgramVersion ? partner
                                                                                                                                  : id;
}

/** The parameter list: text up to its zero byte or the end. A list that
    does not read whole (cut short, damaged, too large) refuses the data part:
    taking part of it would leave the other values at their defaults. */
bool ParseParameters (std::span<const uint8_t> rest, VXDDataPartParser::Parsed& parsed, juce::String& error)
{
    using C = VXDDataPartParser;
    const auto* text = reinterpret_cast<const char*> (rest.data());
    const size_t textLength = rest.empty() ? 0 : strnlen (text, rest.size());
    const auto root = textLength > 0 ? platform::StrictXmlReader::Parse (text, textLength, C::maxParameterListBytes,
                                                                          C::maxParameterElements)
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
        if (! C::IsPresetParameterId (id) || ! std::isfinite (value))
            continue;
        // An id the table gives no form has no range to hold it to: it reads
        // back as the instance wrote it (818 to 833 start at 6).
        const int rangeId = RangeIdOf (id, parsed);
        if (ParameterIdTable::Describe (rangeId).range == ParameterRange::unlisted)
        {
            const double largest = std::numeric_limits<float>::max();
            parsed.parameters.emplace_back (id, (float) std::clamp (value, -largest, largest));
            continue;
        }
        const ParameterValueRange range = ParameterIdTable::GetValueRange (rangeId);
        parsed.parameters.emplace_back (id, (float) std::clamp (value, (double) range.lowest, (double) range.highest));
    }
    return true;
}

} // namespace

std::span<const uint8_t> VXDDataPartParser::Bytes (juce::InputStream& stream, juce::MemoryBlock& copy)
{
    // A data part already in memory (the usual case: inflated from its file) is read where it lies.
    if (auto* memory = dynamic_cast<juce::MemoryInputStream*> (&stream))
    {
        const auto position = (size_t) memory->getPosition();
        const auto size = memory->getDataSize();
        const auto* data = static_cast<const uint8_t*> (memory->getData());
        memory->setPosition ((juce::int64) size);
        return position <= size ? std::span<const uint8_t> (data + position, size - position) : std::span<const uint8_t>();
    }
    stream.readIntoMemoryBlock (copy, (juce::int64) maxDataPartBytes);
    return { static_cast<const uint8_t*> (copy.getData()), copy.getSize() };
}

bool VXDDataPartParser::Parse (const void* data, size_t size, Parsed& parsed, juce::String& error)
{
    parsed = Parsed();
    ByteReader reader ({ static_cast<const uint8_t*> (data), data != nullptr ? size : 0 });

    int16_t version = 0;
    if (! reader.ReadInt16 (version) || version < 1 || version > dataPartVersion)
    {
        error = "the data part has an unknown version";
        return false;
    }
    parsed.version = version;

    if (! reader.ReadFramed (parsed.projectBlob, ProjectBlob::maxStoredBytes))
    {
        error = "the project blob is truncated";
        return false;
    }
    if (! parsed.projectBlob.empty() && ! IsReadableProjectBlob (parsed.projectBlob))
    {
        error = "the project blob is damaged";
        return false;
    }

    if (version >= firstSamplePathVersion)
    {
        const size_t listBytes = SamplePathList::ListBytes (reader.Rest());
        juce::MemoryInputStream list (reader.Rest().data(), std::min (listBytes, reader.Remaining()), false);
        if (listBytes == 0 || listBytes > reader.Remaining() || ! SamplePathList::Read (list, parsed.samplePaths, error)
            || ! reader.Skip (listBytes))
        {
            error = "the sample-path list is damaged (" + error + ")";
            return false;
        }
        parsed.hasSamplePaths = true;
    }

    for (auto& blob : parsed.programBlobs)
    {
        if (! reader.ReadFramed (blob, ProgramBlob::maxStoredBytes))
        {
            error = "a program blob is truncated";
            return false;
        }
        if (! blob.empty() && ! IsReadableProgramBlob (blob))
        {
            error = "a program blob is damaged";
            return false;
        }
    }
    return ParseParameters (reader.Rest(), parsed, error);
}

bool VXDDataPartParser::ReadVersionAndProjectBlob (juce::InputStream& stream, int& version, juce::MemoryBlock& copy,
                                                   std::span<const uint8_t>& blob)
{
    // Only the version and the project blob: nothing after it is read.
    char versionBytes[2];
    if (stream.read (versionBytes, 2) != 2)
        return false;
    version = (int16_t) juce::ByteOrder::littleEndianShort (versionBytes);
    char lengthBytes[4];
    if (version < 1 || version > dataPartVersion || stream.read (lengthBytes, 4) != 4)
        return false;
    const auto length = (int32_t) juce::ByteOrder::littleEndianInt (lengthBytes);
    const juce::int64 remaining = stream.getNumBytesRemaining();
    if (length <= 0 || (size_t) length > ProjectBlob::maxStoredBytes || (remaining >= 0 && remaining < length))
        return false;
    if (auto* memory = dynamic_cast<juce::MemoryInputStream*> (&stream))
    {
        blob = { static_cast<const uint8_t*> (memory->getData()) + memory->getPosition(), (size_t) length };
        memory->setPosition (memory->getPosition() + length);
    }
    else
    {
        if (stream.readIntoMemoryBlock (copy, length) != (size_t) length)
            return false;
        blob = { static_cast<const uint8_t*> (copy.getData()), copy.getSize() };
    }
    return IsReadableProjectBlob (blob);
}

} // namespace NORVELL_VEXEL
