/*
 * Keeps three tables of listeners by integer key and delivers parameter changes, GUI messages and
 * kernel messages to them. Each Post method either dispatches at once or packs its arguments into
 * a PostedDelivery, which comes back through handleMessage on the message thread and ends in the
 * same Dispatch method. The tables have no lock, so adding, removing and synchronous posts belong
 * on the message thread. They hold plain pointers, so a listener must be removed from every key
 * before it is deleted.
 */
#include "NJParameterMessenger.h"

#include "NJGuiMessageListener.h"
#include "NJKernelListener.h"
#include "NJParameterListener.h"

#include <cstring>
#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
/** A posted delivery: the message class, the key, the value's bits and the
    message it owns until it is handled (or freed with it). */
struct PostedDelivery : public juce::Message
{
    int messageClass = 0;
    int key = 0;
    uint32_t valueBits = 0;
    // Mutable because handleMessage gets the delivery as const yet has to move the message out of
    // it.
    mutable std::unique_ptr<NJGuiMessage> gui;
    mutable std::unique_ptr<NJKernelMessage> kernel;
};

// A null listener is dropped here, so the delivery loop can dereference every entry without a
// check.
template <typename Listener>
void Add (std::multimap<int, Listener*>& table, int key, Listener* listener)
{
    if (listener != nullptr)
        table.emplace (key, listener);
}

template <typename Listener>
void Remove (std::multimap<int, Listener*>& table, int key, Listener* listener)
{
    auto [first, last] = table.equal_range (key);
    // Erasing returns the next entry and leaves `last` valid, so one walk removes every duplicate
    // of the pair.
    for (auto it = first; it != last;)
        it = it->second == listener ? table.erase (it) : std::next (it);
}

template <typename Listener>
int Count (const std::multimap<int, Listener*>& table, int key, const Listener* listener)
{
    int count = 0;
    auto [first, last] = table.equal_range (key);
    for (auto it = first; it != last; ++it)
        count += it->second == listener ? 1 : 0;
    return count;
}

/** The listeners of a key as they stand when a delivery starts, so that
    what a callback adds does not change this delivery; one removed meanwhile
    is skipped rather than called. */
template <typename Listener, typename Call>
void ForEachListener (const std::multimap<int, Listener*>& table, int key, Call&& call)
{
    std::vector<Listener*> listeners;
    auto [first, last] = table.equal_range (key);
    for (auto it = first; it != last; ++it)
        listeners.push_back (it->second);
    // The live table is asked again before each call, comparing pointers only, so a listener that
    // an earlier callback removed and deleted is never dereferenced. A pair added twice that
    // removes itself in its first call counts 0 afterwards and gets no second call.
    for (Listener* listener : listeners)
        if (Count (table, key, static_cast<const Listener*> (listener)) > 0)
            call (*listener);
}
} // namespace

NJParameterMessenger::NJParameterMessenger() = default;
NJParameterMessenger::~NJParameterMessenger() = default;

void NJParameterMessenger::AddKernelListener (int kind, NJKernelListener* listener) { Add (kernelListeners, kind, listener); }
void NJParameterMessenger::AddParameterListener (int id, NJParameterListener* listener) { Add (parameterListeners, id, listener); }
void NJParameterMessenger::AddGuiMessageListener (int type, NJGuiMessageListener* listener) { Add (guiMessageListeners, type, listener); }
void NJParameterMessenger::RemoveKernelListener (int kind, NJKernelListener* listener) { Remove (kernelListeners, kind, listener); }
void NJParameterMessenger::RemoveParameterListener (int id, NJParameterListener* listener) { Remove (parameterListeners, id, listener); }
void NJParameterMessenger::RemoveGuiMessageListener (int type, NJGuiMessageListener* listener) { Remove (guiMessageListeners, type, listener); }

int NJParameterMessenger::CountParameterListener (int id, const NJParameterListener* listener) const
{
    return Count (parameterListeners, id, listener);
}

int NJParameterMessenger::CountGuiMessageListener (int type, const NJGuiMessageListener* listener) const
{
    return Count (guiMessageListeners, type, listener);
}

int NJParameterMessenger::CountKernelListener (int kind, const NJKernelListener* listener) const
{
    return Count (kernelListeners, kind, listener);
}

void NJParameterMessenger::PostParameterChange (int id, float value, bool synchronous)
{
    // The synchronous path runs the listeners before returning and so overtakes any posts still
    // waiting in the queue.
    if (synchronous)
    {
        DispatchParameterChange (id, value);
        return;
    }
    auto* posted = new PostedDelivery();
    posted->messageClass = parameterChange;
    posted->key = id;
    std::memcpy (&posted->valueBits, &value, sizeof (value));
    // The message queue takes ownership of the raw pointer and deletes the delivery after it is
    // handled.
    postMessage (posted);
}

void NJParameterMessenger::PostGuiMessage (int type, std::unique_ptr<NJGuiMessage> message, bool synchronous)
{
    if (synchronous)
    {
        DispatchGuiMessage (type, std::move (message));
        return;
    }
    auto* posted = new PostedDelivery();
    posted->messageClass = guiMessage;
    posted->key = type;
    posted->gui = std::move (message);
    postMessage (posted);
}

void NJParameterMessenger::PostKernelMessage (int kind, std::unique_ptr<NJKernelMessage> message, bool synchronous)
{
    if (synchronous)
    {
        DispatchKernelMessage (kind, std::move (message));
        return;
    }
    auto* posted = new PostedDelivery();
    posted->messageClass = kernelMessage;
    posted->key = kind;
    posted->kernel = std::move (message);
    postMessage (posted);
}

void NJParameterMessenger::DispatchParameterChange (int id, float value)
{
    // Both ranges share one table: id 7 calls parameterChanged with 7, while id 100007 finds the
    // same listeners under key 7 and calls parameterChangedExtended with 7.
    if (id < extendedIdBase)
    {
        ForEachListener (parameterListeners, id, [&] (NJParameterListener& l) { l.parameterChanged (id, value); });
        return;
    }
    const int key = id - extendedIdBase;
    ForEachListener (parameterListeners, key, [&] (NJParameterListener& l) { l.parameterChangedExtended (key, value); });
}

void NJParameterMessenger::DispatchGuiMessage (int type, std::unique_ptr<NJGuiMessage> message)
{
    // The parameter `message` keeps ownership until this method returns, so listeners get a plain
    // pointer that they must not delete or keep.
    NJGuiMessage* shown = message.get();
    ForEachListener (guiMessageListeners, type, [&] (NJGuiMessageListener& l) { l.guiMessageReceived (type, shown); });
}

void NJParameterMessenger::DispatchKernelMessage (int kind, std::unique_ptr<NJKernelMessage> message)
{
    // A null message still reaches the listeners, as null words with a count of 0.
    const int32_t* words = message != nullptr ? message->GetInts() : nullptr;
    const int count = message != nullptr ? (int) message->GetNumInts() : 0;
    ForEachListener (kernelListeners, kind, [&] (NJKernelListener& l) { l.kernelMessageReceived (kind, words, count); });
}

void NJParameterMessenger::handleMessage (const juce::Message& message)
{
    // Messages of another class are ignored.
    const auto* posted = dynamic_cast<const PostedDelivery*> (&message);
    if (posted == nullptr)
        return;
    switch (posted->messageClass)
    {
        case parameterChange:
        {
            float value;
            // Copies the bits back unchanged, so the listener gets exactly the float that was
            // posted, with no rounding through an integer.
            std::memcpy (&value, &posted->valueBits, sizeof (value));
            DispatchParameterChange (posted->key, value);
            break;
        }
        // Moving the message out leaves the delivery empty, so the message is freed once, at the
        // end of the dispatch.
        case guiMessage: DispatchGuiMessage (posted->key, std::move (posted->gui)); break;
        case kernelMessage: DispatchKernelMessage (posted->key, std::move (posted->kernel)); break;
        default: break;
    }
}

} // namespace NORVELL_VEXEL
