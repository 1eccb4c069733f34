/*
 * Looks up the display name and colour of a connection kind and stores them for a pin or wire.
 * SetType records the kind and then has Describe fill in the name and colour from one of two fixed
 * tables, chosen by the input flag.
 */
#include "ConnectionTypedComponent.h"

#include "GraphPortModel.h"

namespace NORVELL_VEXEL
{
namespace
{
const juce::Colour envelopeGreen (0, 128, 0), trigYellow (255, 255, 0), audioRed (255, 0, 0),
    modulationBlue (100, 149, 237), syncBrown (210, 105, 30);
} // namespace

bool ConnectionTypedComponent::Describe (int kind, bool input, juce::String& name, juce::Colour& colour)
{
    using M = GraphPortModel;
    struct Row
    {
        int kind;
        const char* name;
        juce::Colour colour;
    };
    // The three modulation speeds share one blue, so only the name tells them apart.
    static const Row inputs[] = { { M::inEnvModulation, "Env Modulation", envelopeGreen }, { M::inTrig, "Trig", trigYellow },
                                  { M::inAudio, "Audio", audioRed }, { M::inFastModulation, "Fast Modulation", modulationBlue },
                                  { M::inMediumModulation, "Medium Modulation", modulationBlue },
                                  { M::inSlowModulation, "Slow Modulation", modulationBlue }, { M::inSync, "Sync", syncBrown } };
    static const Row outputs[] = { { M::outEnvModulation, "Env Modulation", envelopeGreen }, { M::outAudio, "Audio", audioRed },
                                   { M::outMediumModulation, "Medium Modulation", modulationBlue },
                                   { M::outSlowModulation, "Slow Modulation", modulationBlue }, { M::outTrig, "Trig", trigYellow },
                                   { M::outSync, "Sync", syncBrown } };
    // The two tables differ in length and so in type; wrapping both in a span gives the
    // conditional one common type.
    for (const auto& row : input ? std::span<const Row> (inputs) : std::span<const Row> (outputs))
        if (row.kind == kind)
        {
            name = row.name;
            colour = row.colour;
            return true;
        }
    // Neither output argument has been touched at this point, which SetType relies on.
    return false;
}

// The kind and the typed flag change even when Describe does not know the kind. No repaint is
// requested here.
void ConnectionTypedComponent::SetType (int newKind, bool isInput)
{
    kind = newKind;
    input = isInput;
    typed = true;
    Describe (newKind, isInput, kindName, colour);
}

} // namespace NORVELL_VEXEL
