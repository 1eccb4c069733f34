#pragma once

#include "PanelPreview.h"

namespace vexel_tools
{
/** A review picture of the small controller as the editor shows it (always
    in skin 0, which the small panel forces): the body with its keys, pads,
    encoders and knob column, jog wheel, step keys and live pad keys placed where
    the small panel's sections lay them out, read from their layout tables
    rather than from the panel's code, so the editor can be checked against it. */
class MiniPanelPreview
{
public:
    static juce::Image Render (const PanelPreview::Lookup& lookup);

    MiniPanelPreview() = delete;
};

} // namespace vexel_tools
