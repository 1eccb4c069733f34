#pragma once

// A real instance and its editor, rendered block by block on the test's
// thread: what a view does is heard in the instance's output.

#include "EditorTestSupport.h"

#include "VXD/commands/TrackProgramBuilder.h"
#include "VXD/commands/TrackProgramTransfer.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/kernel/KernelBase.h"
#include "VXD/kernel/VXDSoftwareKernel.h"

#include <algorithm>
#include <memory>

namespace vexel_test
{
class EditorPlaybackTest : public EditorTest
{
protected:
    static constexpr double rate = 44100.0;
    static constexpr int block = 64;

    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        editor = OpenEditor (*processor);
        ASSERT_NE (editor, nullptr);
        processor->prepareToPlay (rate, block);
        Pump (50);
    }
    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    /** One host block into `buffer`. */
    void Render()
    {
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }
    /** The loudest sample of the main pair in the last block. */
    float BlockPeak() const { return std::max (buffer.getMagnitude (0, 0, block), buffer.getMagnitude (1, 0, block)); }

    /** Renders until the project's own start-up send is done, as the host's blocks carry it. */
    bool AwaitStartSend()
    {
        NORVELL_VEXEL::VXDUIEventManager& events = *processor->GetUIEventManager();
        return PumpUntil ([&] { Render(); return ! events.IsSendPending(); }, 10000);
    }
    /** The start-up send, then `program` sent to its track until the track plays it. */
    bool Load (NORVELL_VEXEL::TrackProgramBuilder program)
    {
        using NORVELL_VEXEL::KernelBase;
        if (! AwaitStartSend())
            return false;
        const int slot = program.GetTrack() - 1;
        NORVELL_VEXEL::VXDSoftwareKernel& kernel = *processor->GetKernel();
        NORVELL_VEXEL::TrackProgramTransfer transfer (kernel.GetProxy(), std::move (program), (float) rate);
        if (! transfer.Begin())
            return false;
        for (int b = 0; b < 2000; ++b)
        {
            Render();
            if (kernel.GetTrackState (slot) == KernelBase::trackProgramReady)
                transfer.OnTracksReady (1u << slot);
            if (transfer.IsSent() && kernel.GetTrackState (slot) == KernelBase::trackPlayable)
                return true;
        }
        return false;
    }

    std::unique_ptr<NORVELL_VEXEL::VXDAudioProcessor> processor;
    std::unique_ptr<NORVELL_VEXEL::VXDEditorComponent> editor;
    juce::AudioBuffer<float> buffer { 34, block };
};
} // namespace vexel_test
