#include "VXDAudioExport.h"

#include "VXDAudioProcessor.h"
#include "VXD/commands/VXDSendStateProbe.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/PatternHeader.h"
#include "VXD/formats/PatternInfoReader.h"
#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/parameters/ParameterId.h"

#include "platform/dialogs/DialogService.h"
#include "platform/folders/PendingFileStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

namespace
{
constexpr int bankCount = 4;
constexpr int patternsPerBank = 16;
constexpr int trackCount = ParameterIds::trackCount;
} // namespace

VXDAudioExport::VXDAudioExport (VXDAudioProcessor& owner, StopRequest stop)
    : processor (owner),
      stopRequested (stop ? std::move (stop) : StopRequest ([] { return juce::Thread::currentThreadShouldExit(); }))
{
}

int64_t VXDAudioExport::PatternFrames (double sampleRate, int steps, int resolution, double tempo) noexcept
{
    if (! (sampleRate > 0.0) || ! (tempo > 0.0) || ! std::isfinite (tempo) || steps <= 0 || resolution < 0
        || resolution > PatternHeader::maxResolution)
        return 0;
    const double frames = sampleRate * steps * 60.0 / (tempo * StepsPerQuarterTable[resolution]);
    return (int64_t) std::min (frames, 1.0e12);
}

bool VXDAudioExport::ShouldStop() const
{
    return stopRequested();
}

void VXDAudioExport::SetWithFlags (int id, float value, bool gui, bool kernel, bool controller, bool force)
{
    processor.SetParameterWithFlags (id, value, ParameterSetFlags { gui, kernel, controller, false, false, force, true, true, true });
}

void VXDAudioExport::SendProgress (float value, bool always)
{
    // Only steps the progress bar can show are sent.
    if (! always && value - lastProgress <= progressStep)
        return;
    lastProgress = value;
    SetWithFlags (P::exportProgress, value, true, false, false, always);
}

void VXDAudioExport::Report (const juce::String& message)
{
    std::fprintf (stderr, "Vexel: %s\n", message.replace ("\n", " ").toRawUTF8());
    // The box belongs to the message thread; the export thread only asks for it.
    juce::MessageManager::callAsync ([message]
    {
        platform::MessageBoxRequest request;
        request.icon = juce::MessageBoxIconType::WarningIcon;
        request.title = "Error";
        request.message = message;
        request.buttons = { { "Ok", 1 } };
        platform::DialogService::Get().ShowMessageBox (request);
    });
}

bool VXDAudioExport::RenderPhase (juce::AudioFormatWriter* writer, int64_t frames, Phase phase)
{
    for (int64_t offset = 0; offset < frames; offset += blockFrames)
    {
        if (ShouldStop())
            return false;
        midi.clear();
        processor.ProcessForExport (block, midi);
        const double done = (double) offset / (double) frames;
        switch (phase)
        {
            case Phase::settle: SendProgress ((float) (done * 0.5), false); break;
            case Phase::pattern: SendProgress ((float) (0.5 + 0.3 * done), false); break;
            case Phase::decay: SendProgress ((float) (0.8 + 0.19 * done), false); break;
        }
        if (writer == nullptr)
            continue;
        const int count = (int) std::min<int64_t> (blockFrames, frames - offset);
        const float* main[2] = { block.getReadPointer (0), block.getReadPointer (1) };
        if (! writer->writeFromFloatArrays (main, 2, count))
            writesOk = false;
    }
    return true;
}

bool VXDAudioExport::WaitForLoad()
{
    auto* events = processor.GetUIEventManager();
    if (events == nullptr || ! processor.RendersEngine())
        return true;
    // The engine takes what a load sends only in its own blocks, and while
    // the export runs they are the export's: until the instance has nothing
    // left to send, idle blocks go by with the transport stopped, or the
    // held tracks would render silence and the project's tempo come late.
    VXDSendStateProbe probe (*events);
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    const bool onMessageThread = messages != nullptr && messages->isThisTheMessageThread();
    const double deadline = juce::Time::getMillisecondCounterHiRes() + loadWaitMs;
    bool rendered = false;
    for (auto answer = probe.Ask(); answer != VXDSendStateProbe::Answer::settled; answer = probe.Ask())
    {
        if (ShouldStop())
            return true; // the render that follows ends at once, as a stopped one does
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        if (answer == VXDSendStateProbe::Answer::sending)
        {
            midi.clear();
            processor.ProcessForExport (block, midi);
            rendered = true;
        }
        if (onMessageThread)
            messages->runDispatchLoopUntil (loadWaitSliceMs);
        else
            juce::Thread::sleep (loadWaitSliceMs);
    }
    if (rendered)
    {
        // The commands taken in the last block are applied after its render.
        midi.clear();
        processor.ProcessForExport (block, midi);
    }
    return true;
}

void VXDAudioExport::StartFromSilence()
{
    auto* kernel = processor.GetKernel();
    if (kernel == nullptr)
        return;
    // Whatever was sounding stops, and the effects and the engine's
    // generator start over: every export of the same patterns is the same.
    for (int track = 0; track < trackCount; ++track)
        kernel->ResetTrack (track);
    kernel->GetEngineData().RestartRandom();
    kernel->ResetEffects();
}

void VXDAudioExport::RenderPatternForExport (juce::AudioFormatWriter& writer, int bank, int pattern)
{
    auto* kernel = processor.GetKernel();
    // The stop at the pattern's end is armed for each pattern: the last
    // pattern's stop left it spent, and every later pattern stood still.
    if (kernel != nullptr)
        kernel->PrepareForRender (true);
    const PatternInfoReader* store = processor.GetPatternStore();
    int steps = 0, resolution = PatternHeader::defaultResolution;
    if (store != nullptr && bank >= 0 && bank < bankCount && pattern >= 0 && pattern < patternsPerBank)
    {
        steps = store->GetPatternLength ((uint8_t) bank, (uint8_t) pattern);
        resolution = store->GetPatternResolution ((uint8_t) bank, (uint8_t) pattern);
    }
    const int64_t frames = kernel != nullptr ? PatternFrames (kernel->GetSampleRate(), steps, resolution, kernel->GetTempo()) : 0;

    // The engine settles with the transport stopped, then plays the pattern
    // once; each phase ends at a stop request and the next step follows.
    RenderPhase (nullptr, settleFrames, Phase::settle);
    SetWithFlags (P::play, 1.0f, true, false, false, false);
    SendProgress (0.5f, true);
    RenderPhase (&writer, frames, Phase::pattern);
    SetWithFlags (P::play, 0.0f, true, false, false, false);
    if ((int) processor.GetParameter (P::renderDecay) == 1)
        RenderPhase (&writer, frames, Phase::decay);
}

std::vector<std::pair<int, int>> VXDAudioExport::RenderOrder (int bank, int pattern) const
{
    std::vector<std::pair<int, int>> order;
    if (bank == songBank)
    {
        // The song's entries in chain order; empty entries are passed over.
        if (const PatternInfoReader* store = processor.GetPatternStore())
            for (int i = 0; i < store->GetSongChainLength(); ++i)
                if (const uint8_t entry = store->GetSongChainEntry ((uint8_t) i); entry < bankCount * patternsPerBank)
                    order.emplace_back (entry / patternsPerBank, entry % patternsPerBank);
    }
    else if (pattern == allPatterns)
        for (int i = 0; i < patternsPerBank; ++i)
            order.emplace_back (bank, i);
    else
        order.emplace_back (bank, pattern);
    return order;
}

bool VXDAudioExport::ExportAudio (const juce::File& file, int bank, int pattern)
{
    lastProgress = 0.0f;
    writesOk = true;
    if (bank == songBank ? RenderOrder (bank, pattern).empty()
                         : (bank < 0 || bank >= bankCount || pattern < allPatterns || pattern >= patternsPerBank))
    {
        Report ("Can not export: there is no pattern " + juce::String (bank) + "/" + juce::String (pattern));
        SendProgress (-1.0f, true);
        return false;
    }

    // Written beside the target and moved over it once whole, only over a
    // file or at a free name: a folder, a pipe or a device there is kept.
    platform::PendingFileStream pending (file);
    if (! pending.openedOk())
    {
        Report ("Can not open file:\n" + file.getFullPathName() + "\n(" + pending.GetError() + ")");
        SendProgress (-1.0f, true);
        return false;
    }
    auto stream = pending.CreateForwarder();

    processor.suspendProcessing (true);
    while (processor.IsBlockInProgress())
        std::this_thread::sleep_for (std::chrono::milliseconds (waitStepMs));
    processor.SetExportRunning (true);
    while (processor.IsHostWriteInProgress())
        std::this_thread::sleep_for (std::chrono::milliseconds (waitStepMs));

    block.setSize (std::max (2, processor.getTotalNumOutputChannels()), blockFrames, false, false, true);
    block.clear();
    const float play = processor.GetParameter (P::play);
    SetWithFlags (P::play, 0.0f, true, false, false, false);
    auto* kernel = processor.GetKernel();
    const bool loaded = WaitForLoad();
    const float tempoBefore = kernel != nullptr ? kernel->GetTempo() : 0.0f;
    // The project's own tempo, not whichever the host's last block left.
    if (kernel != nullptr)
        if (const float tempo = kernel->GetProjectTempo(); tempo > 0.0f && std::isfinite (tempo))
            kernel->SetTempo (tempo);
    StartFromSilence();
    SendProgress (0.0f, true);

    const double rate = kernel != nullptr ? (double) kernel->GetSampleRate() : processor.getSampleRate();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, bitsPerSample, {}, 0));
    if (writer != nullptr)
        stream.release(); // the writer owns it now
    bool written = writer != nullptr && loaded;
    if (! loaded)
        Report ("Can not export: the project is still loading");
    if (written)
    {
        const int bankBefore = (int) processor.GetParameter (P::currentBank);
        const int patternBefore = (int) processor.GetParameter (P::currentPattern);
        const bool instantly = processor.GetParameter (P::switchPatternInstantly) != 0.0f;
        SetWithFlags (P::switchPatternInstantly, 1.0f, false, true, true, false);

        // The selections take effect at once: each pattern is chosen, then rendered.
        const auto order = RenderOrder (bank, pattern);
        for (size_t i = 0; i < order.size(); ++i)
        {
            if (i == 0 || order[i].first != order[i - 1].first)
                SetWithFlags (P::nextBankSelection, (float) order[i].first, false, true, true, false);
            SetWithFlags (P::nextPatternSelection, (float) order[i].second, false, true, true, false);
            RenderPatternForExport (*writer, order[i].first, order[i].second);
            if (ShouldStop())
                break;
        }

        SetWithFlags (P::switchPatternInstantly, instantly ? 1.0f : 0.0f, false, true, true, false);
        written = writesOk && writer->flush();
        writer.reset(); // completes the file

        SetWithFlags (P::currentBank, (float) bankBefore, false, true, true, false);
        SetWithFlags (P::currentPattern, (float) patternBefore, false, true, true, false);
    }
    writer.reset();
    stream.reset();
    if (kernel != nullptr)
    {
        kernel->PrepareForRender (false);
        kernel->SetTempo (tempoBefore);
    }
    SetWithFlags (P::play, play, true, false, false, false);
    if (kernel != nullptr)
        kernel->ResetEffects();

    // A cancelled export keeps what it rendered, as far as it got, and says it did not finish.
    const bool cancelled = ShouldStop();
    if (written)
        written = pending.Commit();
    if (! written && loaded)
        Report ("Can not write file:\n" + file.getFullPathName() + (pending.HasFailed() ? "\n(" + pending.GetError() + ")" : juce::String()));
    SendProgress (written && ! cancelled ? 1.0f : -1.0f, true);

    processor.SetExportRunning (false);
    processor.suspendProcessing (false);
    return written && ! cancelled;
}

} // namespace NORVELL_VEXEL
