#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The current project's attributes as the library screen edits them;
    implemented by the screen over the current preset (writes with
    notification, so the project is marked modified) and the project filter
    manager (the known values of a criterion). */
class ProjectAttributeSink
{
public:
    virtual ~ProjectAttributeSink() = default;

    virtual juce::String GetAttribute (const juce::String& key) const = 0;
    virtual void SetAttributeNotifying (const juce::String& key, const juce::String& value) = 0;
    virtual void AddAllowedAttributeValue (const juce::String& key, const juce::String& value) = 0;
};

} // namespace NORVELL_VEXEL
