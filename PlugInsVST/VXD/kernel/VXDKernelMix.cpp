/*
 * Carries one block from the sounding voices to the host's output channels. The stages have to run
 * in order, because each reads what the one before left in shared buffers: voices fill
 * filterInputs, the track filters and programs turn them into track outputs, the buses and master
 * chain mix those, and WriteOutputs copies the result out. Flags such as trackHasVoices and
 * trackRendered tell a later stage which buffers belong to this block, so stale ones are neither
 * cleared nor read. The master-filter selector must stay the same between the master stage and
 * WriteOutputs, since both use it to choose the same output pair.
 */
#include "VXDKernelMix.h"

#include "KernelParameterMath.h"
#include "PluginSoftwareKernel.h"
#include "VXDKernelBindings.h"
#include "VXDKernelGlobals.h"
#include "VXDKernelSamples.h"
#include "VXDMetronome.h"
#include "VXDOutputStage.h"
#include "VXDProgram.h"
#include "Voice.h"
#include "VoiceSlotList.h"

#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/filters/MultiModeFilterModule.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/SilenceScan.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using KernelParameterMath::ToInt;

/** A meter value as the GUI shows it: whole dB, -90 for silence. */
int8_t MeterByte (float x) noexcept
{
    constexpr float floorLevel = 3.1622776e-5f; // 10^-4.5
    // Written as a negated comparison so that NaN also counts as silence and never reaches the
    // logarithm. The floor is exactly where the formula gives -90, as 20 * -4.5 = -90.
    if (! (x > floorLevel))
        return -90;
    // The cast truncates towards zero: 0.7 is about -3.1 dB and becomes -3. The upper limit of 127
    // keeps loud values inside int8_t.
    return (int8_t) std::clamp ((int) (20.0f * std::log10 (x)), -90, 127);
}
} // namespace

VXDKernelMix::VXDKernelMix (PluginSoftwareKernel& owner, VXDKernelBindings& kernelBindings, VXDKernelGlobals* globals,
                            VXDProgram (&trackPrograms)[trackCount], VXDGlobalInstances& instances, VXDMetronome& clicks,
                            VXDOutputStage& stage, VXDKernelSamples& kernelSamples) noexcept
    : kernel (owner), bindings (kernelBindings), engineData (globals), programs (trackPrograms), globalInstances (instances),
      metronome (clicks), outputStage (stage), samples (kernelSamples)
{
    for (int s = 0; s < trackCount; ++s)
        for (int side = 0; side < 2; ++side)
        {
            voiceMix[s][side] = PortBuffer (PortBuffer::layoutBlock);
            voiceMix[s][side].referenceCount = 1;
            filteredInputs[s][side] = PortBuffer (PortBuffer::layoutBlock);
            filteredInputs[s][side].referenceCount = 1;
        }
}

// Null entries are skipped, and a zero or negative channel count clears nothing, which
// WriteOutputs relies on when it passes the channels left after the main pair.
void VXDKernelMix::ZeroChannels (int channelCount, float* const* outputs, int frameCount) noexcept
{
    if (outputs == nullptr || frameCount <= 0)
        return;
    // A whole block is cleared by a few vector stores of a known size.
    const bool wholeBlock = frameCount == (int) blockFrames;
    for (int c = 0; c < channelCount; ++c)
        if (outputs[c] != nullptr)
        {
            if (wholeBlock)
                std::memset (outputs[c], 0, blockFrames * sizeof (float));
            else
                std::fill (outputs[c], outputs[c] + frameCount, 0.0f);
        }
}

void VXDKernelMix::RenderFilterInputs() noexcept
{
    // Only inputs that the previous block wrote need clearing, since Add below puts two tracks
    // into each input. Setting the flag without writing, or writing without setting it, would
    // leave old audio in a filter's input.
    for (int k = 0; k < VXDGlobalInstances::trackFilterCount; ++k)
        if (filterInputWritten[k])
        {
            filterInputs[k].Clear();
            filterInputWritten[k] = false;
        }
    std::fill (std::begin (trackHasVoices), std::end (trackHasVoices), false);

    Voice* voices = kernel.GetVoices();
    VoiceSlotList& list = kernel.GetVoiceSlotList();
    VoiceBatch& batch = kernel.GetVoiceBatch();
    batch.Clear();
    int v = list.GetHead();
    // The step count bounds the walk to one visit per possible voice, so even links that form a
    // loop cannot hold up the audio thread. A next index of -1 ends it normally.
    for (int steps = 0; v >= 0 && v < voiceCount && steps < voiceCount; ++steps)
    {
        Voice& voice = voices[v];
        const int track = voice.GetTrack();
        if (PluginSoftwareKernel::IsRenderingVoice (voice))
        {
            // The fade of this block ends the old note; the waiting one starts after it.
            if (voice.GetState() == Voice::stateFastReleaseRequested)
                kernel.PostFastReleaseRestart (v);
            PortBuffer* const mix[2] = { &voiceMix[track][0], &voiceMix[track][1] };
            // The first rendering voice of a track clears the track's mix pair. A track without
            // voices keeps old samples there, so voiceMix may be read only where trackHasVoices is
            // true.
            if (! trackHasVoices[track])
            {
                std::fill (std::begin (mix[0]->values), std::end (mix[0]->values), 0.0f);
                std::fill (std::begin (mix[1]->values), std::end (mix[1]->values), 0.0f);
                trackHasVoices[track] = true;
            }
            // Both amplifiers of a voice mix into the track's input of its filter.
            PortBuffer* const pairs[4] = { mix[0], mix[1], mix[0], mix[1] };
            batch.Add (voice, pairs);
        }
        const VoiceSlotList::Entry* entry = list.GetEntry (v);
        v = entry != nullptr ? entry->next : -1;
    }
    // The batch takes the voices of all tracks before it runs. It has to finish before the sums
    // below, which read the voiceMix buffers handed to it.
    batch.Run();

    for (int t = 0; t < trackCount; ++t)
        if (trackHasVoices[t])
        {
            // Two neighbouring tracks share one dual filter: track 5 feeds filter 2 as unit 1,
            // track 4 the same filter as unit 0. ProcessTrackFilters uses the same mapping to
            // fetch the results, so the two must change together.
            filterInputs[t / 2].Add (t % 2, voiceMix[t][0].values, voiceMix[t][1].values);
            filterInputWritten[t / 2] = true;
        }
}

void VXDKernelMix::ProcessTrackFilters() noexcept
{
    ModuleSlot* filters[VXDGlobalInstances::trackFilterCount];
    for (int k = 0; k < VXDGlobalInstances::trackFilterCount; ++k)
    {
        DualStereoFilterState& filter = globalInstances.GetTrackFilter (k);
        // An unattached filter becomes a null entry rather than being left out, so that filter k
        // still lines up with filterInputs[k].
        filters[k] = filter.IsAttached() ? &filter : nullptr;
    }
    DualStereoFilterModule::ProcessBlocks (filters, filterInputs, VXDGlobalInstances::trackFilterCount);

    for (int s = 0; s < trackCount; ++s)
    {
        // Cleared before the checks below, so a track that is skipped in this block cannot pass on
        // its output from an earlier one.
        trackRendered[s] = false;
        VXDProgram& program = programs[s];
        // A held track keeps sounding through its countdown, so that its fade-out is heard.
        const bool held = kernel.GetTrackState (s) == KernelBase::trackHoldCountdown;
        if (! (kernel.IsTrackPlayable (s) || held) || ! program.IsRunning())
            continue;
        // A track that has played no note yet writes zeros whatever its input.
        if (! program.IsSilent())
        {
            const DualStereoFilterModule::UnitBuffers filtered
                = DualStereoFilterModule::GetUnitBuffers (globalInstances.GetTrackFilter (s / 2), s % 2);
            std::memcpy (filteredInputs[s][0].values, filtered.left, sizeof (filteredInputs[s][0].values));
            std::memcpy (filteredInputs[s][1].values, filtered.right, sizeof (filteredInputs[s][1].values));
        }
        PortBuffer* const pair[2] = { &filteredInputs[s][0], &filteredInputs[s][1] };
        program.Process (1, kernel.GetTrackOutputArea (s), pair);
        // Tells ProcessBusesAndMaster that the program's output samples are from this block.
        trackRendered[s] = true;
    }
}

// Mixer inputs are the tracks first, then the two effect returns, then unused slots. The send
// mixers run first, the return effects process their outputs, and only then can the main mix run,
// since it takes the returns as inputs.
void VXDKernelMix::ProcessBusesAndMaster() noexcept
{
    using G = VXDGlobalInstances;
    static constexpr float unityGains[Mixer20State::inputCount] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                                     1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    const float master = globalInstances.GetMasterLevel();

    Mixer20Module::Input inputs[Mixer20State::inputCount];
    for (int s = 0; s < trackCount; ++s)
    {
        float* left = nullptr;
        float* right = nullptr;
        // A silent track is told once, here, rather than found by each of the three mixers.
        if (trackRendered[s] && ! programs[s].IsSilent() && programs[s].GetOutputSamples (left, right)
            && ! (SilenceScan::IsSilent (left, blockFrames) && SilenceScan::IsSilent (right, blockFrames)))
            inputs[s] = { left, right };
        else
            inputs[s] = { SilentSamples(), SilentSamples() };
    }
    // The return slots are silent too while the send buses are mixed, so no return feeds back into
    // a send.
    for (int k = trackCount; k < Mixer20State::inputCount; ++k)
        inputs[k] = { SilentSamples(), SilentSamples() };

    // The send buses and the returns.
    Mixer20Module::ProcessBlock (globalInstances.GetMixer (G::send1Mixer), inputs, unityGains, master);
    Mixer20Module::ProcessBlock (globalInstances.GetMixer (G::send2Mixer), inputs, unityGains, master);
    for (int r = 0; r < 2; ++r)
    {
        const int mixer = r == 0 ? G::send1Mixer : G::send2Mixer;
        const int effect = r == 0 ? G::return1Effect : G::return2Effect;
        PortBuffer* in[2] = { globalInstances.GetMixerOutput (mixer, 0), globalInstances.GetMixerOutput (mixer, 1) };
        PortBuffer* out[2] = { globalInstances.GetEffectOutput (effect, 0), globalInstances.GetEffectOutput (effect, 1) };
        EffectSlot::Process (globalInstances.GetEffect (effect), in, out, blockFrames);
        // Return 1 takes the first slot after the tracks and return 2 the next, replacing the
        // silence the send mixers saw there.
        inputs[trackCount + r] = { out[0]->values, out[1]->values };
    }

    // The main mix and the auxiliary buses.
    Mixer20Module::ProcessBlock (globalInstances.GetMixer (G::mainMixer), inputs, unityGains, master);

    // Master effects, beat repeater, master filter.
    PortBuffer* chain[2] = { globalInstances.GetMixerOutput (G::mainMixer, 0), globalInstances.GetMixerOutput (G::mainMixer, 1) };
    // Each effect's output pair becomes the next one's input, so the order of this list is the
    // order of the signal. Afterwards chain points at master effect 2's output.
    for (int e : { (int) G::master1Effect, (int) G::master2Effect })
    {
        PortBuffer* out[2] = { globalInstances.GetEffectOutput (e, 0), globalInstances.GetEffectOutput (e, 1) };
        EffectSlot::Process (globalInstances.GetEffect (e), chain, out, blockFrames);
        chain[0] = out[0];
        chain[1] = out[1];
    }

    PortBuffer* repeated[2] = { globalInstances.GetRepeaterOutput (0), globalInstances.GetRepeaterOutput (1) };
    if (ModuleSlot* repeater = globalInstances.GetBeatRepeater(); repeater != nullptr && repeater->IsAttached())
    {
        repeater->SetOutput (0, repeated[0]);
        repeater->SetOutput (1, repeated[1]);
        ModuleDispatch::ProcessEffect (*repeater, chain, blockFrames);
    }
    else
    {
        // Without a running repeater the signal is copied on, so the master filter below can read
        // the repeater's output pair in either case.
        std::memcpy (repeated[0]->values, chain[0]->values, sizeof (repeated[0]->values));
        std::memcpy (repeated[1]->values, chain[1]->values, sizeof (repeated[1]->values));
    }

    if (masterFilterSelector == 1 && globalInstances.HasMultiModeFilter())
    {
        MultiModeFilterInputs filterIn;
        filterIn.left = repeated[0]->values;
        filterIn.right = repeated[1]->values;
        MultiModeFilterModule::ProcessBlock (globalInstances.GetMultiModeFilter(), filterIn);
    }
    else if (masterFilterSelector == 1)
    {
        // The multimode filter is selected but its kind is not attached: the signal passes
        // unfiltered into the multimode outputs, because GetBusBuffers looks only at the selector
        // and reads that pair regardless.
        std::memcpy (globalInstances.GetMultiModeOutput (0)->values, repeated[0]->values, sizeof (repeated[0]->values));
        std::memcpy (globalInstances.GetMultiModeOutput (1)->values, repeated[1]->values, sizeof (repeated[1]->values));
    }
    else
    {
        StereoFilterInputs filterIn;
        filterIn.left = repeated[0]->values;
        filterIn.right = repeated[1]->values;
        filterIn.cutoffModulation = 0.0f;
        filterIn.resonanceModulation = 0.0f;
        filterIn.level = 1.0f;
        StereoFilterModule::ProcessBlock (globalInstances.GetStereoFilter(), filterIn);
    }

    meterMilliseconds += engineData->blockMilliseconds;
    if (meterMilliseconds >= meterReportMilliseconds)
    {
        // The time restarts from zero instead of keeping the excess, so the interval is rounded up
        // to whole blocks: blocks of 3 ms give a report every 7 blocks, or 21 ms. It restarts
        // before the message is allocated, so a report that gets no message is dropped and not
        // tried again in the next block.
        meterMilliseconds = 0.0f;
        PostMeterReport();
    }
}

// The 52 bytes are 13 words: size, event id and 11 words of levels. Each level word holds two
// left/right pairs, which gives room for 22.
void VXDKernelMix::PostMeterReport() noexcept
{
    KernelMessage* message = kernel.AllocOutgoing (meterReportBytes);
    if (message == nullptr)
        return;
    const float (*meters)[2] = Mixer20Module::GetMeters (globalInstances.GetMixer (VXDGlobalInstances::mainMixer));
    message->words[0] = meterReportBytes;
    message->words[1] = meterReportEvent;
    for (int p = 0; p < Mixer20State::meterCount; ++p)
    {
        // The cast to uint8_t stops a negative level from spreading its sign bits over its
        // neighbours. Left -6 dB is 0xFA and right -90 dB is 0xA6, so the pair is 0xA6FA.
        const uint32_t pair = (uint32_t) (uint8_t) MeterByte (meters[p][0]) | ((uint32_t) (uint8_t) MeterByte (meters[p][1]) << 8);
        // Even pairs take the low half of a word, odd pairs the high half: pair 5 goes to word 4,
        // shifted by 16. The OR counts on the level words starting at zero.
        message->words[2 + p / 2] |= pair << (16 * (p % 2));
    }
    // Four level bytes can together happen to equal the queue's empty marker. Such a word is sent
    // as 0 instead, which the format reads as 0 dB for all four levels.
    for (int w = 2; w < meterReportBytes / 4; ++w)
        if (message->words[w] == KernelMessageQueue::emptyMarker)
            message->words[w] = 0;
}

// Both pointers start at the shared silent buffer, so callers can read the result without a null
// check. That is also what they get for a bus number out of range, or for bus 0 when the stereo
// filter is selected but not attached. Callers must not write through these pointers.
void VXDKernelMix::GetBusBuffers (int bus, PortBuffer*& left, PortBuffer*& right) noexcept
{
    left = SilentAudioBuffer();
    right = SilentAudioBuffer();
    if (bus == 0)
    {
        if (masterFilterSelector == 1)
        {
            left = globalInstances.GetMultiModeOutput (0);
            right = globalInstances.GetMultiModeOutput (1);
        }
        else if (globalInstances.GetStereoFilter().IsAttached())
        {
            left = globalInstances.GetStereoFilterOutput (0);
            right = globalInstances.GetStereoFilterOutput (1);
        }
        return;
    }
    if (bus >= 1 && bus <= auxiliaryPairCount)
    {
        ModuleSlot& mixer = globalInstances.GetMixer (VXDGlobalInstances::mainMixer);
        // The mixer counts its auxiliary buses from 0, so bus 3 here is its bus 2.
        left = Mixer20Module::GetBus (mixer, bus - 1, 0);
        right = Mixer20Module::GetBus (mixer, bus - 1, 1);
    }
}

void VXDKernelMix::WriteOutputs (int channelCount, float* const* outputs, int frameCount) noexcept
{
    // The mix buffers hold one block, so a longer request is cut to blockFrames and the samples
    // beyond that are left untouched.
    const int frames = std::clamp (frameCount, 0, (int) blockFrames);
    // The main pair is copied over whole below; the others start from zeros.
    const int copiedChannels = std::clamp (channelCount, 0, 2);
    if (outputs != nullptr)
        ZeroChannels (channelCount - copiedChannels, outputs + copiedChannels, frames);

    PortBuffer* busLeft = nullptr;
    PortBuffer* busRight = nullptr;
    GetBusBuffers (0, busLeft, busRight);
    // The main pair is worked on in its own copy, because the preview and the output stage change
    // samples in place and the bus may be the shared silent buffer. This part runs even when there
    // are no output channels.
    std::memcpy (mainLeft, busLeft->values, sizeof (mainLeft));
    std::memcpy (mainRight, busRight->values, sizeof (mainRight));
    samples.MixPreview (mainLeft, mainRight);
    outputStage.Process (mainLeft, mainRight, globalInstances.GetMasterLevel(), globalInstances.IsSoftClipOn());

    if (outputs == nullptr)
        return;
    if (channelCount > 0 && outputs[0] != nullptr)
        std::memcpy (outputs[0], mainLeft, (size_t) frames * sizeof (float));
    if (channelCount > 1 && outputs[1] != nullptr)
        std::memcpy (outputs[1], mainRight, (size_t) frames * sizeof (float));

    // Each auxiliary pair that some track is routed to, once. A bus no input
    // was added to holds zeros: with finite gains its sum changes no sample.
    const uint32_t written = Mixer20Module::GetWrittenBuses (globalInstances.GetMixer (VXDGlobalInstances::mainMixer));
    // Bit n stands for auxiliary pair n + 1. Zero times an infinite or NaN gain is NaN, so with
    // such gains no bus may be skipped and every bit is set. With two channels or fewer there is
    // no auxiliary pair, and the empty mask also saves the routing reads below.
    const uint32_t audible = channelCount <= 2 ? 0u : (outputStage.AreFrameGainsFinite() ? written : ~0u);
    uint32_t routed = 0;
    for (int t = 0; t < trackCount && audible != 0; ++t)
    {
        const int pair = ToInt (bindings.ReadParameter (P::outputRouting + t));
        // Several tracks routed to one pair set the same bit, so its bus is added once. Pair 0,
        // the main output, is already written and is left out here.
        if (pair >= 1 && pair <= auxiliaryPairCount)
            routed |= 1u << pair;
    }
    for (int pair = 1; pair <= auxiliaryPairCount && routed != 0; ++pair)
    {
        // The two masks are offset by one: pair 3 is bit 3 of routed but bit 2 of audible. It
        // plays on channels 6 and 7, so it needs at least 8 channels and is skipped as a whole if
        // the second one does not exist.
        if ((routed & (1u << pair)) == 0 || (audible & (1u << (pair - 1))) == 0 || 2 * pair + 1 >= channelCount)
            continue;
        float* left = outputs[2 * pair];
        float* right = outputs[2 * pair + 1];
        GetBusBuffers (pair, busLeft, busRight);
        for (int i = 0; i < frames; ++i)
        {
            // The gains come from the output stage, so its Process call above has to come first.
            const float g = outputStage.GetFrameGain (i);
            if (left != nullptr)
                left[i] += busLeft->values[i] * g;
            if (right != nullptr)
                right[i] += busRight->values[i] * g;
        }
    }

    // The click is added after the output stage, so neither the master level nor the soft clip
    // affects it. Render is called before the output choice is looked at, so the click runs on
    // even when its pair does not exist.
    if (metronome.IsPlaying() && metronome.Render (bindings.ReadParameter (P::clickVolume), clickLeft, clickRight))
    {
        const int pair = ToInt (bindings.ReadParameter (P::clickOutput));
        // Pair 0 is the main output. Both channels of the pair must exist, so a single output
        // channel gets no click.
        if (pair >= 0 && 2 * pair + 1 < channelCount)
            for (int side = 0; side < 2; ++side)
                if (float* out = outputs[2 * pair + side])
                {
                    const float* click = side == 0 ? clickLeft : clickRight;
                    for (int i = 0; i < frames; ++i)
                        out[i] += click[i];
                }
    }
}

} // namespace NORVELL_VEXEL
