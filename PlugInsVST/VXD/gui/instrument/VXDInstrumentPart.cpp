/*
 * Shows one instrument of a kit for editing and sends the user's changes on. SetInstrument is the
 * central step: it stores the instrument and generator numbers, then shows the child parts that
 * generator needs, filled from the sample source and the kit preset. User actions arrive through
 * the listener callbacks, which write parameters, messages or track attributes and then bring the
 * display up to date. Combo boxes, buttons and the label are set here with dontSendNotification,
 * so that filling them is not taken for a user action.
 */
#include "VXDInstrumentPart.h"

#include "VXD/streaming/SoundFileReaders.h"

#include "InstrumentLook.h"
#include "InstrumentParameterIds.h"
#include "LayerModeChoice.h"
#include "LayerRecords.h"
#include "VXDInstrumentEditView.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithFile.h"
#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDMessageBoxes.h"
#include "VXD/gui/widgets/TextEditorFactory.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetAttributes.h"
#include "VXD/storage/VXDPresetFilterManager.h"

namespace NORVELL_VEXEL
{
namespace Ids = InstrumentParameterIds;

namespace
{
// Three pictures cover six states: picture 2 serves for pressed and all the on states, so a
// selected button looks the same under the mouse.
SwitchButtonPictures DigitPictures (int layer)
{
    using S = SwitchButtonPictures::State;
    const auto load = [layer] (int state) { return EmbeddedPictures::Load (vexel_resources::LayerDigitPicture (layer, state)); };
    return SwitchButtonPictures::Of ({ { S::normal, load (0) }, { S::hover, load (1) }, { S::pressed, load (2) },
                                       { S::onNormal, load (2) }, { S::onHover, load (2) }, { S::onPressed, load (2) } });
}

bool CanRead (const juce::File& file) { return SoundFileReaders::Open (file) != nullptr; }
} // namespace

VXDInstrumentPart::VXDInstrumentPart (NJGuiInterface* gui, VXDPreset* preset, LayerSampleSource* samples,
                                      VXDPresetFilterManager* currentProject, VXDPresetFilterManager* libraryContext)
    : gui (gui), kitPreset (preset), samples (samples), currentProject (currentProject), libraryContext (libraryContext),
      newNameEditor (TextEditorFactory::CreateTextEditor ("New Instr")), physical (gui), analog (gui, preset)
{
    generatorCombo.addItem ("Analog", Ids::analogGenerator);
    generatorCombo.addItem ("Physical Model", Ids::physicalGenerator);
    generatorCombo.addItem ("Sample", Ids::sampleGenerator);
    generatorCombo.addListener (this);
    addChildComponent (generatorCombo);
    // For this combo the mode is read only at construction, while SetInstrument reads it afresh
    // for the physical part.
    generatorCombo.setVisible (gui->GetParameter (Ids::soundDesignerMode) != 0.0f);

    drumCombo.addListener (this);
    addAndMakeVisible (drumCombo);

    nameLabel.setFont (InstrumentLook::MainFont (14.0f));
    nameLabel.setColour (juce::Label::textColourId, InstrumentLook::screenBlue);
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.addListener (this);
    addAndMakeVisible (nameLabel);

    newNameEditor->setText ("New Instr", false);
    newNameEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    newNameEditor->addListener (this);
    addChildComponent (*newNameEditor);

    for (int i = 0; i < layerCount; ++i)
    {
        layerButtons[(size_t) i] = std::make_unique<VXDSwitchButton> (gui, -1, DigitPictures (i));
        layerButtons[(size_t) i]->addListener (this);
        addAndMakeVisible (*layerButtons[(size_t) i]);
        // Each layer part gets this object as parent so that a linked reverse can reach its
        // siblings. LoadSample later replaces instrument 0 with the real one.
        layers[(size_t) i] = std::make_unique<VXDLayerPart> (gui, 0, i, this, currentProject, samples);
        addChildComponent (*layers[(size_t) i]);
    }
    layerButtons[0]->setToggleState (true, juce::dontSendNotification);
    addChildComponent (physical);
    addChildComponent (analog);
    linkButton.addListener (this);
    addChildComponent (linkButton);
    LayerModeChoice::Fill (layerModeCombo);
    layerModeCombo.addListener (this);
    addChildComponent (layerModeCombo);
}

// The listeners come off while every control still exists, so that none can call back into this
// object while its members are being destroyed.
VXDInstrumentPart::~VXDInstrumentPart()
{
    layerModeCombo.removeListener (this);
    linkButton.removeListener (this);
    for (auto& button : layerButtons)
        button->removeListener (this);
    newNameEditor->removeListener (this);
    nameLabel.removeListener (this);
    drumCombo.removeListener (this);
    generatorCombo.removeListener (this);
}

// Takes the first index whose type name equals the text exactly. A name found nowhere gives 18,
// which is also the last index, so the result does not tell an unknown name from the last type.
int VXDInstrumentPart::TypeOfDrumName (const juce::String& name)
{
    for (int i = 0; i < typeCount; ++i)
        if (VXDPresetAttributes::GetDrumTypeName (i) == name)
            return i;
    return otherType;
}

juce::String VXDInstrumentPart::DrumAttribute() const
{
    return kitPreset != nullptr ? kitPreset->GetTrackAttribute (instrument, drumKey) : juce::String();
}

// The instrument number is clamped, but the generator is kept as given. With g = 0 the combo shows
// Analog, yet none of the three branches runs, so no generator part appears and the view gets the
// analog background. Everything is hidden first because the previous generator may have shown
// other parts.
void VXDInstrumentPart::SetInstrument (int n, int g, const juce::String& drumText)
{
    JUCE_ASSERT_MESSAGE_THREAD
    generator = g;
    instrument = juce::jlimit (0, Ids::instrumentCount - 1, n);
    generatorCombo.setSelectedId (g >= 1 && g <= generatorCombo.getNumItems() ? g : Ids::analogGenerator, juce::dontSendNotification);
    // Has to precede UpdateNameLabel, which may build the name from this combo's text.
    drumCombo.setText (drumText, juce::dontSendNotification);
    UpdateNameLabel();

    layers[(size_t) selectedLayer]->setVisible (false);
    const bool sample = g == Ids::sampleGenerator;
    layerModeCombo.setVisible (sample);
    for (int i = 0; i < layerCount; ++i)
    {
        layerButtons[(size_t) i]->setVisible (sample);
        layers[(size_t) i]->setVisible (false);
    }
    linkButton.setVisible (false);
    physical.setVisible (false);
    analog.setVisible (false);

    if (g == Ids::sampleGenerator)
    {
        analog.SetInstrument (instrument);
        analog.setVisible (true);
        // All layers are loaded, not only the selected one: a linked reverse also redraws the
        // hidden parts, and they look up their markers by instrument number.
        for (int i = 0; i < layerCount; ++i)
        {
            const int sampleInstance = samples != nullptr ? samples->GetLayerSample (instrument, i) : LayerRecords::noSample;
            const juce::File file = sampleInstance != LayerRecords::noSample ? samples->GetSampleFile (instrument, sampleInstance) : juce::File();
            // A missing file is reported but still passed on; LoadSample tests it again and shows
            // the layer as empty. A layer without a sample has an empty File and raises no
            // message.
            if (file != juce::File() && ! file.existsAsFile())
                ShowOkMessageBox (0, "Error", file.getFullPathName() + "\nReason: file does not exists");
            layers[(size_t) i]->LoadSample (file, instrument, i);
        }
        int length = 0;
        const int16_t* zone = samples != nullptr ? samples->GetRecord (instrument, LayerRecords::firstZone, length) : nullptr;
        layerModeCombo.setSelectedId (LayerModeChoice::IdOfMode (LayerRecords::LayerMode (zone, length)), juce::dontSendNotification);
        ShowLayerRow();
    }
    else if (g == Ids::physicalGenerator)
    {
        physical.SetInstrument (instrument);
        physical.Refresh();
        analog.SetInstrument (instrument);
        analog.setVisible (true);
        physical.setVisible (gui->GetParameter (Ids::soundDesignerMode) != 0.0f);
    }
    else if (g == Ids::analogGenerator)
    {
        analog.SetInstrument (instrument);
        analog.setVisible (true);
    }
    // Null while no such view is above this part; the background is then left alone.
    if (auto* view = findParentComponentOfClass<VXDInstrumentEditView>())
        view->SetBackgroundMode (g == Ids::sampleGenerator ? VXDInstrumentEditView::sampleMode
                                 : g == Ids::physicalGenerator ? VXDInstrumentEditView::physicalMode
                                                               : VXDInstrumentEditView::analogMode);
}

void VXDInstrumentPart::ShowLayerRow()
{
    layerButtons[(size_t) selectedLayer]->setToggleState (true, juce::dontSendNotification);
    layers[(size_t) selectedLayer]->setVisible (true);
    linkButton.setVisible (true);
}

void VXDInstrumentPart::SetKitPreset (VXDPreset* preset)
{
    kitPreset = preset;
    physical.SetKitPreset (preset);
    analog.SetKitPreset (preset);
    RefillDrumList();
}

// Item ids start at 1 because a combo box uses 0 for no selection. Three names get 1 to 3 and the
// entry for a new name gets 4. That entry must stay last, since comboBoxChanged recognises it by
// its position. Clearing also empties the shown text, so a caller that needs it sets it
// afterwards.
void VXDInstrumentPart::RefillDrumList()
{
    juce::StringArray names;
    if (currentProject != nullptr)
        currentProject->GetAttributeValues (drumKey, names);
    names.sort (false);
    drumCombo.clear (juce::dontSendNotification);
    for (int i = 0; i < names.size(); ++i)
        drumCombo.addItem (names[i], i + 1);
    drumCombo.addSeparator();
    drumCombo.addItem (newInstrumentText, names.size() + 1);
}

// Out-of-range numbers are ignored. The old layer is switched off before selectedLayer changes,
// because that index tells which one is showing. The new layer is loaded again, so its display
// follows what the sample source holds now.
void VXDInstrumentPart::SelectLayer (int layer)
{
    if (layer < 0 || layer >= layerCount)
        return;
    layerButtons[(size_t) selectedLayer]->setToggleState (false, juce::dontSendNotification);
    layers[(size_t) selectedLayer]->setVisible (false);
    selectedLayer = layer;
    layerButtons[(size_t) layer]->setToggleState (true, juce::dontSendNotification);
    const int sampleInstance = samples != nullptr ? samples->GetLayerSample (instrument, layer) : LayerRecords::noSample;
    const juce::File file = sampleInstance != LayerRecords::noSample ? samples->GetSampleFile (instrument, sampleInstance) : juce::File();
    layers[(size_t) layer]->LoadSample (file, instrument, layer);
    layers[(size_t) layer]->setVisible (true);
}

// The file is test-opened first, so a refused one sends no message and leaves the layer as it was.
// An accepted one is sent on and also put straight into the selected layer's display.
bool VXDInstrumentPart::LoadFileIntoSelectedLayer (const juce::File& file)
{
    if (! CanRead (file))
    {
        ShowOkMessageBox (0, "File not supported", "The file you selected is not supported by the application");
        return false;
    }
    auto message = std::make_unique<NJGuiMessageWithFile> (file, 4, 0);
    message->SetInt (0, instrument);
    message->SetInt (1, selectedLayer);
    message->SetInt (2, generator != Ids::sampleGenerator ? 1 : 0);
    message->SetInt (3, 1);
    gui->SendGuiMessage (NJGuiMessageType::loadLayerSample, std::move (message), false);
    layers[(size_t) selectedLayer]->LoadSample (file, instrument, selectedLayer);
    ShowLayerRow();
    return true;
}

// A stored name wins. Otherwise project and type make one up, such as "Rock Snare" from project
// "Rock" and type "Snare"; it is shown but not stored. Without a kit preset the label keeps its
// text.
void VXDInstrumentPart::UpdateNameLabel()
{
    if (kitPreset == nullptr)
        return;
    juce::String name = kitPreset->GetTrackAttribute (instrument, drumNameKey);
    if (name.isEmpty())
    {
        const NorvellPreset* project = currentProject != nullptr ? currentProject->GetCurrentPreset() : nullptr;
        name = (project != nullptr ? project->GetName() : juce::String()) + " " + drumCombo.getText();
    }
    nameLabel.setText (name, juce::dontSendNotification);
}

void VXDInstrumentPart::comboBoxChanged (juce::ComboBox* combo)
{
    if (combo == &generatorCombo)
    {
        const int g = generatorCombo.getSelectedId();
        gui->SetParameter (NJGuiInterface::set, Ids::Generator (instrument), (float) g, true, 0, 0);
        SetInstrument (instrument, g, DrumAttribute());
    }
    else if (combo == &drumCombo)
    {
        // The last entry is the one for a new name. It swaps the combo for the editor and returns
        // early, so that "New Instrument" is not stored as a type.
        if (drumCombo.getNumItems() > 0 && drumCombo.getSelectedId() == drumCombo.getItemId (drumCombo.getNumItems() - 1))
        {
            drumCombo.setVisible (false);
            newNameEditor->setVisible (true);
            newNameEditor->grabKeyboardFocus();
            return;
        }
        const juce::String text = drumCombo.getText();
        if (kitPreset != nullptr)
            kitPreset->SetTrackAttribute (instrument, drumKey, text, true);
        // The preset keeps the text and the parameter keeps a number; a name outside the type list
        // becomes 18.
        gui->SetParameter (NJGuiInterface::set, Ids::InstrumentType (instrument), (float) TypeOfDrumName (text), true, 0, 0);
    }
    else if (combo == &layerModeCombo)
    {
        auto message = std::make_unique<NJGuiMessage> (2, 0);
        message->SetInt (0, instrument);
        message->SetInt (1, (int16_t) LayerModeChoice::ModeOfId (layerModeCombo.getSelectedId()));
        gui->SendGuiMessage (NJGuiMessageType::keyboardToEnvelope, std::move (message), true);
    }
}

void VXDInstrumentPart::buttonClicked (juce::Button* button)
{
    if (button == &linkButton)
    {
        // Every layer gets the same state, because a linked edit can start from whichever layer is
        // selected.
        for (auto& layer : layers)
            layer->SetLinked (linkButton.getToggleState());
        return;
    }
    for (int i = 0; i < layerCount; ++i)
        if (button == layerButtons[(size_t) i].get())
        {
            gui->SetParameter (NJGuiInterface::set, Ids::selectedLayer, (float) i, true, 0, 0);
            SelectLayer (i);
        }
}

// The label reports even unchanged text, so a double-click followed by Return stores a name that
// UpdateNameLabel had only made up. An empty text is stored too.
void VXDInstrumentPart::labelTextChanged (juce::Label* label)
{
    if (label == &nameLabel && kitPreset != nullptr)
        kitPreset->SetTrackAttribute (instrument, drumNameKey, nameLabel.getText(), true);
}

// The editor is hidden first: the loss of focus this causes leads to CloseNewNameEditor, which
// then finds it hidden and leaves the combo alone.
void VXDInstrumentPart::textEditorReturnKeyPressed (juce::TextEditor&)
{
    newNameEditor->setVisible (false);
    const juce::String text = newNameEditor->getText();
    if (kitPreset != nullptr)
        kitPreset->SetTrackAttribute (instrument, drumKey, text, true);
    // The new name must be allowed and the filter applied before the refill, because
    // RefillDrumList takes its names from this manager.
    if (currentProject != nullptr)
    {
        currentProject->AddAllowedAttributeValue (drumKey, text);
        currentProject->ApplyFilter();
    }
    RefillDrumList();
    drumCombo.setText (text, juce::dontSendNotification);
    drumCombo.setVisible (true);
}

// Escape hides the editor, which costs it the focus and can bring a second call; the visibility
// test makes that one do nothing. The combo returns to the stored type in place of the new-name
// entry.
void VXDInstrumentPart::CloseNewNameEditor()
{
    if (! newNameEditor->isVisible())
        return;
    newNameEditor->setVisible (false);
    drumCombo.setText (DrumAttribute(), juce::dontSendNotification);
    drumCombo.setVisible (true);
}

void VXDInstrumentPart::textEditorEscapeKeyPressed (juce::TextEditor&) { CloseNewNameEditor(); }
void VXDInstrumentPart::textEditorFocusLost (juce::TextEditor&) { CloseNewNameEditor(); }

void VXDInstrumentPart::paint (juce::Graphics& g)
{
    g.setColour (InstrumentLook::orange.withAlpha (0.6f));
    for (int y = 0; y <= 16; y += 2)
        g.fillRect (155, y, 1, 1);
}

// The layer parts and the physical part overlap and both end at y = 297 (152 + 145 and 162 + 135);
// SetInstrument shows only one kind at a time. The knobs start at 312, below the generator combo.
void VXDInstrumentPart::resized()
{
    const int w = getWidth(), h = getHeight();
    drumCombo.setBounds (70, 4, 80, 15);
    newNameEditor->setBounds (72, 0, 80, 15);
    nameLabel.setBounds (155, 0, 140, 18);
    generatorCombo.setBounds (230, 297, 70, 15);
    physical.setBounds (10, 162, w, 135);
    analog.setBounds (0, 312, w, juce::jmax (0, h - 167));
    for (int i = 0; i < layerCount; ++i)
    {
        layers[(size_t) i]->setBounds (3, 152, juce::jmax (0, w - 3), 145);
        layerButtons[(size_t) i]->setTopLeftPosition (71 + 21 * i, 156);
    }
    layerModeCombo.setBounds (299, 226, 59, 15);
    linkButton.setBounds (w - 26, 188, 60, 37);
}

} // namespace NORVELL_VEXEL
