/*
 * Answers numbered queries with tab-separated text lines. Answer picks the query by word 0,
 * gathers its lines in one string from the sources it was given, and hands that to Deliver, which
 * copies what fits and returns the full length. A query whose source is null or whose needed words
 * are absent returns -1 and leaves the caller's buffer untouched, while one that is understood but
 * finds nothing returns 0 with an empty text. Parameter, project and effect names pass through
 * Field, so they cannot break the line format.
 */
#include "HostTestQueries.h"

#include "HostConnectionQuery.h"

#include "platform/rtas/PlugInHostInterface.h"

#include "VXD/formats/PatternHeader.h"
#include "VXD/formats/PatternInfoReader.h"
#include "VXD/formats/SongChain.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/ParameterIdTable.h"
#include "VXD/storage/NorvellPresetManager.h"
#include "VXD/storage/VXDParameterHandler.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

// A song chain entry holds bank and pattern in one number, bank × 16 + pattern, so the usable
// entries run from 0 to 63.
constexpr int patternsPerBank = 16;
constexpr int bankCount = 4;

/** A field of a record: tabs and line ends (and every other control character) as spaces. */
juce::String Field (const juce::String& text)
{
    juce::String out;
    for (auto c : text)
        out << (c < 32 ? juce::juce_wchar (' ') : c);
    return out;
}

// Nine significant digits are enough for a reader to get the same float back.
juce::String Number (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.9g", value);
    return text;
}

// Needs a capacity of at least 1, which Answer checks. The length leaves out the terminator: a
// 20-byte answer with a capacity of 8 copies 7 bytes, adds the zero and returns 20. A result equal
// to the capacity or above it therefore tells the caller that the text was cut.
int Deliver (const juce::String& answer, char* text, int capacity)
{
    const auto bytes = (int) answer.getNumBytesAsUTF8();
    const int copied = std::min (bytes, capacity - 1);
    std::memcpy (text, answer.toRawUTF8(), (size_t) copied);
    text[copied] = 0;
    return bytes;
}

/** The channel of the slots an effect kind parameter (834 to 869) belongs to, else -1. */
int ChannelOfKindParameter (int id)
{
    const auto info = ParameterIdTable::Describe (id);
    // Return effects take consecutive channels, so slot 2 gives firstReturnChannel + 2; an
    // insert's channel is its track number.
    switch (info.range)
    {
        case ParameterRange::masterEffectKind: return EffectSlotTable::masterChannel;
        case ParameterRange::returnEffectKind: return EffectSlotTable::firstReturnChannel + info.slot;
        case ParameterRange::insertEffectKind: return info.track;
        default: return -1;
    }
}
} // namespace

int HostTestQueries::Answer (const int32_t* words, int count, char* text, int capacity) const
{
    if (words == nullptr || count < 1 || text == nullptr || capacity < 1)
        return -1;
    juce::String answer;
    switch (words[0])
    {
        case kPlugInQueryParameters:
        {
            if (parameters == nullptr)
                return -1;
            // Every id, or only the one of word 1 (none when it is no id).
            const ParameterId first = count >= 2 ? words[1] : 0;
            // A valid id 5 makes the loop run from 5 to 6, for one record. With an invalid id the
            // end equals the start, so the answer is empty rather than -1.
            const ParameterId end = count >= 2 ? (ParameterIdTable::IsValid (first) ? first + 1 : first) : P::count;
            for (ParameterId id = first; id < end; ++id)
            {
                const auto range = ParameterIdTable::GetValueRange (id);
                answer << id << "\t" << Number (range.lowest) << "\t" << Number (range.highest) << "\t"
                       << Field (parameters->GetParameterNameString (id)) << "\n";
            }
            break;
        }
        case kPlugInQueryProjects:
        {
            if (library == nullptr)
                return -1;
            std::vector<const NorvellPreset*> projects;
            // An id the library does not find is skipped, so the sort and the output below can use
            // each pointer unchecked.
            for (const auto& id : library->GetIds())
                if (const NorvellPreset* project = library->FindInLibrary (id))
                    projects.push_back (project);
            // Factory projects first, as a name finds them first; then by name.
            std::stable_sort (projects.begin(), projects.end(), [] (const NorvellPreset* a, const NorvellPreset* b) {
                // When just one of the two is a user project, the other goes first. Projects of
                // equal name keep the library's order, because the sort is stable.
                if (a->IsUser() != b->IsUser())
                    return b->IsUser();
                return a->GetName().compareNatural (b->GetName()) < 0;
            });
            for (const auto* project : projects)
                answer << Field (project->GetName()) << "\t" << Field (project->GetId()) << "\t"
                       << (project->IsUser() ? "user" : "factory") << "\n";
            break;
        }
        case kPlugInQuerySong:
        {
            if (patterns == nullptr || parameters == nullptr)
                return -1;
            const int length = std::min<int> (patterns->GetSongChainLength(), SongChain::maxLength);
            // An empty entry queues nothing: the pattern before it plays once more.
            double quarters = 0.0;
            // Stays -1 until the first usable entry: empty entries before it have no pattern to
            // repeat and add no time.
            int playing = -1;
            for (int i = 0; i < length; ++i)
            {
                const int entry = patterns->GetSongChainEntry ((uint8_t) i);
                // An entry of 64 or more counts like an empty one, so the pattern before it is
                // added again.
                if (entry != SongChain::emptyEntry && entry < bankCount * patternsPerBank)
                    playing = entry;
                if (playing < 0)
                    continue;
                // Entry 18, for example, is bank 1, pattern 2.
                const auto bank = (uint8_t) (playing / patternsPerBank), pattern = (uint8_t) (playing % patternsPerBank);
                // The resolution is capped because it indexes the table of steps per quarter
                // below.
                const int resolution = std::min<int> (patterns->GetPatternResolution (bank, pattern), PatternHeader::maxResolution);
                const int steps = std::clamp<int> (patterns->GetPatternLength (bank, pattern), PatternHeader::minLength, PatternHeader::maxLength);
                // Where the table gives 4 steps per quarter, a pattern of 16 steps adds 4
                // quarters.
                quarters += steps / (double) StepsPerQuarterTable[resolution];
            }
            // The length is given in quarters beside the tempo, so a reader can work out the time:
            // 32 quarters at 120 are 32 × 60 / 120 = 16 seconds.
            const double bpm = ParameterIdTable::ValueToBpm (parameters->GetValue (P::tempo));
            answer << length << "\t" << Number (quarters) << "\t" << Number (bpm) << "\t"
                   << (parameters->GetValue (P::followHostTempo) != 0.0f ? 1 : 0) << "\n";
            break;
        }
        case kPlugInQueryEffects:
        {
            // Word 1 is the id of an effect kind parameter, not a channel; another id, or no word
            // 1, ends in -1.
            const int channel = count >= 2 ? ChannelOfKindParameter (words[1]) : -1;
            if (channel < 0)
                return -1;
            // Kinds are reported relative to bypass, which itself would read 0.
            for (const int kind : EffectSlotTable::GetOfferedKinds (channel))
                answer << (kind - ModuleKinds::bypass) << "\t" << Field (GetEffectShortName (kind)) << "\n";
            break;
        }
        case kPlugInQueryUndo:
        {
            if (undo == nullptr)
                return -1;
            // The line gives the number of steps to undo, the number to redo and the description
            // of the next undo.
            const auto undoable = undo->getUndoDescriptions(), redoable = undo->getRedoDescriptions();
            answer << undoable.size() << "\t" << redoable.size() << "\t" << Field (undo->getUndoDescription()) << "\n";
            break;
        }
        case kPlugInQueryValue:
        {
            if (parameters == nullptr || count < 2)
                return -1;
            // An invalid id gives an empty answer of length 0, whereas a missing word 1 gave -1
            // above.
            if (ParameterIdTable::IsValid (words[1]))
                answer << words[1] << "\t" << Number (parameters->GetValue (words[1])) << "\n";
            break;
        }
        case kPlugInQueryConnections:
            // The query adds its lines to the same string, and fails only before it has added one.
            if (count < 2 || ! HostConnectionQuery (chunks).Answer (words[1], answer))
                return -1;
            break;
        default: return -1;
    }
    return Deliver (answer, text, capacity);
}

} // namespace NORVELL_VEXEL
