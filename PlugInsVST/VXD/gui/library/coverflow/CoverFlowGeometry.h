#pragma once

namespace NORVELL_VEXEL
{
/** The cover flow's per-cover arithmetic, apart from the drawing: how
    visible a cover is at an animated position, and the size of its quad. */
class CoverFlowGeometry
{
public:
    struct QuadSize
    {
        float width = 2.0f;
        float height = 2.0f;
    };

    /** 0 outside the window of covers shown around the position, fading in
        and out at its two ends by the position's fraction. */
    static float VisibilityAlpha (int index, float position, int coversBefore, int coversAfter) noexcept;
    /** The picture fitted into a 2 x 2 square, keeping its aspect. */
    static QuadSize FitQuad (int imageWidth, int imageHeight) noexcept;

    /** Covers under this alpha are left out of picking. */
    static constexpr float pickableAlpha = 0.5f;
    /** Share of the cover's height shown in its mirror image. */
    static constexpr float reflectionShare = 0.35f;

    CoverFlowGeometry() = delete;
};

} // namespace NORVELL_VEXEL
