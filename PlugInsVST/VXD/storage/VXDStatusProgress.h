#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** Where a long library job (an export, an import) shows how far it is: the
    status display's text and the fraction done, from 0 to 1. Any thread. */
class VXDStatusProgress
{
public:
    virtual ~VXDStatusProgress() = default;
    virtual void ShowProgress (const juce::String& text, double fraction) = 0;
};

} // namespace NORVELL_VEXEL
