#pragma once

#include "LivePadLayout.h"
#include "LivePadRecord.h"
#include "VXDLivePadArea.h"
#include "VXDLivePadButton.h"
#include "VXDSection.h"

#include "VXD/commands/NJKernelListener.h"
#include "VXD/gui/shell/UIEventSender.h"
#include "VXD/gui/views/common/ViewRegistrations.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class PresetChunkManager;
class VXDTimer;

/** The "Live Pad" block: a touch pad that plays the master performance
    effects, with a key per mode (filter, slicer, roller; the small model
    adds the selected drum's filter, sends and pan/level). A key selects its
    mode, a second press moves on to the mode's next type, holding it turns
    the pad into a grid of the types, the right button switches touch and
    latch. The mode, type and latch live in the engine's parameters; the
    section rebuilds its view from their echoes. */
class VXDLivePadSection : public UIEventSender,
                          public VXDSection,
                          public juce::Button::Listener,
                          public juce::Timer,
                          public NJParameterListener,
                          public NJKernelListener
{
public:
    VXDLivePadSection (NJGuiInterface* gui, PresetChunkManager* chunks, VXDTimer* blinkTimer, int instance, int model);
    ~VXDLivePadSection() override;

    /** Writes the parameters of the pad's point in the current mode. */
    virtual void ApplyPadPosition();
    virtual void SetModeLatch (float value, int mode);
    void SelectMode (int mode, bool fromUser);
    void ActivateMode (int mode, bool keyOn, bool send);
    void SetBypass (int mode, bool bypassed, bool send);
    void PadTouch (bool released, bool send);
    void SelectEffectType (int cell, int kind);
    void RedrawLabels();
    void UpdateKeyImages (bool overlay);

    int GetModel() const noexcept { return model; }
    int GetModeCount() const noexcept { return LivePadLayout::ModeCount (model); }
    VXDLivePadButton* GetModeKey (int mode) const noexcept;
    int GetModeFlag (int mode) const noexcept;
    void SetModeFlag (int mode, bool flag) noexcept;
    LivePadLayout::LabelFrame GetLabelFrame() const noexcept { return LivePadLayout::Frame (model); }
    /** Where the type grid's cell d lies in the section (22 x 12). */
    juce::Rectangle<int> TypeLabelCell (int d) const noexcept;

    int GetCurrentMode() const noexcept { return currentMode; }
    int GetCurrentKind() const noexcept { return currentKind; }
    int GetTypeIndex() const noexcept { return typeIndex; }
    int GetHeldModeKey() const noexcept { return heldKey; }
    bool IsPadHeldFromKey() const noexcept { return padHeld; }
    void SetPadHeldFromKey (bool held) noexcept { padHeld = held; }
    bool IsLatched() const noexcept { return latched; }
    /** A mode key pressed and released (3840), as its key tells it. */
    void HoldModeKey (int mode);
    void ReleaseModeKey();
    VXDLivePadArea& GetPad() noexcept { return pad; }
    const juce::Image& GetLabelImage() const noexcept { return labels; }

    void Refresh() override;
    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;
    void kernelMessageReceived (int kind, const int32_t* words, int wordCount) override;
    void timerCallback() override { repaint(); }
    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    NJGuiInterface* Gui() const noexcept { return GetGuiInterface(); }
    float Get (int id) const;
    void Write (int id, float value, bool notify);
    int RollerCount() const;

private:
    void LayoutModeKeys (bool overlay);
    void RedrawTypeLabels();
    void RedrawOverlayList();
    void TypeChanged (int index);
    bool HelpShown() const;

    const int model;
    LivePadRecord record;
    VXDLivePadArea pad;
    std::array<std::unique_ptr<VXDLivePadButton>, 6> keys;
    juce::Component editPanel;
    int currentMode = 0, currentKind = 0, typeIndex = 0, heldKey = -1;
    std::array<bool, 6> modeFlags {};
    bool latched = false, padHeld = false;
    juce::Image labels, overlayList;
    ViewRegistrations registrations;
};

/** The full-size controller's live pad: three modes. */
class VXDVexelLivePadSection : public VXDLivePadSection
{
public:
    VXDVexelLivePadSection (NJGuiInterface* gui, PresetChunkManager* chunks, VXDTimer* blinkTimer, int instance)
        : VXDLivePadSection (gui, chunks, blinkTimer, instance, 0)
    {
    }
};

/** The small controller's live pad: three more modes on the selected drum's
    filter, sends and pan/level, which latch one at a time (selecting their
    mode); the master effects latch as on the full-size panel. */
class VXDVexelMiniLivePadSection : public VXDLivePadSection
{
public:
    VXDVexelMiniLivePadSection (NJGuiInterface* gui, PresetChunkManager* chunks, VXDTimer* blinkTimer, int instance)
        : VXDLivePadSection (gui, chunks, blinkTimer, instance, 1)
    {
    }

    void ApplyPadPosition() override;
    void SetModeLatch (float value, int mode) override;
};

/** The live pad section of the editor's controller model (null for a model other than 0 and 1). */
std::unique_ptr<VXDLivePadSection> CreateLivePadSection (NJGuiInterface* gui, PresetChunkManager* chunks, VXDTimer* blinkTimer, int instance);

} // namespace NORVELL_VEXEL
