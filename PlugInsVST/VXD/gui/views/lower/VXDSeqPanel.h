#pragma once

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/preferences/VXDPreferencesPanel.h"
#include "VXD/gui/shell/LowerScreenView.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/views/sequencer/VXDSequencerView.h"
#include "VXD/gui/views/song/VXDSongView.h"
#include "VXD/gui/widgets/NJSwitchButton.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
struct ContentServices;

/** The lower screen: the sequencer, song and preferences pages, one shown
    at a time, and their three page keys along its bottom edge. Hidden pages
    keep their state (scroll, open rows, chosen lanes). A knob's "Edit
    motion" brings the sequencer page up. */
class VXDSeqPanel : public LowerScreenView,
                    public NJGuiMessageListener,
                    public NJParameterListener,
                    public juce::Button::Listener
{
public:
    enum PageButton
    {
        sequencerButton,
        songButton,
        preferencesButton,
        pageButtonCount
    };
    static constexpr int radioGroup = 1;

    VXDSeqPanel (NJGuiInterface* gui, VXDTimer* blinkTimer, int value, VXDPatternRecallInfoReader* reader, VXDPresetManager* presetManager,
                 VXDPresetFilterManager* filterManager, VXDUIEventManager* eventManager);
    /** As the content component makes it from the editor's services. */
    explicit VXDSeqPanel (const ContentServices& services);
    ~VXDSeqPanel() override;

    void ShowSequencer() override;
    void ShowSong() override;
    void ShowPreferences() override;
    void SetKitPreset (NorvellPreset* preset) override;

    /** The page shown now, as LowerScreenView names it. */
    int GetShownPage() const noexcept;
    VXDSequencerView& GetSequencerView() noexcept { return sequencer; }
    VXDSongView& GetSongView() noexcept { return song; }
    VXDPreferencesPanel& GetPreferencesPanel() noexcept { return preferences; }
    NJSwitchButton& GetPageButton (int button) noexcept { return *buttons[(size_t) juce::jlimit (0, 2, button)]; }

    /** The five pictures of a page key (normal, hover, pressed, normal-on, pressed-on) for a skin and model. */
    static SwitchButtonPictures PageButtonPictures (int button, int skin, int model);

    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void parameterChanged (int id, float value) override;
    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void Show (int page);
    void LoadPictures();

    NJGuiInterface* gui;
    VXDSequencerView sequencer;
    VXDSongView song;
    VXDPreferencesPanel preferences;
    std::array<std::unique_ptr<NJSwitchButton>, pageButtonCount> buttons;
    ViewRegistrations registrations;
};

} // namespace NORVELL_VEXEL
