/*
 * Moves the kernel's transport and tempo after an outside source, either incoming MIDI clock
 * events or the host's play head, and returns whether the transport started, stopped or stayed
 * unchanged. Both ways update the caller's playPosition record. Following the host also needs that
 * record as its memory of the last call, because starts, stops and jumps are found by comparing
 * old and new. During an export the clock events are thrown away and the host no longer drives
 * SetPosition or SetTempo.
 */
#include "VXDTransportFollower.h"

#include "VXDAudioProcessor.h"

#include "controller/VXDMidiClockInManager.h"
#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/parameters/ParameterId.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

NorvellAudioFilter::PlayPosition ToRecord (const juce::AudioPlayHead::PositionInfo& info) noexcept
{
    NorvellAudioFilter::PlayPosition record;
    // A host may leave out optional fields; the fallbacks still give a usable record, such as 120
    // bpm at position 0.
    record.bpm = info.getBpm().orFallback (120.0);
    const auto meter = info.getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {});
    record.timeSigNumerator = meter.numerator;
    record.timeSigDenominator = meter.denominator;
    record.timeInSeconds = info.getTimeInSeconds().orFallback (0.0);
    record.editOriginTime = info.getEditOriginTime().orFallback (0.0);
    record.ppqPosition = info.getPpqPosition().orFallback (0.0);
    record.ppqPositionOfLastBarStart = info.getPpqPositionOfLastBarStart().orFallback (0.0);
    record.frameRate = (int) info.getFrameRate().orFallback (juce::AudioPlayHead::FrameRate {}).getType();
    record.isPlaying = info.getIsPlaying();
    record.isRecording = info.getIsRecording();
    return record;
}

} // namespace

int VXDTransportFollower::FollowMidiClock (NorvellAudioFilter::PlayPosition& playPosition)
{
    VXDSoftwareKernel& kernel = *processor.GetKernel();
    VXDMidiClockInManager* clockIn = processor.GetMidiClockInManager();
    int result = VXDAudioProcessor::transportUnchanged;
    if (processor.IsExportRunning())
    {
        // Emptied so that events received during the export are not acted on once it ends.
        clockIn->DiscardEvents();
    }
    else if (processor.GetParameter (P::clockMode) != 1.0f)
    {
        // Clock events do not drive the kernel in this mode, so the result only repeats its own
        // play state.
        result = kernel.IsPlaying() ? VXDAudioProcessor::transportStarted : VXDAudioProcessor::transportStopped;
    }
    else
    {
        const double now = clock.ElapsedMs();
        int kind = 0;
        double position = 0.0, tempo = 0.0;
        bool beat = false, first = false;
        // Takes the waiting events in order. The result keeps the last transport change: a stop
        // followed by a start in one call returns started.
        while (clockIn->PopEvent (kind, position, tempo, beat, first))
        {
            switch (kind)
            {
                case VXDMidiClockInManager::clockEvent:
                    // The clock trace of this step is dropped: the audio thread prints nothing.
                    lastClockTime = now;
                    clockBytes[0] = beat ? 1 : 0;
                    clockBytes[1] = first ? 1 : 0;
                    kernel.SetClockBytes (clockBytes[0], clockBytes[1]);
                    processor.GetEngineData()->tempo = (float) tempo;
                    // The position is set on each clock event, while the GUI message goes out only
                    // on a beat.
                    kernel.SetPosition (position, clockBytes[0] != 0);
                    if (clockBytes[0] != 0)
                        processor.PostToGui (VXDAudioProcessor::clockQuarterEvent, 0, nullptr);
                    break;
                case VXDMidiClockInManager::startEvent:
                    kernel.PlayStop (true);
                    kernel.Locate (-0.000001);
                    result = VXDAudioProcessor::transportStarted;
                    break;
                case VXDMidiClockInManager::stopEvent:
                    kernel.PlayStop (false);
                    result = VXDAudioProcessor::transportStopped;
                    break;
                case VXDMidiClockInManager::continueEvent:
                    // Continue resumes at the event's own position, where start goes to just
                    // before zero.
                    kernel.Locate (position);
                    result = VXDAudioProcessor::transportStarted;
                    break;
                default:
                    break;
            }
        }
    }
    // Begins with a blank record, so nothing of an earlier host position survives; only the
    // kernel's tempo is filled in.
    playPosition = NorvellAudioFilter::PlayPosition();
    playPosition.bpm = kernel.GetTempo();
    return result;
}

int VXDTransportFollower::FollowHost (NorvellAudioFilter::PlayPosition& playPosition)
{
    VXDSoftwareKernel& kernel = *processor.GetKernel();
    int result = VXDAudioProcessor::transportUnchanged;
    const bool exporting = processor.IsExportRunning();
    if (auto* head = processor.getPlayHead())
    {
        if (const auto info = head->getPosition())
        {
            NorvellAudioFilter::PlayPosition fresh = ToRecord (*info);
            // An unchanged record leaves nothing to follow, so the transport part is skipped; the
            // tempo part below still runs.
            if (! (fresh == playPosition))
            {
                const double oldPosition = playPosition.ppqPosition;
                const double newPosition = fresh.ppqPosition;
                const bool positionChanged = newPosition != oldPosition;
                if (processor.GetParameter (P::followHostTransport) != 0.0f)
                {
                    const bool followTempo = processor.GetParameter (P::followHostTempo) != 0.0f;
                    bool playing = fresh.isPlaying;
                    if (playing && newPosition < 0.0 && followTempo)
                    {
                        // A pre-roll counts as stopped, and is kept as stopped, so
                        // that the engine starts when the host passes zero.
                        playing = false;
                        fresh.isPlaying = false;
                    }
                    if (playing)
                    {
                        // Only the change from stopped to playing locates: after a pre-roll at
                        // -0.5, kept as stopped, a next position of 0.02 locates there and reports
                        // started.
                        if (! playPosition.isPlaying)
                        {
                            kernel.Locate (newPosition);
                            result = VXDAudioProcessor::transportStarted;
                        }
                    }
                    else
                    {
                        // A stopped host that jumps to exactly zero counts as a rewind and calls
                        // PlayStop even if it was stopped already; a jump elsewhere does not.
                        const bool rewind = positionChanged && newPosition == 0.0;
                        if (playPosition.isPlaying || rewind)
                        {
                            kernel.PlayStop (rewind);
                            result = VXDAudioProcessor::transportStopped;
                        }
                    }
                    // With tempo following off, a steadily playing host does not set the position
                    // again: from 4.0 to 4.5 the kernel runs on by itself. With it on, each
                    // changed record while playing sets it.
                    if (! exporting && (playing != playPosition.isPlaying || followTempo) && (positionChanged || playing))
                        kernel.SetPosition (playing ? newPosition + LeftoverBeats (fresh.bpm) : newPosition, false);
                }
                playPosition = fresh;
            }
        }
    }
    const bool followTempo = processor.GetParameter (P::followHostTempo) != 0.0f;
    if (! exporting && followTempo)
        kernel.SetTempo ((float) playPosition.bpm);
    else if (! exporting && followedHostTempo)
        kernel.SetTempo (kernel.GetProjectTempo()); // the host lets go: the project's own tempo again
    // Remembered so that switching tempo following off restores the project's tempo on one call,
    // not on each one after it.
    followedHostTempo = followTempo && ! exporting;
    return result;
}

double VXDTransportFollower::LeftoverBeats (double bpm) const noexcept
{
    // The frames left over from the last call go out first: the kernel's next
    // block starts that far into this call.
    const double rate = processor.getSampleRate();
    // The negated comparison also rejects a NaN rate, and a zero rate must not reach the division
    // below.
    if (processor.GetLeftoverCount() <= 0 || ! (rate > 0.0) || ! std::isfinite (bpm) || bpm <= 0.0)
        return 0.0;
    // For example, 480 leftover frames at 48000 Hz and 120 bpm give 480 * 120 / (60 * 48000) =
    // 0.02 beats.
    return (double) processor.GetLeftoverCount() * bpm / (60.0 * rate);
}

} // namespace NORVELL_VEXEL
