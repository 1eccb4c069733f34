#pragma once

namespace NORVELL_VEXEL
{
/** Which of the delay panel's controls a linked or ping-pong delay leaves
    usable: a link of the two sides makes the right side's time and feedback
    and the ping-pong meaningless; a ping-pong delay cannot be linked. */
class DelayPanelEnables
{
public:
    // Positions in the panel's lists of knobs and toggles.
    static constexpr int linkToggle = 1, pingPongToggle = 2;
    static constexpr int rightTimeKnob = 3, rightFeedbackKnob = 4;

    struct Enables
    {
        bool rightSide = true; // right time, right feedback and ping-pong
        bool link = true;
    };

    /** After the panel shows a slot: only disables, as the slot's switches ask. */
    static Enables AfterBinding (bool link, bool pingPong) noexcept
    {
        Enables e;
        if (link)
            e.rightSide = false;
        else if (pingPong)
            e.link = false;
        return e;
    }

    DelayPanelEnables() = delete;
};

} // namespace NORVELL_VEXEL
