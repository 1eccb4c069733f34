#pragma once

#include "NJGuiMessage.h"
#include "NJKernelMessage.h"

#include <juce_events/juce_events.h>

#include <map>
#include <memory>

namespace NORVELL_VEXEL
{
class NJGuiMessageListener;
class NJKernelListener;
class NJParameterListener;

/** The editor's fan-out hub: three listener tables keyed by an integer
    (parameter id, GUI message type, kernel event kind), and the delivery of
    parameter changes, GUI messages and kernel messages to the listeners of
    their key, at once on the calling thread or later on the message thread.

    One key may hold many listeners and one listener many keys; a pair added
    twice is called twice; within a key listeners are called in the order
    they were added. A message sent here belongs to the messenger, which
    deletes it once every listener of its key has seen it. Asynchronous posts
    are delivered on the message thread in posting order and own their
    message until then: one still on its way when the messenger is deleted is
    freed, never delivered.

    The tables are used on the message thread; only the asynchronous posts
    may come from another thread. */
class NJParameterMessenger : public juce::MessageListener
{
public:
    /** Parameter ids from here on reach the listeners of id - extendedIdBase
        through their extended operation. */
    static constexpr int extendedIdBase = 100000;

    /** The class of a posted message. */
    enum MessageClass
    {
        parameterChange = 1,
        guiMessage = 2,
        kernelMessage = 3
    };

    NJParameterMessenger();
    ~NJParameterMessenger() override;

    NJParameterMessenger (const NJParameterMessenger&) = delete;
    NJParameterMessenger& operator= (const NJParameterMessenger&) = delete;

    void AddKernelListener (int kind, NJKernelListener* listener);
    void AddParameterListener (int id, NJParameterListener* listener);
    void AddGuiMessageListener (int type, NJGuiMessageListener* listener);
    /** Each removes every entry of the pair; an absent pair is no error. */
    void RemoveKernelListener (int kind, NJKernelListener* listener);
    void RemoveParameterListener (int id, NJParameterListener* listener);
    void RemoveGuiMessageListener (int type, NJGuiMessageListener* listener);

    void PostParameterChange (int id, float value, bool synchronous);
    void PostGuiMessage (int type, std::unique_ptr<NJGuiMessage> message, bool synchronous);
    void PostKernelMessage (int kind, std::unique_ptr<NJKernelMessage> message, bool synchronous);

    void DispatchParameterChange (int id, float value);
    /** Every listener of the type sees the message (null stays null), then it is deleted. */
    void DispatchGuiMessage (int type, std::unique_ptr<NJGuiMessage> message);
    /** Every listener of the kind sees the message's words, then it is deleted. */
    void DispatchKernelMessage (int kind, std::unique_ptr<NJKernelMessage> message);

    /** The number of entries of the pair (for tests and checks). */
    int CountParameterListener (int id, const NJParameterListener* listener) const;
    int CountGuiMessageListener (int type, const NJGuiMessageListener* listener) const;
    int CountKernelListener (int kind, const NJKernelListener* listener) const;

    void handleMessage (const juce::Message& message) override;

private:
    std::multimap<int, NJKernelListener*> kernelListeners;
    std::multimap<int, NJParameterListener*> parameterListeners;
    std::multimap<int, NJGuiMessageListener*> guiMessageListeners;
};

} // namespace NORVELL_VEXEL
