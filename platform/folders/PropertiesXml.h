#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** The toolkit's XML form of a properties (".prefs") file: a PROPERTIES
    element holding VALUE elements with a "name" and a "val" attribute.

    Reading goes through StrictXmlReader rather than the toolkit's XML
    parser, which reads past its input on malformed UTF-8 and can spin for
    ever on some malformed documents; anything that is not a properties
    document is refused. VALUE elements with element content (a form the
    toolkit uses for values that are XML themselves) are skipped. */
class PropertiesXml
{
public:
    /** Files above this size are refused rather than read. */
    static constexpr size_t defaultMaxBytes = 1u << 20;

    /** The keys and values in document order (a repeated key keeps its last
        value); false, with `pairs` empty, when the bytes are not a properties document. */
    static bool Parse (const void* data, size_t size, juce::StringPairArray& pairs);

    /** Parse of a file's content; false for a missing, unreadable or too large file. */
    static bool ReadFile (const juce::File& file, juce::StringPairArray& pairs, size_t maxBytes = defaultMaxBytes);

    /** The document text of a set of keys and values (empty keys are left out). */
    static juce::String Write (const juce::StringPairArray& pairs);


    PropertiesXml() = delete;
};

} // namespace platform
