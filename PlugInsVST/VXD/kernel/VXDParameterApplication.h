#pragma once

#include "KernelCommands.h"
#include "PluginSoftwareKernel.h"
#include "TapTempo.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class SequencerEngine;
class VXDGlobalInstances;
class VXDKernelBindings;
class VXDKernelMix;
class VXDLanePreview;
class VXDPadModes;
class VXDPageButtons;
class VXDParameterTargets;
class VXDPatternInfoCopier;
class VXDProgram;

/** What the parameter application works on: the kernel's objects and its other parts. */
struct VXDParameterApplicationParts
{
    PluginSoftwareKernel& kernel;
    VXDKernelBindings& bindings;
    SequencerEngine& sequencer;
    VXDProgram (&programs)[PluginSoftwareKernel::trackCount];
    VXDGlobalInstances& globalInstances;
    VXDPatternInfoCopier& copier;
    VXDParameterTargets& targets;
    VXDKernelMix& mix;
    VXDPadModes& padModes;
    VXDPageButtons& pageButtons;
    VXDLanePreview& lanePreview;
};

/** The drum-machine kernel's half of every parameter change (its
    ApplyParameter): first the engine targets the mapper resolves the id to,
    then the kernel's own reaction to the ids that drive the transport, the
    sequencer's bank, pattern, loop and song, the controller's modes and
    buttons, the effects' bypass and the automation lanes. Other parameters
    change through the kernel's parameter path. Audio thread; it may run
    several times per block. */
class VXDParameterApplication : private VXDParameterApplicationParts
{
public:
    using Parts = VXDParameterApplicationParts;

    static constexpr int trackCount = PluginSoftwareKernel::trackCount;
    /** The pending locate position when none is pending (Locate (-1) continues where the sequencer is). */
    static constexpr double noPendingLocate = -1.0;
    /** Posted when live recording starts, with the snapshot of the pattern store. */
    static constexpr uint32_t recordingStartedEvent = KernelEvent::ControllerEventId (KernelEvent::liveRecordingStarted);


    explicit VXDParameterApplication (const Parts& parts) noexcept : Parts (parts) {}

    VXDParameterApplication (const VXDParameterApplication&) = delete;
    VXDParameterApplication& operator= (const VXDParameterApplication&) = delete;

    /** `suspend`: the change comes from a gesture that suspends the id's automation lane. */
    void Apply (int id, float value, bool suspend) noexcept;

    /** The host's locate, taken by the next play; noPendingLocate for none. */
    void SetPendingLocate (double position) noexcept { pendingLocate = position; }
    double GetPendingLocate() const noexcept { return pendingLocate; }

private:
    // The kernel's reactions by id, each true when the id is one of its own:
    // the master filter's kind and the effects' bypass; the next and current
    // bank and pattern and the song; record, play, pause and stop; the loop,
    // the accent mode, the pattern's resolution and length and the step
    // buttons; the controller's selected drum, pad mode, erase, jog wheel,
    // TAP, page buttons and step-key mode.
    bool ReactToMixSetting (int id, float value) noexcept;
    bool ReactToBankPatternOrSong (int id, float value) noexcept;
    bool ReactToTransportControl (int id, float value) noexcept;
    bool ReactToLoopOrSteps (int id, float value) noexcept;
    bool ReactToControllerControl (int id, float value) noexcept;

    void ApplyTransport (float value) noexcept;
    void ApplyTap() noexcept;
    void ApplyEffectsBypass (float value) noexcept;
    void ApplyNextBank (float value) noexcept;
    void ApplyNextPattern (float value) noexcept;
    void ApplySongPosition (int position, bool selectTransport) noexcept;
    void ApplyLaneParameter (int id, bool suspend) noexcept;
    void ReapplyPlayedLanes() noexcept;
    void ReapplyLanesLeftEmpty (int oldBank, int oldPattern, int newBank, int newPattern) noexcept;
    void StartRecordingSnapshot() noexcept;
    void SilenceAllTracks() noexcept;

    double pendingLocate = noPendingLocate;
    TapTempo tapTempo;
    /** The step whose button was pressed last while the pattern length is edited (1-based). */
    int selectedStep = 1;
    int lastLaneBank = 0;
    int lastLanePattern = 0;
};

} // namespace NORVELL_VEXEL
