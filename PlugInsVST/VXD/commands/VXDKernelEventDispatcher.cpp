#include "VXDKernelEventDispatcher.h"

#include "VXDUIEventHost.h"
#include "VXDUIEventManager.h"

#include "VXD/kernel/AudioKernelProxy.h"

#include "controller/NorvellMidiManager.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr uint32_t parameterEcho = 12;
constexpr uint32_t tracksReady = 90;
constexpr uint32_t tracksHeld = 93;
constexpr uint32_t controllerAction = 83;

constexpr int abandonSends = 13;
constexpr int reloadProject = 20;
constexpr int undoRedo = 38;

/** The ids whose echoes reach the MIDI manager also while no editor is open. */
bool FollowedWithoutEditor (int id) noexcept
{
    namespace P = ParameterIds;
    return id == P::selectedDrum || id == P::jogWheel || id == P::jogWheelPush || id == P::jogWheelMode;
}

struct KernelEventMessage : public juce::Message
{
    std::vector<uint32_t> words;
};
} // namespace

VXDKernelEventDispatcher::VXDKernelEventDispatcher (AudioKernelProxy& proxy, UIToUICmdSender& sender,
                                                    VXDUIEventManager& manager, VXDUIEventHost& owner)
    : juce::Thread (threadName), kernelProxy (proxy), commandSender (sender), eventManager (manager), processor (owner)
{
    startThread();
}

VXDKernelEventDispatcher::~VXDKernelEventDispatcher()
{
    signalThreadShouldExit();
    notify();
    // The thread sleeps at most 20 ms between passes; it is never killed.
    waitForThreadToExit (-1);
}

void VXDKernelEventDispatcher::run()
{
    KernelMessage slot;
    while (! threadShouldExit())
    {
        std::memset (slot.words, 0, sizeof (slot.words));
        if (! kernelProxy.PopGuiMessage (slot))
        {
            wait (idleSleepMs);
            continue;
        }
        const auto bytes = std::min<uint32_t> (slot.words[0], (uint32_t) KernelMessage::maxBodyBytes);
        const int count = (int) ((bytes + 3) / 4);
        auto* message = new KernelEventMessage();
        message->words.assign (slot.words + 1, slot.words + 1 + count);
        postMessage (message);
    }
}

void VXDKernelEventDispatcher::handleMessage (const juce::Message& message)
{
    if (const auto* event = dynamic_cast<const KernelEventMessage*> (&message))
        Dispatch (event->words.data(), (int) event->words.size());
}

void VXDKernelEventDispatcher::Dispatch (const uint32_t* words, int wordCount)
{
    if (wordCount <= 0)
        return;
    if (delivered.size() >= keptEventCount)
        delivered.pop_front();
    delivered.emplace_back (words, words + wordCount);

    const uint32_t header = words[0];
    auto word = [&] (int i) { return i < wordCount ? words[i] : 0u; };

    switch (header & 0xff)
    {
        case parameterEcho:
        {
            const int id = (int) ((header >> 8) & 0xffff);
            const uint32_t flags = header >> 24;
            eventManager.OnParameterEcho (id);
            float value;
            const uint32_t bits = word (1);
            std::memcpy (&value, &bits, sizeof (value));
            if ((flags & 1u) != 0 && (processor.IsEditorOpen() || FollowedWithoutEditor (id)))
            {
                processor.GetMidiManager().NotifyActivity();
                processor.GetMidiManager().NotifyControllerParameterListeners (id, value);
            }
            if ((flags & 2u) != 0)
                processor.NotifyHostParameterChanged (id, value);
            break;
        }
        case tracksReady:
            eventManager.OnTracksReady (header >> 8);
            break;
        case tracksHeld:
            eventManager.OnTracksHeld (header >> 8);
            break;
        case controllerAction:
            switch ((int) ((header >> 8) & 0xff))
            {
                case abandonSends: eventManager.AbandonTrackSends(); break;
                case reloadProject: eventManager.ReloadProject(); break;
                case undoRedo:
                    if (word (1) == 1)
                        processor.Undo();
                    else
                        processor.Redo();
                    break;
                default: break; // the editor's kernel listeners take these once it exists
            }
            break;
        default:
            break;
    }
}

int VXDKernelEventDispatcher::PopDeliveredEvent (uint32_t* words, int capacity)
{
    if (delivered.empty() || words == nullptr || capacity <= 0)
        return 0;
    const auto& front = delivered.front();
    const int count = std::min (capacity, (int) front.size());
    std::copy (front.begin(), front.begin() + count, words);
    delivered.pop_front();
    return count;
}

} // namespace NORVELL_VEXEL
