#pragma once

#include "PluginSoftwareKernel.h"

namespace NORVELL_VEXEL
{
class SequencerEngine;
class VXDGlobalInstances;
class VXDKernelBindings;
class VXDProgram;

/** What the drum-machine kernel does with a note command before the engine
    plays it: while recording, the note goes to the sequencer's recorder (which
    consumes it in erase mode); the roller takes the pads' notes and
    aftertouch while it runs; and a note-on cuts the sounding notes of every
    track that shares a choke group with a track that plays it. Audio thread. */
class VXDNoteInterception
{
public:
    static constexpr int trackCount = PluginSoftwareKernel::trackCount;
    static constexpr int voiceCount = PluginSoftwareKernel::voiceCount;

    VXDNoteInterception (PluginSoftwareKernel& kernel, VXDKernelBindings& bindings, SequencerEngine& sequencer,
                         VXDProgram (&programs)[trackCount], VXDGlobalInstances& globalInstances) noexcept;

    VXDNoteInterception (const VXDNoteInterception&) = delete;
    VXDNoteInterception& operator= (const VXDNoteInterception&) = delete;

    /** True when the note is consumed (not played). `opcode`: 18 host, 91 GUI
        and controller, 92 sequencer. */
    bool InterceptNote (int b1, int b2, int b3, int opcode) noexcept;

private:
    void ChokeTracks (int note) noexcept;

    PluginSoftwareKernel& kernel;
    VXDKernelBindings& bindings;
    SequencerEngine& sequencer;
    VXDProgram (&programs)[trackCount];
    VXDGlobalInstances& globalInstances;
};

} // namespace NORVELL_VEXEL
