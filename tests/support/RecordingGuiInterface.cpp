/*
 * Keeps what widgets send in plain containers and answers their queries from maps a test can fill.
 * Parameter values live in one map shared by widget writes, echoes and reads, so a read returns
 * whichever came last. Only an echo goes on to the messenger's listeners.
 */
#include "RecordingGuiInterface.h"

#include "VXD/parameters/ParameterId.h"

namespace vexel_test
{
void RecordingGuiInterface::Echo (int id, float value)
{
    // Stored before the dispatch, so a listener that reads the parameter back during the call gets
    // the new value.
    values[id] = value;
    messenger.DispatchParameterChange (id, value);
}

std::vector<int> RecordingGuiInterface::WriteKinds() const
{
    std::vector<int> kinds;
    for (const Write& w : writes)
        kinds.push_back (w.kind);
    return kinds;
}

std::optional<RecordingGuiInterface::BubbleRequest> RecordingGuiInterface::LastBubble (Bubble what) const
{
    // Searches from the newest request backwards, so the first match is the latest one.
    for (auto it = bubbles.rbegin(); it != bubbles.rend(); ++it)
        if (it->what == what)
            return *it;
    return std::nullopt;
}

int RecordingGuiInterface::CountBubbles (Bubble what) const
{
    int count = 0;
    for (const auto& b : bubbles)
        count += b.what == what ? 1 : 0;
    return count;
}

// Forgets the recorded traffic only: parameter values, names, texts, preferences and registered
// listeners stay as they were.
void RecordingGuiInterface::Clear()
{
    writes.clear();
    messages.clear();
    bubbles.clear();
}

void RecordingGuiInterface::SendGuiMessage (int type, std::unique_ptr<NJGuiMessage> message, bool synchronous)
{
    // The integers are copied out first because the message itself is moved into the record below.
    // A null message is recorded too, with an empty list.
    std::vector<int> ints;
    if (message != nullptr)
        for (uint32_t i = 0; i < message->GetNumInts(); ++i)
            ints.push_back (message->GetIntOr (i, 0));
    messages.push_back ({ type, std::move (ints), synchronous, std::move (message) });
}

void RecordingGuiInterface::SetParameter (int kind, int id, float value, bool notify, int flagA, int flagB)
{
    // The notify flag is only recorded; no listener is called from here, so a test that wants the
    // change delivered calls Echo.
    writes.push_back ({ kind, id, value, notify, flagA, flagB });
    values[id] = value;
}

float RecordingGuiInterface::GetParameter (int id)
{
    const auto it = values.find (id);
    // A parameter nobody has set reads as 0, and the lookup does not add it to the map.
    return it != values.end() ? it->second : 0.0f;
}

juce::String RecordingGuiInterface::GetParameterName (int id)
{
    const auto it = names.find (id);
    return it != names.end() ? it->second : juce::String();
}

juce::String RecordingGuiInterface::GetParameterText (int id)
{
    const auto it = texts.find (id);
    return it != texts.end() ? it->second : juce::String();
}

juce::String RecordingGuiInterface::GetPreferenceString (const juce::String& key, const juce::String& defaultValue)
{
    const auto it = preferenceStrings.find (key);
    return it != preferenceStrings.end() ? it->second : defaultValue;
}

// The skin and the controller model are ordinary parameters here, cut to whole numbers: a stored
// 2.0 gives 2, and an unset one gives 0.
int RecordingGuiInterface::GetSkin() { return (int) GetParameter (NORVELL_VEXEL::ParameterIds::skin); }
int RecordingGuiInterface::GetControllerModel() { return (int) GetParameter (NORVELL_VEXEL::ParameterIds::controllerModel); }

} // namespace vexel_test
