#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What the cover-flow view tells its owner, on the message thread. */
class VXDCoverContextListener
{
public:
    virtual ~VXDCoverContextListener() = default;

    /** The view's GL context is set up: a background may be uploaded and covers added. */
    virtual void ContextCreated() {}
    virtual bool IsOwnerVisible() const { return false; }
    virtual void CoverClicked (int index, const juce::String& name, const juce::String& author) { juce::ignoreUnused (index, name, author); }
    virtual void CoverDoubleClicked (int index, const juce::String& name, const juce::String& author) { juce::ignoreUnused (index, name, author); }
};

} // namespace NORVELL_VEXEL
