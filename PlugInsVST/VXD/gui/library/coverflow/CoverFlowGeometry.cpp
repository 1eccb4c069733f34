/*
 * Computes a cover's alpha and quad size from its arguments alone.
 */
#include "CoverFlowGeometry.h"

namespace NORVELL_VEXEL
{
float CoverFlowGeometry::VisibilityAlpha (int index, float position, int coversBefore, int coversAfter) noexcept
{
    const int whole = (int) position;
    const float f = position - (float) whole;
    const int low = whole - coversBefore;
    const int high = whole + coversAfter;
    if (index < low || index > high)
        return 0.0f;
    // At position 20.25 with 15 covers each side, cover 5 has alpha 0.75 and cover 35 has 0.25.
    if (index == low)
        return 1.0f - f;
    if (index == high)
        return f;
    return 1.0f;
}

CoverFlowGeometry::QuadSize CoverFlowGeometry::FitQuad (int imageWidth, int imageHeight) noexcept
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return {};
    // 300 x 200 gives r = 3 and a quad of 2 x 1.33; 100 x 200 gives 1 x 2.
    const float r = 2.0f * (float) imageWidth / (float) imageHeight;
    if (r > 2.0f)
        return { 2.0f, 2.0f * (float) imageHeight / (float) imageWidth };
    return { r, 2.0f };
}

} // namespace NORVELL_VEXEL
