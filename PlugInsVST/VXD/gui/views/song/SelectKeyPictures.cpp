/*
 * Builds the picture set of a bank or pattern key and decides whether a point hits the visible
 * part of a picture. Both factories clamp their index and pass a small lookup to one shared
 * builder.
 */
#include "SelectKeyPictures.h"

#include "VXD/gui/views/common/ViewPictures.h"

namespace NORVELL_VEXEL
{
namespace
{
using S = SwitchButtonPictures::State;
using K = vexel_resources::SongSelectPicture;

// `picture` maps a picture kind to an image. Six switch states need only four kinds: hovering a
// key that is on keeps the `on` picture, and pressing looks the same on or off.
template <typename PictureOf>
SelectKeyPictures Make (PictureOf picture)
{
    SelectKeyPictures set;
    set.states = SwitchButtonPictures::Of ({ { S::normal, picture (K::normal) }, { S::hover, picture (K::hover) },
                                             { S::pressed, picture (K::pressed) }, { S::onNormal, picture (K::on) },
                                             { S::onHover, picture (K::on) }, { S::onPressed, picture (K::pressed) } });
    set.blink = picture (K::blink);
    set.blinkHover = picture (K::blinkHover);
    return set;
}
} // namespace

SelectKeyPictures SelectKeyPictures::ForBank (int bank)
{
    const int b = juce::jlimit (0, vexel_resources::songBankCount - 1, bank);
    return Make ([b] (K k) { return ViewPictures::Get (vexel_resources::SongBankPicture (b, k)); });
}

SelectKeyPictures SelectKeyPictures::ForPattern (int pattern)
{
    const int p = juce::jlimit (0, vexel_resources::songPatternCount - 1, pattern);
    return Make ([p] (K k) { return ViewPictures::Get (vexel_resources::SongPatternPicture (p, k)); });
}

bool SelectKeyPictures::Hits (const juce::Image& picture, int x, int y, int width, int height)
{
    if (! picture.isValid() || width <= 0 || height <= 0)
        return false;
    // The picture is stretched over the key.
    const int px = x * picture.getWidth() / width, py = y * picture.getHeight() / height;
    if (! picture.getBounds().contains (px, py))
        return false;
    // The comparison is strict: alpha 63 misses and 64 hits.
    return picture.getPixelAt (px, py).getAlpha() > hitAlphaThreshold;
}

} // namespace NORVELL_VEXEL
