/*
 * Maps the identity of a connecting controller to the event number a program raises for it, using
 * one fixed table for the plug-in and one for the configuration program.
 */
#include "VXDHWLinkProfile.h"

#include "VXDHWManagerListener.h"

namespace NORVELL_VEXEL
{
int VXDHWLinkProfile::EventFor (VexelIdentity::Member member) const noexcept
{
    switch (member)
    {
        case VexelIdentity::Member::fullSize:         return fullSizeEvent;
        case VexelIdentity::Member::fullSizeMidiMode: return fullSizeMidiModeEvent;
        case VexelIdentity::Member::small:            return smallEvent;
        case VexelIdentity::Member::smallMidiMode:    return smallMidiModeEvent;
        // These two raise no connecting event and fall through to ignored.
        case VexelIdentity::Member::updateMode:
        case VexelIdentity::Member::none:             break;
    }
    return ignored;
}

const VXDHWLinkProfile& VXDHWLinkProfile::PlugIn() noexcept
{
    // The values are positional and follow the order of the struct's fields, so reordering the
    // fields would silently swap events. The table is built on first use and shared afterwards.
    static const VXDHWLinkProfile profile { VXDHWManagerListener::connectedFullSize, VXDHWManagerListener::connectedFullSizeMidiMode,
                                            VXDHWManagerListener::connectedSmall, VXDHWManagerListener::connectedSmallMidiMode,
                                            true };
    return profile;
}

const VXDHWLinkProfile& VXDHWLinkProfile::Studio() noexcept
{
    static const VXDHWLinkProfile profile { VXDHWManagerListener::connectedDrumMachineMode,
                                            VXDHWManagerListener::connectedFullSize, ignored, ignored, false };
    return profile;
}

} // namespace NORVELL_VEXEL
