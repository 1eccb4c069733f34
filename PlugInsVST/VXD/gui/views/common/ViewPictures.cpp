/*
 * Loads embedded pictures and groups them into the state sets that switch buttons draw from. Every
 * set is built from pictures fetched through Get, and a set lists just the states it has a picture
 * for. Tool and page numbers are clamped to the known range before a picture is looked up.
 */
#include "ViewPictures.h"

#include "VXD/gui/shell/EmbeddedPictures.h"

namespace NORVELL_VEXEL
{
namespace
{
using L = vexel_resources::LoosePicture;
using S = SwitchButtonPictures::State;

SwitchButtonPictures ThreeStates (L normal, L over, L on)
{
    return SwitchButtonPictures::Of ({ { S::normal, ViewPictures::Get (normal) },
                                       { S::hover, ViewPictures::Get (over) },
                                       { S::onNormal, ViewPictures::Get (on) } });
}
} // namespace

juce::Image ViewPictures::Get (L picture) { return EmbeddedPictures::Load (picture); }

void ViewPictures::Draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area)
{
    // A picture that failed to load is skipped, which leaves whatever was painted in the area
    // before.
    if (! picture.isValid())
        return;
    if (picture.getWidth() == area.getWidth() && picture.getHeight() == area.getHeight())
        g.drawImageAt (picture, area.getX(), area.getY());
    else
        g.drawImage (picture, area.toFloat());
}

SwitchButtonPictures ViewPictures::PlusMinus() { return ThreeStates (L::seqPlusMinusNormal, L::seqPlusMinusOver, L::seqPlusMinusOn); }

SwitchButtonPictures ViewPictures::EnableMotion() { return ThreeStates (L::seqEnableNormal, L::seqEnableOver, L::seqEnableOn); }

SwitchButtonPictures ViewPictures::LaneTool (int tool)
{
    // A tool below 0 gives the first tool's pictures and one past the end gives the last's, so the
    // cast yields a valid tool.
    const auto t = (vexel_resources::SequencerLaneTool) juce::jlimit (0, vexel_resources::laneToolCount - 1, tool);
    const juce::Image off = Get (vexel_resources::LaneToolPicture (t, 0));
    const juce::Image over = Get (vexel_resources::LaneToolPicture (t, 1));
    const juce::Image on = Get (vexel_resources::LaneToolPicture (t, 2));
    // Each pressed state shows the picture of the opposite toggle state: an off tool held down
    // looks on, and an on tool held down looks off.
    return SwitchButtonPictures::Of ({ { S::normal, off }, { S::onPressed, off }, { S::hover, over }, { S::pressed, on }, { S::onNormal, on } });
}

SwitchButtonPictures ViewPictures::PageButton (int page)
{
    const int p = juce::jlimit (0, vexel_resources::sequencerPageCount - 1, page);
    // The second argument picks the picture: 0 normal, 1 hover, 2 disabled, 3 on. This set has no
    // pressed pictures.
    return SwitchButtonPictures::Of ({ { S::normal, Get (vexel_resources::PageButtonPicture (p, 0)) },
                                       { S::hover, Get (vexel_resources::PageButtonPicture (p, 1)) },
                                       { S::disabled, Get (vexel_resources::PageButtonPicture (p, 2)) },
                                       { S::onNormal, Get (vexel_resources::PageButtonPicture (p, 3)) } });
}

} // namespace NORVELL_VEXEL
