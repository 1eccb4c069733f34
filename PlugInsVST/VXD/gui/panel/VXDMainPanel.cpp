/*
 * Assembles the controller panel from sections made by per-model factories and keeps its picture,
 * mode lights and layout in step with the parameters. Clicks on the help and wheel mode buttons
 * write a parameter, and parameterChanged then sets what is shown. The About panel takes no
 * parameter: its badge toggles it and a GUI message opens it. SetKitPreset hands the preset to the
 * sections and also attaches the panel as the shuffle encoder's mouse listener, which the path
 * from mouseDown through the swing menu to SwingMenuChosen depends on.
 */
#include "VXDMainPanel.h"

#include "PanelFrameLayout.h"
#include "PanelPictures.h"
#include "PanelSectionLayout.h"
#include "SwingMenu.h"
#include "VXDInstrumentSelectSection.h"
#include "VXDInstrumentSelector.h"
#include "VXDLcdScreenComponent.h"
#include "VXDLivePadSection.h"
#include "VXDMainSection.h"
#include "VXDPatternRecallSection.h"
#include "VXDSeqSectionStepComp.h"
#include "VXDSequencerSection.h"
#include "VXDVexelMainPanel.h"
#include "VXDVexelMiniMainPanel.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/ContentServices.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

// Each child added lands above those already there, so the order of the Place calls is also the
// stacking order.
void Place (juce::Component& parent, juce::Component& child, juce::Rectangle<int> bounds)
{
    // A rectangle of width 0 keeps the child's own size.
    if (bounds.getWidth() == 0)
        child.setTopLeftPosition (bounds.getPosition());
    else
        child.setBounds (bounds);
    parent.addAndMakeVisible (child);
}
} // namespace

// Each factory may return null, and a section that is null is left out while the rest of the panel
// is still built. The later methods repeat these null checks for the same reason.
VXDMainPanel::VXDMainPanel (const ContentServices& services, int panelModel)
    : UIEventSender (services.gui), gui (services.gui), model (panelModel),
      shuffle (services.gui, P::shuffleAmount, false, -1), mainVolume (services.gui, P::mainVolume, false, -1), about (services.gui)
{
    JUCE_ASSERT_MESSAGE_THREAD
    using Layout = PanelSectionLayout;
    // This can run resized() at once, before any section exists. That works because resized()
    // touches only the buttons, encoders and About panel held by value, not the sections.
    setBounds (SizeFor (model));
    // The painting order: the instrument select section lies under the others.
    select = CreateInstrumentSelectSection (gui, services.blinkTimer, 0, services.currentProject);
    recall = CreatePatternRecallSection (gui, services.blinkTimer, 0, services.patternReader, services.eventManager);
    livePad = CreateLivePadSection (gui, services.chunkManager, services.blinkTimer, 0);
    screen = CreateLcdScreen (gui, services.currentProject);
    mainSection = CreateMainSection (gui, services.blinkTimer, 0);
    wheel = CreateInstrumentSelector (gui, services.wheelHandler);
    if (select != nullptr)
        Place (*this, *select, Layout::Bounds (model, Layout::instrumentSelect));
    if (recall != nullptr)
        Place (*this, *recall, Layout::Bounds (model, Layout::patternRecall));
    if (livePad != nullptr)
        Place (*this, *livePad, Layout::Bounds (model, Layout::livePad));
    if (screen != nullptr)
        Place (*this, *screen, Layout::Bounds (model, Layout::screen));
    if (mainSection != nullptr)
        Place (*this, *mainSection, Layout::Bounds (model, Layout::mainSection));
    if (wheel != nullptr)
        Place (*this, *wheel, Layout::Bounds (model, Layout::jogWheel));
    sequencer = CreateSequencerSection (gui, services.blinkTimer, 0, services.patternReader);
    // The sequencer and its step strip refer to each other: the strip takes the sequencer in its
    // constructor, so the sequencer must be made first and gets the strip afterwards through
    // SetStepStrip. Both pointers are plain ones, and this panel owns both objects.
    steps = CreateSeqSectionStepComp (gui, sequencer.get(), 0, services.blinkTimer, 0, services.patternReader, services.eventManager);
    if (sequencer != nullptr)
    {
        sequencer->SetStepStrip (steps.get());
        Place (*this, *sequencer, Layout::Bounds (model, Layout::sequencer));
    }
    if (steps != nullptr)
        Place (*this, *steps, Layout::Bounds (model, Layout::stepStrip));

    using Modes = WheelModeButtonRules;
    const std::pair<int, const char*> modes[] = { { Modes::instrument, "Instr" }, { Modes::kit, "Kit" }, { Modes::project, "Prj" } };
    for (const auto& [mode, caption] : modes)
    {
        // Only the small controller chooses the project with its wheel.
        if (mode == Modes::project && model != 1)
            continue;
        // Model 0 ends up with two buttons and model 1 with three, so GetWheelModeButton returns
        // null for the project mode on model 0.
        auto button = std::make_unique<VXDWheelModeSelectionButton> (gui, mode, caption, model == 1);
        button->setTopLeftPosition (PanelFrameLayout::WheelModeButton (model, mode));
        button->addListener (this);
        addAndMakeVisible (*button);
        wheelModes.push_back (std::move (button));
    }
    // "Instr" is on whatever the parameter holds; the parameter moves it later.
    wheelModes.front()->setToggleState (true, juce::dontSendNotification);

    aboutButton.addListener (this);
    addAndMakeVisible (aboutButton);
    addAndMakeVisible (shuffle);
    // The state is taken from the parameter without notification, so setting it does not run
    // buttonClicked and write the parameter back.
    infoButton.setToggleState (IsHelpShown(), juce::dontSendNotification);
    infoButton.addListener (this);
    addAndMakeVisible (infoButton);
    addAndMakeVisible (mainVolume);
    // Added hidden and after the children above, so it covers them once it is shown.
    addChildComponent (about);
    // The wheel mode buttons must exist by now, since LoadPictures() goes through them.
    LoadPictures();

    registrations.GuiMessage (gui, NJGuiMessageType::aboutPanel, this);
    for (const int id : { P::jogWheelMode, P::panelHelp, P::skin })
        registrations.Parameter (gui, id, this);
}

VXDMainPanel::~VXDMainPanel()
{
    // The registrations go first, so no parameter change or GUI message arrives while the
    // listeners and members are being taken down.
    JUCE_ASSERT_MESSAGE_THREAD
    registrations.Clear();
    // Pairs with the addMouseListener call in SetKitPreset and does nothing if that method never
    // ran.
    shuffle.removeMouseListener (this);
    for (auto& button : wheelModes)
        button->removeListener (this);
    aboutButton.removeListener (this);
    infoButton.removeListener (this);
}

// Without an interface the help counts as hidden; otherwise a value other than 0 counts as shown.
bool VXDMainPanel::IsHelpShown() const { return gui != nullptr && gui->GetParameter (P::panelHelp) != 0.0f; }

VXDWheelModeSelectionButton* VXDMainPanel::GetWheelModeButton (int mode) const noexcept
{
    for (const auto& button : wheelModes)
        if (button->GetMode() == mode)
            return button.get();
    return nullptr;
}

// Runs at construction and again on a skin change, because the images fetched here depend on the
// interface's current set.
void VXDMainPanel::LoadPictures()
{
    for (auto& button : wheelModes)
        button->LoadPictures();
    picture = PanelPictures::Get (gui, PanelFrameLayout::PictureId (IsHelpShown()));
    const juce::Image badge = PanelPictures::Get (gui, (int) RegistryImageId::aboutButton);
    // The badge does not resize the button, whose bounds come from resized(). One image serves all
    // three states at different opacities: 1.0 at rest, 0.5 under the mouse and 0.7 while pressed,
    // where the empty down image makes JUCE fall back to the over image.
    aboutButton.setImages (false, true, true, badge, 1.0f, {}, badge, 0.5f, {}, {}, 0.7f, {});
}

// The preset is kept as a plain pointer and not owned, here and in the call to each section. The
// screen and the jog wheel do not receive it.
void VXDMainPanel::SetKitPreset (NorvellPreset* preset)
{
    JUCE_ASSERT_MESSAGE_THREAD
    kitPreset = preset;
    if (sequencer != nullptr)
        sequencer->SetKitPreset (preset);
    if (select != nullptr)
        select->SetKitPreset (preset);
    if (recall != nullptr)
        recall->SetKitPreset (preset);
    if (mainSection != nullptr)
        mainSection->SetKitPreset (preset);
    if (livePad != nullptr)
        livePad->SetKitPreset (preset);
    if (gui != nullptr)
    {
        // The two encoders belong to the panel rather than to a section, so their positions are
        // read again here.
        mainVolume.SetNormalisedValue (gui->GetParameter (P::mainVolume));
        shuffle.SetNormalisedValue (gui->GetParameter (P::shuffleAmount));
    }
    // Registering twice has no effect.
    shuffle.addMouseListener (this, true);
}

void VXDMainPanel::mouseDown (const juce::MouseEvent& event)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (gui == nullptr || ! event.mods.isRightButtonDown())
        return;
    // Events come from the panel itself as well as from the encoder and its children, each with
    // its own origin. The point is therefore converted to the encoder's coordinates before its hit
    // test is asked.
    const juce::MouseEvent onEncoder = event.getEventRelativeTo (&shuffle);
    if (! shuffle.hitTest (onEncoder.x, onEncoder.y))
        return;
    // The menu is built anew for each click, so it starts from the current swing range and
    // velocity emphasis.
    juce::PopupMenu menu = SwingMenu::Build (gui->GetParameter (P::swingRange), gui->GetParameter (P::velocityEmphasis));
    // The panel may be gone when the menu returns (a model change rebuilds it).
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&shuffle),
                        [safe = juce::Component::SafePointer<VXDMainPanel> (this)] (int item) {
                            if (safe != nullptr)
                                safe->SwingMenuChosen (item);
                        });
}

void VXDMainPanel::SwingMenuChosen (int item)
{
    if (gui == nullptr)
        return;
    // The emphasis is read again rather than carried over from mouseDown, since the menu is
    // asynchronous and the value may have changed while it was open. An item for which WriteFor
    // returns nothing leaves the parameters alone.
    if (const auto write = SwingMenu::WriteFor (item, gui->GetParameter (P::velocityEmphasis)))
        gui->SetParameter (NJGuiInterface::set, write->first, write->second, true, 0, 0);
}

void VXDMainPanel::PaintPicture (juce::Graphics& g, bool silhouette)
{
    if (! picture.isValid())
        return;
    const juce::Point<int> at = PanelSectionLayout::PictureAt();
    if (! silhouette)
    {
        g.setOpacity (1.0f);
        g.drawImageAt (picture, at.x, at.y);
        return;
    }
    // With the last argument of drawImageAt set to true, only the picture's alpha is used, as a
    // mask for this near-white gradient. The gradient runs from the origin to the picture's width
    // and height.
    g.setGradientFill (juce::ColourGradient (juce::Colour (255, 255, 255), 0.0f, 0.0f, juce::Colour (245, 245, 245),
                                             (float) picture.getWidth(), (float) picture.getHeight(), false));
    g.drawImageAt (picture, at.x, at.y, true);
}

void VXDMainPanel::paint (juce::Graphics& g) { PaintPicture (g, false); }

// The sections are placed once in the constructor and do not move here. The About badge's place
// depends on the help state, which is why parameterChanged calls this method although the panel's
// size stays the same.
void VXDMainPanel::resized()
{
    aboutButton.setBounds (PanelFrameLayout::AboutButton (model, IsHelpShown()));
    infoButton.setBounds (PanelFrameLayout::InfoButton (model));
    shuffle.setTopLeftPosition (PanelFrameLayout::ShuffleEncoder (model));
    mainVolume.setTopLeftPosition (PanelFrameLayout::MainVolumeEncoder (model));
    about.setCentrePosition (getLocalBounds().getCentre());
}

// Unlike a click on the badge, which toggles, this leaves an About panel that is already open on
// screen.
void VXDMainPanel::ShowAbout()
{
    about.setVisible (true);
    about.toFront (false);
}

void VXDMainPanel::buttonClicked (juce::Button* button)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (button == &aboutButton)
    {
        about.toFront (false);
        about.setVisible (! about.isVisible());
    }
    else if (button == &infoButton && gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, P::panelHelp, IsHelpShown() ? 0.0f : 1.0f, true, 0, 0);
    else if (auto* wheelMode = dynamic_cast<VXDWheelModeSelectionButton*> (button); wheelMode != nullptr && gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, P::jogWheelMode, (float) wheelMode->GetMode(), true, 0, 0);
}

void VXDMainPanel::guiMessageReceived (int type, NJGuiMessage*)
{
    if (type == NJGuiMessageType::aboutPanel)
        ShowAbout();
}

// A help change swaps the panel picture and the info button's state, and a skin change reloads all
// the pictures; both then go on to the new layout and repaint at the end. Other ids return early.
void VXDMainPanel::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (id == P::panelHelp)
    {
        infoButton.setToggleState (value != 0.0f, juce::dontSendNotification);
        picture = PanelPictures::Get (gui, PanelFrameLayout::PictureId (value != 0.0f));
    }
    else if (id == P::skin)
        LoadPictures();
    else if (id == P::jogWheelMode)
    {
        // A negative result means no mode to light. Model 0 then keeps its lights as they are,
        // while model 1 goes on and switches off each button whose mode differs from the result.
        const int lit = WheelModeButtonRules::ModeLit (value, model == 1);
        if (lit < 0 && model != 1)
            return;
        for (auto& button : wheelModes)
            button->setToggleState (button->GetMode() == lit, juce::dontSendNotification);
        // The buttons repaint themselves when their state changes, so the panel needs neither
        // layout nor repaint.
        return;
    }
    else
        return;
    resized();
    repaint();
}

std::unique_ptr<VXDMainPanel> CreateControllerMainPanel (const ContentServices& services)
{
    // A missing interface gives -1, which matches neither model, so the result is null.
    const int model = services.gui != nullptr ? services.gui->GetControllerModel() : -1;
    if (model == 0)
        return std::make_unique<VXDVexelMainPanel> (services);
    if (model == 1)
        return std::make_unique<VXDVexelMiniMainPanel> (services);
    return nullptr;
}

} // namespace NORVELL_VEXEL
