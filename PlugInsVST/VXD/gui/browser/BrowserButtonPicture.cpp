/*
 * Ranks a button's states through early returns, so a toggled button that is also held down still
 * shows its toggled picture.
 */
#include "BrowserButtonPicture.h"

namespace NORVELL_VEXEL
{
BrowserButtonPicture::Picture BrowserButtonPicture::Choose (bool toggleState, bool buttonDown, bool jogSelected,
                                                            bool isMouseOver) noexcept
{
    if (toggleState)
        return toggledOn;
    if (buttonDown || jogSelected)
        return pressed;
    if (isMouseOver)
        return mouseOver;
    return normal;
}

} // namespace NORVELL_VEXEL
