/*
 * Builds the rows of a module's parameter box in a fixed order: "None", modulation amounts coming
 * in, the module's own parameters, modulation amounts going out. The connection sections come from
 * scanning the whole connection table, the parameter section from the fixed tables below, looked
 * up by module kind. The keyboard and VCA kinds skip some sections.
 */
#include "AssignParamList.h"

#include "GraphPortModel.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/storage/PresetChunkManager.h"

#include <span>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;
// The index becomes the item's id, so it has to be the module's parameter index; the order within
// a table is only the display order.
struct Parameter
{
    const char* name;
    int index;
};
// The span does not own its parameters; it points into the constant arrays below, which live as
// long as the program.
struct KindParameters
{
    int kind;
    std::span<const Parameter> parameters;
};
constexpr Parameter oscillator[] = { { "Coarse", 10 }, { "Fine", 9 }, { "Width", 8 } };
constexpr Parameter filter[] = { { "Cutoff", 7 }, { "Resonance", 8 } };
constexpr Parameter envelope[] = { { "Delay", 17 },          { "Attack", 8 },         { "Decay Time", 9 },   { "Decay Level", 11 },
                                   { "Release", 10 },        { "Predecay Time", 14 }, { "Predecay Level", 13 },
                                   { "Attack Slope", 12 },   { "Decay Slope", 19 },   { "Release Slope", 16 } };
constexpr Parameter lfo[] = { { "Rate", 8 }, { "Width", 10 }, { "Delay", 13 }, { "Fade In", 14 } };
constexpr Parameter miniMixer[] = { { "Gain 1", 7 }, { "Gain 2", 8 }, { "Gain 3", 9 }, { "Gain 4", 10 }, { "Gain 5", 11 } };
constexpr Parameter ringMod[] = { { "Depth", 7 }, { "Rate", 13 } };
constexpr Parameter bodShift[] = { { "Shift Amount", 10 }, { "Mixture", 11 } };
constexpr Parameter cvModulator[] = { { "Gain", 7 }, { "AM Offset", 9 }, { "DC Offset", 8 } };
constexpr Parameter sampleOscillator[] = { { "Pitch", 7 }, { "Sample Param1", 13 }, { "Sample Param2", 14 } };
constexpr Parameter karplusStrong[] = { { "Damping", 7 }, { "Frequency", 9 }, { "Noise", 8 } };
constexpr Parameter springMass[] = { { "Global Damping", 11 }, { "Global Mass", 9 }, { "Global Stiffness", 10 } };
constexpr Parameter zoneGroup[] = { { "Matrix X", 1 }, { "Matrix Y", 2 } };
// A kind without an entry here makes Build report it as unknown. Two kinds may share a table, as
// the filter and the stereo filter do.
constexpr KindParameters kinds[] = { { K::oscillator, oscillator },      { K::filter, filter },
                                     { K::envelope, envelope },          { K::lfo, lfo },
                                     { K::miniMixer, miniMixer },        { K::ringMod, ringMod },
                                     { K::bodShift, bodShift },          { K::cvModulator, cvModulator },
                                     { K::stereoFilter, filter },        { K::sampleOscillator, sampleOscillator },
                                     { K::karplusStrong, karplusStrong }, { K::springMass, springMass },
                                     { K::sampleZoneGroup, zoneGroup } };

// Without a preset manager the bare instance number serves as the name.
juce::String Name (const PresetChunkManager* names, int instance)
{
    return names != nullptr ? names->GetModuleInstanceDisplayName (instance) : juce::String (instance);
}
// The same port number can name an input or an output, so the caller has to say which side it
// means.
juce::String PortName (const PresetChunkManager* names, int kind, int port, bool input)
{
    if (names == nullptr)
        return juce::String (port);
    return input ? names->GetInputPortName (kind, port) : names->GetOutputPortName (kind, port);
}
} // namespace

// A null table counts as having no connections, which leaves out both connection sections but
// keeps the parameters.
std::vector<AssignParamList::Item> AssignParamList::Build (int d, const ConnectionManager* table, const PresetChunkManager* names,
                                                           bool& knownKind)
{
    knownKind = true;
    std::vector<Item> items { { "None", noneId, false } };
    if (d < 0)
        return items;
    const int kind = ModuleInstanceTable::GetKind (d);
    const int count = table != nullptr ? table->GetConnectionCount() : 0;
    // Only ports that count as modulation inputs on the receiving module are listed; other
    // connections are passed over in both sections.
    const auto modulationInto = [] (int destinationKind, int port) {
        return GraphPortModel::IsModulationInput (GraphPortModel::GetInputPortKind (destinationKind, port));
    };

    if (kind != K::keyboard)
    {
        // The heading is added with the first match, so a module without such connections shows no
        // empty section.
        bool headed = false;
        for (int c = 0; c < count; ++c)
        {
            const uint32_t w = table->GetEntries()[c].word;
            if (ConnectionWord::GetDestinationInstance (w) != d || ! modulationInto (kind, ConnectionWord::GetDestinationPort (w)))
                continue;
            if (! headed)
                items.push_back ({ "Input connections amounts", 0, true });
            headed = true;
            const int source = ConnectionWord::GetSourceInstance (w);
            // With no preset manager the text is made of numbers, such as "3 input from 12 0". The
            // id is the connection key with the marker bits set: key 0x123 gives 0x70000123, which
            // cannot be mistaken for a small parameter index such as 7.
            items.push_back ({ PortName (names, kind, ConnectionWord::GetDestinationPort (w), true) + " input from " + Name (names, source)
                                   + " " + PortName (names, ModuleInstanceTable::GetKind (source), ConnectionWord::GetSourcePort (w), false),
                               ConnectionItemId (ConnectionWord::GetKey (w)) });
        }
    }
    // These two kinds skip the section without being reported as unknown.
    if (kind != K::keyboard && kind != K::vca)
    {
        const KindParameters* found = nullptr;
        for (const auto& k : kinds)
            if (k.kind == kind)
                found = &k;
        if (found == nullptr)
        {
            // Returning here also drops the output connections, so the caller gets a shortened
            // list and has to check knownKind.
            knownKind = false;
            return items;
        }
        items.push_back ({ "Module parameters", 0, true });
        for (const auto& p : found->parameters)
            items.push_back ({ p.name, p.index });
    }
    if (kind != K::vca)
    {
        bool headed = false;
        for (int c = 0; c < count; ++c)
        {
            const uint32_t w = table->GetEntries()[c].word;
            const int destination = ConnectionWord::GetDestinationInstance (w);
            // The port test looks at the receiving module's kind, not at that of module d, because
            // modulation is a property of the input.
            if (ConnectionWord::GetSourceInstance (w) != d
                || ! modulationInto (ModuleInstanceTable::GetKind (destination), ConnectionWord::GetDestinationPort (w)))
                continue;
            if (! headed)
                items.push_back ({ "Output connections amounts", 0, true });
            headed = true;
            // The id comes from the same key as in the input section, so a connection has one id
            // whether it is listed at its source or its destination. A module modulating itself
            // can show it in both sections.
            items.push_back ({ PortName (names, kind, ConnectionWord::GetSourcePort (w), false) + " output to " + Name (names, destination)
                                   + " " + PortName (names, ModuleInstanceTable::GetKind (destination), ConnectionWord::GetDestinationPort (w), true),
                               ConnectionItemId (ConnectionWord::GetKey (w)) });
        }
    }
    return items;
}

} // namespace NORVELL_VEXEL
