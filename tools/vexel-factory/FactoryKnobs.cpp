/*
 * Turns a knob description into words of a drum program's assignment record. Assign first reads
 * the word each target holds now, then settles one common range of steps, and only then writes a
 * slot per target and keeps the knob's name. The targets must therefore exist and hold their final
 * values before a knob is assigned, since later changes to them do not move the stored ranges.
 */
#include "FactoryKnobs.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/storage/AssignmentSlot.h"

#include <algorithm>
#include <optional>

namespace vexel_tools
{
namespace
{
namespace N = NORVELL_VEXEL;
using N::AssignmentSlot;
using N::ModuleInstanceTable;

constexpr int assignmentRecord = ModuleInstanceTable::FindInstance (N::programLevel, N::ModuleKinds::progSpec, 0);

/** The word a target holds in the program now. */
std::optional<int> BuiltWord (N::TrackProgramBuilder& program, const FactoryKnobs::Target& target)
{
    // A negative destination marks a module parameter, read straight from the record after a
    // bounds check; otherwise the word is the amount of the connection with exactly these
    // endpoints. No value means that the program lacks the target.
    if (target.destination < 0)
    {
        const std::vector<int16_t>* record = program.FindRecord (target.instance);
        if (record == nullptr || target.column < 0 || target.column >= (int) record->size())
            return std::nullopt;
        return (*record)[(size_t) target.column];
    }
    const N::ConnectionManager& table = program.GetConnectionManager();
    const int index = table.IndexOfEndpoints (target.instance, target.column, 0, target.destination, target.destinationPort);
    if (index < 0)
        return std::nullopt;
    return table.GetEntries()[index].amount;
}
} // namespace

bool FactoryDrum::Assign (int index, const FactoryKnobs::Knob& knob)
{
    if (index < 0 || index >= FactoryKnobs::count || knob.targets.empty()
        || knob.targets.size() > (size_t) FactoryKnobs::targetsPerKnob)
        return false;

    // All words are read before anything is written, so a missing target leaves the program as it
    // was.
    std::vector<int> words;
    for (const FactoryKnobs::Target& target : knob.targets)
    {
        const std::optional<int> word = BuiltWord (program, target);
        if (! word)
            return false;
        words.push_back (*word);
    }
    int down = std::max (0, knob.down);
    // The range is shared, so the target closest to the floor limits them all. With floor 0, down
    // 24 and words 10 and 3, down shrinks to 10 and then to 3. A word already below the floor
    // gives 0.
    if (knob.floor >= 0)
        for (const int word : words)
            down = std::clamp (word - knob.floor, 0, down);
    const int up = std::max (0, knob.up);
    if (down + up == 0)
        return false;

    for (size_t s = 0; s < knob.targets.size(); ++s)
    {
        const FactoryKnobs::Target& target = knob.targets[s];
        // Each target has its own slot, and the words set below are counted from the slot's first
        // word.
        const int first = AssignmentSlot::FirstWordOf (index, (int) s);
        auto set = [&] (int word, int value) { program.SetColumn (assignmentRecord, first + word, value); };
        const bool connection = target.destination >= 0;
        set (AssignmentSlot::type, connection ? AssignmentSlot::connectionAmountType : AssignmentSlot::moduleParameterType);
        set (AssignmentSlot::target, program.GetTrack());
        set (AssignmentSlot::moduleLevel, ModuleInstanceTable::GetLevel (target.instance));
        set (AssignmentSlot::moduleKind, ModuleInstanceTable::GetKind (target.instance));
        set (AssignmentSlot::moduleInstance, ModuleInstanceTable::GetNumber (target.instance));
        // Every target moves by the same steps, so the knob's value that gives one built word gives them all.
        set (AssignmentSlot::start, words[s] - down);
        set (AssignmentSlot::end, words[s] + up);
        set (AssignmentSlot::mode, 0);
        // For a connection, the module words above name its source, and these add the output port
        // and the receiving end. A parameter needs only its column.
        if (connection)
        {
            set (AssignmentSlot::sourceOutputPort, target.column);
            set (AssignmentSlot::destinationLevel, ModuleInstanceTable::GetLevel (target.destination));
            set (AssignmentSlot::destinationKind, ModuleInstanceTable::GetKind (target.destination));
            set (AssignmentSlot::destinationInstance, ModuleInstanceTable::GetNumber (target.destination));
            set (AssignmentSlot::destinationInputPort, target.destinationPort);
        }
        else
        {
            set (AssignmentSlot::parameterId, target.column);
        }
    }
    // Set only on success, because HasAllKnobs judges by the names alone: a knob assigned with an
    // empty name still counts as missing.
    knobNames[(size_t) index] = knob.name;
    return true;
}

bool FactoryDrum::HasAllKnobs() const
{
    return std::none_of (knobNames.begin(), knobNames.end(), [] (const juce::String& name) { return name.isEmpty(); });
}

} // namespace vexel_tools
