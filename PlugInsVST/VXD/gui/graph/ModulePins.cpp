/*
 * Builds one side of a module window: it goes through the ports of the module's kind, makes a big
 * pin for each modulation port and then spreads the pins below the caption.
 */
#include "ModulePins.h"

#include "GraphPortModel.h"
#include "PresetGraph.h"

#include "VXD/modules/ModuleInstanceTable.h"

namespace NORVELL_VEXEL
{
ModulePins::ModulePins (PresetGraph& graph, const Node& node, int height, bool input)
{
    setName (node.info.name);
    setSize (width, height);
    const int kind = ModuleInstanceTable::GetKind (node.id);
    const int count = input ? GraphPortModel::GetInputCount (kind) : GraphPortModel::GetOutputCount (kind);
    for (int n = 0; n < count; ++n)
    {
        const int portKind = input ? GraphPortModel::GetInputPortKind (kind, n) : GraphPortModel::GetOutputPinKind (kind, n);
        if (input ? ! GraphPortModel::IsModulationInput (portKind) : ! GraphPortModel::IsModulationOutput (portKind))
            continue;
        // An input's position is already its port number, while an output pin must be translated
        // to its port.
        const int port = input ? n : GraphPortModel::PinToPortIndex (kind, n);
        pins.push_back (std::make_unique<BigPinComponent> (graph, input, port, node.id, graph.GetTrack()));
    }
    // Placement waits for a second loop because the spacing depends on how many pins passed the
    // filter.
    const int k = (int) pins.size();
    for (int j = 0; j < k; ++j)
    {
        pins[(size_t) j]->setTopLeftPosition (0, PinY (j, k, height));
        addAndMakeVisible (*pins[(size_t) j]);
    }
    caption.setName ("Connections");
    caption.setText (input ? "Input Connections" : "Output Connections", juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, juce::Colours::white);
    caption.setBounds (0, 0, width, captionHeight);
    addAndMakeVisible (caption);
}

int ModulePins::PinY (int j, int k, int height) noexcept
{
    // Shares the free height into k + 1 equal gaps, above, between and below the pins. The
    // division drops the remainder, which ends up at the bottom.
    const int gap = (height - BigPinComponent::height * k - captionHeight) / (k + 1);
    return captionHeight + gap * (j + 1) + BigPinComponent::height * j;
}

} // namespace NORVELL_VEXEL
