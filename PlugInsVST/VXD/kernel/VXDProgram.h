#pragma once

#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "Program.h"

namespace NORVELL_VEXEL
{
/** The program of one drum-machine track: the base program with its two insert
    effects (Effect containers for instances 49 and 50) chained after the
    track's filtered input, four buffers of its own (insert 1's output pair and
    the track's output pair) and a silence flag that keeps the track silent from
    construction, or from MarkSilent, until its first note-on. It initialises
    the sample-instrument records of its track at kernel start and whenever its
    effects are reset. */
class VXDProgram : public Program
{
public:
    static constexpr int insertCount = 2;

    VXDProgram() noexcept;
    ~VXDProgram() override;

    void OnInit() noexcept override;
    void InitEffects() noexcept override;
    void ResetEffects() noexcept override;
    bool GetOutputBuffers (PortBuffer*& left, PortBuffer*& right) noexcept override;
    bool GetOutputSamples (float*& left, float*& right) noexcept override;
    int OnNote (int note, int velocity, bool on) noexcept override;
    /** Phase 1: insert 1 on the input pair, insert 2 on insert 1's output into
        the track's output pair; zeros while the track is silent. */
    void Process (int phase, float* outputArea, PortBuffer* const* inputPair) noexcept override;
    /** 49 and 50: the insert containers; no other module. */
    ModuleSlot* GetModule (int instance) noexcept override;

    /** One insert (0 or 1) on two inputs into its output buffers. */
    void RunInsert (int insert, PortBuffer* const* inputs) noexcept;
    void MarkSilent() noexcept { silent = true; }
    bool IsSilent() const noexcept { return silent; }
    /** The gate level of the first voice that plays this note on this track, else 0. */
    float GetNoteLevel (int note) const noexcept;
    /** The Sample, SampleZone, SampleZoneGroup and SampleInstrument records of
        the track with their headers and defaults. */
    void InitSampleHeaders() noexcept;

    EffectContainer& GetInsert (int insert) noexcept { return inserts[insert & 1]; }

private:
    void ResetSampleRecords (bool withInstrument) noexcept;
    void SilenceBuffers() noexcept;

    EffectContainer inserts[insertCount];
    PortBuffer insertOutputs[2];
    PortBuffer trackOutputs[2];
    bool silent = true;
    /** The track's output pair holds zeros from a silent block (or a reset) and nothing wrote it since. */
    bool outputsZero = false;
};

} // namespace NORVELL_VEXEL
