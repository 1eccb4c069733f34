// A project's cover in the cover flow: its author picture, or, for a project
// without one (the factory's), a sleeve with its name rather than a blank.

#include "VXD/gui/library/LibraryCoverPicture.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

using NORVELL_VEXEL::LibraryCoverPicture;

TEST (LibraryCoverPictureTest, AProjectWithoutAPictureGetsASleeveWithItsNameAndNeverABlank)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    EXPECT_FALSE (LibraryCoverPicture::Make ({}, false).isValid()) << "no picture and no name: no cover";

    const juce::Image sleeve = LibraryCoverPicture::Make ({}, false, "Hand Drums");
    ASSERT_TRUE (sleeve.isValid());
    EXPECT_EQ (sleeve.getWidth(), LibraryCoverPicture::size);
    // Brightness is counted over the whole image because the letters' exact place depends on the
    // font. Pixels between 0.5 and 0.9, such as smoothed letter edges, count as neither.
    int white = 0, dark = 0;
    for (int y = 0; y < sleeve.getHeight(); ++y)
        for (int x = 0; x < sleeve.getWidth(); ++x)
        {
            const float brightness = sleeve.getPixelAt (x, y).getBrightness();
            white += brightness > 0.9f ? 1 : 0;
            dark += brightness < 0.5f ? 1 : 0;
        }
    EXPECT_GT (white, 50) << "the name's letters";
    EXPECT_GT (dark, sleeve.getWidth() * sleeve.getHeight() / 2) << "a sleeve, not a white card";

    // Smaller than the point checked below: (64, 64) lies outside a 40 by 40 image, so finding red
    // there shows that the picture was enlarged to fill the cover. Passing a name as well shows
    // that it does not replace the picture.
    juce::Image picture (juce::Image::RGB, 40, 40, true);
    picture.clear (picture.getBounds(), juce::Colours::red);
    const juce::Image cover = LibraryCoverPicture::Make (picture, true, "Hand Drums");
    EXPECT_EQ (cover.getPixelAt (64, 64), juce::Colours::red) << "a project's own picture comes first";
    EXPECT_GT (cover.getPixelAt (2, 64).getRed(), 200) << "the current project's orange frame";
}
