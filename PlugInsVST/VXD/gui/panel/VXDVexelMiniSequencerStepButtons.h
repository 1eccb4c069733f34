#pragma once

#include "VXD/commands/NJKernelListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/widgets/NJSwitchButton.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
/** The small controller's four mode keys of its step keys: banks, patterns,
    steps and tune (3844 = 1, 2, 0; 3836 = 1). One of them is on, as the
    engine's parameters and lights say. */
class VXDVexelMiniSequencerStepButtons : public juce::Component,
                                         public juce::Button::Listener,
                                         public NJParameterListener,
                                         public NJKernelListener
{
public:
    enum Key
    {
        bankKey,
        patternKey,
        stepKey,
        tuneKey,
        keyCount
    };

    explicit VXDVexelMiniSequencerStepButtons (NJGuiInterface* gui);
    ~VXDVexelMiniSequencerStepButtons() override;

    NJSwitchButton& GetKey (int key) { return *keys[(size_t) juce::jlimit (0, keyCount - 1, key)]; }
    /** Reloads the keys' pictures for the skin shown now. */
    void LoadPictures();

    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;

private:
    NJGuiInterface* gui;
    std::array<std::unique_ptr<NJSwitchButton>, keyCount> keys;
    ViewRegistrations registrations;
};

} // namespace NORVELL_VEXEL
