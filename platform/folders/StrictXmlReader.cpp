/*
 * Turns checked bytes into an element tree by recursive descent. The public functions test size
 * and encoding first, then a Parser moves one shared position, `pos`, forward through the text:
 * Document() skips the prologue, Element() calls itself for each child, and Name(),
 * AttributeValue() and Reference() read the pieces. A failure at any depth comes back as null or
 * false through all callers, so no partial tree is returned. Depth, element and attribute limits
 * are checked as parsing goes.
 */
#include "StrictXmlReader.h"
#include "platform/folders/StrictUtf8.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
namespace
{
// Encodes one code point by splitting it into six-bit groups behind a lead byte: 0x20AC becomes E2
// 82 AC. It does no checking itself; Reference() has already refused surrogates and values above
// 0x10FFFF.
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

juce::String ToString (const std::string& s)
{
    return juce::String::fromUTF8 (s.data(), (int) s.size());
}

/** One pass over checked UTF-8; every step consumes input or fails. */
class Parser
{
public:
    Parser (std::string_view input, int elementLimit, bool numbered = false)
        : text (input), elementsLeft (elementLimit), numberedElements (numbered)
    {
    }

    std::unique_ptr<juce::XmlElement> Document()
    {
        // A byte order mark is accepted only at the very start.
        if (text.substr (0, 3) == "\xEF\xBB\xBF")
            pos = 3;
        if (! SkipMisc())
            return nullptr;
        auto root = Element (1);
        // Only space, comments, instructions or a DOCTYPE may follow the root; a second root or
        // stray text leaves `pos` short of the end and refuses the document.
        if (root == nullptr || ! SkipMisc() || pos != text.size())
            return nullptr;
        return root;
    }

private:
    static bool IsSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // Names are ASCII only: a byte of a multi-byte character matches none of these ranges, so an
    // element or attribute name containing one is refused.
    static bool IsNameStart (char c)
    {
        const auto u = (unsigned char) c;
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':';
    }
    static bool IsNameChar (char c)
    {
        const auto u = (unsigned char) c;
        return IsNameStart (c) || (u >= '0' && u <= '9') || u == '-' || u == '.';
    }

    bool AtEnd() const { return pos >= text.size(); }
    // substr() throws when `pos` is beyond the end. That can't happen as long as `pos` moves only
    // over characters that were found there, a rule new parsing steps must keep. At the end itself
    // it gives an empty view, which matches no token.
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
        while (! AtEnd() && IsSpace (text[pos]))
            ++pos;
    }
    /** Skips past `end`; false when it never comes. */
    bool SkipPast (std::string_view end)
    {
        const auto found = text.find (end, pos);
        if (found == std::string_view::npos)
            return false;
        pos = found + end.size();
        return true;
    }

    /** White space, comments, processing instructions and a simple DOCTYPE. */
    bool SkipMisc()
    {
        for (;;)
        {
            SkipSpace();
            if (StartsWith ("<!--"))
            {
                if (! SkipPast ("-->"))
                    return false;
            }
            else if (StartsWith ("<?"))
            {
                if (! SkipPast ("?>"))
                    return false;
            }
            else if (StartsWith ("<!DOCTYPE"))
            {
                const auto close = text.find ('>', pos);
                const auto subset = text.find ('[', pos);
                // A '[' before the first '>' opens an internal subset, which is refused; a '['
                // further on belongs to later content and doesn't matter.
                if (close == std::string_view::npos || (subset != std::string_view::npos && subset < close))
                    return false;
                pos = close + 1;
            }
            else
                return true;
        }
    }

    // Reads a name at `pos` into `name`. Without the numbered mode a leading digit fails. With it,
    // an element may be called "0" or "0a", while an attribute that starts with a digit must be
    // digits throughout, so "0" passes and "0a" is refused.
    bool Name (std::string& name, bool elementName = false)
    {
        const bool numberedStart = numberedElements && ! AtEnd() && text[pos] >= '0' && text[pos] <= '9';
        if (numberedStart && ! elementName)
        {
            // Numbered attributes ("0", "1", ...: the browser's favourites) are numbers through and through.
            const size_t start = pos;
            while (! AtEnd() && text[pos] >= '0' && text[pos] <= '9')
                ++pos;
            if (! AtEnd() && IsNameChar (text[pos]))
                return false;
            name.assign (text.substr (start, pos - start));
            return true;
        }
        if (AtEnd() || ! (IsNameStart (text[pos]) || numberedStart))
            return false;
        const size_t start = pos;
        while (! AtEnd() && IsNameChar (text[pos]))
            ++pos;
        name.assign (text.substr (start, pos - start));
        return true;
    }

    bool Reference (std::string& out)
    {
        // At '&'.
        const auto semicolon = text.find (';', pos);
        // At most 11 characters may stand between '&' and ';'. The longest named entity has 4 and
        // "#x10FFFF" has 8, so only references padded with many zeros are lost.
        if (semicolon == std::string_view::npos || semicolon - pos > 12)
            return false;
        const std::string_view entity = text.substr (pos + 1, semicolon - pos - 1);
        pos = semicolon + 1;
        if (entity == "amp") out += '&';
        else if (entity == "lt") out += '<';
        else if (entity == "gt") out += '>';
        else if (entity == "quot") out += '"';
        else if (entity == "apos") out += '\'';
        else if (entity.size() > 1 && entity[0] == '#')
        {
            const bool hex = entity[1] == 'x';
            const std::string_view digits = entity.substr (hex ? 2 : 1);
            if (digits.empty())
                return false;
            uint32_t code = 0;
            for (const char c : digits)
            {
                uint32_t digit;
                if (c >= '0' && c <= '9') digit = (uint32_t) (c - '0');
                else if (hex && c >= 'a' && c <= 'f') digit = (uint32_t) (c - 'a' + 10);
                else if (hex && c >= 'A' && c <= 'F') digit = (uint32_t) (c - 'A' + 10);
                else return false;
                code = code * (hex ? 16u : 10u) + digit;
                // Checked after each digit, not at the end, so `code` can't wrap: it is at most
                // 0x10FFFF before a step, and sixteen times that plus 15 still fits 32 bits.
                if (code > 0x10FFFF)
                    return false;
            }
            // The input check ran on the raw bytes and can't see what a reference decodes to, so
            // NUL and surrogates have to be refused again here.
            if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            AppendUtf8 (out, code);
        }
        else
            return false;
        return true;
    }

    bool AttributeValue (std::string& value)
    {
        if (AtEnd() || (text[pos] != '"' && text[pos] != '\''))
            return false;
        const char quote = text[pos++];
        while (! AtEnd() && text[pos] != quote)
        {
            if (text[pos] == '<')
                return false;
            if (text[pos] == '&')
            {
                if (! Reference (value))
                    return false;
            }
            else
                value += text[pos++];
        }
        // Fails when the input ended before the closing quote.
        return Consume (std::string_view (&quote, 1));
    }

    /** At '<' of a start tag. */
    std::unique_ptr<juce::XmlElement> Element (int depth)
    {
        // The depth limit also bounds the recursion and so the stack. `elementsLeft` is one budget
        // for the whole document: with a limit of 1 the root brings it to 0 and passes, and its
        // first child brings it to -1 and is refused.
        if (depth > StrictXmlReader::maxDepth || --elementsLeft < 0 || ! Consume ("<"))
            return nullptr;
        std::string name;
        if (! Name (name, true))
            return nullptr;
        auto element = std::make_unique<juce::XmlElement> (ToString (name));
        // The toolkit appends a child by walking its siblings: the children
        // wait here and are put in front one by one, last first, at the close.
        std::vector<std::unique_ptr<juce::XmlElement>> children;
        int attributes = 0;

        for (;;)
        {
            const size_t before = pos;
            SkipSpace();
            if (Consume ("/>"))
                return element;
            if (Consume (">"))
                break;
            // The tag's end was tested first, so `<a/>` needs no space, but in `<a b="1"c="2">`
            // nothing was skipped before c and the document is refused.
            if (pos == before)
                return nullptr; // attributes need white space before them
            std::string attribute, value;
            if (++attributes > StrictXmlReader::maxAttributes || ! Name (attribute))
                return nullptr;
            SkipSpace();
            if (! Consume ("="))
                return nullptr;
            SkipSpace();
            if (! AttributeValue (value))
                return nullptr;
            const juce::String key = ToString (attribute);
            // Setting the attribute again would silently replace the first value, so a repeated
            // name refuses the document.
            if (element->hasAttribute (key))
                return nullptr;
            element->setAttribute (juce::Identifier (key), ToString (value));
        }

        // Content: child elements; text, comments and instructions are skipped.
        for (;;)
        {
            // Input that ends here leaves this element unclosed.
            if (AtEnd())
                return nullptr;
            // The longer openings are tested before the bare '<', which would otherwise take them
            // for a child. An unknown "<!" form does reach Element() and fails there, as '!' can't
            // start a name.
            if (StartsWith ("</"))
            {
                pos += 2;
                std::string closing;
                if (! Name (closing, true) || closing != name)
                    return nullptr;
                SkipSpace();
                if (! Consume (">"))
                    return nullptr;
                // Children A, B, C are put in front as C, B, A, which restores document order.
                // release() hands each one to the parent.
                for (auto child = children.rbegin(); child != children.rend(); ++child)
                    element->prependChildElement (child->release());
                return element;
            }
            if (StartsWith ("<!--"))
            {
                if (! SkipPast ("-->"))
                    return nullptr;
            }
            else if (StartsWith ("<?"))
            {
                if (! SkipPast ("?>"))
                    return nullptr;
            }
            else if (StartsWith ("<![CDATA["))
            {
                if (! SkipPast ("]]>"))
                    return nullptr;
            }
            else if (StartsWith ("<"))
            {
                // The child leaves `pos` just after its own end, where this loop carries on.
                auto child = Element (depth + 1);
                if (child == nullptr)
                    return nullptr;
                children.push_back (std::move (child));
            }
            else
            {
                // Text is passed over unread, so references in it are neither decoded nor checked.
                const auto next = text.find ('<', pos);
                if (next == std::string_view::npos)
                    return nullptr;
                pos = next;
            }
        }
    }

    // A view, not a copy: the caller's bytes must outlive the parser.
    std::string_view text;
    size_t pos = 0;
    int elementsLeft;
    bool numberedElements;
};
} // namespace

std::unique_ptr<juce::XmlElement> StrictXmlReader::Parse (const void* data, size_t size, size_t maxBytes, int maxElements)
{
    // The size is tested before the encoding, so an oversized input is refused without being
    // scanned.
    if (data == nullptr || size == 0 || size > maxBytes || ! StrictUtf8::IsValid (data, size))
        return nullptr;
    Parser parser (std::string_view (static_cast<const char*> (data), size), maxElements);
    return parser.Document();
}

std::unique_ptr<juce::XmlElement> StrictXmlReader::ParseWithNumberedElements (const void* data, size_t size, size_t maxBytes)
{
    if (data == nullptr || size == 0 || size > maxBytes || ! StrictUtf8::IsValid (data, size))
        return nullptr;
    Parser parser (std::string_view (static_cast<const char*> (data), size), defaultMaxElements, true);
    return parser.Document();
}

std::unique_ptr<juce::XmlElement> StrictXmlReader::Parse (const juce::String& text, size_t maxBytes)
{
    const char* utf8 = text.toRawUTF8();
    // An empty string has length 0 and gives null.
    return Parse (utf8, std::strlen (utf8), maxBytes);
}

} // namespace platform
