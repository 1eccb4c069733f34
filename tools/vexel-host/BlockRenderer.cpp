/*
 * Drives a run on the render thread: after optional settling, each block releases closing slots,
 * waits for main-thread events, applies its own events, renders and captures, advances the
 * transport and, with a device, plays the mix. Work for the main thread goes through the
 * handshake's Ask, and that order decides which slots an event can reach. TakeSlots has to come
 * before Run, since it reserves the room that later slots are put in. However the block loop ends,
 * Run finishes the captures and announces the end.
 */
#include "BlockRenderer.h"

#include <algorithm>
#include <iostream>

namespace vexel_host
{
BlockRenderer::BlockRenderer (const Context& context) : c (context)
{
    // Without a device the mix buffers stay empty, so Play may be called only when there is one;
    // Run checks this.
    if (c.device != nullptr)
    {
        mixLeft.assign ((size_t) c.options.blockSizes.GetLargest(), 0.0f);
        mixRight.assign ((size_t) c.options.blockSizes.GetLargest(), 0.0f);
    }
}

bool BlockRenderer::Play (int frames) noexcept
{
    // Just the first frames samples are cleared and played, so frames must not exceed the largest
    // block. With no slots left the device still gets silence, which keeps the run paced.
    std::fill (mixLeft.begin(), mixLeft.begin() + frames, 0.0f);
    std::fill (mixRight.begin(), mixRight.begin() + frames, 0.0f);
    for (auto* slot : slots)
    {
        const auto* const* outputs = slot->GetOutputs();
        for (int i = 0; i < frames; ++i)
        {
            // A plain sum, neither scaled nor clipped: two slots at 0.75 hand 1.5 to the device.
            mixLeft[(size_t) i] += outputs[0][i];
            mixRight[(size_t) i] += outputs[1][i];
        }
    }
    // The probe brackets the device call alone, so the mixing above is not counted as device time.
    if (c.probe != nullptr)
        c.probe->BeginDevice();
    const bool played = c.device->Play (mixLeft.data(), mixRight.data(), frames);
    if (c.probe != nullptr)
        c.probe->EndDevice();
    return played;
}

void BlockRenderer::TakeSlots (const std::vector<std::unique_ptr<HostSlot>>& held, size_t opens)
{
    // Counts every opening of the run and takes nothing off for closings: 2 slots held and 3 opens
    // reserve 5. More openings than that could make push_back allocate on the render thread.
    slots.reserve (held.size() + opens);
    c.handshake.opened.reserve (opens);
    for (const auto& slot : held)
    {
        slots.push_back (slot.get());
        slot->SetRendered (true);
    }
}

void BlockRenderer::Render (HostSlot& slot, float* const* outputs, int frames)
{
    if (c.probe != nullptr)
        c.probe->BeginRender();
    c.routines.RenderAudio (slot.process, slot.GetInputs(), outputs, frames);
    if (c.probe != nullptr)
        c.probe->EndRender();
}

/** Before block 0: renders uncaptured blocks, with the transport held and no
    MIDI due, until every plug-in says it has sent all it had to its engine
    (a project loads through the engine's own blocks). */
void BlockRenderer::Settle()
{
    const auto& options = c.options;
    // Far below zero, so settling time cannot meet the run's own, which starts at 0: even 2^31
    // blocks of 65536 frames add only 2^47. Halving the minimum leaves room to subtract from it
    // without overflow.
    int64_t time = INT64_MIN / 2;
    for (int n = 0; n < options.settleBlocks && ! c.handshake.stop.load(); ++n)
    {
        RenderSettleBlocks (1, time);
        c.handshake.Ask (RenderHandshake::Request::settle);
        // Read straight after Ask, so the main thread's answer must be in by the time Ask returns.
        if (c.handshake.settled)
        {
            std::cout << "settled blocks=" << n + 1 << std::endl;
            // Makes the number of blocks before block 0 independent of when the plug-in settled:
            // with settleBlocks 100 and success at n = 29, 30 are done and 70 more follow.
            if (options.settleExactly)
                RenderSettleBlocks (options.settleBlocks - n - 1, time);
            return;
        }
    }
    // A stop also ends the loop, so the warning is kept for a run that used up its settling
    // blocks.
    if (! c.handshake.stop.load())
        std::cerr << "vexel-host: warning: the plug-in did not settle in " << options.settleBlocks << " blocks; rendering on" << std::endl;
}

void BlockRenderer::RenderSettleBlocks (int count, int64_t& time)
{
    // Taken from the timeline, so settling draws no size from the plan that Run walks.
    const int frames = c.timeline.GetFirstSize();
    for (int n = 0; n < count; ++n)
    {
        for (auto* slot : slots)
        {
            slot->SetRunningTime (time);
            auto* const* inputs = slot->GetInputBuffers();
            std::fill (inputs[0], inputs[0] + frames, 0.0f);
            std::fill (inputs[1], inputs[1] + frames, 0.0f);
            Render (*slot, slot->GetOutputs(), frames);
        }
        // Advanced once per block, after all slots, so they share one running time; the caller's
        // variable moves on, and a second call continues from there.
        time += frames;
    }
}

bool BlockRenderer::ApplyRenderEvents (int64_t block)
{
    using C = ScriptEvent::Command;
    bool applied = true;
    // The whole list is scanned for each block, so events of one block take effect in list order.
    for (const auto& event : c.events)
    {
        if (event.block != block || event.onMainThread)
            continue;
        switch (event.command)
        {
            case C::tempo: c.transport.SetTempo (event.number); break;
            case C::timeSignature: c.transport.SetTimeSignature (event.first, event.second); break;
            case C::play: c.transport.Play(); break;
            case C::stop: c.transport.Stop(); break;
            case C::locate: c.transport.Locate (event.number); break;
            case C::hardwareBuffer: c.hardwareBufferNow.store (event.first); break;
            case C::control:
            case C::bypass:
                // Slot 0 addresses every slot held. A number that matches none is passed over
                // without counting as a refusal.
                for (auto* slot : slots)
                    if (event.slot == 0 || event.slot == slot->GetNumber())
                    {
                        // The bypass index is asked of each slot's own process, while a control
                        // event brings its index in first; second is the value for both.
                        const auto index = event.command == C::bypass ? c.routines.GetMasterBypassControlIndex (slot->process) : event.first;
                        const auto result = c.routines.SetControlValue (slot->process, index, event.second);
                        if (result != kPlugInOk)
                        {
                            // Told to the main thread, which says why and ends the run.
                            HostEventLog::Record refused;
                            refused.kind = HostEventLog::Kind::controlRefused;
                            refused.slot = slot->GetNumber();
                            refused.a = event.line;
                            refused.b = index;
                            refused.c = result;
                            c.log.Append (refused);
                            // Only noted here, so the remaining slots and events are still applied
                            // before the caller learns of the refusal.
                            applied = false;
                        }
                    }
                break;
            default: break;
        }
    }
    return applied;
}

/** Before `block` and before the main thread is asked to destroy them: the
    slots that close at this block stop being rendered. */
void BlockRenderer::ReleaseClosingSlots (int64_t block)
{
    for (const auto& event : c.events)
    {
        if (event.block != block || event.command != ScriptEvent::Command::closeSlot)
            continue;
        const auto found = std::find_if (slots.begin(), slots.end(), [&event] (const HostSlot* s) { return s->GetNumber() == event.first; });
        if (found == slots.end())
            continue;
        auto* slot = *found;
        // The slot leaves the list and its capture is finished before SetRendered (false), so once
        // that flag drops this thread no longer uses it.
        slots.erase (found);
        slot->capture.Finish();
        slot->SetRendered (false);
    }
}

bool BlockRenderer::TakeOnOpenedSlots()
{
    auto& opened = c.handshake.opened;
    if (opened.empty())
        return false;
    for (auto* slot : opened)
    {
        slot->SetRendered (true);
        slots.push_back (slot);
    }
    // Clearing keeps the vector's capacity, so the room reserved in TakeSlots serves later
    // openings too.
    opened.clear();
    return true;
}

void BlockRenderer::Run()
{
    const auto& options = c.options;
    auto& handshake = c.handshake;
    if (options.settleBlocks > 0)
        Settle();
    // Taken after settling, so the cost of settling stays out of the run's figures.
    if (options.usage)
        atFirstBlock = ProcessUsage::Now();

    // The same walk of the plan as the timeline's, a block at a time.
    BlockSizePlan plan = options.blockSizes;
    int64_t start = 0;
    for (int64_t block = 0; block < c.timeline.GetBlockCount() && ! handshake.stop.load(); ++block)
    {
        const auto frames = plan.Next();

        const bool mainEvents = std::any_of (c.events.begin(), c.events.end(), [block] (const ScriptEvent& e) {
            return e.block == block && e.onMainThread;
        });
        // Offline, a sample loaded into a layer reaches the engine through
        // the plug-in's message loop (its sends, their retries and the
        // engine's answers), which the render would otherwise outrun: until
        // the plug-in has sent it all, each block waits for the loop's turn.
        if (! options.IsRealTime()
            && std::any_of (c.events.begin(), c.events.end(), [block] (const ScriptEvent& e) {
                   return e.block == block && e.command == ScriptEvent::Command::loadLayerSample;
               }))
            awaitingSends = true;
        ReleaseClosingSlots (block);
        bool tookOn = false;
        if (mainEvents)
        {
            handshake.Ask (RenderHandshake::Request::mainEvents, block);
            // The opened list is shared with the main thread, hence the lock. New slots join
            // before the render events are applied, so a control aimed at one in this same block
            // reaches it, and it renders from this block on.
            std::lock_guard<std::mutex> guard (handshake.lock);
            tookOn = TakeOnOpenedSlots();
        }
        // A command that failed ends the run before the block it was for.
        if (! ApplyRenderEvents (block) || handshake.stop.load())
            break;
        // The release store follows the events, so a thread that acquires this number also sees
        // what they wrote.
        currentBlock.store (block, std::memory_order_release);

        for (auto* slot : slots)
        {
            // Every slot gets the same start and the same stretch of input, which keeps their
            // outputs aligned for the mix.
            slot->SetRunningTime (start);
            auto* const* inputs = slot->GetInputBuffers();
            c.input.Fill (start, frames, inputs[0], inputs[1]);
            auto* const* outputs = slot->GetOutputs();
            Render (*slot, outputs, frames);
            slot->capture.Append (outputs, frames);
        }
        if (awaitingSends)
        {
            handshake.Ask (RenderHandshake::Request::awaitSends);
            // Stays set until a wait reports that all was sent, so one sample load can hold up
            // several blocks.
            awaitingSends = ! handshake.settled;
        }
        c.transport.Advance (frames);
        start += frames;
        framesRendered.store (start, std::memory_order_relaxed);
        // Playing comes last, so a block on which the device fails has already been captured and
        // counted.
        if (c.device != nullptr && ! Play (frames))
        {
            deviceFailed.store (true, std::memory_order_release);
            break;
        }

        // The first render of a slot asks for its prepare, as at the start.
        if ((block == 0 || tookOn) && options.waitForPrepare)
            handshake.Ask (RenderHandshake::Request::waitPrepared);
    }

    if (options.usage)
        atLastBlock = ProcessUsage::Now();
    // Covers the slots still held; those closed during the run had their captures finished in
    // ReleaseClosingSlots.
    for (auto* slot : slots)
        slot->capture.Finish();

    std::lock_guard<std::mutex> guard (handshake.lock);
    // Set under the lock and then notified, so a thread waiting on it cannot miss the change.
    // Stop, refusal and device failure all leave the loop towards this point.
    handshake.renderFinished = true;
    handshake.changed.notify_all();
}

} // namespace vexel_host
