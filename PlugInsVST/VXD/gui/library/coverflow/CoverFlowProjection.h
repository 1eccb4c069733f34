#pragma once

namespace NORVELL_VEXEL
{
/** The projection matrices of the cover flow, built on the current GL
    matrix with glFrustum and glOrtho (the fixed-function pipeline has no
    perspective or pick matrix of its own). Call with a GL context current. */
class CoverFlowProjection
{
public:
    static void Perspective (double fovyDegrees, double aspect, double zNear, double zFar);
    static void Ortho2D (double left, double right, double bottom, double top);
    /** Restricts drawing to a width x height box around (x, y) in window coordinates of the viewport. */
    static void PickMatrix (double x, double y, double width, double height, const int viewport[4]);

    CoverFlowProjection() = delete;
};

} // namespace NORVELL_VEXEL
