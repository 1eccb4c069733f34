#pragma once

namespace NORVELL_VEXEL
{
/** What a block's look at the transport found: the codes the processor's
    play-position pass returns and the MIDI record manager takes. */
enum TransportChange
{
    transportUnchanged = 0,
    transportStarted = 2,
    transportStopped = 4
};

} // namespace NORVELL_VEXEL
