/*
 * Connects one kernel's sample loader, bank and streams to the shared globals, and defines how
 * sample commands are packed and unpacked. The Make functions put their arguments into message
 * words; RequestSample reverses that packing for a sample request, checks the ranges and hands the
 * request to the bank. The globals point to the bank and the streams from Start until the
 * destructor withdraws them.
 */
#include "VXDKernelSamples.h"

#include "KernelCommands.h"

#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/runtime/KernelGlobals.h"

#include <atomic>

namespace NORVELL_VEXEL
{
namespace
{
constexpr uint8_t stopLoadingCommand = 13;
constexpr uint8_t sampleRequestCommand = 14;
constexpr uint8_t previewSourceCommand = 15;

KernelMessage LongDrumMachineCommand (uint8_t sub, const uint32_t* words, int count) noexcept
{
    KernelMessage message;
    // The size counts one extra word besides the payload, and goes into word 0 whole and into the
    // header as low and high byte: four payload words give 20, so bytes 20 and 0.
    const auto bytes = (uint32_t) (4 + 4 * count);
    message.words[0] = bytes;
    message.words[KernelMessage::headerWord] =
        KernelMessage::MakeHeader (KernelOpcode::Long (KernelOpcode::drumMachineCommand), sub, bytes & 0xff, bytes >> 8);
    for (int i = 0; i < count; ++i)
        message.words[KernelMessage::firstPayloadWord + i] = words[i];
    return message;
}
} // namespace

double VXDKernelSamples::EngineRate::GetEngineSampleRate() const
{
    // Read on the loader's thread; the audio thread changes it only with processing suspended.
    return std::atomic_ref<float> (const_cast<float&> (globals.sampleRate)).load (std::memory_order_relaxed);
}

// Members initialise in declaration order, which must stay engineRate, loader, bank: the loader
// takes the rate source and the bank takes the loader.
VXDKernelSamples::VXDKernelSamples (KernelGlobals& kernelGlobals)
    : globals (kernelGlobals), engineRate (kernelGlobals), loader (engineRate), bank (loader, kernelGlobals)
{
}

VXDKernelSamples::~VXDKernelSamples()
{
    // Each pointer is cleared only while it still refers to this object, so one that has since
    // been set to another object survives.
    if (globals.sampleBank == &bank)
        globals.sampleBank = nullptr;
    if (globals.sampleStreams == &streams)
        globals.sampleStreams = nullptr;
}

void VXDKernelSamples::Start()
{
    globals.sampleBank = &bank;
    globals.sampleStreams = &streams;
    // A fixed seed: the same input renders the same output, bit for bit, run
    // after run (a seed from the clock made a project's plate reverb differ).
    globals.RestartRandom();
    // The thread starts last, once the globals are filled in.
    if (startsLoaderThread)
        loader.StartLoading();
}

int VXDKernelSamples::RequestSample (const uint32_t* words) noexcept
{
    // The signed casts bring back negative values, so a ticket sent as 0xffffffff arrives as -1
    // and a negative index fails the range check below.
    const int instrument = (int) words[0];
    const int layer = (int) words[1];
    const int cell = (int) words[2];
    const int ticket = (int) words[3];
    if (instrument < 0 || instrument >= trackCount || layer < 0 || layer >= SampleInstrumentBank::layerCount || cell < 0
        || cell >= SampleInstrumentBank::matrixSize * SampleInstrumentBank::matrixSize)
        return -1;
    // Marked and counted before the bank answers, so a request it refuses still shows here.
    requested[instrument] = true;
    ++requestCount;
    // Cell 15 with a matrix size of 6 is column 2, row 3.
    return bank.RequestSample (instrument, layer, cell / SampleInstrumentBank::matrixSize,
                               cell % SampleInstrumentBank::matrixSize, ticket);
}

KernelMessage VXDKernelSamples::MakeSampleRequest (int instrument, int layer, int column, int row, int ticket) noexcept
{
    const uint32_t words[sampleRequestWords] = { (uint32_t) instrument, (uint32_t) layer,
                                                 (uint32_t) (column * SampleInstrumentBank::matrixSize + row), (uint32_t) ticket };
    return LongDrumMachineCommand (sampleRequestCommand, words, sampleRequestWords);
}

KernelMessage VXDKernelSamples::MakePreviewCommand (uint32_t handle) noexcept
{
    return LongDrumMachineCommand (previewSourceCommand, &handle, 1);
}

KernelMessage VXDKernelSamples::MakeStopLoading() noexcept
{
    return KernelMessage::MakeShort (KernelOpcode::drumMachineCommand, stopLoadingCommand, 0, 0);
}

} // namespace NORVELL_VEXEL
