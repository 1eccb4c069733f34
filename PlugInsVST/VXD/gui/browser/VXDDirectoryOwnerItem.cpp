/*
 * Paints the row of a tree node that stands for no folder, so the shared row painter gets only its
 * text.
 */
#include "VXDDirectoryOwnerItem.h"

#include "VXDTreeRowPainter.h"

namespace NORVELL_VEXEL
{
void VXDDirectoryOwnerItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (context.painter != nullptr && getOwnerView() != nullptr)
        context.painter->Paint (g, getOwnerView()->getLookAndFeel(), width, height, {}, text, {}, {}, true, isSelected(), 0);
}

} // namespace NORVELL_VEXEL
