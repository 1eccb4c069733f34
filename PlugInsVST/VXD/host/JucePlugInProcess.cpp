/*
 * Connects one audio processor to the host library's process. Create starts the toolkit's GUI
 * support and builds the process, and EffectInit then adds controls, MIDI nodes and stems. The
 * first RenderAudio finds nothing prepared, passes its input through and raises a flag; Idle sees
 * the flag and posts the update that runs Prepare on the message thread. Later renders gather host
 * MIDI in midiEvents, run the processor on channelBuffer and send back the audio and the events it
 * left. Parameter values cross in both directions through HostControlValue, and chunkBlock carries
 * a captured state from GetChunkSize to GetChunk.
 */
#include "JucePlugInProcess.h"

#include "HostControlValue.h"
#include "HostPlayPosition.h"
#include "HostTestProbe.h"
#include "StateLoadOutcome.h"
#include "JucePlugInGroup.h"

#include "VXD/parameters/ParameterId.h"

#include "platform/rtas/CAOSInfo.h"
#include "platform/rtas/CPluginControl_OnOff.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// The binding speaks the toolkit's indexed parameter interface, which the
// processor implements.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace NORVELL_VEXEL
{
namespace
{
// Counts every constructed process, even one whose factory gave no processor, so that the
// destructor's decrement always has its match.
int liveProcesses = 0;

/** Room for every packet of a full input node, so the render path never grows it. */
constexpr int midiBufferBytes = JucePlugInProcess::midiBufferPackets * 16;
} // namespace

JucePlugInProcess::JucePlugInProcess (bool hasMIDI, ProcessorFactory factory)
    : platform::CEffectProcessMIDI (hasMIDI),
      platform::CEffectProcessRTAS (hasMIDI),
      midiInputPackets (size_t (midiBufferPackets))
{
    // Prepared implies a processor: Prepare refuses to run without one, and RenderAudio relies on
    // this by using the pointer unchecked once IsPrepared is true.
    prepared = false;
    sampleRate = defaultSampleRate;
    processor.reset (factory != nullptr ? factory() : nullptr);
    // Each of the three buffers gets 8192 * 16 = 131072 bytes. A MidiBuffer event takes six bytes
    // of position and size plus its data, so a full node of four-byte packets needs 81920.
    midiEvents.ensureSize (midiBufferBytes);
    pieceEvents.ensureSize (midiBufferBytes);
    pieceOutputEvents.ensureSize (midiBufferBytes);
    DefineChunk (stateChunkType, stateChunkName, stateChunkValue);
    ++liveProcesses;
}

JucePlugInProcess::~JucePlugInProcess()
{
    // A prepare still posted to the message thread must not run on an object that is being
    // destroyed.
    cancelPendingUpdate();

    if (IsMIDILoggedIn())
        MIDILogOut();
    // The input node was given the storage of midiInputPackets, so it goes while that vector still
    // exists. Without a transport, getPosition falls back to its defaults.
    midiTransport.reset();
    midiInput.reset();
    midiOutput.reset();

    if (processor != nullptr)
    {
        // The processor holds plain pointers to this object as listener and play head. Both are
        // withdrawn before it is released, so its shutdown cannot call back into a half-destroyed
        // process.
        processor->removeListener (this);
        processor->setPlayHead (nullptr);
        // Pairs with prepareToPlay, which has run just when the prepared flag is set.
        if (IsPrepared())
            processor->releaseResources();
        processor.reset();
    }

    // Comes after the processor is deleted, because the processor may need the toolkit up to its
    // last moment.
    if (--liveProcesses == 0)
        juce::shutdownJuce_GUI();
}

JucePlugInProcess* JucePlugInProcess::Create (ProcessorFactory factory)
{
    // Comes before the construction, since the factory runs inside the constructor and its
    // processor may already use the toolkit.
    juce::initialiseJuce_GUI();
    auto process = std::make_unique<JucePlugInProcess> (true, factory);
    if (process->GetProcessor() == nullptr)
        return nullptr; // the destructor ends the GUI support again when this was the only one
    // Ownership passes to the caller, who must delete the process.
    return process.release();
}

int JucePlugInProcess::GetLiveProcessCount() noexcept
{
    return liveProcesses;
}

void JucePlugInProcess::EffectInit()
{
    if (processor == nullptr)
        return;

    // Fixes the layout of 2 inputs and 34 outputs but keeps the processor's own rate and block
    // size; Prepare supplies the host's values later.
    processor->setPlayConfigDetails (numInputs, numOutputs, processor->getSampleRate(), processor->getBlockSize());

    // Goes in ahead of the parameter controls, so that bypass is control 1 and parameter i is
    // control i + 2. SetControlValue and the listener callbacks count on this order.
    AddControl (new platform::CPluginControl_OnOff (bypassControlId, bypassControlNames, 0, 1, 0, 0));
    DefineMasterBypassControlIndex (bypassControlIndex);

    const auto parameters = processor->getNumParameters();
    for (int i = 0; i < parameters; ++i)
        AddControl (new JucePluginControl (*processor, i));

    if (MIDILogIn())
    {
        // The type name comes as a length byte followed by its characters. A length of 5 copies
        // bytes 1 to 5 into name, whose zero fill then ends the string. The extra byte in both
        // arrays leaves room for 63 characters.
        unsigned char typeName[maxMidiNodeNameLength + 1] = {};
        GetProcessTypeName (typeName, maxMidiNodeNameLength);
        char name[maxMidiNodeNameLength + 1] = {};
        std::memcpy (name, typeName + 1, typeName[0]);

        midiInput = std::make_unique<platform::CEffectMIDIOtherBufferedNode> (
            GetMIDIWorld(), midiBufferPackets, platform::CEffectMIDIWorld::localNode, name, midiInputPackets.data());
        midiInput->Initialize (midiInputInitMode, true);

        midiOutput = std::make_unique<platform::CEffectMIDIRTASBufferedOutputNode> (GetMIDIWorld(), name, midiBufferPackets);
        midiOutput->Initialize (true);
    }

    // For k = 1 the stem is named "Vexel Aux 1" and gets number 3; for k = 16 it gets 33. The step
    // of two matches the channel count: 2 + 16 * 2 = 34.
    for (int k = 1; k <= numAuxStems; ++k)
    {
        char stemName[64];
        std::snprintf (stemName, sizeof (stemName), auxStemNameFormat, JucePlugInGroup::productName, k);
        AddAuxOutputStem (new platform::CAOSInfo (auxStemFormat, 2 * k + 1, stemName, auxStemFlag));
    }

    if (auto* world = GetMIDIWorld())
        midiTransport = std::make_unique<platform::CEffectMIDITransport> (world);

    // Done once the controls exist, so a parameter change announced from here on has a control to
    // go to.
    processor->setPlayHead (this);
    processor->addListener (this);

    // Given to the processor as it is, without the HostControlValue conversion that host values
    // pass through in SetControlValue.
    processor->setParameter (ParameterIds::syncMode, synchronisationModeValue);
}

void JucePlugInProcess::Idle()
{
    // The render thread only raises the request; the toolkit message that
    // runs the prepare is posted from here, on the message thread.
    if (prepareRequested.exchange (false, std::memory_order_acq_rel) && ! IsPrepared())
        triggerAsyncUpdate();
    PublishChangedControlValues();
}

void JucePlugInProcess::handleAsyncUpdate()
{
    Prepare();
}

// Runs on the message thread by way of handleAsyncUpdate. A second call does nothing, so a request
// raised again while the first was pending is harmless.
void JucePlugInProcess::Prepare()
{
    if (IsPrepared() || processor == nullptr)
        return;

    sampleRate = (double) GetSampleRate();
    preparedBlockSize = GetHardwareBufferSize();
    // The piece loop in ProcessWithProcessor advances by this capacity, so a hardware buffer size
    // of 0 must become 1 or the loop would never end.
    channelCapacity = std::max (1, preparedBlockSize);
    // Allocates here so that ProcessPiece can later shrink the buffer within the same memory on
    // the render thread.
    channelBuffer.setSize (numOutputs, channelCapacity);
    processor->setPlayConfigDetails (numInputs, numOutputs, sampleRate, preparedBlockSize);
    processor->prepareToPlay (sampleRate, preparedBlockSize);
    // Must stay last: the release store pairs with the acquire load in IsPrepared, so a render
    // thread that sees true also sees the finished buffer, capacity and processor set-up.
    prepared.store (true, std::memory_order_release);
}

void JucePlugInProcess::RenderAudio (const float* const* inputs, float* const* outputs, int32_t frames)
{
    if (frames <= 0 || outputs == nullptr)
        return;

    if (! IsPrepared())
    {
        // The flag is raised again by each unprepared render, and until the prepare has run the
        // host hears its input unchanged.
        prepareRequested.store (true, std::memory_order_release);
        WriteBypassOutput (inputs, outputs, frames);
        return;
    }

    // Returns before any MIDI is read or sent, so a bypassed block neither takes packets from the
    // input node nor posts any.
    if (IsBypassed())
    {
        WriteBypassOutput (inputs, outputs, frames);
        return;
    }

    // The host's non-real-time flag, as the toolkit's processors read it.
    if (const bool offline = IsHostRenderingOffline(); processor->isNonRealtime() != offline)
        processor->setNonRealtime (offline);

    // ReadHostMidi appends to this buffer, so it has to start empty.
    midiEvents.clear();
    ReadHostMidi (frames);
    ProcessWithProcessor (inputs, outputs, frames);
    WriteHostMidi();
    midiEvents.clear();
}

// Outputs 0 and 1 get their inputs, or silence where an input is missing, and outputs 2 to 33 get
// silence. The counter covers unprepared renders as well as bypassed ones.
void JucePlugInProcess::WriteBypassOutput (const float* const* inputs, float* const* outputs, int32_t frames) noexcept
{
    bypassRenders.fetch_add (1, std::memory_order_relaxed);
    for (int c = 0; c < numOutputs; ++c)
    {
        if (outputs[c] == nullptr)
            continue;
        const float* input = c < numInputs && inputs != nullptr ? inputs[c] : nullptr;
        if (input == nullptr)
            std::fill_n (outputs[c], frames, 0.0f);
        else if (input != outputs[c])
            std::copy_n (input, frames, outputs[c]);
    }
}

void JucePlugInProcess::ReadHostMidi (int32_t frames) noexcept
{
    if (midiInput == nullptr)
        return;

    // The schedule-ahead time follows the hardware buffer size, and the node is told when the two
    // differ rather than on every block.
    const auto hardwareBufferSize = GetHardwareBufferSize();
    if (midiInput->GetScheduleAheadTime() != hardwareBufferSize)
        midiInput->SetScheduleAheadTime (hardwareBufferSize);

    int32_t count = 0;
    if (! midiInput->FillBuffer (GetRunningTime(), frames, count))
        return;

    const auto* packets = midiInput->GetPackets();
    for (int32_t i = 0; i < count; ++i)
    {
        const auto& packet = packets[i];
        const auto bytes = std::min (packet.length, (int32_t) maxMidiPacketBytes);
        if (bytes <= 0)
            continue;
        // Keeps the position inside this call: with 512 frames, a stamp of 600 becomes 511 and -3
        // becomes 0. An event outside the range would fall into no piece of a split call and be
        // lost. RenderAudio has already turned away frames below 1, so the upper limit is never
        // negative.
        const auto position = std::clamp (packet.timeStamp, 0, frames - 1);
        midiEvents.addEvent (packet.data, bytes, position);
    }
}

void JucePlugInProcess::ProcessWithProcessor (const float* const* inputs, float* const* outputs, int32_t frames) noexcept
{
    // The render thread never waits for the message thread: a block that
    // finds the callback lock held (a state reload or a prepare is under way)
    // renders silence, as a suspended processor does.
    const juce::ScopedTryLock lock (processor->getCallbackLock());

    if (! lock.isLocked() || processor->isSuspended())
    {
        suspendedRenders.fetch_add (1, std::memory_order_relaxed);
        for (int c = 0; c < numOutputs; ++c)
            if (outputs[c] != nullptr)
                std::fill_n (outputs[c], frames, 0.0f);
        // The host's input events were not consumed; sending them back out
        // would echo the host's MIDI to its own output.
        midiEvents.clear();
        return;
    }

    if (frames <= channelCapacity)
    {
        ProcessPiece (inputs, outputs, 0, frames, midiEvents);
        return;
    }

    // The host's buffer grew after the prepare: the processor gets the call
    // in pieces of the prepared size, each with the host MIDI that falls in
    // it, and its MIDI comes back at the host's frames. Nothing here allocates.
    pieceOutputEvents.clear();
    // With a capacity of 512, a call of 1200 frames runs as pieces of 512, 512 and 176, starting
    // at 0, 512 and 1024.
    for (int32_t start = 0; start < frames; start += channelCapacity)
    {
        const auto count = std::min (channelCapacity, frames - start);
        pieceEvents.clear();
        // Positions become relative to the piece and are moved back afterwards. An event at frame
        // 700 reaches the second piece as 700 - 512 = 188, and one the processor leaves at 188
        // returns to the host as 700.
        pieceEvents.addEvents (midiEvents, start, count, -start);
        ProcessPiece (inputs, outputs, start, count, pieceEvents);
        pieceOutputEvents.addEvents (pieceEvents, 0, -1, start);
    }
    // Puts the collected output where WriteHostMidi looks for it, by exchanging storage instead of
    // copying. The old input events land in pieceOutputEvents, which is cleared before its next
    // use.
    midiEvents.swapWith (pieceOutputEvents);
}

// The frame count must not exceed channelCapacity, so that resizing reuses the memory from
// Prepare. All 34 channels are copied in before any is copied out, so the host may pass the same
// memory as input and output.
void JucePlugInProcess::ProcessPiece (const float* const* inputs, float* const* outputs, int32_t start, int32_t frames,
                                      juce::MidiBuffer& midi) noexcept
{
    // The processor sees the host's outputs with the inputs copied onto the
    // first two, as if it rendered into the host's buffers.
    channelBuffer.setSize (numOutputs, frames, false, false, true);
    for (int c = 0; c < numOutputs; ++c)
    {
        // A channel with no input takes what its output buffer already holds, and silence if that
        // pointer is null too.
        const float* source = c < numInputs && inputs != nullptr && inputs[c] != nullptr ? inputs[c] : outputs[c];
        auto* channel = channelBuffer.getWritePointer (c);
        if (source != nullptr)
            std::copy_n (source + start, frames, channel);
        else
            std::fill_n (channel, frames, 0.0f);
    }

    processor->processBlock (channelBuffer, midi);
    processorRenders.fetch_add (1, std::memory_order_relaxed);

    for (int c = 0; c < numOutputs; ++c)
        if (outputs[c] != nullptr)
            std::copy_n (channelBuffer.getReadPointer (c), frames, outputs[c] + start);
}

void JucePlugInProcess::WriteHostMidi() noexcept
{
    // By now midiEvents holds what the processor left in it, stamped in frames of the host's whole
    // call. After a silent, suspended block it is empty and nothing is posted.
    if (midiOutput == nullptr || midiEvents.isEmpty())
        return;

    for (const auto metadata : midiEvents)
    {
        PlugInMidiPacket packet {};
        packet.timeStamp = metadata.samplePosition;
        packet.length = metadata.numBytes;
        std::memcpy (packet.data, metadata.data, (size_t) std::min (metadata.numBytes, maxMidiPacketBytes));
        midiOutput->PostMIDIPacket (packet);
    }
}

// Any value above 0 at control 1 turns bypass on. Control 5 sets parameter 5 - 2 = 3, converted
// from the host's integer form. The library's own method is called in every case, including for
// index 0, which nothing here handles.
PlugInResult JucePlugInProcess::SetControlValue (int32_t index, int32_t value)
{
    if (index == bypassControlIndex)
        SetBypassed (value > 0);
    else if (processor != nullptr && index >= firstParameterControl)
        processor->setParameter (index - firstParameterControl, HostControlValue::ToParameter (value));

    return platform::CEffectProcess::SetControlValue (index, value);
}

PlugInResult JucePlugInProcess::GetChunkSize (platform::OSType type, int32_t& size)
{
    if (type != stateChunkType || processor == nullptr)
        return platform::CEffectProcess::GetChunkSize (type, size);

    // The captured state stays in chunkBlock, so the GetChunk that follows hands out the very
    // bytes whose size was reported. The size includes the header.
    chunkBlock.reset();
    processor->getStateInformation (chunkBlock);
    size = (int32_t) chunkBlock.getSize() + chunkHeaderSize;
    return kPlugInOk;
}

PlugInResult JucePlugInProcess::GetChunk (platform::OSType type, PlugInChunkHeader* chunk, int32_t capacity)
{
    if (type != stateChunkType || processor == nullptr)
        return platform::CEffectProcess::GetChunk (type, chunk, capacity);

    // Captures a state for a host that did not ask for the size first, or whose last attempt did
    // not fit.
    if (chunkBlock.isEmpty())
        processor->getStateInformation (chunkBlock);

    // A state that grew since its size was asked for must not run past the
    // host's buffer.
    const auto needed = (int64_t) chunkBlock.getSize() + chunkHeaderSize;
    if (needed > capacity)
    {
        // Drops the state that did not fit, so the next request captures a fresh one.
        chunkBlock.reset();
        return kPlugInBufferTooSmall;
    }

    // The capacity and this size both count the header, while the state itself begins just after
    // it.
    chunk->size = (int32_t) needed;
    if (! chunkBlock.isEmpty())
        std::memcpy (reinterpret_cast<char*> (chunk) + chunkHeaderSize, chunkBlock.getData(), chunkBlock.getSize());
    // Without this, a later GetChunk that skips the size request would return an old state.
    chunkBlock.reset();
    return kPlugInOk;
}

PlugInResult JucePlugInProcess::SetChunk (platform::OSType type, const PlugInChunkHeader* chunk)
{
    if (type != stateChunkType || processor == nullptr)
        return platform::CEffectProcess::SetChunk (type, chunk);

    // A state captured earlier by GetChunkSize would be out of date once this one is loaded.
    chunkBlock.reset();
    // A chunk that is no larger than its header carries no state: the processor is left alone and
    // the call still succeeds.
    if (chunk->size > chunkHeaderSize)
    {
        processor->setStateInformation (reinterpret_cast<const char*> (chunk) + chunkHeaderSize, chunk->size - chunkHeaderSize);
        // A processor that does not implement StateLoadOutcome cannot report a refusal, so its
        // load counts as successful.
        if (auto* outcome = dynamic_cast<const StateLoadOutcome*> (processor.get()); outcome != nullptr && ! outcome->WasLastStateTaken())
            return kPlugInBadChunk; // the instance kept its own state and said why
    }

    // The host shows the restored values at once.
    PublishChangedControlValues();
    return kPlugInOk;
}

void JucePlugInProcess::PublishChangedControlValues()
{
    // Not every change of a parameter is announced to the host (an editor's
    // write, the knobs an effect kind brings, a project load): every control
    // whose value differs from the parameter's is told the value the engine
    // holds, so the host reads back that value and never writes a stale one.
    if (processor == nullptr)
        return;
    for (int i = 0; i < processor->getNumParameters(); ++i)
    {
        // The comparison is made in the host's integer form, so a parameter change too small to
        // alter that integer sends nothing.
        const auto value = HostControlValue::FromParameter (processor->getParameter (i));
        if (auto* control = GetControl (firstParameterControl + i); control != nullptr && control->GetValue() != value)
            SetControlValueInHost (firstParameterControl + i, value);
    }
}

int32_t JucePlugInProcess::GetDelaySamplesLong()
{
    return processor != nullptr ? processor->getLatencySamples() : 0;
}

// Before the prepare, the rate and block size are the processor's own, or 0 without a processor;
// afterwards they are those Prepare stored. The instance number and audio path fields are left
// untouched when the processor is no HostTestProbe.
void JucePlugInProcess::DescribeStatus (PlugInProcessStatus& status) const
{
    status.prepared = IsPrepared() ? 1 : 0;
    status.sampleRate = IsPrepared() ? sampleRate : (processor != nullptr ? processor->getSampleRate() : 0.0);
    status.blockSize = IsPrepared() ? preparedBlockSize : (processor != nullptr ? processor->getBlockSize() : 0);
    status.bypassRenders = bypassRenders.load (std::memory_order_relaxed);
    status.processorRenders = processorRenders.load (std::memory_order_relaxed);
    status.suspendedRenders = suspendedRenders.load (std::memory_order_relaxed);
    if (auto* probe = dynamic_cast<const HostTestProbe*> (processor.get()))
    {
        status.instanceNumber = probe->GetInstanceNumber();
        status.audioPathEnabled = probe->IsAudioPathEnabled() ? 1 : 0;
    }
}

int32_t JucePlugInProcess::PopTestEvent (uint32_t* words, int32_t capacity)
{
    if (auto* probe = dynamic_cast<HostTestProbe*> (processor.get()))
        return probe->PopTestEvent (words, capacity);
    return 0;
}

// Answers -1 when the processor is no HostTestProbe, as TestQuery does, whereas PopTestEvent
// answers 0 in that case.
int32_t JucePlugInProcess::TestCommand (const int32_t* words, int32_t count)
{
    if (auto* probe = dynamic_cast<HostTestProbe*> (processor.get()))
        return probe->TestCommand (words, count);
    return -1;
}

int32_t JucePlugInProcess::TestQuery (const int32_t* words, int32_t count, char* text, int32_t capacity)
{
    if (auto* probe = dynamic_cast<HostTestProbe*> (processor.get()))
        return probe->TestQuery (words, count, text, capacity);
    return -1;
}

// The reverse of SetControlValue: a change of parameter 3 is reported as control 5, in the host's
// integer form.
void JucePlugInProcess::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    SetControlValueInHost (firstParameterControl + index, HostControlValue::FromParameter (value));
}

void JucePlugInProcess::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    TouchControl (firstParameterControl + index);
}

void JucePlugInProcess::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    ReleaseControl (firstParameterControl + index);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> JucePlugInProcess::getPosition() const
{
    // Without a transport these values stand: 120 beats per minute, 4/4, stopped, at tick 0.
    double tempo = 120.0;
    int32_t numerator = 4, denominator = 4;
    bool playing = false;
    int64_t ticks = 0;

    if (midiTransport != nullptr)
    {
        midiTransport->GetCurrentTempo (tempo);
        midiTransport->IsTransportPlaying (playing);
        midiTransport->GetCurrentMeter (numerator, denominator);
        int64_t location = 0;
        // The playing state has to be known first, because it decides which of the two locations
        // is converted to ticks.
        if (playing)
            midiTransport->GetPlaybackSampleLocation (location);
        else
            midiTransport->GetStoppedSampleLocation (location);
        midiTransport->GetTicksAtSampleLocation (location, ticks);
    }

    int32_t frameRateCode = 0;
    int64_t frameOffset = 0;
    GetTimeCodeInfo (frameRateCode, frameOffset);

    const auto fields = HostPlayPosition::Compute (tempo, numerator, denominator, playing, ticks, frameRateCode, frameOffset);
    return HostPlayPosition::ToPositionInfo (fields);
}

platform::CCustomView* JucePlugInProcess::CreateCustomView()
{
    // A processor that makes no editor offers the host no view to open.
    if (processor == nullptr || ! processor->hasEditor())
        return nullptr;
    // The view keeps references to the processor and this process, so it must not outlive either.
    return new JuceCustomUIView (*processor, *this);
}

//==============================================================================
JucePlugInProcess::JucePluginControl::JucePluginControl (juce::AudioProcessor& owner, int parameterIndex)
    : processor (owner), index (parameterIndex)
{
    // Starting from the parameter's current value means PublishChangedControlValues has nothing to
    // report until one of the two changes.
    SetValue (HostControlValue::FromParameter (processor.getParameter (parameterIndex)));
}

int32_t JucePlugInProcess::JucePluginControl::GetDefaultValue() const
{
    return HostControlValue::FromParameter (0.0f);
}

bool JucePlugInProcess::JucePluginControl::GetValueFromText (const char* text, int32_t& value) const
{
    // Reads the leading number of the text as the parameter's own value: "0.25" gives 0.25, while
    // a null pointer or text without a number gives 0. The result is true in each case, so the
    // host is never told that a text was unreadable.
    value = HostControlValue::FromParameter (juce::String::fromUTF8 (text != nullptr ? text : "").getFloatValue());
    return true;
}

namespace
{
// The destination needs maxLength + 1 bytes: with a maxLength of 4, "Gain dB" is stored as "Gain"
// and a zero in the fifth byte. The text is limited again after the conversion because a UTF-8
// character can take several bytes.
void CopyCut (const juce::String& text, char* destination, int32_t maxLength)
{
    if (destination == nullptr || maxLength < 0)
        return;
    const auto cut = text.substring (0, maxLength).toStdString();
    const auto count = std::min (cut.size(), size_t (maxLength));
    std::memcpy (destination, cut.data(), count);
    destination[count] = 0;
}
} // namespace

void JucePlugInProcess::JucePluginControl::GetNameOfLength (char* name, int32_t maxLength) const
{
    CopyCut (processor.getParameterName (index), name, maxLength);
}

void JucePlugInProcess::JucePluginControl::GetValueString (char* text, int32_t maxLength, int32_t) const
{
    CopyCut (processor.getParameterText (index), text, maxLength);
}

bool JucePlugInProcess::JucePluginControl::IsAutomatable() const
{
    return processor.isParameterAutomatable (index);
}

} // namespace NORVELL_VEXEL
