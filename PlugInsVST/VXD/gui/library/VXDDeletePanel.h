#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class NorvellPresetFilterManager;

/** Asks before the library screen deletes a project, and offers to delete
    its audio samples with it when it has an "Audio" folder. Hidden until
    prepared and shown; it hides itself after OK or Cancel. */
class VXDDeletePanel : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr const char* warningText = "Be careful! You are about to delete samples that may be used by other projects.\n";
    static constexpr const char* samplesToggleText = "Delete audio samples";

    /** `deleted` runs after a project was deleted (the screen selects its first project). */
    VXDDeletePanel (NorvellPresetFilterManager* manager, std::function<void()> deleted);
    ~VXDDeletePanel() override;

    void Prepare (NorvellPreset* project, const juce::String& projectName);

    NorvellPreset* GetProject() const noexcept { return project; }
    juce::Label& GetQuestion() noexcept { return question; }
    juce::Label& GetWarning() noexcept { return warning; }
    juce::ToggleButton& GetSamplesToggle() noexcept { return samplesToggle; }
    juce::TextButton& GetOkButton() noexcept { return okButton; }
    juce::TextButton& GetCancelButton() noexcept { return cancelButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    NorvellPresetFilterManager* manager;
    std::function<void()> deleted;
    juce::Label question;
    juce::Label warning { "Be Careful", warningText };
    juce::ToggleButton samplesToggle { samplesToggleText };
    juce::TextButton cancelButton { "Cancel" }, okButton { "OK" };
    NorvellPreset* project = nullptr;
};

} // namespace NORVELL_VEXEL
