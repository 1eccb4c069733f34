/*
 * Ok and the Return key both end in Confirm, which cleans the typed name, refuses an unusable or
 * taken one, then either creates a project and makes it current or saves the current one under
 * that name. Prepare chooses between the two through createNew, which keeps its value while the
 * panel is hidden, so call it before each showing. Success hides the panel; a refusal leaves it
 * open with the typed text.
 */
#include "VXDSaveAsPanel.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/library/ProjectNameRules.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/gui/shell/VXDMessageBoxes.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"

namespace NORVELL_VEXEL
{
VXDSaveAsPanel::VXDSaveAsPanel (NJGuiInterface* editor, VXDPresetFilterManager* filter, VXDPresetManager* presets,
                                VXDUIEventManager* events)
    : gui (editor), filterManager (filter), presetManager (presets), eventManager (events)
{
    title.setJustificationType (juce::Justification::centred);
    if (VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance())
    {
        title.setFont (lookAndFeel->GetMainFont().withHeight (13.0f));
        title.setColour (juce::Label::textColourId, lookAndFeel->GetHighlightColour());
    }
    // Both the manager and the current preset may be null; the title then reads "Project: " with
    // no name.
    NorvellPreset* current = filterManager != nullptr ? filterManager->GetCurrentPreset() : nullptr;
    title.setText ("Project: " + (current != nullptr ? current->GetName() : juce::String()), juce::dontSendNotification);
    addAndMakeVisible (title);
    addAndMakeVisible (nameField);
    nameField.addListener (this);
    for (juce::TextButton* button : { &okButton, &cancelButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }
}

VXDSaveAsPanel::~VXDSaveAsPanel()
{
    nameField.removeListener (this);
    okButton.removeListener (this);
    cancelButton.removeListener (this);
}

void VXDSaveAsPanel::Prepare (const juce::String& name, bool showCancel, bool newProject)
{
    createNew = newProject;
    // The false keeps the text editor from sending a change message for text set by code.
    nameField.setText (name, false);
    cancelButton.setVisible (showCancel);
    NorvellPreset* current = filterManager != nullptr ? filterManager->GetCurrentPreset() : nullptr;
    title.setText (createNew ? juce::String ("Create New Project") : "Project: " + (current != nullptr ? current->GetName() : juce::String()),
                   juce::dontSendNotification);
}

bool VXDSaveAsPanel::Confirm()
{
    // Cleaned first, so the name looked up is the one the project would get:
    // "A:B?" must not slip past an existing "AB".
    const juce::String name = ProjectNameRules::Clean (nameField.getText());
    // Only text that cleaning emptied gets a message; a blank field, or one holding just spaces,
    // falls through to the silent return below.
    if (name.isEmpty() && nameField.getText().trim().isNotEmpty())
    {
        ShowOkMessageBox (0, invalidTitle, "\"" + nameField.getText().trim() + "\" cannot name a project.");
        return false;
    }
    if (name.isEmpty() || filterManager == nullptr || presetManager == nullptr || eventManager == nullptr)
        return false;
    if (presetManager->UserPresetNameExists (name))
    {
        ShowOkMessageBox (0, existsTitle, "A project named \"" + name + "\" already exists.");
        return false;
    }
    bool done = false;
    if (createNew)
    {
        // A new project of that name, copied from the default project, becomes the current one.
        auto copy = presetManager->CreateUserPreset (&eventManager->GetChunkManager(), name);
        // A null copy leaves done false, so the current project is unchanged and the panel stays
        // open.
        if (copy != nullptr)
        {
            filterManager->MakeCurrentPreset (copy.get());
            done = true;
        }
    }
    else
    {
        done = filterManager->SaveProjectAs (filterManager->GetCurrentPreset(), name, eventManager);
    }
    if (done)
        setVisible (false);
    return done;
}

void VXDSaveAsPanel::buttonClicked (juce::Button* button)
{
    // Confirm hides the panel itself when it succeeds, so only Cancel hides it here.
    if (button == &okButton)
        Confirm();
    else
        setVisible (false);
}

void VXDSaveAsPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (18, 33, 47));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    g.setColour (juce::Colour (255, 153, 0).withAlpha (0.6f));
    // Half a pixel inwards, so that the one pixel outline lies wholly inside the bounds instead of
    // being half clipped.
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 6.0f, 1.0f);
}

void VXDSaveAsPanel::resized()
{
    // Each strip is cut from what the one before left. At 180 x 140 the inner area is 160 x 120;
    // title, gap and field take 56 rows, the buttons the bottom 28, and each button is 80 - 8 = 72
    // wide.
    juce::Rectangle<int> area = getLocalBounds().reduced (10);
    title.setBounds (area.removeFromTop (24));
    area.removeFromTop (8);
    nameField.setBounds (area.removeFromTop (24));
    juce::Rectangle<int> buttons = area.removeFromBottom (28);
    okButton.setBounds (buttons.removeFromLeft (buttons.getWidth() / 2).reduced (4, 0));
    cancelButton.setBounds (buttons.reduced (4, 0));
}

} // namespace NORVELL_VEXEL
