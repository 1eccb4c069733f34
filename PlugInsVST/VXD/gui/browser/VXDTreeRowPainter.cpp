/*
 * Draws one folder row through the look and feel's file browser drawing, passing itself as the
 * display component that call requires.
 */
#include "VXDTreeRowPainter.h"

#include "VXD/gui/shell/VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
// Bases are built before members, so the base may only keep this reference, not use the list yet.
VXDTreeRowPainter::VXDTreeRowPainter() : juce::DirectoryContentsDisplayComponent (none) {}

VXDTreeRowPainter::~VXDTreeRowPainter() = default;

void VXDTreeRowPainter::Paint (juce::Graphics& g, juce::LookAndFeel& lookAndFeel, int width, int height, const juce::File& file, const juce::String& text,
                               const juce::String& size, const juce::String& time, bool isFolder, bool selected, int index)
{
    juce::Font font = VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetMainFont() : juce::Font();
    font.setHeight (15.0f);
    g.setFont (font);
    lookAndFeel.drawFileBrowserRow (g, width, height, file, text, nullptr, size, time, isFolder, selected, index, *this);
}

} // namespace NORVELL_VEXEL
