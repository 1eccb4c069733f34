#pragma once

#include <vector>

namespace NORVELL_VEXEL
{
/** One cover's GL texture: its name (0 = none yet) and the picture's size in pixels. */
struct CoverTexture
{
    unsigned int name = 0;
    int width = 0;
    int height = 0;
};

/** What one frame or one pick draws, copied under the view's lock so the GL
    thread draws without holding it. The cover list keeps its capacity from
    frame to frame. */
struct CoverFlowFrame
{
    float position = 0.0f;
    int target = 0;
    int bump = 0;
    int coversBefore = 15;
    int coversAfter = 15;
    /** The drawable's size in pixels. */
    int width = 0;
    int height = 0;
    std::vector<CoverTexture> covers;
};

} // namespace NORVELL_VEXEL
