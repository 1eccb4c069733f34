#pragma once

#include "VXDPatternChainViewListener.h"
#include "VXDPatternSelectorToolBar.h"
#include "VXDSongChainView.h"
#include "VXDSongToolBar.h"

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/widgets/NJPanel.h"
#include "VXD/storage/NorvellPresetFilterManagerListener.h"

#include <array>
#include <functional>
#include <memory>

namespace NORVELL_VEXEL
{
class VXDPresetFilterManager;
class VXDPresetManager;

/** The song page: the chain of 64 bars below; above it the project's
    picture with a summary of the song (name, tempo, length, what it is made
    of), the letter keys that act on the chain's selection, and the pattern
    circle from which patterns are dragged onto bars. While the song plays a
    soft ring pulses out of the circle's middle. */
class VXDSongView : public NJPanel,
                    public juce::DragAndDropContainer,
                    public VXDPatternChainViewListener,
                    public NJParameterListener,
                    public NorvellPresetFilterManagerListener,
                    private juce::Timer
{
public:
    static constexpr float pulseStep = 0.05f;
    static constexpr int pulseTicksPerBeat = 20;
    static constexpr int pulseDiameter = 139;
    enum Caption
    {
        songCaption,
        tempoCaption,
        lengthCaption,
        madeOfCaption,
        captionCount
    };

    VXDSongView (NJGuiInterface* gui, VXDTimer* blinkTimer, int value, VXDPatternRecallInfoReader* reader, VXDPresetManager* presetManager,
                 VXDPresetFilterManager* filterManager, VXDUIEventManager* eventManager);
    ~VXDSongView() override;

    void SetKitPreset (NorvellPreset* preset);
    void UpdateSummary();
    /** The pulse timer's interval at the tempo parameter's value: a twentieth of a beat. */
    static int PulseIntervalMs (float tempoParameter) noexcept;
    /** One tick of the pulse (public so that tests run it without waiting). */
    void PulseTick();
    float GetPulseLevel() const noexcept { return pulseLevel; }

    VXDSongChainView& GetChainView() noexcept { return chain; }
    VXDSongToolBar& GetSongToolBar() noexcept { return songToolBar; }
    VXDPatternSelectorToolBar& GetPatternCircle() noexcept { return circle; }
    juce::Label& GetValueLabel (int caption) noexcept { return *values[(size_t) juce::jlimit (0, 3, caption)]; }
    juce::Label& GetCaptionLabel (int caption) noexcept { return *captions[(size_t) juce::jlimit (0, 3, caption)]; }
    juce::Label& GetHintLabel() noexcept { return hint; }
    juce::Label& GetClipboardLabel() noexcept { return clipboardLabel; }
    const juce::Image& GetAuthorPicture() const noexcept { return authorPicture; }

    // VXDPatternChainViewListener
    void SelectionChanged (bool selectionIsEmpty) override { songToolBar.UpdateButtons (selectionIsEmpty); }
    void ShowHint (const juce::String& text) override { hint.setText (text, juce::dontSendNotification); }
    void ShowClipboardText (const juce::String& text) override { clipboardLabel.setText (text, juce::dontSendNotification); }
    void ChainChanged() override { UpdateSummary(); }
    void Pulse (bool on) override;
    void BlinkPattern (bool on, int entry, bool exclusive) override { circle.BlinkPattern (on, entry, exclusive); }

    void parameterChanged (int id, float value) override;
    void HandleFilterManagerEvent (int type, int a, int b, NorvellPreset* preset) override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override { PulseTick(); }
    void TakeAuthorPicture (NorvellPreset* preset);

    NJGuiInterface* gui;
    VXDPatternRecallInfoReader* reader;
    VXDPresetManager* presetManager;
    VXDPresetFilterManager* filterManager;
    NorvellPreset* kitPreset = nullptr;
    juce::Image background, authorPicture;
    float pulseLevel = 0.0f;
    std::array<std::unique_ptr<juce::Label>, captionCount> captions, values;
    juce::Label clipboardLabel, hint;
    VXDSongChainView chain;
    VXDSongToolBar songToolBar;
    VXDPatternSelectorToolBar circle;
    ViewRegistrations registrations;
};

} // namespace NORVELL_VEXEL
