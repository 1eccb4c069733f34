#pragma once

#include "ContentServices.h"
#include "NJListenerRegistration.h"
#include "TopPanelPage.h"
#include "TopScreenView.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/widgets/NJSwitchButton.h"

#include <array>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class ContentViewFactory;
class VXDStudioView;

/** The upper screen's content: the studio, mixer and library pages, one at
    a time, with the three page keys along the bottom left and the studio's
    three layout keys (instruments 1-8, 9-16, all) along the bottom right.
    A page change is told as GUI message 39, so the frame changes its
    picture; the studio's layout follows parameters 3123 and 3826.
    Message thread only. */
class VXDTopPanel : public TopScreenView,
                    private NJParameterListener,
                    private NJGuiMessageListener,
                    private juce::Button::Listener,
                    private juce::KeyListener
{
public:
    enum Key
    {
        studioKey,
        mixerKey,
        libraryKey,
        lowerHalfKey,
        upperHalfKey,
        allInstrumentsKey,
        keyCount
    };
    static constexpr int pageRadioGroup = 1;
    static constexpr int keyRowFromBottom = 36;

    /** The mixer and library pages come from `pages`. */
    VXDTopPanel (const ContentServices& services, ContentViewFactory& pages);
    ~VXDTopPanel() override;

    void ShowStudio() override;
    void ShowMixer() override;
    void ShowLibrary() override;
    void ShowStudioEditLayout() override;
    void SetKitPreset (NorvellPreset* preset) override;

    VXDStudioView& GetStudio() noexcept { return *studio; }
    TopPanelPage& GetMixer() noexcept { return *mixer; }
    TopPanelPage& GetLibrary() noexcept { return *library; }
    NJSwitchButton& GetKey (Key key) noexcept { return *keys[(size_t) key]; }
    NorvellPreset* GetKitPreset() const noexcept { return kitPreset; }

    /** The registry pictures of a key (normal, over, down, on, on-down). */
    static std::array<int, 5> KeyPictureIds (Key key) noexcept;
    /** Where a key's top-left corner lies in a panel of that height. */
    static juce::Point<int> KeyPosition (Key key, int height) noexcept;

    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    void parameterChanged (int id, float value) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    bool keyStateChanged (bool, juce::Component*) override { return false; }

    SwitchButtonPictures KeyPictures (Key key) const;
    void ShowPage (Key page);
    void SetLayoutKeys (bool lower, bool upper, bool all);
    void LayoutKeyTurnedOn (Key key);
    float Read (int id) const;

    ContentServices services;
    NJGuiInterface* gui;
    NorvellPreset* kitPreset = nullptr;
    std::unique_ptr<TopPanelPage> mixer, library;
    std::unique_ptr<VXDStudioView> studio;
    std::array<std::unique_ptr<NJSwitchButton>, keyCount> keys;
    std::vector<NJListenerRegistration> registrations;
};

} // namespace NORVELL_VEXEL
