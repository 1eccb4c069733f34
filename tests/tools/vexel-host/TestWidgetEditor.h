#pragma once

#include "tests/support/BenchEditor.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"
#include "VXD/gui/shell/VXDProcessorEditorHost.h"
#include "VXD/gui/widgets/NJKnob.h"
#include "VXD/gui/widgets/VXDPatternRecallDraggableImageButton.h"

#include <memory>
#include <vector>

namespace vexel_test
{
/** What the processor's editor host is made of, made before the editor base that takes it. */
struct TestEditorHostHolder
{
    explicit TestEditorHostHolder (NORVELL_VEXEL::VXDAudioProcessor& processor) : editorHost (processor) {}
    NORVELL_VEXEL::VXDProcessorEditorHost editorHost;
};

/** The test plug-in's editor, made of real widgets on the editor base over
    the plug-in's own processor: a knob on the shuffle amount, a row of eight
    pattern buttons that drag onto each other inside the editor's drag
    container, and a drag source of another class that starts drags of the
    pattern buttons' kind. It says on standard output what reaches it that a
    test reads back: the copy, move or swap message, keys, wheel turns, and
    double-clicks on its background, which make it grow (or shrink back), so
    its window has to follow. A host may resize it within its limits. */
class TestWidgetEditor : private TestEditorHostHolder,
                         public BenchEditor,
                         public juce::DragAndDropContainer,
                         public NORVELL_VEXEL::NJGuiMessageListener
{
public:
    static constexpr int width = 480, height = 320, grownWidth = 640, grownHeight = 400;
    static constexpr int minimumWidth = 320, minimumHeight = 240, maximumWidth = 800, maximumHeight = 600;
    static constexpr int knobX = 40, knobY = 140, knobSize = 64;
    static constexpr int rowX = 20, rowY = 20, buttonSize = 30, buttonPitch = 34, buttonCount = 8;
    static constexpr int foreignX = 20, foreignY = 70;

    explicit TestWidgetEditor (NORVELL_VEXEL::VXDAudioProcessor& processor);
    ~TestWidgetEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void guiMessageReceived (int type, NORVELL_VEXEL::NJGuiMessage* message) override;

private:
    /** A drag source that is no pattern button but names its drags as one does. */
    class ForeignDragSource : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
        void mouseDrag (const juce::MouseEvent&) override;

    private:
        bool dragging = false;
    };

    NORVELL_VEXEL::NJKnob knob;
    juce::Component patternRow;
    std::vector<std::unique_ptr<NORVELL_VEXEL::VXDPatternRecallDraggableImageButton>> patterns;
    ForeignDragSource foreign;
    NORVELL_VEXEL::NJListenerRegistration copyMoveSwap;
};

} // namespace vexel_test
