/*
 * Multiplies perspective, orthographic and pick matrices onto whichever GL matrix is current,
 * without loading the identity first.
 */
#include "CoverFlowProjection.h"

#include <juce_opengl/juce_opengl.h>

#include <cmath>

namespace NORVELL_VEXEL
{
using namespace juce::gl;

void CoverFlowProjection::Perspective (double fovyDegrees, double aspect, double zNear, double zFar)
{
    // Dividing by 360 gives half the angle in radians: 45 degrees at a near plane of 1 gives tan
    // 22.5 = 0.414.
    const double top = zNear * std::tan (fovyDegrees * juce::MathConstants<double>::pi / 360.0);
    const double right = top * aspect;
    glFrustum (-right, right, -top, top, zNear, zFar);
}

void CoverFlowProjection::Ortho2D (double left, double right, double bottom, double top)
{
    glOrtho (left, right, bottom, top, -1.0, 1.0);
}

void CoverFlowProjection::PickMatrix (double x, double y, double width, double height, const int viewport[4])
{
    if (width <= 0.0 || height <= 0.0)
        return;
    glTranslated (((double) viewport[2] - 2.0 * (x - (double) viewport[0])) / width,
                  ((double) viewport[3] - 2.0 * (y - (double) viewport[1])) / height, 0.0);
    // The box is stretched over the whole viewport: 2 pixels of 800 scale by 400.
    glScaled ((double) viewport[2] / width, (double) viewport[3] / height, 1.0);
}

} // namespace NORVELL_VEXEL
