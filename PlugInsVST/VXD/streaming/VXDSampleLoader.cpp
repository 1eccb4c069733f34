/*
 * Loads whole sound files on a background thread, converts them to float channels at the engine's
 * rate and puts them in the sample slots. A request reaches the ring directly with its stream or
 * through a staging place named by a ticket. The loader thread pops it, sets the busy tag, waits
 * for a slot read under way, empties the slot and only then reads and resamples the file.
 * Ownership of the stream moves along as a raw pointer: staging place, ring entry, then the load
 * or whoever drops it. The stop flag is looked at between requests, so it does not interrupt a
 * load already running.
 */
#include "VXDSampleLoader.h"

#include "ChannelResampler.h"
#include "SoundFileReaders.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace NORVELL_VEXEL
{
namespace
{
// The toolkit left-justifies integer samples to 32 bits, so one scale serves all bit depths: a
// 16-bit 16384 arrives as 1073741824 and becomes 0.5.
constexpr float integerScale = 1.0f / 2147483648.0f; // 2^-31

/** Reads all frames of every channel as floats: the toolkit's integer read for
    integer files (scaled by 2^-31), its float read for float files, whose
    integer read would return the float bits. */
bool ReadAll (juce::AudioFormatReader& reader, SampleSlot::Channels& channels, int frames)
{
    // Borrowed pointers only; the channels keep ownership of the memory.
    std::vector<float*> pointers;
    for (auto& channel : channels)
        pointers.push_back (channel.get());

    if (reader.usesFloatingPointData)
    {
        if (! reader.read (pointers.data(), (int) pointers.size(), 0, frames))
            return false;
        // A value that is not a number (or is infinite) would spread through
        // every filter and mix it meets: it reads as silence.
        for (float* p : pointers)
            for (int i = 0; i < frames; ++i)
                if (! std::isfinite (p[i]))
                    p[i] = 0.0f;
        return true;
    }

    // The float buffers themselves receive the integers, as both types are four bytes wide, so no
    // second buffer is needed.
    std::vector<int*> integers;
    for (float* p : pointers)
        integers.push_back (reinterpret_cast<int*> (p));
    if (! reader.read (integers.data(), (int) integers.size(), 0, frames, false))
        return false;

    for (float* p : pointers)
        for (int i = 0; i < frames; ++i)
        {
            // The integer is copied out first because its float result overwrites the same four
            // bytes.
            int32_t value;
            std::memcpy (&value, &p[i], sizeof value);
            p[i] = (float) value * integerScale;
        }
    return true;
}

// Running out of memory here throws std::bad_alloc, which Load catches.
SampleSlot::Channels MakeChannels (int channelCount, int frames)
{
    SampleSlot::Channels channels;
    for (int c = 0; c < channelCount; ++c)
    {
        channels.emplace_back (new float[(size_t) std::max (frames, 1)]);
        std::fill (channels.back().get(), channels.back().get() + frames, 0.0f);
    }
    return channels;
}
} // namespace

// The thread does not run yet. The rate source is held by reference and must outlive the loader.
VXDSampleLoader::VXDSampleLoader (const EngineSampleRateSource& rateSource)
    : juce::Thread ("SampleLoaderThread"), engineRate (rateSource), slots (new SampleSlot[slotCount])
{
}

VXDSampleLoader::~VXDSampleLoader()
{
    signalThreadShouldExit();
    notify();
    // Never killed: a load in progress finishes and the loop then returns.
    waitForThreadToExit (-1);

    // With the thread ended, this thread may act as the ring's consumer. Streams still queued or
    // staged are raw pointers that nothing else would delete; their listeners are not told.
    SampleLoadRequest request;
    while (requests.Pop (request))
        delete request.stream;
    for (StagedRequest& staged : staging)
        delete staged.stream;
}

void VXDSampleLoader::StartLoading()
{
    startThread();
}

int VXDSampleLoader::PostRequest (std::unique_ptr<juce::FileInputStream> stream, SampleLoaderListener* listener,
                                  int instrument, int layer, int column, int row) noexcept
{
    if (instrument < 0 || instrument >= instrumentCount || layer < 0 || layer >= cellsPerSide
        || column < 0 || column >= cellsPerSide || row < 0 || row >= cellsPerSide)
        return -1;

    SampleLoadRequest request;
    request.stream = stream.get();
    request.listener = listener;
    request.instrument = (uint8_t) instrument;
    request.layer = (uint8_t) layer;
    request.column = column;
    request.row = row;
    if (! requests.Push (request))
        return -1;

    // The loader may already have popped and deleted the stream by now. Releasing only forgets the
    // pointer and does not touch the object.
    stream.release(); // the queued request owns it now
    return 0;
}

int VXDSampleLoader::StageRequest (std::unique_ptr<juce::FileInputStream> stream, SampleLoaderListener* listener,
                                   const SampleLayerRecord& record)
{
    // The ticket is the index of the first free place: with 0 and 1 taken it is 2. A place goes
    // free, filling, ready, taking and back to free, or from taking through refused to free when
    // the ring is full.
    for (int ticket = 0; ticket < stagingCapacity; ++ticket)
    {
        StagedRequest& staged = staging[ticket];
        // Set anew for each place, since a failed exchange overwrites it with the state it found.
        uint8_t expected = StagedRequest::free;
        // Several loader threads may stage at once: each place has one taker.
        if (! staged.state.compare_exchange_strong (expected, StagedRequest::filling, std::memory_order_acquire))
            continue;
        staged.stream = stream.release();
        staged.listener = listener;
        staged.record = record;
        // Publishes the plain fields written above to the thread whose acquiring exchange finds
        // the place ready.
        staged.state.store (StagedRequest::ready, std::memory_order_release);
        return ticket;
    }
    return -1;
}

// A bad cell, or a ticket that is not ready, changes nothing, so a ready ticket can be posted
// again with a valid cell. A full ring uses the ticket up. The record is written only when a
// staged load was queued.
int VXDSampleLoader::PostRequest (int ticket, int instrument, int layer, int column, int row, bool& hasFile,
                                  SampleLayerRecord& record) noexcept
{
    hasFile = false;
    if (instrument < 0 || instrument >= instrumentCount || layer < 0 || layer >= cellsPerSide
        || column < 0 || column >= cellsPerSide || row < 0 || row >= cellsPerSide)
        return -1;

    SampleLoadRequest request;
    request.instrument = (uint8_t) instrument;
    request.layer = (uint8_t) layer;
    request.column = column;
    request.row = row;
    if (ticket == noFile)
        return requests.Push (request) ? 0 : -1;
    if (ticket < 0 || ticket >= stagingCapacity)
        return -1;

    // Moving from ready to taking lets a ticket be queued once only; a second post of it finds
    // another state and fails.
    StagedRequest& staged = staging[ticket];
    uint8_t expected = StagedRequest::ready;
    if (! staged.state.compare_exchange_strong (expected, StagedRequest::taking, std::memory_order_acquire))
        return -1;
    request.stream = staged.stream;
    request.listener = staged.listener;
    if (! requests.Push (request))
    {
        // Freeing the stream is not for this thread: the loader gives it up.
        staged.state.store (StagedRequest::refused, std::memory_order_release);
        return -1;
    }
    // Copied before the place is freed, because another thread may then stage over it at once.
    record = staged.record;
    hasFile = request.stream != nullptr;
    // The queued request owns the stream now. Left here, the pointer would be deleted a second
    // time by the destructor.
    staged.stream = nullptr;
    staged.listener = nullptr;
    staged.state.store (StagedRequest::free, std::memory_order_release);
    return 0;
}

void VXDSampleLoader::ReclaimRefused()
{
    for (StagedRequest& staged : staging)
    {
        if (staged.state.load (std::memory_order_acquire) != StagedRequest::refused)
            continue;
        delete staged.stream;
        // Kept in a local because the place is freed before the listener is called, and another
        // thread may refill it meanwhile.
        SampleLoaderListener* listener = staged.listener;
        staged.stream = nullptr;
        staged.listener = nullptr;
        staged.state.store (StagedRequest::free, std::memory_order_release);
        // A lost request is reported like a file that would not load.
        if (listener != nullptr)
            listener->SampleLoaded();
    }
}

// The sample data is not copied, so the channel pointers are good only until the caller's
// EndSlotRead.
bool VXDSampleLoader::GetSlotData (int index, SlotData& data) const noexcept
{
    if (index < 0 || index >= slotCount)
        return false;
    const SampleSlot& slot = slots[(size_t) index];
    if (! slot.HasData())
        return false;
    data.channelCount = slot.GetChannelCount();
    data.frames = slot.GetFrameCount();
    data.rate = slot.GetSampleRate();
    data.channels[0] = slot.GetChannel (0);
    data.channels[1] = slot.GetChannel (1);
    return data.channels[0] != nullptr;
}

bool VXDSampleLoader::TakeRequest (SampleLoadRequest& request) noexcept
{
    if (! requests.Pop (request))
        return false;
    // Announced before the slot is touched: see WaitForSlotReaders.
    busyTag.store (request.instrument, std::memory_order_seq_cst);
    return true;
}

void VXDSampleLoader::WaitForSlotReaders() const noexcept
{
    // A reader that began before the busy tag was set may still read the slot;
    // one that begins later sees the tag and stays away.
    const uint32_t epoch = readEpoch.load (std::memory_order_seq_cst);
    // An odd epoch means a read is under way, which holds for one reader at a time. Sequential
    // consistency on tag and epoch ensures that either the reader sees the tag or this load sees
    // the reader.
    if ((epoch & 1u) == 0)
        return;
    // Any change will do: from 7, both 8 (read ended) and 9 (a new read, which sees the tag) end
    // the wait.
    while (readEpoch.load (std::memory_order_acquire) == epoch)
        juce::Thread::yield();
}

void VXDSampleLoader::run()
{
    while (! threadShouldExit())
    {
        busy.store (false, std::memory_order_release);
        busyTag.store (idleTag, std::memory_order_seq_cst);
        // Posting does not notify, so the timeout is what finds requests queued by the audio
        // thread.
        wait (waitMilliseconds);
        if (threadShouldExit())
            return;
        busy.store (true, std::memory_order_release);
        ProcessRequests();
    }
}

// Wraps the batch so that the tag is reset whichever way the batch returns.
bool VXDSampleLoader::ProcessRequests()
{
    const bool served = ProcessBatch();
    // Between batches no instrument is being loaded.
    busyTag.store (idleTag, std::memory_order_seq_cst);
    return served;
}

bool VXDSampleLoader::ProcessBatch()
{
    ReclaimRefused();
    SampleLoadRequest request;
    if (! TakeRequest (request))
    {
        // A stop with nothing queued has nothing to drop; left set, it would
        // drop the next load that comes.
        stopFlag.store (false, std::memory_order_release);
        return false;
    }

    for (;;)
    {
        if (! IsStopRequested())
            Load (request);
        else
            delete request.stream;

        // Reported after failed loads too: it means the request is finished, not that the slot
        // holds data. After a stop the requester hears LoadingStopped instead.
        if (request.listener != nullptr && ! IsStopRequested())
            request.listener->SampleLoaded();

        if (IsStopRequested())
        {
            DropQueued (request.listener);
            return true;
        }
        // On exit the remaining requests stay in the ring for the destructor to delete.
        if (threadShouldExit() || ! TakeRequest (request))
            return true;
    }
}

void VXDSampleLoader::DropQueued (SampleLoaderListener* current)
{
    // Runs until the ring is empty, so requests posted meanwhile are dropped too. Their slots keep
    // what they held.
    SampleLoadRequest dropped;
    while (TakeRequest (dropped))
    {
        delete dropped.stream;
        // Each requester hears about its own requests, so none waits forever.
        if (dropped.listener != nullptr)
            dropped.listener->SampleLoaded();
    }
    if (threadShouldExit())
        return;
    if (current != nullptr)
        current->LoadingStopped();
    // Cleared last, so a further stop during the callbacks merges into this one.
    stopFlag.store (false, std::memory_order_release);
}

void VXDSampleLoader::Load (const SampleLoadRequest& request)
{
    std::unique_ptr<juce::FileInputStream> stream (request.stream);
    SampleSlot& slot = slots[(size_t) SlotIndex (request.instrument, request.layer, request.column, request.row)];

    WaitForSlotReaders();
    // Emptied before anything can fail, so an unreadable file leaves an empty cell rather than the
    // previous sample.
    slot.Release();
    if (stream == nullptr)
        return;

    // Taken now because the stream is handed to the reader below, while the path and size are
    // still needed.
    const juce::File file = stream->getFile();
    if (! file.existsAsFile() || ! SoundFileReaders::IsSoundFileName (file.getFullPathName()))
        return;

    std::unique_ptr<juce::AudioFormatReader> reader = SoundFileReaders::Open (std::unique_ptr<juce::InputStream> (std::move (stream)));
    if (reader == nullptr)
        return;

    const double rate = engineRate.GetEngineSampleRate();
    const double fileRate = reader->sampleRate;
    const int channelCount = (int) reader->numChannels;
    if (channelCount < 1 || ! (fileRate > 0.0) || ! std::isfinite (fileRate) || ! (rate > 0.0))
        return;

    // The header's length is only believed as far as the file's bytes go.
    const int64_t bytesPerFrame = (int64_t) channelCount * std::max<int64_t> (1, reader->bitsPerSample / 8);
    // For 16-bit stereo, 4 bytes a frame, a 400,044-byte file allows at most 100,011 frames even
    // if its header says a million.
    const int64_t frames = std::min<int64_t> ({ reader->lengthInSamples, file.getSize() / bytesPerFrame,
                                                (int64_t) std::numeric_limits<int>::max() });
    if (frames <= 0)
        return;

    // Compared in whole hertz, so a file at 44100.4 counts as 44100 and is not resampled.
    const bool sameRate = (int) rate == (int) fileRate;
    const double ratio = rate / fileRate;
    if (! sameRate && ! StreamingService::ChannelResampler::IsSupportedRatio (ratio))
        return;
    // Rounded down: 1001 frames from 96000 to 48000 have ratio 0.5 and give 500.
    const int64_t outFrames = sameRate ? frames : (int64_t) ((double) frames * ratio);
    // Checked before any allocation. At 8 bytes a frame, stereo may have up to 134,217,728 frames.
    if (outFrames <= 0 || outFrames > std::numeric_limits<int>::max()
        || outFrames * channelCount * (int64_t) sizeof (float) > maxSlotBytes)
        return;

    try
    {
        SampleSlot::Channels input = MakeChannels (channelCount, (int) frames);
        if (! ReadAll (*reader, input, (int) frames))
            return;
        // Closes the file before the resampling, which no longer needs it.
        reader.reset();

        if (sameRate)
        {
            slot.Assign (std::move (input), (int) frames, (float) rate, file.getFullPathName());
            return;
        }

        SampleSlot::Channels output = MakeChannels (channelCount, (int) outFrames);
        // The slot is assigned only once every channel has converted, so it never holds a partial
        // sample.
        for (int c = 0; c < channelCount; ++c)
            if (! StreamingService::ChannelResampler::Convert (input[(size_t) c].get(), (int) frames,
                                                               output[(size_t) c].get(), (int) outFrames, ratio))
                return;
        slot.Assign (std::move (output), (int) outFrames, (float) rate, file.getFullPathName());
    }
    catch (const std::bad_alloc&)
    {
        slot.Release();
    }
}

} // namespace NORVELL_VEXEL
