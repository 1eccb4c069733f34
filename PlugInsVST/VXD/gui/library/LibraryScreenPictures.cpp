/*
 * Loads the library screen's embedded pictures and sorts them into the sets its lists and buttons
 * use. Each function maps picture numbers to button or row states, and where there are fewer
 * pictures than states, one picture serves several of them.
 */
#include "LibraryScreenPictures.h"

#include "VXD/gui/shell/EmbeddedPictures.h"

namespace NORVELL_VEXEL
{
namespace
{
using vexel_resources::LibraryButton;
using vexel_resources::LibraryRowStyle;
using vexel_resources::LoosePicture;
using State = SwitchButtonPictures::State;
} // namespace

LibraryListPictures LibraryScreenPictures::Rows (LibraryRowStyle style)
{
    // The last row's own three pictures are not set here and stay invalid, which marks them as not
    // given.
    LibraryListPictures pictures;
    pictures.normal = EmbeddedPictures::Load (vexel_resources::LibraryRowPicture (style, 0));
    pictures.current = EmbeddedPictures::Load (vexel_resources::LibraryRowPicture (style, 1));
    pictures.selected = EmbeddedPictures::Load (vexel_resources::LibraryRowPicture (style, 2));
    pictures.separator = EmbeddedPictures::Load (LoosePicture::librarySeparator);
    return pictures;
}

void LibraryScreenPictures::SetKitPictures (juce::ImageButton& icon)
{
    const juce::Image kit = EmbeddedPictures::Load (LoosePicture::libraryKitIcon);
    // One picture serves all three states; a white overlay of 20 percent under the mouse and 40
    // percent when pressed tells them apart. The button keeps its size and the picture is scaled
    // to it in proportion.
    icon.setImages (false, true, true, kit, 1.0f, juce::Colours::transparentBlack, kit, 1.0f, juce::Colours::white.withAlpha (0.2f),
                    kit, 1.0f, juce::Colours::white.withAlpha (0.4f), kitHitThreshold);
}

SwitchButtonPictures LibraryScreenPictures::Button (int button)
{
    const auto picture = [button] (int state) {
        // The number is cast unchecked, so the caller must pass a valid LibraryButton value.
        return EmbeddedPictures::Load (vexel_resources::LibraryButtonPicture ((LibraryButton) button, state));
    };
    // Only the off states are given, as these pictures have no separate look for a switched-on
    // button.
    return SwitchButtonPictures::Of ({ { State::normal, picture (0) }, { State::hover, picture (1) }, { State::pressed, picture (2) } });
}

SwitchButtonPictures LibraryScreenPictures::DrumKey (int drum)
{
    const auto picture = [drum] (int state) { return EmbeddedPictures::Load (vexel_resources::LibraryDrumKeyPicture (drum, state)); };
    // A key that is on keeps the pressed picture in all its states, so hovering or pressing does
    // not change its look.
    return SwitchButtonPictures::Of ({ { State::normal, picture (0) }, { State::hover, picture (1) }, { State::pressed, picture (2) },
                                       { State::onNormal, picture (2) }, { State::onHover, picture (2) }, { State::onPressed, picture (2) } });
}

SwitchButtonPictures LibraryScreenPictures::Power()
{
    const juce::Image off = EmbeddedPictures::Load (LoosePicture::libraryPowerOff);
    const juce::Image on = EmbeddedPictures::Load (LoosePicture::libraryPowerOn);
    // Pressing shows the opposite picture, a preview of the state the click leads to: on while the
    // switch is off, off while it is on. Hovering changes nothing.
    return SwitchButtonPictures::Of ({ { State::normal, off }, { State::hover, off }, { State::pressed, on }, { State::onNormal, on },
                                       { State::onHover, on }, { State::onPressed, off } });
}
} // namespace NORVELL_VEXEL
