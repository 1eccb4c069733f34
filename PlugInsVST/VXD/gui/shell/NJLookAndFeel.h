#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The framework's base look and feel: the toolkit's classic look with the
    default text height added. */
class NJLookAndFeel : public juce::LookAndFeel_V2
{
public:
    static constexpr int defaultTextHeight = 11;
    virtual int GetDefaultTextHeight() const { return defaultTextHeight; }
};

} // namespace NORVELL_VEXEL
