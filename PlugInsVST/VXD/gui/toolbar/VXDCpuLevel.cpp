#include "VXDCpuLevel.h"

#include "VXD/gui/shell/EmbeddedPictures.h"

namespace NORVELL_VEXEL
{
VXDCpuLevel::VXDCpuLevel (LoadSource loadSource)
    : source (std::move (loadSource)), picture (EmbeddedPictures::Load (vexel_resources::LoosePicture::toolbarCpuGauge))
{
    startTimer (refreshMs);
}

int VXDCpuLevel::ShownRows (int pictureHeight, int percent) noexcept
{
    return percent > 0 ? pictureHeight * juce::jmin (percent, 100) / 100 : 0;
}

void VXDCpuLevel::Refresh()
{
    const int now = source ? source() : 0;
    // The tooltip and the bar change only with the load.
    if (now == load && getTooltip().isNotEmpty())
        return;
    load = now;
    setTooltip (juce::String (load) + " %");
    repaint();
}

void VXDCpuLevel::paint (juce::Graphics& g)
{
    const int rows = ShownRows (picture.getHeight(), load);
    if (rows <= 0 || ! picture.isValid())
        return;
    // The picture's bottom rows at the component's bottom, clipped rather than cut.
    g.reduceClipRegion (0, getHeight() - rows, picture.getWidth(), rows);
    g.setOpacity (1.0f);
    g.drawImageAt (picture, 0, getHeight() - picture.getHeight());
}

} // namespace NORVELL_VEXEL
