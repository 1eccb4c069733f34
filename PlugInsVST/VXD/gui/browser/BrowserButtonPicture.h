#pragma once

namespace NORVELL_VEXEL
{
/** Which of its four pictures a browser image button shows: toggled on
    wins, then pressed (held down, or carrying the jog mark), then the mouse
    over it, else the normal one. */
class BrowserButtonPicture
{
public:
    enum Picture
    {
        toggledOn,
        normal,
        mouseOver,
        pressed
    };

    static Picture Choose (bool toggleState, bool buttonDown, bool jogSelected, bool mouseOver) noexcept;

    BrowserButtonPicture() = delete;
};

} // namespace NORVELL_VEXEL
