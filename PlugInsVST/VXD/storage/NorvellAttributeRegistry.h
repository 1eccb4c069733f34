#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace NORVELL_VEXEL
{
/** How each attribute key of the library behaves: several values or one,
    saved to the preset file or not, combined by union in the browser's
    filter, the values offered for it, and the numbers that stored filter
    criteria use to name keys. A key that is not registered is single-valued,
    saved, not a union key and offers no values. */
class NorvellAttributeRegistry
{
public:
    // Bits of a key's flag word.
    static constexpr int multiValuedFlag = 1 << 0;
    static constexpr int valuesFromIndexFlag = 1 << 1;
    static constexpr int unqueriedFlag = 1 << 2;
    static constexpr int savedFlag = 1 << 3;
    static constexpr int unionFlag = 1 << 4;

    /** Sets the key's five flags and gives it an empty allowed list; a number
        of 0 or more names the key (a later key of the same number takes it). */
    void RegisterAttribute (const juce::String& key, int flags, int number);
    /** Appends the value unless the key is not registered or already offers
        exactly this text. */
    void AddAllowedValue (const juce::String& key, const juce::String& value);
    void GetAllowedValues (const juce::String& key, juce::StringArray& values) const;
    /** Every registered key, in key order. */
    void ListKeys (juce::StringArray& keys) const;
    juce::String GetKeyById (int number) const;

    bool IsRegistered (const juce::String& key) const { return keys.count (key) != 0; }
    bool IsMultiValued (const juce::String& key) const { return Flag (key, multiValuedFlag, false); }
    bool IsUnionKey (const juce::String& key) const { return Flag (key, unionFlag, false); }
    bool IsSavedToXml (const juce::String& key) const { return Flag (key, savedFlag, true); }
    bool ValuesFromIndex (const juce::String& key) const { return Flag (key, valuesFromIndexFlag, false); }
    bool IsUnqueried (const juce::String& key) const { return Flag (key, unqueriedFlag, false); }

private:
    struct Key
    {
        int flags = 0;
        juce::StringArray allowed;
    };

    bool Flag (const juce::String& key, int flag, bool unregistered) const;

    std::map<juce::String, Key> keys;
    std::map<int, juce::String> numberedKeys;
};

} // namespace NORVELL_VEXEL
