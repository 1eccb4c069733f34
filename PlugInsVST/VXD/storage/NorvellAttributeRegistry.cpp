/*
 * Keeps the behaviour of attribute keys in two ordered maps, one from key to flags and offered
 * values and one from number to key. Lookups use find, so asking for an unknown key does not add
 * it.
 */
#include "NorvellAttributeRegistry.h"

namespace NORVELL_VEXEL
{
void NorvellAttributeRegistry::RegisterAttribute (const juce::String& key, int flags, int number)
{
    // Registering a key again replaces its flags and drops its offered values, so AddAllowedValue
    // has to come afterwards.
    keys[key] = Key { flags, {} };
    if (number >= 0)
        numberedKeys[number] = key;
}

void NorvellAttributeRegistry::AddAllowedValue (const juce::String& key, const juce::String& value)
{
    const auto it = keys.find (key);
    if (it != keys.end() && ! it->second.allowed.contains (value)) // exact text: case counts
        it->second.allowed.add (value);
}

void NorvellAttributeRegistry::GetAllowedValues (const juce::String& key, juce::StringArray& values) const
{
    // Appends to `values`; what the caller had in it stays.
    if (const auto it = keys.find (key); it != keys.end())
        values.addArray (it->second.allowed);
}

void NorvellAttributeRegistry::ListKeys (juce::StringArray& list) const
{
    for (const auto& entry : keys)
        list.add (entry.first);
}

juce::String NorvellAttributeRegistry::GetKeyById (int number) const
{
    const auto it = numberedKeys.find (number);
    return it != numberedKeys.end() ? it->second : juce::String();
}

bool NorvellAttributeRegistry::Flag (const juce::String& key, int flag, bool unregistered) const
{
    const auto it = keys.find (key);
    return it != keys.end() ? (it->second.flags & flag) != 0 : unregistered;
}

} // namespace NORVELL_VEXEL
