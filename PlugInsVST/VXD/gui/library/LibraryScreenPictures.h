#pragma once

#include "LibraryListPictures.h"

#include "VXD/gui/widgets/SwitchButtonPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The library screen's embedded pictures as its children take them: the
    lists' rows, the captioned buttons, the numbered drum keys, the power
    switches and the kit icon. */
class LibraryScreenPictures
{
public:
    /** Below this alpha a kit icon's pixel takes no clicks. */
    static constexpr float kitHitThreshold = 0.1f;

    static LibraryListPictures Rows (vexel_resources::LibraryRowStyle style);
    /** Normal, over and pressed of a button of vexel_resources::LibraryButton. */
    static SwitchButtonPictures Button (int button);
    /** Normal, over, and on for drum 0 to 15. */
    static SwitchButtonPictures DrumKey (int drum);
    static SwitchButtonPictures Power();
    /** The kit picture on a kit icon, lighter under the mouse and pressed. */
    static void SetKitPictures (juce::ImageButton& icon);

    LibraryScreenPictures() = delete;
};

} // namespace NORVELL_VEXEL
