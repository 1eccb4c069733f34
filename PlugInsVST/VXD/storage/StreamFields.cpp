/*
 * Reads single fields from a stream; a failed read leaves the value untouched but does not give
 * back the bytes it consumed.
 */
#include "StreamFields.h"

#include "platform/folders/StrictUtf8.h"

namespace NORVELL_VEXEL
{
bool StreamFields::ReadText (juce::InputStream& stream, juce::String& text, int limit)
{
    juce::MemoryOutputStream bytes;
    // Runs limit + 1 times to leave room for the zero byte: with a limit of 3, three bytes and
    // their terminator pass, a fourth text byte fails.
    for (int i = 0; i <= limit; ++i)
    {
        char c = 0;
        if (stream.read (&c, 1) != 1)
            return false;
        if (c == 0)
        {
            const auto* data = static_cast<const char*> (bytes.getData());
            if (! platform::StrictUtf8::IsValid (data, (size_t) bytes.getDataSize()))
                return false;
            text = juce::String::fromUTF8 (data, (int) bytes.getDataSize());
            return true;
        }
        bytes.writeByte (c);
    }
    return false;
}

bool StreamFields::ReadInt32 (juce::InputStream& stream, int32_t& value)
{
    char bytes[4];
    if (stream.read (bytes, 4) != 4)
        return false;
    value = (int32_t) juce::ByteOrder::littleEndianInt (bytes);
    return true;
}

} // namespace NORVELL_VEXEL
