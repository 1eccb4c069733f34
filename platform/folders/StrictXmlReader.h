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
    and numeric character references are decoded in attribute values.
    Reading takes time in proportion to the size: children are linked in
    once their parent closes, never by walking the list of their siblings. A
    document with more elements than the limit, or an element with more
    attributes than its limit, is refused. */
class StrictXmlReader
{
public:
    static constexpr size_t defaultMaxBytes = (size_t) 64 << 20;
    static constexpr int maxDepth = 64;
    /** Elements of a document, the document element included: far more than any file of ours holds. */
    static constexpr int defaultMaxElements = 1 << 16;
    /** Attributes of one element (each new one is checked against those before it). */
    static constexpr int maxAttributes = 1024;

    /** The document element, or null when the bytes are not such a document. */
    static std::unique_ptr<juce::XmlElement> Parse (const void* data, size_t size, size_t maxBytes = defaultMaxBytes,
                                                    int maxElements = defaultMaxElements);
    static std::unique_ptr<juce::XmlElement> Parse (const juce::String& text, size_t maxBytes = defaultMaxBytes);
    /** The same, also taking element names that start with a digit: the
        browser's settings name their elements by number ("0", "1", ...). */
    static std::unique_ptr<juce::XmlElement> ParseWithNumberedElements (const void* data, size_t size,
                                                                        size_t maxBytes = defaultMaxBytes);

    StrictXmlReader() = delete;
};

} // namespace platform
