#pragma once

#include "VXDBrowserContentComponent.h"

#include <functional>

namespace NORVELL_VEXEL
{
/** The browser: a resizable window over its content, shown modally. The
    toolkit's modal state is entered without a nested loop, so the host's
    message pump goes on turning (a host script can click in the window);
    the launcher finishes when the state ends. Message thread. */
class VXDBrowserWindow : public juce::ResizableWindow, public juce::Button::Listener
{
public:
    using ContentComponent = VXDBrowserContentComponent;
    static constexpr int minWidth = 800, minHeight = 720, maxWidth = 1200, maxHeight = 1000;

    VXDBrowserWindow (const juce::String& title, juce::Colour background, const ContentComponent::Services& services, int page,
                      std::function<void (int id, float value)> setParameter);
    ~VXDBrowserWindow() override;

    /** Places the window (a saved position wins), restores the pages and
        enters the modal state; `finished` (confirmed) runs when it ends,
        after the state and position have been saved. */
    void RunModal (int x, int y, int width, int height, std::function<void (bool)> finished);
    /** Ends the modal state as "Cancel" does. */
    void Close();

    int GetSelectedItemIndex() const { return GetContent().GetSelectedItemIndex(); }
    juce::File GetSelectedFile() const { return GetContent().GetSelectedFile(); }
    void OnControllerParameter (int id, float value) { GetContent().HandleControllerParameter (id, value); }
    ContentComponent& GetContent() const { return *static_cast<ContentComponent*> (getContentComponent()); }

    void buttonClicked (juce::Button* button) override;

private:
    void Finish (int result);

    std::function<void (int, float)> setParameter;
    std::function<void (bool)> onFinished;
    juce::ComponentBoundsConstrainer limits;
    bool finished = false;
};

} // namespace NORVELL_VEXEL
