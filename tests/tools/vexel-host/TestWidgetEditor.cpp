/*
 * Puts real widgets on a plain background and turns the input that reaches the editor into text
 * lines. The constructor makes the children, registers for the copy, move or swap message and lays
 * everything out; from then on the code runs in callbacks. Each line printed starts with
 * "test-editor" and ends in std::endl, which flushes it, so a reader on a pipe gets it at once.
 */
#include "TestWidgetEditor.h"

#include "tests/support/TestPictures.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/widgets/DragKinds.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/parameters/ParameterId.h"

#include <iostream>

namespace vexel_test
{
using namespace NORVELL_VEXEL;

namespace
{
const juce::Colour background (0, 0, 64);
const juce::Colour knobFill (230, 20, 20);
const juce::Colour knobOutline (90, 90, 90);
const juce::Colour foreignColour (200, 0, 200);

// Each name brings its own leading space, so the result can follow the key's text directly and is
// empty when no modifier is down.
std::string Modifiers (const juce::ModifierKeys& mods)
{
    std::string text;
    if (mods.isShiftDown())
        text += " shift";
    if (mods.isCtrlDown())
        text += " ctrl";
    if (mods.isAltDown())
        text += " alt";
    return text;
}
} // namespace

TestWidgetEditor::TestWidgetEditor (VXDAudioProcessor& processor)
    : TestEditorHostHolder (processor), BenchEditor (processor, editorHost, &processor.GetMidiManager(), width, height),
      knob (this, ParameterIds::shuffleAmount)
{
    knob.setColour (juce::Slider::rotarySliderFillColourId, knobFill);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, knobOutline);
    addAndMakeVisible (knob);

    for (int p = 0; p < buttonCount; ++p)
    {
        patterns.push_back (std::make_unique<VXDPatternRecallDraggableImageButton> (this, DragKinds::pattern, p, "Pattern " + juce::String (p + 1),
                                                                                    EightStatePictures (buttonSize, buttonSize)));
        // The row only shows the button; the vector owns it. As patterns is declared after
        // patternRow, the buttons are destroyed before their parent.
        patternRow.addAndMakeVisible (*patterns.back());
    }
    addAndMakeVisible (patternRow);
    addAndMakeVisible (foreign);
    copyMoveSwap = NJListenerRegistration::GuiMessage (this, NJGuiMessageType::copyMoveSwap, this);

    setWantsKeyboardFocus (true);
    setResizable (true, false);
    // Both sizes that a double-click switches between, 480 x 320 and 640 x 400, lie within these
    // limits.
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    // The base took this size before the children were here.
    resized();
}

TestWidgetEditor::~TestWidgetEditor() = default;

void TestWidgetEditor::paint (juce::Graphics& g) { g.fillAll (background); }

void TestWidgetEditor::resized()
{
    knob.setBounds (knobX, knobY, knobSize, knobSize);
    // The positions are constants, so a scripted click finds its widget at any window size. Button
    // bounds count from the row: button 7 starts at 7 * 34 = 238 there, at x = 258 in the editor.
    patternRow.setBounds (rowX, rowY, buttonPitch * buttonCount, buttonSize);
    for (int p = 0; p < buttonCount; ++p)
        patterns[(size_t) p]->setBounds (p * buttonPitch, 0, buttonSize, buttonSize);
    foreign.setBounds (foreignX, foreignY, buttonSize, buttonSize);
}

void TestWidgetEditor::mouseDown (const juce::MouseEvent&)
{
    // A click on the background gives the editor the keyboard, as a user expects.
    grabKeyboardFocus();
}

void TestWidgetEditor::mouseDoubleClick (const juce::MouseEvent&)
{
    // Both dimensions must match: from a host's 700 x 500 the first double-click gives 640 x 400,
    // the next 480 x 320.
    const bool grown = getWidth() == grownWidth && getHeight() == grownHeight;
    std::cout << "test-editor double-click" << std::endl;
    setSize (grown ? width : grownWidth, grown ? height : grownHeight);
}

void TestWidgetEditor::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    std::cout << "test-editor wheel " << (wheel.deltaY > 0 ? "up" : "down") << " x=" << event.x << " y=" << event.y << std::endl;
}

bool TestWidgetEditor::keyPressed (const juce::KeyPress& key)
{
    std::cout << "test-editor key " << key.getTextDescription().toStdString() << Modifiers (key.getModifiers()) << std::endl;
    // True marks the key as used, so JUCE offers it to no parent component.
    return true;
}

void TestWidgetEditor::guiMessageReceived (int type, NJGuiMessage* message)
{
    std::cout << "test-editor gui-message type=" << type << " values=";
    // A null message prints an empty list; the values 3 and 5 print as "3,5".
    for (uint32_t i = 0; message != nullptr && i < message->GetNumInts(); ++i)
        std::cout << (i > 0 ? "," : "") << message->GetInts()[i];
    std::cout << std::endl;
}

void TestWidgetEditor::ForeignDragSource::paint (juce::Graphics& g) { g.fillAll (foreignColour); }

void TestWidgetEditor::ForeignDragSource::mouseDrag (const juce::MouseEvent& event)
{
    if (dragging || ! event.mouseWasDraggedSinceMouseDown())
        return;
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
    {
        dragging = true;
        // The description equals a pattern button's, so a drop target can tell this drag apart
        // only by its source component.
        container->startDragging (DragKinds::GetDescription (DragKinds::pattern), this);
    }
}

} // namespace vexel_test
