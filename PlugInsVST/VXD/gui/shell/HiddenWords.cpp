#include "HiddenWords.h"

namespace NORVELL_VEXEL
{
int HiddenWords::LongestWordLength() noexcept
{
    return juce::jmax ((int) std::strlen (soundDesignerWord), (int) std::strlen (skinWord), (int) std::strlen (lightLookWord));
}

HiddenWords::Word HiddenWords::Add (juce::juce_wchar character)
{
    // A word matches only as the whole text since the last clear: once more
    // than the longest word was typed nothing can match until the next clear.
    if (overflowed)
        return Word::none;
    if (typed.length() >= LongestWordLength())
    {
        overflowed = true;
        typed.clear();
        return Word::none;
    }
    typed += juce::String::charToString (character);
    if (typed == soundDesignerWord)
        return Word::soundDesigner;
    if (typed == skinWord)
        return Word::skin;
    if (typed == lightLookWord)
        return Word::lightLook;
    return Word::none;
}

} // namespace NORVELL_VEXEL
