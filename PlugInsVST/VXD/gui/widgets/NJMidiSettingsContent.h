#pragma once

#include "NJMidiValueSelect.h"
#include "VXDCloseButton.h"

#include "controller/NorvellMidiManagerListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NorvellMidiManager;

/** What a MIDI learn bubble shows: the bound parameter's name, the
    controller (mode 0) or note (mode 1) that drives it, a Learn button that
    waits for the next one, and a close button. It takes the MIDI manager's
    learned notices for its own parameter and mode only. */
class NJMidiSettingsContent : public juce::Component, public juce::Button::Listener, public NorvellMidiManagerListener
{
public:
    enum Mode
    {
        controllerMode = 0,
        noteMode = 1
    };

    static constexpr int width = 180;
    static constexpr int height = 100;
    static constexpr float fontHeight = 11.0f;
    static constexpr const char* learnText = "Learn";
    static constexpr const char* learningText = "Learning ...";

    NJMidiSettingsContent (NJGuiInterface* gui, int mode);
    ~NJMidiSettingsContent() override;

    /** Binds the content to a parameter (controller mode) or target (note
        mode): its name and its number. A learn still waiting is cancelled. */
    void SetParameter (int id);
    int GetParameter() const noexcept { return parameterId; }
    int GetMode() const noexcept { return mode; }
    bool IsLearning() const noexcept { return learnButton.getToggleState(); }
    /** Ends a learn still waiting, as the close button does, without hiding anything. */
    void CancelLearn();
    void SetEscapeShortcut (bool on) { closeButton.SetEscapeShortcut (on); }

    juce::Button& GetLearnButton() noexcept { return learnButton; }
    juce::Button& GetCloseButton() noexcept { return closeButton; }
    const juce::Label& GetNameField() const noexcept { return nameField; }
    NJMidiValueSelect& GetValueField() noexcept { return valueField; }

    void resized() override;
    void buttonClicked (juce::Button*) override;

    // NorvellMidiManagerListener
    void HandleControllerLearned (int parameterId, int controller) override;
    void HandleNoteLearned (int targetId, int note) override;

private:
    void ShowLearned (int number);
    void SetLearnButton (bool learning);

    NJGuiInterface* gui;
    NorvellMidiManager* midiManager;
    int mode;
    int parameterId = -1;
    VXDCloseButton closeButton;
    juce::Label parameterCaption, numberCaption, nameField;
    NJMidiValueSelect valueField;
    juce::TextButton learnButton;
};

} // namespace NORVELL_VEXEL
