#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace platform
{
/** A per-user registry key of string values, kept as a properties file in the
    configuration folder: the key "HKEY_CURRENT_USER\SOFTWARE\Norvell\Vexel"
    lives in <config>/Norvell/Vexel/registry.xml. Value names ignore case.
    Writes replace the file atomically, so a failed write leaves the old values
    and reports false. */
class RegistryKey
{
public:
    static constexpr const char* fileName = "registry.xml";

    /** `keyPath` is the key's full path with backslashes, for example
        "HKEY_CURRENT_USER\SOFTWARE\Norvell\Vexel". */
    explicit RegistryKey (const juce::String& keyPath);

    /** False when the key path does not name a per-user software key. */
    bool IsValid() const noexcept { return file != juce::File(); }

    std::optional<juce::String> GetStringValue (const juce::String& valueName) const;

    /** Creates the key when missing. Returns false when the file could not be written. */
    bool SetStringValue (const juce::String& valueName, const juce::String& value);

    bool DeleteValue (const juce::String& valueName);

    const juce::File& GetFile() const noexcept { return file; }

private:
    juce::StringPairArray ReadValues() const;
    bool WriteValues (const juce::StringPairArray& values);
    static int FindValue (const juce::StringPairArray& values, const juce::String& valueName);

    juce::File file;
};

} // namespace platform
