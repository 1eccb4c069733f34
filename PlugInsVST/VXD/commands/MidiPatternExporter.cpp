/*
 * Turns a pattern into a MIDI file with one track. MakeSequence walks the chosen tracks and steps,
 * adds a note pair and controller changes for the steps that sound, and sorts the result at the
 * end. ExportPatternsToMidiFile resolves the path through TargetFile, puts the sequence into a
 * file and writes it through a pending stream that has to be committed.
 */
#include "MidiPatternExporter.h"

#include "MidiExportHost.h"
#include "VXD/formats/Pattern.h"
#include "VXD/parameters/VXDAutomationLanes.h"

#include "platform/folders/PendingFileStream.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
juce::MidiMessageSequence MidiPatternExporter::MakeSequence (MidiExportHost& host, int track, const Pattern& pattern)
{
    juce::MidiMessageSequence sequence;
    auto timeSignature = juce::MidiMessage::timeSignatureMetaEvent (4, 4);
    timeSignature.setTimeStamp (0.0);
    sequence.addEvent (timeSignature);

    // The resolution indexes the table, so it is capped first. An entry of 4 steps per quarter
    // gives 480 / 4 = 120 ticks a step.
    const int resolution = std::min<int> (pattern.header.resolution, PatternHeader::maxResolution);
    const double stepTicks = ticksPerQuarter / (double) StepsPerQuarterTable[resolution];
    const int length = std::clamp<int> (pattern.header.length, 0, Pattern::stepCount);
    const int firstTrack = track == allTracks ? 0 : std::clamp (track, 0, Pattern::trackCount - 1);
    const int lastTrack = track == allTracks ? Pattern::trackCount - 1 : firstTrack;

    for (int t = firstTrack; t <= lastTrack; ++t)
        for (int i = 0; i < length; ++i)
        {
            // Velocity 0 skips the step's lanes as well as its note. Shift 128 lies on the grid:
            // with 120 ticks a step, shift 192 on step 2 gives 240 + 64 / 255 * 120, about tick
            // 270.
            const PatternStep& step = pattern.steps[t][i];
            if (step.velocity == 0)
                continue;
            // A trig shifted before the first step would lie before the file's
            // start; it is held at tick 0 so that no later event moves.
            const double onTick = std::max (0.0, i * stepTicks + (step.shift - 128) / 255.0 * stepTicks);
            auto on = juce::MidiMessage::noteOn (channel, firstNote + t, (juce::uint8) std::min<int> (step.velocity, 127));
            on.setTimeStamp (onTick);
            auto off = juce::MidiMessage::noteOff (channel, firstNote + t);
            off.setTimeStamp (onTick + stepTicks);
            sequence.addEvent (on);
            sequence.addEvent (off);

            const uint64_t mask = step.GetLaneMask();
            for (int lane = 0; lane < PatternStep::laneCount; ++lane)
            {
                if ((mask >> lane & 1u) == 0)
                    continue;
                const int controller = host.GetControllerForParameter (VXDAutomationLanes::GetLaneParameterId (lane, t));
                if (controller < 0 || controller > 127)
                    continue;
                for (int k = 0; k < PatternStep::subStepCount; ++k)
                {
                    const float value = step.GetValue (lane, k);
                    if (value == PatternStep::unsetValue || ! std::isfinite (value))
                        continue;
                    // The cast truncates, so 0.5 becomes 63. Non-finite values have to be gone by
                    // here, as converting them to int is undefined.
                    auto change = juce::MidiMessage::controllerEvent (channel, controller, std::clamp ((int) (value * 127.0f), 0, 127));
                    // Controller changes stay on the unshifted grid, even when the step's note is
                    // moved.
                    change.setTimeStamp (i * stepTicks + k * stepTicks / 4.0);
                    sequence.addEvent (change);
                }
            }
        }
    // Events were added track by track, so their ticks jump back at each new track. Pairing looks
    // forward from a note-on for its note-off and needs the sorted list.
    sequence.sort();
    sequence.updateMatchedPairs();
    return sequence;
}

juce::File MidiPatternExporter::TargetFile (MidiExportHost& host, const juce::String& path)
{
    if (path.isEmpty())
        return host.GetExportFolder().getChildFile ("VXDExport.mid");
    juce::String full = path;
    if (! full.endsWithIgnoreCase (".mid"))
        full += ".mid";
    return juce::File::isAbsolutePath (full) ? juce::File (full) : juce::File::getCurrentWorkingDirectory().getChildFile (full);
}

bool MidiPatternExporter::ExportPatternsToMidiFile (MidiExportHost& host, int track, const juce::String& path, const Pattern& pattern,
                                                    juce::File* written)
{
    const juce::File target = TargetFile (host, path);
    // Set before the write, so the caller learns the target's name even when the export fails.
    if (written != nullptr)
        *written = target;
    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarter);
    file.addTrack (MakeSequence (host, track, pattern));

    // Only over a file or at a free name: a folder, a pipe or a device there is kept.
    platform::PendingFileStream out (target);
    // Commit is reached only after the whole file has been written.
    return out.openedOk() && file.writeTo (out) && out.Commit();
}

} // namespace NORVELL_VEXEL
