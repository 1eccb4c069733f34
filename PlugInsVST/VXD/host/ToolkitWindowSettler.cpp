#include "ToolkitWindowSettler.h"

// The toolkit's X window system and its Xlib entry points are only declared
// with these headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int minimumRounds = 2;

/** Waits for the server to answer, which also reads every event it queued for us before. */
void RoundTrip (::Display* display)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xSync (display, False);
}
} // namespace

void ToolkitWindowSettler::Settle (int milliseconds)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* windows = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    ::Display* display = windows != nullptr ? windows->getDisplay() : nullptr;
    if (display == nullptr || messages == nullptr)
        return;
    const int connection = juce::X11Symbols::getInstance()->xConnectionNumber (display);

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) std::max (0, milliseconds);
    for (int round = 0; round < minimumRounds || juce::Time::getMillisecondCounter() < end; ++round)
    {
        messages->runDispatchLoopUntil (1);
        // Events read into Xlib's queue by the round trip no longer wake the
        // loop's poll of the connection: they are handled here.
        RoundTrip (display);
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            juce::ComponentPeer::getPeer (i)->performAnyPendingRepaintsNow();
        RoundTrip (display);
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
    }
}

} // namespace NORVELL_VEXEL
