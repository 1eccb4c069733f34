#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The fields the exported-project and host-state streams are made of, read
    with their bounds checked. */
namespace StreamFields
{
    /** A zero-terminated UTF-8 text of at most `limit` bytes; false when the
        stream ends first, the text is too long or is not UTF-8. */
    bool ReadText (juce::InputStream& stream, juce::String& text, int limit);

    /** A little-endian 32-bit integer; false when the stream ends first. */
    bool ReadInt32 (juce::InputStream& stream, int32_t& value);
} // namespace StreamFields

} // namespace NORVELL_VEXEL
