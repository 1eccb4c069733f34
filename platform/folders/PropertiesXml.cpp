#include "PropertiesXml.h"

#include <string>
#include <string_view>

namespace platform
{
namespace
{
constexpr std::string_view rootTag = "PROPERTIES";
constexpr std::string_view valueTag = "VALUE";
constexpr std::string_view nameAttribute = "name";
constexpr std::string_view valueAttribute = "val";

void AppendUtf8 (std::string& out, uint32_t code)
{
    if (code < 0x80)
        out += (char) code;
    else if (code < 0x800)
    {
        out += (char) (0xC0 | (code >> 6));
        out += (char) (0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += (char) (0xE0 | (code >> 12));
        out += (char) (0x80 | ((code >> 6) & 0x3F));
        out += (char) (0x80 | (code & 0x3F));
    }
    else
    {
        out += (char) (0xF0 | (code >> 18));
        out += (char) (0x80 | ((code >> 12) & 0x3F));
        out += (char) (0x80 | ((code >> 6) & 0x3F));
        out += (char) (0x80 | (code & 0x3F));
    }
}

/** One pass over checked UTF-8 text; every step either consumes input or fails. */
class Parser
{
public:
    explicit Parser (std::string_view input) : text (input) {}

    bool Document (juce::StringPairArray& pairs)
    {
        if (text.substr (0, 3) == "\xEF\xBB\xBF")
            pos = 3;
        if (! SkipMisc())
            return false;

        std::string name;
        if (! Consume ("<") || ! Name (name) || name != rootTag)
            return false;
        bool empty = false;
        if (! Attributes (nullptr, empty))
            return false;
        if (! empty && ! Content (pairs, 1))
            return false;

        return SkipMisc() && pos == text.size();
    }

private:
    static bool IsSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool IsNameChar (char c)
    {
        const auto u = (unsigned char) c;
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '_' || u == ':' || u == '-' || u == '.' || u >= 0x80;
    }

    bool StartsWith (std::string_view s) const { return text.substr (pos, s.size()) == s; }
    bool Consume (std::string_view s)
    {
        if (! StartsWith (s))
            return false;
        pos += s.size();
        return true;
    }
    void SkipSpace()
    {
        while (pos < text.size() && IsSpace (text[pos]))
            ++pos;
    }
    /** Skips to just after `close`; false when it never comes. */
    bool SkipPast (std::string_view close)
    {
        const auto found = text.find (close, pos);
        if (found == std::string_view::npos)
            return false;
        pos = found + close.size();
        return true;
    }

    /** White space, comments and processing instructions. */
    bool SkipMisc()
    {
        for (;;)
        {
            SkipSpace();
            if (Consume ("<?"))
            {
                if (! SkipPast ("?>"))
                    return false;
            }
            else if (Consume ("<!--"))
            {
                if (! SkipPast ("-->"))
                    return false;
            }
            else
                return true;
        }
    }

    bool Name (std::string& name)
    {
        const size_t start = pos;
        while (pos < text.size() && IsNameChar (text[pos]))
            ++pos;
        name.assign (text.substr (start, pos - start));
        return pos > start;
    }

    bool Entity (std::string& out)
    {
        const auto end = text.find (';', pos);
        if (end == std::string_view::npos || end - pos > 12)
            return false;
        const auto entity = text.substr (pos, end - pos);
        pos = end + 1;

        if (entity == "lt") { out += '<'; return true; }
        if (entity == "gt") { out += '>'; return true; }
        if (entity == "amp") { out += '&'; return true; }
        if (entity == "quot") { out += '"'; return true; }
        if (entity == "apos") { out += '\''; return true; }
        if (entity.size() < 2 || entity[0] != '#')
            return false;

        const bool hex = entity[1] == 'x' || entity[1] == 'X';
        const auto digits = entity.substr (hex ? 2 : 1);
        if (digits.empty())
            return false;
        uint32_t code = 0;
        for (char c : digits)
        {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return false;
            code = code * (hex ? 16u : 10u) + (uint32_t) digit;
            if (code > 0x10FFFF)
                return false;
        }
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        AppendUtf8 (out, code);
        return true;
    }

    bool QuotedValue (std::string& value)
    {
        if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\''))
            return false;
        const char quote = text[pos++];
        value.clear();
        while (pos < text.size())
        {
            const char c = text[pos];
            if (c == quote)
            {
                ++pos;
                return true;
            }
            if (c == '<')
                return false;
            ++pos;
            if (c == '&')
            {
                if (! Entity (value))
                    return false;
            }
            else
                value += c;
        }
        return false;
    }

    /** The attributes after a tag name, up to "/>" (empty) or ">". With
        `found` set, the name and value attributes are kept. */
    bool Attributes (std::pair<std::string, std::string>* found, bool& empty, bool* hasName = nullptr)
    {
        for (;;)
        {
            const size_t before = pos;
            SkipSpace();
            if (Consume ("/>"))
            {
                empty = true;
                return true;
            }
            if (Consume (">"))
            {
                empty = false;
                return true;
            }
            if (pos == before && pos > 0 && ! IsSpace (text[pos - 1]))
                return false; // attributes are separated by white space

            std::string attribute, value;
            if (! Name (attribute))
                return false;
            SkipSpace();
            if (! Consume ("="))
                return false;
            SkipSpace();
            if (! QuotedValue (value))
                return false;

            if (found != nullptr && attribute == nameAttribute)
            {
                found->first = value;
                if (hasName != nullptr)
                    *hasName = true;
            }
            else if (found != nullptr && attribute == valueAttribute)
                found->second = value;
        }
    }

    /** Children of an element, up to its closing tag. */
    bool Content (juce::StringPairArray* pairs, int depth, std::string_view closing)
    {
        if (depth > PropertiesXml::maxDepth)
            return false;
        for (;;)
        {
            if (pos >= text.size())
                return false;
            if (Consume ("</"))
            {
                std::string name;
                if (! Name (name) || name != closing)
                    return false;
                SkipSpace();
                return Consume (">");
            }
            if (Consume ("<!--"))
            {
                if (! SkipPast ("-->"))
                    return false;
                continue;
            }
            if (Consume ("<?"))
            {
                if (! SkipPast ("?>"))
                    return false;
                continue;
            }
            if (Consume ("<![CDATA["))
            {
                if (! SkipPast ("]]>"))
                    return false;
                continue;
            }
            if (Consume ("<"))
            {
                if (! Element (depth == 1 ? pairs : nullptr, depth + 1))
                    return false;
                continue;
            }

            // Text between elements: checked for entities, otherwise ignored.
            const auto next = text.find ('<', pos);
            if (next == std::string_view::npos)
                return false;
            std::string ignored;
            while (pos < next)
            {
                if (text[pos++] == '&' && ! Entity (ignored))
                    return false;
                if (pos > next)
                    return false;
            }
        }
    }

    bool Content (juce::StringPairArray& pairs, int depth) { return Content (&pairs, depth, rootTag); }

    /** An element after its "<"; a VALUE directly below the root adds a pair
        when it has a name and no content. */
    bool Element (juce::StringPairArray* pairs, int depth)
    {
        std::string tag;
        if (! Name (tag))
            return false;
        std::pair<std::string, std::string> attributes;
        bool hasName = false, empty = false;
        if (! Attributes (&attributes, empty, &hasName))
            return false;

        if (! empty)
        {
            const size_t start = pos;
            if (! Content (nullptr, depth, tag))
                return false;
            // A VALUE with only white space inside still counts as a value.
            const auto inner = text.substr (start, pos - start);
            const auto close = inner.rfind ("</");
            if (close == std::string_view::npos || inner.substr (0, close).find_first_not_of (" \t\r\n") != std::string_view::npos)
                return true; // skipped
        }

        if (pairs != nullptr && tag == valueTag && hasName && ! attributes.first.empty())
            pairs->set (juce::String::fromUTF8 (attributes.first.data(), (int) attributes.first.size()),
                        juce::String::fromUTF8 (attributes.second.data(), (int) attributes.second.size()));
        return true;
    }

    std::string_view text;
    size_t pos = 0;
};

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
                if (c < 0x20)
                    out << "&#" << (int) c << ";";
                else
                    out << juce::String::charToString (c);
                break;
        }
    }
}
} // namespace

bool PropertiesXml::IsStrictUtf8 (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    if (bytes == nullptr)
        return size == 0;

    size_t i = 0;
    while (i < size)
    {
        const unsigned char lead = bytes[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        int extra = 0;
        uint32_t code = 0, minimum = 0;
        if ((lead & 0xE0) == 0xC0)      { extra = 1; code = lead & 0x1Fu; minimum = 0x80; }
        else if ((lead & 0xF0) == 0xE0) { extra = 2; code = lead & 0x0Fu; minimum = 0x800; }
        else if ((lead & 0xF8) == 0xF0) { extra = 3; code = lead & 0x07u; minimum = 0x10000; }
        else
            return false; // a continuation byte or an invalid lead

        if (size - i <= (size_t) extra)
            return false; // truncated at the end
        for (int k = 1; k <= extra; ++k)
        {
            const unsigned char next = bytes[i + (size_t) k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += (size_t) extra + 1;
    }
    return true;
}

bool PropertiesXml::Parse (const void* data, size_t size, juce::StringPairArray& pairs)
{
    pairs.clear();
    if (size == 0 || size > (size_t) std::numeric_limits<int>::max() || ! IsStrictUtf8 (data, size))
        return false;

    Parser parser (std::string_view (static_cast<const char*> (data), size));
    if (parser.Document (pairs))
        return true;
    pairs.clear();
    return false;
}

bool PropertiesXml::ReadFile (const juce::File& file, juce::StringPairArray& pairs, size_t maxBytes)
{
    pairs.clear();
    if (! file.existsAsFile() || file.getSize() <= 0 || (uint64_t) file.getSize() > maxBytes)
        return false;
    juce::MemoryBlock block;
    if (! file.loadFileAsData (block) || block.getSize() > maxBytes)
        return false;
    return Parse (block.getData(), block.getSize(), pairs);
}

juce::String PropertiesXml::Write (const juce::StringPairArray& pairs)
{
    juce::String out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n";
    for (int i = 0; i < pairs.size(); ++i)
    {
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
