#pragma once

#include "BigPinComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class Node;
class PresetGraph;

/** One side of a module window: a big pin per modulation port of the
    module (its Trig, Audio and Sync ports have no amount and are left out),
    spread down the side under a caption. */
class ModulePins : public juce::Component
{
public:
    static constexpr int width = 105, captionHeight = 20;

    ModulePins (PresetGraph& graph, const Node& node, int height, bool input);

    int GetNumPins() const noexcept { return (int) pins.size(); }
    BigPinComponent* GetPin (int i) const noexcept { return pins[(size_t) i].get(); }
    /** Where pin j of k sits in a side of that height. */
    static int PinY (int j, int k, int height) noexcept;

private:
    std::vector<std::unique_ptr<BigPinComponent>> pins;
    juce::Label caption;
};

} // namespace NORVELL_VEXEL
