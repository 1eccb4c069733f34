/*
 * Turns name and value pairs into a PROPERTIES document and back. ReadFile loads a file within a
 * size limit and hands its bytes to Parse, which checks the encoding before the XML is read. Write
 * builds the text in memory and leaves saving it to the caller.
 */
#include "PropertiesXml.h"

#include "RegularFileInputStream.h"
#include "StrictUtf8.h"
#include "StrictXmlReader.h"

#include <limits>

namespace platform
{
namespace
{
constexpr const char* rootTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

// Works one character at a time, so an ampersand it adds is not escaped again: the value "&lt;"
// becomes "&amp;lt;" and reads back as it was.
void AppendEscaped (juce::String& out, const juce::String& value)
{
    for (auto p = value.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        switch (c)
        {
            case '&': out << "&amp;"; break;
            case '<': out << "&lt;"; break;
            case '>': out << "&gt;"; break;
            case '"': out << "&quot;"; break;
            case '\'': out << "&apos;"; break;
            default:
                // A line feed is written as "&#10;", because an XML reader turns a bare one inside
                // an attribute into a space.
                if (c < 0x20)
                    out << "&#" << (int) c << ";";
                else
                    out << juce::String::charToString (c);
                break;
        }
    }
}
} // namespace


bool PropertiesXml::Parse (const void* data, size_t size, juce::StringPairArray& pairs)
{
    // Cleared before the checks, so pairs left from earlier do not survive a false return. When a
    // name occurs twice, the later VALUE wins.
    pairs.clear();
    if (size == 0 || size > (size_t) std::numeric_limits<int>::max() || ! StrictUtf8::IsValid (data, size))
        return false;

    const auto root = StrictXmlReader::Parse (data, size);
    if (root == nullptr || ! root->hasTagName (rootTag))
        return false;

    // A VALUE with element content holds an XML value of its own: skipped.
    for (auto* value : root->getChildWithTagNameIterator (valueTag))
        if (value->getNumChildElements() == 0 && value->getStringAttribute (nameAttribute).isNotEmpty())
            pairs.set (value->getStringAttribute (nameAttribute), value->getStringAttribute (valueAttribute));
    return true;
}

bool PropertiesXml::ReadFile (const juce::File& file, juce::StringPairArray& pairs, size_t maxBytes)
{
    // Parse is not reached when the file cannot be read, so the pairs are cleared here too.
    pairs.clear();
    juce::MemoryBlock block;
    if (! RegularFileInputStream::ReadWhole (file, maxBytes, block) || block.getSize() == 0)
        return false;
    return Parse (block.getData(), block.getSize(), pairs);
}

juce::String PropertiesXml::Write (const juce::StringPairArray& pairs)
{
    juce::String out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n";
    for (int i = 0; i < pairs.size(); ++i)
    {
        // Parse skips entries without a name, so writing one would only lose it on the way back.
        if (pairs.getAllKeys()[i].isEmpty())
            continue;
        out << "  <VALUE name=\"";
        AppendEscaped (out, pairs.getAllKeys()[i]);
        out << "\" val=\"";
        AppendEscaped (out, pairs.getAllValues()[i]);
        out << "\"/>\n";
    }
    out << "</PROPERTIES>\n";
    return out;
}

} // namespace platform
