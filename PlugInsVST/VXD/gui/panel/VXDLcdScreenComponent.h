#pragma once

#include "VXDLcdScreenLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJKernelListener.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/storage/NorvellPresetFilterManagerListener.h"

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NorvellPresetFilterManager;

/** The panel's two-line screen: the engine's controller texts (kernel event
    kind 3), the results of MIDI and REX imports, the editor's screen texts
    and the current project's name when it is renamed or saved. */
class VXDLcdScreenComponent : public juce::Component,
                              public NorvellPresetFilterManagerListener,
                              public NJGuiMessageListener,
                              public NJKernelListener
{
public:
    static constexpr float fontHeight = 16.5f;

    VXDLcdScreenComponent (NJGuiInterface* gui, NorvellPresetFilterManager* filterManager);
    ~VXDLcdScreenComponent() override;

    void SetBackdrop (bool on);
    VXDLcdScreenLabel& GetLine (int i) noexcept { return i == 0 ? first : second; }

    void HandleFilterManagerEvent (int type, int a, int b, NorvellPreset* preset) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    void resized() override;

private:
    void Show (const LcdScreenText::Lines& lines);

    NJGuiInterface* gui;
    NorvellPresetFilterManager* filterManager;
    NorvellPreset* currentPreset = nullptr;
    VXDLcdScreenLabel first { "Screen" }, second { "Screen" };
    ViewRegistrations registrations;
};

std::unique_ptr<VXDLcdScreenComponent> CreateLcdScreen (NJGuiInterface* gui, NorvellPresetFilterManager* filterManager);

} // namespace NORVELL_VEXEL
