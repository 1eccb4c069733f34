#pragma once

namespace NORVELL_STUDIO
{
/** Told which control the user wants to edit: clicked on the picture or
    moved on the controller. Kinds: 0 switch, 1 knob, 2 pad, 3 touch pad. */
class GUIControlListener
{
public:
    virtual ~GUIControlListener() = default;
    virtual void ControlSelected (int index, int kind) = 0;
};

} // namespace NORVELL_STUDIO
