/*
 * Throws 4000 random inputs at a container for each module panel and at six assign panels, and
 * passes if nothing crashes; the outcome of an input is not checked. The views are built first,
 * their controls are gathered once into flat lists, and each step then picks a control to operate
 * or sends the views a notification. The views own the controls, so they must keep them alive for
 * the whole loop.
 */
#include "GraphTestSupport.h"

#include "VXD/gui/graph/ModulePanel.h"
#include "VXD/gui/graph/ModulePanelTable.h"
#include "VXD/gui/graph/ModuleWindow.h"
#include "VXD/gui/graph/VXDParameterAssignPanel.h"
#include "VXD/modules/ModuleInstanceTable.h"

#include <random>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
/** Every slider, combo box and button under a component. */
void Collect (juce::Component& root, std::vector<juce::Slider*>& sliders, std::vector<juce::ComboBox*>& combos,
              std::vector<juce::Button*>& buttons)
{
    // A matched control is not searched further, so the inner parts of a slider or combo box are
    // not collected as controls of their own.
    for (auto* child : root.getChildren())
    {
        if (auto* s = dynamic_cast<juce::Slider*> (child))
            sliders.push_back (s);
        else if (auto* c = dynamic_cast<juce::ComboBox*> (child))
            combos.push_back (c);
        else if (auto* b = dynamic_cast<juce::Button*> (child))
            buttons.push_back (b);
        else
            Collect (*child, sliders, combos, buttons);
    }
}
} // namespace

TEST_F (GraphEditorTest, ModuleWindowsAndAssignPanelsSurviveRandomInput)
{
    Canvas().SetInstrument (0);
    // The fixed seed gives the same sequence on each run, so a failure can be repeated. pick
    // returns 0 to n - 1, and also 0 for an empty list, so emptiness has to be checked separately.
    std::mt19937 random (123);
    auto pick = [&] (int n) { return (int) (random() % (uint32_t) std::max (1, n)); };
    std::vector<std::unique_ptr<juce::Component>> views;
    for (const auto& spec : ModulePanelTable::All())
    {
        const int instance = ModuleInstanceTable::FindInstance (0, spec.kind, 0);
        const Node* node = Graph().GetNodeForId (instance);
        if (node == nullptr)
            node = Graph().AddNode (ModuleNodeInfo::ForInstance (instance, "m", 0), 0.5, 0.5);
        views.push_back (std::make_unique<ModuleContainer> (Graph(), *node, spec.kind));
    }
    for (int knob = 0; knob < 6; ++knob)
        views.push_back (std::make_unique<VXDParameterAssignPanel> (ModuleEditContext { &gui, chunks, events, 1 }, 0, knob));

    std::vector<juce::Slider*> sliders;
    std::vector<juce::ComboBox*> combos;
    std::vector<juce::Button*> buttons;
    for (auto& view : views)
        Collect (*view, sliders, combos, buttons);
    ASSERT_FALSE (sliders.empty());
    ASSERT_FALSE (combos.empty());
    for (int step = 0; step < 4000; ++step)
    {
        switch (pick (5))
        {
            case 0:
            {
                juce::Slider* s = sliders[(size_t) pick ((int) sliders.size())];
                // The fraction runs from 0 to 1 with both ends reachable; on a range of -24 to 24
                // a pick of 250 gives -12.
                s->setValue (s->getMinimum() + (s->getMaximum() - s->getMinimum()) * pick (1001) / 1000.0, juce::sendNotificationSync);
                break;
            }
            case 1:
            {
                juce::ComboBox* c = combos[(size_t) pick ((int) combos.size())];
                if (c->getNumItems() > 0)
                    c->setSelectedItemIndex (pick (c->getNumItems()), juce::sendNotificationSync);
                break;
            }
            // triggerClick posts the click, so it takes effect in a later Pump and can land
            // between other inputs.
            case 2:
                if (! buttons.empty())
                    buttons[(size_t) pick ((int) buttons.size())]->triggerClick();
                break;
            // The id is 143, 159 or 175: the first track's entry for one of three knobs, whose ids
            // lie 16 apart.
            case 3:
            {
                // A knob turned, as the engine echoes it, to whatever follows it.
                const int id = 1 + 142 + 16 * pick (3);
                for (auto& view : views)
                    if (auto* container = dynamic_cast<ModuleContainer*> (view.get()); container != nullptr && container->GetPanel() != nullptr)
                        container->GetPanel()->parameterChanged (id, pick (1001) / 1000.0f);
                break;
            }
            default:
                for (auto& view : views)
                    if (auto* container = dynamic_cast<ModuleContainer*> (view.get()))
                        for (int p = 0; p < container->GetInputs().GetNumPins(); ++p)
                            container->GetInputs().GetPin (p)->guiMessageReceived (20, nullptr);
                if (pick (10) == 0)
                    Pump (1);
                break;
        }
    }
    // Delivers the clicks still queued while the views exist.
    Pump (10);
}
