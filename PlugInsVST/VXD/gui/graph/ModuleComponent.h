#pragma once

#include "ModuleNodeInfo.h"
#include "PinComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

namespace NORVELL_VEXEL
{
class GraphEditorPanel;
class PresetGraph;

/** The box of one module on the canvas: its name, its input pins on the
    left and output pins on the right. It is dragged about, and its menu
    deletes or disconnects the module or opens its window. */
class ModuleComponent : public juce::Component
{
public:
    enum MenuItem
    {
        deleteItem = 1,
        disconnectItem = 2,
        showUiItem = 3
    };

    ModuleComponent (PresetGraph& graph, const ModuleNodeInfo& info, int instance);
    ~ModuleComponent() override;

    /** Size, place and pins from the node; false when the node is gone (the canvas then retires the box). */
    bool Update();
    std::optional<juce::Point<int>> GetPinPosition (int pinIndex, bool input) const;
    int GetInputPinKind (int pin) const noexcept;
    int GetOutputPinKind (int pin) const noexcept;
    int GetInstance() const noexcept { return instance; }
    int GetModuleKind() const noexcept { return moduleKind; }
    int GetNumPins (bool input) const noexcept { return (int) (input ? inputPins.size() : outputPins.size()); }
    PinComponent* GetPin (int index, bool input) const noexcept;
    GraphEditorPanel* GetGraphPanel() const;
    static juce::Font GetFont();

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void RebuildPins();
    void ShowMenu();
    void OpenWindow();

    PresetGraph& graph;
    ModuleNodeInfo info;
    int instance, moduleKind;
    int builtInputs = -1, builtOutputs = -1;
    juce::Point<int> dragOrigin;
    bool dragged = false;
    std::vector<std::unique_ptr<PinComponent>> inputPins, outputPins;
    juce::DropShadowEffect shadow;
};

} // namespace NORVELL_VEXEL
