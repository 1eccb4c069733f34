#pragma once

namespace NORVELL_VEXEL
{
/** The MDARoundPanner's (kind 90) DSP value block: both values normalised. */
namespace MDARoundPannerWords
{
    constexpr int pan = 6;
    constexpr int motion = 7;

    constexpr int wordCount = 8;
} // namespace MDARoundPannerWords

} // namespace NORVELL_VEXEL
