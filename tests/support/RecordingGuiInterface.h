/*
 * Stands in for the editor in widget tests, with public containers that a test fills beforehand
 * and inspects afterwards. Calls from widgets are appended to the write, message and bubble lists
 * in the order they arrive, each list on its own. Listener registration is passed straight to a
 * real messenger, which is what Echo dispatches through. Messages sent by widgets stop at the
 * record and are not dispatched.
 */
#pragma once

#include "FakeGuiInterface.h"

#include "VXD/commands/NJParameterMessenger.h"

#include <map>
#include <optional>
#include <vector>

namespace vexel_test
{
/** An editor interface that records what the widgets ask of it: parameter
    writes, GUI messages and bubble requests. Parameters hold the values a
    test sets (or the widgets write); listeners register in a real messenger,
    so Echo reaches them as the editor's echoes would. */
class RecordingGuiInterface : public FakeGuiInterface
{
public:
    // One SetParameter call with its arguments in their order; the implementation fills it by
    // position, so the fields must keep this order.
    struct Write
    {
        int kind, id;
        float value;
        bool notify;
        int flagA, flagB;
    };

    // One SendGuiMessage call. It owns the message, which makes the record move-only, and it stays
    // valid until Clear or the end of this object.
    struct SentMessage
    {
        int type;
        // The message's integers in index order, so a test can compare them without going through
        // the message.
        std::vector<int> ints;
        bool synchronous;
        std::unique_ptr<NJGuiMessage> message;
    };

    // Each kind of bubble has a show and a hide value, so one list can hold both and keep their
    // order.
    enum class Bubble
    {
        showText,
        hideText,
        showParameter,
        hideParameter,
        showNoteLearn,
        hideNoteLearn,
        showControllerLearn,
        hideControllerLearn
    };

    struct BubbleRequest
    {
        Bubble what;
        // The parameter or control the bubble was asked for; -1 for text bubbles and for every
        // hide request, which carry none.
        int id;
        // Not owned, and null for hide requests. Compare it as a pointer unless the component is
        // known to be still alive.
        juce::Component* anchor;
    };

    // Written by SetParameter and Echo, or directly by a test, which then records no write and
    // calls no listener.
    std::map<int, float> values;
    // Filled by the test; an id without an entry gives an empty string.
    std::map<int, juce::String> names, texts;
    std::vector<Write> writes;
    std::vector<SentMessage> messages;
    std::vector<BubbleRequest> bubbles;
    // Looked up by key; a missing key gives the default the caller passed, while a stored empty
    // string is returned as it is.
    std::map<juce::String, juce::String> preferenceStrings;
    // Not owned. It stays null unless a test sets it, and widgets then get null from
    // GetMidiManager.
    NORVELL_VEXEL::NorvellMidiManager* midiManager = nullptr;
    // Holds the registrations of parameter, message and kernel listeners, so a test can also
    // dispatch through it directly.
    NORVELL_VEXEL::NJParameterMessenger messenger;

    /** Delivers a parameter change to its listeners now, as an echo, and keeps the value. */
    void Echo (int id, float value);
    /** The writes' kinds in order. */
    std::vector<int> WriteKinds() const;
    /** The last bubble request of a kind, if any. */
    std::optional<BubbleRequest> LastBubble (Bubble what) const;
    // Counts requests since the last Clear. Show and hide are separate kinds, so two shows and one
    // hide count as 2 for the show.
    int CountBubbles (Bubble what) const;
    void Clear();

    void AddParameterListener (int id, NJParameterListener* listener) override { messenger.AddParameterListener (id, listener); }
    void RemoveParameterListener (int id, NJParameterListener* listener) override
    {
        messenger.RemoveParameterListener (id, listener);
    }
    void AddGuiMessageListener (int type, NJGuiMessageListener* listener) override
    {
        messenger.AddGuiMessageListener (type, listener);
    }
    void RemoveGuiMessageListener (int type, NJGuiMessageListener* listener) override
    {
        messenger.RemoveGuiMessageListener (type, listener);
    }
    void AddKernelListener (int kind, NJKernelListener* listener) override { messenger.AddKernelListener (kind, listener); }
    void RemoveKernelListener (int kind, NJKernelListener* listener) override { messenger.RemoveKernelListener (kind, listener); }
    void SendGuiMessage (int type, std::unique_ptr<NJGuiMessage> message, bool synchronous) override;
    NORVELL_VEXEL::NorvellMidiManager* GetMidiManager() override { return midiManager; }
    void SetParameter (int kind, int id, float value, bool notify, int flagA, int flagB) override;
    float GetParameter (int id) override;
    juce::String GetParameterName (int id) override;
    juce::String GetParameterText (int id) override;
    // The text is not kept, only that a text bubble was asked for and where.
    void ShowTextBubble (const juce::String&, juce::Component* anchor) override { bubbles.push_back ({ Bubble::showText, -1, anchor }); }
    void HideTextBubble() override { bubbles.push_back ({ Bubble::hideText, -1, nullptr }); }
    void ShowParameterBubble (int id, juce::Component* anchor) override { bubbles.push_back ({ Bubble::showParameter, id, anchor }); }
    void HideParameterBubble() override { bubbles.push_back ({ Bubble::hideParameter, -1, nullptr }); }
    void ShowMidiNoteLearnBubble (int id, juce::Component* anchor) override
    {
        bubbles.push_back ({ Bubble::showNoteLearn, id, anchor });
    }
    void HideMidiNoteLearnBubble() override { bubbles.push_back ({ Bubble::hideNoteLearn, -1, nullptr }); }
    void ShowMidiCcLearnBubble (int id, juce::Component* anchor) override
    {
        bubbles.push_back ({ Bubble::showControllerLearn, id, anchor });
    }
    void HideMidiCcLearnBubble() override { bubbles.push_back ({ Bubble::hideControllerLearn, -1, nullptr }); }
    juce::String GetPreferenceString (const juce::String& key, const juce::String& defaultValue) override;
    int GetSkin() override;
    int GetControllerModel() override;
};

} // namespace vexel_test
