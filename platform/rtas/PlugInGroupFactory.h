#pragma once

namespace platform
{
class CEffectGroupMIDI;

/** Defined by the plug-in: makes its group. Called once by NewPlugIn. */
CEffectGroupMIDI* CreatePlugInGroup();

} // namespace platform
