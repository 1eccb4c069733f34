#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace platform
{
/** Reads an XML document of elements and attributes (the form of our own
    files: the MIDI mapping, preset headers, the parameter lists of project
    data) into the toolkit's element tree.

    The toolkit's own parser trusts its input and can spin on some malformed
    documents; this one runs in one pass over strict UTF-8 with bounded
    nesting and size, and refuses anything it does not understand. Text
    content, comments, processing instructions, the declaration and a
    DOCTYPE without an internal subset are skipped; the five named entities
    and numeric character references are decoded in attribute values. */
class StrictXmlReader
{
public:
    static constexpr size_t defaultMaxBytes = (size_t) 64 << 20;
    static constexpr int maxDepth = 64;

    /** The document element, or null when the bytes are not such a document. */
    static std::unique_ptr<juce::XmlElement> Parse (const void* data, size_t size, size_t maxBytes = defaultMaxBytes);
    static std::unique_ptr<juce::XmlElement> Parse (const juce::String& text, size_t maxBytes = defaultMaxBytes);

    StrictXmlReader() = delete;
};

} // namespace platform
