#pragma once

#include "NJGuiMessage.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace NORVELL_VEXEL
{
class VXDEditorLink;

/** The instance's way to the editor's views. It lives as long as the
    instance, while editors come and go: the open editor attaches itself and
    detaches when it closes. A GUI message posted here (from any thread) is
    handed to the editor that is open when it arrives on the message thread;
    with none open it is freed unseen, and so it is when the relay goes first.

    Everything but PostGuiMessage runs on the message thread. */
class VXDGuiMessageRelay : private juce::MessageListener
{
public:
    VXDGuiMessageRelay();
    ~VXDGuiMessageRelay() override;

    VXDGuiMessageRelay (const VXDGuiMessageRelay&) = delete;
    VXDGuiMessageRelay& operator= (const VXDGuiMessageRelay&) = delete;

    /** The open editor, or null when it closes. */
    void Attach (VXDEditorLink* editor) noexcept { openEditor = editor; }
    VXDEditorLink* GetEditor() const noexcept { return openEditor; }
    bool IsEditorOpen() const noexcept { return openEditor != nullptr; }

    /** Any thread: delivered later on the message thread. */
    void PostGuiMessage (int type, std::unique_ptr<NJGuiMessage> message);
    /** The views of the open editor hear of a parameter change now. */
    void NotifyParameterChange (int id, float value);
    /** The open editor shows a track's preset again (-1: every track). */
    void RefreshCurrentPreset (int track);

private:
    void handleMessage (const juce::Message& message) override;

    VXDEditorLink* openEditor = nullptr;
};

} // namespace NORVELL_VEXEL
