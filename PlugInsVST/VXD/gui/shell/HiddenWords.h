#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The words typed into the editor that switch its hidden modes: each key
    adds its character, and the characters typed so far are compared whole
    with the three words. The editor clears them 500 ms after the last key.
    Only the last few characters are kept, as many as the longest word has,
    so keys held down for long never grow the buffer. */
class HiddenWords
{
public:
    enum class Word
    {
        none,
        soundDesigner, // "mulk"
        skin,          // "drevalin"
        lightLook      // "tobelquim"
    };

    static constexpr const char* soundDesignerWord = "mulk";
    static constexpr const char* skinWord = "drevalin";
    static constexpr const char* lightLookWord = "tobelquim";
    static constexpr int clearAfterMs = 500;

    /** Adds the character and tells which word, if any, the text now is. */
    Word Add (juce::juce_wchar character);
    void Clear() { typed.clear(); overflowed = false; }
    const juce::String& GetTyped() const noexcept { return typed; }

    static int LongestWordLength() noexcept;

private:
    juce::String typed;
    /** More was typed than the buffer keeps: the text is no longer one whole word. */
    bool overflowed = false;
};

} // namespace NORVELL_VEXEL
