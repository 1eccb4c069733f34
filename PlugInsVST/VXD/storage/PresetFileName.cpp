/*
 * Turns free text into one path component and checks text against that same rule. The check runs
 * the conversion and compares, so a change to the replaced characters or the length limit reaches
 * both at once.
 */
#include "PresetFileName.h"

namespace NORVELL_VEXEL
{
juce::String PresetFileName::Plain (const juce::String& text)
{
    juce::String plain;
    int bytes = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        juce::juce_wchar c = *p;
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            c = '_';
        const int length = (int) juce::CharPointer_UTF8::getBytesRequiredFor (c);
        // Counted in whole characters, so a cut never splits one: with 199 bytes kept, a two-byte
        // character would make 201 and ends the loop.
        if (bytes + length > maxBytes)
            break;
        bytes += length;
        plain << juce::String::charToString (c);
    }
    if (plain.isEmpty())
        return emptyNameStandIn;
    if (plain.containsOnly ("."))
        return plain.replaceCharacter ('.', '_');
    return plain;
}

bool PresetFileName::IsPlain (const juce::String& text)
{
    return text.isNotEmpty() && Plain (text) == text;
}

bool PresetFileName::IsInside (const juce::File& file, const juce::File& folder)
{
    return folder != juce::File() && file.isAChildOf (folder);
}

} // namespace NORVELL_VEXEL
