/*
 * Runs the confirmation that precedes the deletion of a library project. Prepare stores the
 * project, words the question and offers the samples toggle, so it must run before the panel is
 * shown. OK hands the stored project to ProjectDeletion and then runs the callback.
 */
#include "VXDDeletePanel.h"

#include "LibraryPanelPainting.h"
#include "ProjectDeletion.h"

#include "VXD/gui/shell/VXDDialogLookAndFeel.h"

namespace NORVELL_VEXEL
{
VXDDeletePanel::VXDDeletePanel (NorvellPresetFilterManager* filterManager, std::function<void()> onDeleted)
    : manager (filterManager), deleted (std::move (onDeleted))
{
    if (VXDDialogLookAndFeel* dialog = VXDDialogLookAndFeel::GetInstance())
    {
        setLookAndFeel (dialog);
        okButton.setLookAndFeel (dialog);
    }
    question.setFont (juce::Font (12.0f));
    question.setColour (juce::Label::textColourId, juce::Colours::black);
    addAndMakeVisible (question);
    warning.setFont (juce::Font (10.0f));
    warning.setColour (juce::Label::textColourId, juce::Colours::black);
    warning.setJustificationType (juce::Justification::topLeft);
    addChildComponent (warning);
    samplesToggle.setClickingTogglesState (true);
    samplesToggle.setToggleState (false, juce::dontSendNotification);
    addChildComponent (samplesToggle);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (okButton);
    for (juce::Button* button : { (juce::Button*) &samplesToggle, (juce::Button*) &cancelButton, (juce::Button*) &okButton })
        button->addListener (this);
}

VXDDeletePanel::~VXDDeletePanel()
{
    for (juce::Button* button : { (juce::Button*) &samplesToggle, (juce::Button*) &cancelButton, (juce::Button*) &okButton })
        button->removeListener (this);
    okButton.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void VXDDeletePanel::Prepare (NorvellPreset* preset, const juce::String& projectName)
{
    JUCE_ASSERT_MESSAGE_THREAD
    question.setText ("Delete\n \"" + projectName + "\" project?", juce::sendNotification);
    // The toggle is offered only when the audio folder exists on disk at this moment.
    const bool hasSamples = preset != nullptr && ProjectDeletion::AudioFolder (*preset).isDirectory();
    samplesToggle.setVisible (hasSamples);
    // The toggle keeps its state from one project to the next, so the warning has to follow it
    // here.
    warning.setVisible (hasSamples && samplesToggle.getToggleState());
    project = preset;
}

void VXDDeletePanel::buttonClicked (juce::Button* button)
{
    if (button == &samplesToggle)
    {
        warning.setVisible (samplesToggle.getToggleState());
        return;
    }
    if (button == &okButton && project != nullptr && manager != nullptr)
    {
        // Visibility counts too: a toggle left on from an earlier project is hidden when this one
        // has no audio folder, and then only the project file goes.
        const bool withSamples = samplesToggle.isVisible() && samplesToggle.getToggleState();
        // The member is cleared before the delete, so nothing that runs during it can reach the
        // project through GetProject, and another OK has nothing to delete.
        NorvellPreset* gone = project;
        project = nullptr;
        ProjectDeletion::Delete (*manager, gone, withSamples);
        if (deleted)
            deleted();
    }
    // Cancel comes straight here, as does OK without a project or manager.
    setVisible (false);
}

void VXDDeletePanel::paint (juce::Graphics& g) { LibraryPanelPainting::Paint (g, getWidth(), getHeight()); }

void VXDDeletePanel::resized()
{
    const int w = getWidth(), h = getHeight();
    question.setBounds (5, 10, w - 10, 25);
    samplesToggle.setBounds (10, 39, w - 10, 19);
    warning.setBounds (5, 38, w - 10, 76);
    cancelButton.setBounds (w - 70, h - 35, 60, 20);
    okButton.setBounds (w - 130, h - 35, 60, 20);
}

} // namespace NORVELL_VEXEL
