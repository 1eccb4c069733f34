#pragma once

#include "VexelIdentity.h"

namespace NORVELL_VEXEL
{
/** What one program's build of the controller link does with an identity
    reply and the small controller's settings replies. The plug-in and the
    full-size controller's configuration program number the same replies
    differently and connect to different models. */
struct VXDHWLinkProfile
{
    static constexpr int ignored = -1;

    /** The event a connecting reply of each member raises; `ignored` leaves the reply unanswered. */
    int fullSizeEvent = ignored;
    int fullSizeMidiModeEvent = ignored;
    int smallEvent = ignored;
    int smallMidiModeEvent = ignored;
    /** Whether the small controller's replies of its held setting reach the bound processor. */
    bool readsSettingsReplies = false;

    /** The event for a connecting member (update mode has its own path), or `ignored`. */
    int EventFor (VexelIdentity::Member member) const noexcept;

    /** The plug-in: 01 02 -> 0, 01 04 -> 2, 02 00 -> 13, 02 01 -> 15. */
    static const VXDHWLinkProfile& PlugIn() noexcept;
    /** The full-size controller's configuration program: 01 04 -> 0, 01 02 -> 1, the small controller ignored. */
    static const VXDHWLinkProfile& Studio() noexcept;
};

} // namespace NORVELL_VEXEL
