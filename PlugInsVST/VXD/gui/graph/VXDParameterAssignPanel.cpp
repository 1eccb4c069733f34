/*
 * Builds the window that assigns targets to one instrument knob, with a row of a unit button and
 * an assign slide for each entry. The selected button mirrors a parameter: its value is read when
 * the panel is built and written when the user picks another button. Windows are kept in a list
 * shared by the process, keyed by owner and knob, so asking twice for the same knob returns the
 * open window.
 */
#include "VXDParameterAssignPanel.h"

#include "GraphWindowList.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
GraphWindowList& Windows()
{
    static GraphWindowList list;
    return list;
}
constexpr int knobsPerInstrument = 6, unitRadioGroup = 1;
const juce::Colour panelColour (119, 136, 153), windowColour (173, 216, 230);
} // namespace

// Both numbers count from zero but are shown from one: n = 0 and k = 2 give "Assign Instrument 1
// Parameter 3".
juce::String VXDParameterAssignPanel::PanelName (int n, int k)
{
    return "Assign Instrument " + juce::String (n + 1) + " Parameter " + juce::String (k + 1);
}

// The panel changes the track only in its own copy of the context, and does so before the slides
// are built from that copy.
VXDParameterAssignPanel::VXDParameterAssignPanel (const ModuleEditContext& c, int n, int k) : context (c), instrument (n), knob (k)
{
    JUCE_ASSERT_MESSAGE_THREAD
    context.track = n + 1;
    setName (PanelName (n, k));
    // Without an event manager the first entry is shown as selected.
    const int shown = context.events != nullptr ? (int) context.events->GetParameter (UnitParameter()) : 0;
    for (int i = 0; i < unitCount; ++i)
    {
        unitButtons[(size_t) i] = std::make_unique<juce::TextButton> ("Unit");
        auto& button = *unitButtons[(size_t) i];
        button.setClickingTogglesState (true);
        button.setRadioGroupId (unitRadioGroup);
        // Setting the state silently keeps the constructor from writing the parameter it has just
        // read.
        button.setToggleState (i == shown, juce::dontSendNotification);
        button.addListener (this);
        addAndMakeVisible (button);
        slides[(size_t) i] = std::make_unique<VXDParameterAssignSlide> (context, n, k, i);
        addAndMakeVisible (*slides[(size_t) i]);
    }
    // This comes last because setting the size calls resized(), which uses every button and slide.
    setSize (width, height);
}

VXDParameterAssignPanel::~VXDParameterAssignPanel() { JUCE_ASSERT_MESSAGE_THREAD }

// Each instrument has six consecutive parameters, so instrument 2, knob 3 lies 15 after the first.
int VXDParameterAssignPanel::UnitParameter() const noexcept { return ParameterIds::assignShownEntry + knobsPerInstrument * instrument + knob; }

void VXDParameterAssignPanel::buttonClicked (juce::Button* button)
{
    // JUCE can also report a click for the button that the radio group switches off. The toggle
    // test lets only the button now switched on write its index.
    for (int i = 0; i < unitCount; ++i)
        if (unitButtons[(size_t) i].get() == button && button->getToggleState() && context.events != nullptr)
            context.events->SetParameter (UnitParameter(), (float) i, true, true, false, false, false, true, true);
}

void VXDParameterAssignPanel::paint (juce::Graphics& g) { g.fillAll (panelColour); }

void VXDParameterAssignPanel::resized()
{
    // Rows share the height left after 10 pixels at the top and bottom. Integer division may leave
    // a few more pixels free below.
    const int h = (getHeight() - 20) / unitCount;
    for (int i = 0; i < unitCount; ++i)
    {
        const int y = 10 + i * h;
        unitButtons[(size_t) i]->setBounds (10, y, 60, h - 20);
        slides[(size_t) i]->setBounds (80, y, getWidth(), h);
    }
}

VXDIntrumentParamAssignWindow::VXDIntrumentParamAssignWindow (std::unique_ptr<VXDParameterAssignPanel> panel, int n, int k)
    : juce::DocumentWindow (panel->getName(), windowColour, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true),
      instrument (n), knob (k)
{
    // The window takes the panel over and adopts its size first, so the centring below uses the
    // final size.
    setContentOwned (panel.release(), true);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

// Closing is left to the list, since the window must outlive its own callback.
void VXDIntrumentParamAssignWindow::closeButtonPressed() { Windows().CloseLater (this); }

// The key is unique while k stays within 0 to 5: instrument 0, knob 5 gives 5 and instrument 1,
// knob 0 gives 6. A k of 6 would find the next instrument's first window.
juce::DocumentWindow* OpenInstrumentParamAssignWindow (const ModuleEditContext& context, int n, int k)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const int64_t key = n * knobsPerInstrument + k;
    if (auto* open = Windows().Find (context.gui, key))
        return open;
    auto window = std::make_unique<VXDIntrumentParamAssignWindow> (std::make_unique<VXDParameterAssignPanel> (context, n, k), n, k);
    // The list now owns the window, and the caller only gets a pointer to use.
    return Windows().Add (context.gui, key, std::move (window));
}

void CloseParameterAssignWindows (const NJGuiInterface* owner) { Windows().CloseAll (owner); }
int CountParameterAssignWindows (const NJGuiInterface* owner) { return Windows().GetCount (owner); }

} // namespace NORVELL_VEXEL
