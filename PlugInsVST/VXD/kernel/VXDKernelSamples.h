#pragma once

#include "VXD/parameters/ParameterId.h"
#include "KernelSampleStreams.h"
#include "VXDPreviewPlayer.h"

#include "VXD/modules/samples/SampleInstrumentBank.h"
#include "VXD/streaming/EngineSampleRateSource.h"
#include "VXD/streaming/VXDSampleLoader.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
struct KernelMessage;

/** The samples of one drum-machine kernel: the sample loader with the
    sample-instrument bank that plays its slots, the stream server access of
    the sample players, the browser's preview, and what the kernel's sample
    commands ask of them (extended sub-commands 13 to 15).

    The bank and the loader live side by side here rather than one inside the
    other: the bank is module code, which sits below the loader. */
class VXDKernelSamples
{
public:
    static constexpr int trackCount = ParameterIds::trackCount;
    /** Words of a sample request after its header: instrument, layer, cell, ticket. */
    static constexpr int sampleRequestWords = 4;

    explicit VXDKernelSamples (KernelGlobals& globals);
    ~VXDKernelSamples();

    VXDKernelSamples (const VXDKernelSamples&) = delete;
    VXDKernelSamples& operator= (const VXDKernelSamples&) = delete;

    /** Message thread, at the kernel's start: hands the bank and the streams
        to the globals, seeds the engine's generator and starts the loader. */
    void Start();
    /** Before Start: whether Start starts the loader's thread (tests that run
        the loader's loop by hand say no). */
    void SetStartsLoaderThread (bool starts) noexcept { startsLoaderThread = starts; }

    //==========================================================================
    // Audio thread.

    /** Sub-command 13: the loader drops what is queued after its current load. */
    void StopLoading() noexcept { bank.StopLoading(); }

    /** Sub-command 14: words instrument (0 to 15), layer (0 to 5), cell
        (column x 6 + row) and the ticket the loader staged the file under
        (-1: empty the cell). Marks the instrument's track as having asked for
        a sample and counts the request. 0, or -1 for words outside their range
        or a request the loader refused. */
    int RequestSample (const uint32_t* words) noexcept;

    /** Sub-command 15. */
    void TakePreviewSource (uint32_t handle) noexcept { preview.Take (handle); }
    void MixPreview (float* left, float* right) noexcept { preview.Mix (left, right); }

    /** A track hold: n = track clears that instrument's cells, 0 all of them. */
    void ClearInstrument (int n) noexcept { bank.ClearInstrument (n); }

    //==========================================================================
    bool IsSampleRequested (int track) const noexcept { return track >= 1 && track <= trackCount && requested[track - 1]; }
    int GetRequestCount() const noexcept { return requestCount; }
    VXDSampleLoader& GetLoader() noexcept { return loader; }
    SampleInstrumentBank& GetBank() noexcept { return bank; }
    const VXDPreviewPlayer& GetPreview() const noexcept { return preview; }

    /** The commands that reach these from the GUI side (long drum-machine commands). */
    static KernelMessage MakeSampleRequest (int instrument, int layer, int column, int row, int ticket) noexcept;
    static KernelMessage MakePreviewCommand (uint32_t handle) noexcept;
    static KernelMessage MakeStopLoading() noexcept;

private:
    /** The engine rate the loader converts to, read when it loads. */
    class EngineRate : public EngineSampleRateSource
    {
    public:
        explicit EngineRate (const KernelGlobals& kernelGlobals) : globals (kernelGlobals) {}
        double GetEngineSampleRate() const override;

    private:
        const KernelGlobals& globals;
    };

    KernelGlobals& globals;
    EngineRate engineRate;
    VXDSampleLoader loader;
    SampleInstrumentBank bank;
    KernelSampleStreams streams;
    VXDPreviewPlayer preview;
    bool requested[trackCount] {};
    int requestCount = 0;
    bool startsLoaderThread = true;
};

} // namespace NORVELL_VEXEL
