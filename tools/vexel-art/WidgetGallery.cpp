#include "WidgetGallery.h"

#include "CaptionFonts.h"
#include "SkinPalette.h"

#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/widgets/HackedTextEditor1.h"
#include "VXD/gui/widgets/NJBKnob.h"
#include "VXD/gui/widgets/NJBubbleMidiSettings.h"
#include "VXD/gui/widgets/NJBubbleParamComponent.h"
#include "VXD/gui/widgets/NJBubbleStringComponent.h"
#include "VXD/gui/widgets/NJKnob.h"
#include "VXD/gui/widgets/NJPanel.h"
#include "VXD/gui/widgets/VXDCloseButton.h"
#include "VXD/gui/widgets/VXDDraggableImageButton.h"
#include "VXD/gui/widgets/VXDEncoder.h"
#include "VXD/gui/widgets/VXDFxDryWetSlider.h"
#include "VXD/gui/widgets/VXDLcdTextButton.h"
#include "VXD/gui/widgets/VXDMixerKnob.h"
#include "VXD/gui/widgets/VXDMixerVolumeSlider.h"
#include "VXD/gui/widgets/VXDMuteSoloButton.h"
#include "VXD/gui/widgets/VXDWheelEncoder.h"
#include "VXD/gui/widgets/WidgetColours.h"
#include "VXD/parameters/ParameterId.h"
#include "controller/NorvellMidiManager.h"
#include "tests/support/FakeGuiInterface.h"

#include <functional>
#include <map>

namespace vexel_tools
{
namespace
{
using namespace NORVELL_VEXEL;
using vexel_resources::LoosePicture;
using vexel_resources::SwitchPictureState;
using vexel_resources::ToolbarButton;

// The one parameter that the knobs, encoders and sliders are all bound to. KnobStates stores its
// values under this id, so a widget built with another id would not follow them.
constexpr int knobId = 191;
constexpr int captionId = 3830;
// Narrow pictures still get a cell this wide, so that the caption has room.
constexpr int cellMinimum = 64;
// Height of the caption text. The band behind it is 4 pixels higher, 2 above the text and 2 below.
constexpr int labelRows = 12;
/** Each widget is shown on its skin's panel, as the controller picture has it. */
juce::Colour panel;
const juce::Colour labelBand (28, 30, 34);
const juce::Colour labelColour (200, 204, 210);

/** An editor interface whose parameters hold what the gallery shows. */
class StillGui : public vexel_test::FakeGuiInterface
{
public:
    // Keeps a reference to the manager, which therefore has to outlive this object.
    StillGui (int skin, int model, NorvellMidiManager& manager) : manager (manager)
    {
        values[ParameterIds::skin] = (float) skin;
        values[ParameterIds::controllerModel] = (float) model;
        values[captionId] = 1.0f;
    }

    // Public, so that the gallery can change a value between two shots without going through the
    // interface.
    std::map<int, float> values;

    // An id nobody has set reads as 0. The count test comes first because the map's operator[]
    // would add an entry for each unknown id asked for.
    float GetParameter (int id) override { return values.count (id) != 0 ? values[id] : 0.0f; }
    juce::String GetParameterName (int id) override
    {
        return id == ParameterIds::tempo ? "Tempo" : (id == ParameterIds::patternButton ? "Pattern 1" : "Cutoff 1");
    }
    juce::String GetParameterText (int id) override { return id == ParameterIds::tempo ? "120 bpm" : "50 %"; }
    // Skin and model are read back from the map, so the getters and GetParameter can't disagree.
    // Small whole numbers survive the trip through float unchanged.
    int GetSkin() override { return (int) GetParameter (ParameterIds::skin); }
    int GetControllerModel() override { return (int) GetParameter (ParameterIds::controllerModel); }
    NorvellMidiManager* GetMidiManager() override { return &manager; }

private:
    NorvellMidiManager& manager;
};

/** The component as it paints itself, on the gallery's panel, in a root that carries the skin's colours. */
juce::Image Shoot (juce::Component& component, int skin, int width = 0, int height = 0)
{
    // A component without a parent is put into this temporary root for the shot. One that has a
    // parent stays there and the whole parent is painted instead; the root then plays no part, so
    // that parent must carry the skin's colours itself.
    juce::Component root;
    WidgetColours::ApplySkin (root, skin);
    // A width or height of 0 stands for the component's own, so the component needs its size
    // before the call.
    root.setSize (width > 0 ? width : component.getWidth(), height > 0 ? height : component.getHeight());
    juce::Component* previousParent = component.getParentComponent();
    if (previousParent == nullptr)
        root.addAndMakeVisible (component);
    juce::Component& shot = previousParent == nullptr ? root : *previousParent;
    // Has the size of whatever is painted: the root, or the component's parent.
    juce::Image picture (juce::Image::ARGB, shot.getWidth(), shot.getHeight(), true);
    {
        // The graphics context ends with this block, before the picture is handed out.
        juce::Graphics g (picture);
        g.fillAll (panel);
        // With true, JUCE leaves the component's own alpha level out, so a translucent component
        // is shot at full strength.
        shot.paintEntireComponent (g, true);
    }
    if (previousParent == nullptr)
        root.removeChildComponent (&component);
    // The component is parentless again by now if it came that way, so the next shot can put it
    // into a fresh root.
    return picture;
}

/** States side by side, each named under it. */
juce::Image Row (const std::vector<std::pair<juce::String, juce::Image>>& states)
{
    // The first pass measures, the second draws. Both must work out the cell width in the same
    // way, or the last cells would run past the image or leave a gap.
    int width = 0, height = 0;
    for (const auto& [name, picture] : states)
    {
        width += juce::jmax (cellMinimum, picture.getWidth() + 8);
        height = juce::jmax (height, picture.getHeight());
    }
    // At least 1 pixel wide, so that an empty list still gives a valid image.
    juce::Image row (juce::Image::ARGB, juce::jmax (1, width), height + labelRows + 4, true);
    juce::Graphics g (row);
    g.fillAll (panel);
    int x = 0;
    for (const auto& [name, picture] : states)
    {
        // A picture 40 wide gets max (64, 48) = 64 and starts 12 pixels into its cell; one 120
        // wide gets 128 and starts 4 in.
        const int cell = juce::jmax (cellMinimum, picture.getWidth() + 8);
        g.drawImageAt (picture, x + (cell - picture.getWidth()) / 2, 0);
        g.setColour (labelBand);
        // The band starts below the tallest picture, so the captions line up across the row while
        // shorter pictures keep to the top.
        g.fillRect (x, height, cell, labelRows + 4);
        g.setColour (labelColour);
        g.setFont (CaptionFonts::Plain (9.0f));
        g.drawText (name, x, height + 2, cell, labelRows, juce::Justification::centred, true);
        x += cell;
    }
    return row;
}

SwitchButtonPictures PatternButtonPictures (int skin, int model)
{
    // The panel's pattern buttons come in groups of five pictures from id 80
    // on: on, pressed, normal, disabled, on and pressed; none for hovering.
    const auto get = [&] (int offset) {
        // The offset counts on from the first pattern id, so with 80 as the first, offset 3 asks
        // for 83, the disabled picture.
        return ImageRegistry::GetImage (ImageKey { (RegistryImageId) ((int) RegistryImageId::patternRecallFirst + offset), skin,
                                                   (ControllerModel) model });
    };
    using S = SwitchPictureState;
    return SwitchButtonPictures::Of ({ { S::onNormal, get (0) }, { S::pressed, get (1) }, { S::normal, get (2) },
                                       { S::disabled, get (3) }, { S::onPressed, get (4) } });
}

// Shoots the button in eight looks, switched off first and then on. It comes back enabled but
// still switched on, so callers who need it off must set that.
std::vector<std::pair<juce::String, juce::Image>> SwitchStates (NJSwitchButton& button, int skin)
{
    const struct
    {
        const char* name;
        bool on, enabled;
        juce::Button::ButtonState state;
    } looks[] = { { "off", false, true, juce::Button::buttonNormal },    { "hover", false, true, juce::Button::buttonOver },
                  { "pressed", false, true, juce::Button::buttonDown },  { "disabled", false, false, juce::Button::buttonNormal },
                  { "on", true, true, juce::Button::buttonNormal },      { "on hover", true, true, juce::Button::buttonOver },
                  { "on pressed", true, true, juce::Button::buttonDown }, { "on disabled", true, false, juce::Button::buttonNormal } };
    std::vector<std::pair<juce::String, juce::Image>> states;
    for (const auto& look : looks)
    {
        // The button state is set last because JUCE's Button works its state out anew when its
        // enablement changes, which would wipe out a hover or pressed look set earlier.
        button.setEnabled (look.enabled);
        button.setToggleState (look.on, juce::dontSendNotification);
        button.setState (look.state);
        states.emplace_back (look.name, Shoot (button, skin));
    }
    button.setEnabled (true);
    return states;
}

// A template because the knobs, encoders and sliders are only expected to share the two
// parameterChanged calls used here. Gives five pictures, or nine with the learn outlines, and
// leaves the parameter at 1.
template <typename Knob>
std::vector<std::pair<juce::String, juce::Image>> KnobStates (Knob& knob, StillGui& gui, int skin, bool learnOutlines)
{
    std::vector<std::pair<juce::String, juce::Image>> states;
    for (const float value : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        // Stored before the widget is told, so that it finds the same value whether it uses the
        // argument or asks the interface.
        gui.values[knobId] = value;
        knob.parameterChanged (knobId, value);
        states.emplace_back (juce::String (value, 2), Shoot (knob, skin));
    }
    if (learnOutlines)
        for (const int type : { 0, 1, 2, 3 })
        {
            // The outlines are all shown at value 1, where the loop above stopped.
            knob.parameterChangedExtended (knobId, (float) type);
            states.emplace_back ("learn " + juce::String (type), Shoot (knob, skin));
        }
    // Sent whether or not outlines were drawn, so every knob ends on -1, outside the four types
    // shown.
    knob.parameterChangedExtended (knobId, -1.0f);
    return states;
}

using Owned = std::vector<std::unique_ptr<juce::Component>>;

/** A bubble in an editor-sized scene beside an anchor; `show` makes and places the bubbles, which the scene keeps while it is drawn. */
juce::Image BubbleScene (int skin, juce::Rectangle<int> anchorBounds, const std::function<Owned (juce::Component& scene, juce::Component& anchor)>& show)
{
    // Declared before the anchor and the bubbles, and so destroyed after them: the bubbles go
    // while their parent still exists.
    juce::Component scene;
    WidgetColours::ApplySkin (scene, skin);
    scene.setSize (460, 170);
    juce::Component anchor;
    scene.addAndMakeVisible (anchor);
    anchor.setBounds (anchorBounds);
    // Held until the function returns. If the list were dropped here, the bubbles would be deleted
    // before the scene is painted.
    const Owned bubbles = show (scene, anchor);
    juce::Image picture (juce::Image::ARGB, scene.getWidth(), scene.getHeight(), true);
    juce::Graphics g (picture);
    g.fillAll (panel);
    g.setColour (juce::Colours::grey);
    // The anchor is a plain component that paints nothing, so its outline is drawn by hand. This
    // comes before the scene, so a bubble that overlaps it lies on top.
    g.drawRect (anchor.getBounds());
    scene.paintEntireComponent (g, true);
    return picture;
}
} // namespace

std::vector<WidgetGallery::Entry> WidgetGallery::Draw (int skin, int model)
{
    // Must come before the first shot, since the helpers read this shared colour rather than take
    // it as an argument.
    panel = SkinPalette::ForSkin (skin).panel;
    // The manager, the interface and then the widgets are created in this order, as each refers to
    // the one before. They are destroyed in reverse.
    NorvellMidiManager manager;
    // Gives the parameter a controller of its own, so the controller-mode bubbles at the end are
    // set to a mapped parameter.
    manager.MapControllerToParameter (74, knobId);
    StillGui gui (skin, model, manager);
    std::vector<Entry> entries;
    // An image shares its pixels by reference count, so an entry stays valid after its widget is
    // gone.
    const auto add = [&entries] (const juce::String& label, const juce::Image& picture) { entries.push_back ({ label, picture }); };

    {
        NJSwitchButton metronome (&gui, ParameterIds::metronome, SwitchButtonPictures::ForToolbarButton (ToolbarButton::metronome));
        add ("NJSwitchButton (toolbar metronome)", Row (SwitchStates (metronome, skin)));
        VXDSwitchButton play (&gui, ParameterIds::play, SwitchButtonPictures::ForToolbarButton (ToolbarButton::tempo));
        add ("VXDSwitchButton (toolbar tempo)", Row (SwitchStates (play, skin)));
    }
    {
        // The label's host is this parent, outside the button's own bounds. Because the button has
        // a parent, Shoot paints all of it, label included, which is why the skin's colours are
        // applied here.
        juce::Component parent;
        WidgetColours::ApplySkin (parent, skin);
        parent.setSize (120, 60);
        NJSwitchButton button (&gui, ParameterIds::metronome, SwitchButtonPictures::ForToolbarButton (ToolbarButton::load));
        parent.addAndMakeVisible (button);
        // Leaves 20 pixels above the button for a label placed there.
        button.setTopLeftPosition (35, 20);
        button.SetShortcutLabel ("SHIFT+LOAD", &parent, captionId, ShortcutLabelPlacement::centred, ShortcutLabelPlacement::above);
        gui.values[captionId] = 1.0f;
        button.parameterChanged (captionId, 1.0f);
        // Taken before the highlight goes on, as both pictures come from the same button.
        const juce::Image normal = Shoot (button, skin);
        button.SetShortcutLabelHighlighted (true);
        add ("ShortcutLabel (caption, highlighted)", Row ({ { "caption", normal }, { "highlighted", Shoot (button, skin) } }));
    }
    {
        VXDMuteSoloButton mute (&gui, 7, "M"), solo (&gui, 23, "S");
        std::vector<std::pair<juce::String, juce::Image>> states;
        // The row runs mute, solo, mute on, solo on, so that each state can be compared across the
        // two.
        for (const bool on : { false, true })
        {
            mute.setToggleState (on, juce::dontSendNotification);
            solo.setToggleState (on, juce::dontSendNotification);
            states.emplace_back (on ? "mute on" : "mute", Shoot (mute, skin));
            states.emplace_back (on ? "solo on" : "solo", Shoot (solo, skin));
        }
        add ("VXDMuteSoloButton", Row (states));
    }
    {
        NJKnob knob (&gui, knobId);
        // Widgets that get no size here are shot at the size they have after construction.
        knob.setSize (40, 40);
        add ("NJKnob (toolkit drawing)", Row (KnobStates (knob, gui, skin, true)));
        VXDMixerKnob mixer (&gui, knobId, EmbeddedPictures::Load (LoosePicture::knobStrip), -1, false);
        add ("VXDMixerKnob (knob strip)", Row (KnobStates (mixer, gui, skin, true)));
        VXDMixerKnob pan (&gui, knobId, EmbeddedPictures::Load (LoosePicture::panKnobStrip), -1, false);
        add ("VXDMixerKnob (pan strip)", Row (KnobStates (pan, gui, skin, false)));
        VXDMixerKnob click (&gui, knobId, EmbeddedPictures::Load (LoosePicture::toolbarClickKnob), -1, false);
        add ("VXDMixerKnob (toolbar click strip)", Row (KnobStates (click, gui, skin, false)));
        VXDEncoder encoder (&gui, knobId, false, -1);
        add ("VXDEncoder (registry 26)", Row (KnobStates (encoder, gui, skin, true)));
        VXDWheelEncoder wheel (&gui, knobId, vexel_resources::jogFrameCount);
        add ("VXDWheelEncoder (registry 27)", Row (KnobStates (wheel, gui, skin, false)));
    }
    {
        VXDMixerVolumeSlider volume (&gui, knobId);
        volume.setSize (19, 120);
        add ("VXDMixerVolumeSlider", Row (KnobStates (volume, gui, skin, false)));
        VXDFxDryWetSlider dryWet (&gui);
        // The constructor takes no parameter id, so the slider is bound here before KnobStates
        // sends it values.
        dryWet.SetParameterId (knobId);
        dryWet.setSize (15, 114);
        add ("VXDFxDryWetSlider", Row (KnobStates (dryWet, gui, skin, false)));
    }
    {
        VXDDraggableImageButton pattern (&gui, DragKinds::pattern, 2, "Pattern 3", PatternButtonPictures (skin, model));
        auto states = SwitchStates (pattern, skin);
        // Keeps off, hover, pressed, disabled, on and on hover, and drops the last two looks, on
        // pressed and on disabled.
        states.resize (6);
        // A made-up drag with no source component, enough to call the drop handlers directly
        // without a mouse.
        const juce::DragAndDropTarget::SourceDetails drag ("PatternButton", nullptr, {});
        pattern.setToggleState (true, juce::dontSendNotification);
        pattern.itemDragEnter (drag);
        states.emplace_back ("drop hover", Shoot (pattern, skin));
        // The drag leaves before the next picture is made, so the enter call is matched by an
        // exit.
        pattern.itemDragExit (drag);
        // Comes from the button itself and not through Shoot, so it has no panel fill of its own;
        // Row draws it over the panel.
        states.emplace_back ("drag picture", pattern.CreateDragPicture());
        add ("VXDDraggableImageButton (pattern, ids 80-84)", Row (states));
    }
    {
        VXDCloseButton close (WidgetColours::ForSkin (skin, WidgetColours::learnBubbleCloseColourId));
        std::vector<std::pair<juce::String, juce::Image>> states;
        for (const auto& [name, state] : { std::pair { "normal", juce::Button::buttonNormal }, std::pair { "hover", juce::Button::buttonOver },
                                           std::pair { "pressed", juce::Button::buttonDown } })
        {
            close.setState (state);
            states.emplace_back (name, Shoot (close, skin));
        }
        add ("VXDCloseButton", Row (states));
    }
    {
        VXDLcdTextButton small ("EDIT", 1), normal ("Edit", 0);
        small.setSize (50, 16);
        normal.setSize (50, 16);
        for (auto* b : { &small, &normal })
        {
            // Colours set on the button itself win over those of its parents and of the look and
            // feel.
            b->setColour (juce::TextButton::textColourOffId, juce::Colour (175, 178, 176));
            b->setColour (juce::TextButton::textColourOnId, juce::Colour (255, 153, 0));
        }
        // Both off pictures are taken before the small button is switched on. The default size is
        // shown only switched off.
        const juce::Image smallOff = Shoot (small, skin), normalOff = Shoot (normal, skin);
        small.setToggleState (true, juce::dontSendNotification);
        add ("VXDLcdTextButton", Row ({ { "small", smallOff }, { "small on", Shoot (small, skin) }, { "default", normalOff } }));
    }
    {
        NJPanel background;
        background.setSize (160, 100);
        background.SetBackgroundImage (
            ImageRegistry::GetImage (ImageKey { RegistryImageId::aboutBoxBackground, skin, (ControllerModel) model }), false);
        add ("NJPanel (about background, stretched)", Row ({ { "panel", Shoot (background, skin) } }));
    }
    {
        HackedTextEditor1 field ("name");
        field.setSize (140, 20);
        field.setText ("Analog Heat", false);
        add ("HackedTextEditor1", Row ({ { "field", Shoot (field, skin) } }));
    }
    add ("NJBubbleParamComponent and NJBubbleStringComponent", BubbleScene (skin, { 120, 65, 40, 40 }, [&] (juce::Component& scene, juce::Component& anchor) {
        Owned owned;
        auto value = std::make_unique<NJBubbleParamComponent> (&gui);
        value->SetParameter (ParameterIds::tempo);
        // Added to the scene before it is placed, so that it has a parent in whose coordinates it
        // can lie.
        scene.addAndMakeVisible (*value);
        value->setPosition (&anchor);
        auto text = std::make_unique<NJBubbleStringComponent>();
        text->SetText ("Loading \"Analog Heat\"");
        scene.addAndMakeVisible (*text);
        // Points at a second target in the anchor's column, well above it: this one ends at 5 + 20
        // = 25 and the anchor starts at 65, which keeps the two bubbles' targets apart.
        text->setPosition (juce::Rectangle<int> (120, 5, 40, 20));
        owned.push_back (std::move (value));
        owned.push_back (std::move (text));
        // Handing the bubbles back keeps them alive while BubbleScene paints.
        return owned;
    }));
    // Gives four entries, each mode idle and learning. The tests for mode 0 below rely on
    // controllerMode being 0. The anchor is at x 100 for controllers and at 360 for notes.
    for (const int mode : { NJMidiSettingsContent::controllerMode, NJMidiSettingsContent::noteMode })
        for (const bool learning : { false, true })
            add (juce::String ("NJBubbleMidiSettings (") + (mode == 0 ? "controller" : "note") + (learning ? ", learning)" : ")"),
                 BubbleScene (skin, { mode == 0 ? 100 : 360, 65, 40, 40 }, [&] (juce::Component& scene, juce::Component& anchor) {
                     Owned owned;
                     auto bubble = std::make_unique<NJBubbleMidiSettings> (&gui, mode);
                     // Added hidden and shown only once it has its position and parameter.
                     scene.addChildComponent (*bubble);
                     bubble->SetPosition (anchor);
                     bubble->SetParameter (mode == 0 ? knobId : ParameterIds::patternButton);
                     bubble->setVisible (true);
                     // Calls the click handler with the learn button as its argument, which starts
                     // learning without a mouse event.
                     if (learning)
                         bubble->GetSettings().buttonClicked (&bubble->GetSettings().GetLearnButton());
                     owned.push_back (std::move (bubble));
                     return owned;
                 }));
    return entries;
}

} // namespace vexel_tools
