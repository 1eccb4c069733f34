#pragma once

#include "HostEventLog.h"
#include "HostTransport.h"
#include "MidiSchedule.h"
#include "OutputCapture.h"

#include "platform/rtas/PlugInHostInterface.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace vexel_host
{
/** One plug-in slot of the host: the process handle, the services lent to
    it, its MIDI schedule, its buffers and its captured outputs. */
class HostSlot
{
public:
    static constexpr int numInputs = 2;
    static constexpr int maxOutputs = 64;

    struct Settings
    {
        int number = 1;
        int sampleRate = 44100;
        int hardwareBufferSize = 512;
        /** The host's hardware buffer size now, when it may change during the run. */
        const std::atomic<int32_t>* hardwareBufferNow = nullptr;
        int maxBlockSize = 512;
        bool midi = true;
        int frameRateCode = 0;
        int64_t frameOffset = 0;
        /** Paced by an audio device's clock (--gui, --audio-device), not rendering offline. */
        bool realTime = false;
    };

    HostSlot (const Settings& settings, HostTransport& transport, HostEventLog& log);

    HostSlot (const HostSlot&) = delete;
    HostSlot& operator= (const HostSlot&) = delete;

    const PlugInHostServices& GetServices() const noexcept { return services; }
    int GetNumber() const noexcept { return settings.number; }

    PlugInProcess* process = nullptr;
    MidiSchedule midi;
    OutputCapture capture;
    int numOutputs = 0;
    /** Main thread: the prepare has been printed. */
    bool preparedPrinted = false;

    /** Whether the render thread holds this slot. The render thread sets it
        when it takes the slot on and clears it when it lets the slot go; the
        main thread destroys only a slot that has been let go. */
    bool IsRendered() const noexcept { return rendered.load (std::memory_order_acquire); }
    void SetRendered (bool on) noexcept { rendered.store (on, std::memory_order_release); }

    /** Render thread: the running time of the next render call. */
    void SetRunningTime (int64_t time) noexcept { runningTime = time; }
    const float* const* GetInputs() const noexcept { return inputPointers; }
    float* const* GetInputBuffers() noexcept { return inputPointers; }
    float* const* GetOutputs() noexcept { return outputPointers; }

    int64_t GetMidiReads() const noexcept { return midiReads.load (std::memory_order_relaxed); }
    int64_t GetMidiWrites() const noexcept { return midiWrites.load (std::memory_order_relaxed); }

private:
    static int64_t GetRunningTime (void* context);
    static int32_t ReadMidiInput (void* context, int64_t start, int32_t frames, PlugInMidiPacket* packets, int32_t capacity);
    static int32_t WriteMidiOutput (void* context, const PlugInMidiPacket* packet);
    static void GetTransport (void* context, PlugInTransportState* state);
    static int64_t TicksAtSampleLocation (void* context, int64_t location);
    static void GetTimeCode (void* context, int32_t* code, int64_t* offset);
    static void ControlChanged (void* context, int32_t index, int32_t value);
    static void ControlGesture (void* context, int32_t index, int32_t begin);
    static void WindowSizeChanged (void* context, int32_t width, int32_t height);
    static int32_t GetHardwareBufferSize (void* context);
    static int32_t IsRenderingOffline (void* context);

    Settings settings;
    HostTransport& transport;
    HostEventLog& log;
    PlugInHostServices services {};
    int64_t runningTime = 0;
    std::atomic<int64_t> midiReads { 0 }, midiWrites { 0 };
    std::atomic<bool> rendered { false };
    std::vector<std::vector<float>> inputs, outputs;
    float* inputPointers[numInputs] {};
    float* outputPointers[maxOutputs] {};
};

} // namespace vexel_host
