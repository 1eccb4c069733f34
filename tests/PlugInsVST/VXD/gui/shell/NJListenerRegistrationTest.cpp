/*
 * Checks that a listener registration ties a callback to the lifetime of the object holding it. A
 * view owns three registrations on a recording gui, messages go out through that gui's messenger,
 * and a shared counter shows how many arrive. The tests then destroy the view, or move and reset a
 * registration, and ask the messenger how often the listener is still held.
 */
#include "VXD/gui/shell/NJListenerRegistration.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJKernelListener.h"
#include "VXD/commands/NJParameterListener.h"

#include "tests/support/RecordingGuiInterface.h"

#include <gtest/gtest.h>

#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
/** A view that hears one parameter, one message type and one kernel kind for as long as it lives. */
struct View : NJParameterListener, NJGuiMessageListener, NJKernelListener
{
    View (NJGuiInterface& gui, int& calls)
        : calls (calls), parameter (NJListenerRegistration::Parameter (&gui, 39, this)),
          message (NJListenerRegistration::GuiMessage (&gui, 17, this)),
          kernel (NJListenerRegistration::Kernel (&gui, 83, this))
    {
    }

    void parameterChanged (int, float) override { ++calls; }
    void guiMessageReceived (int, NJGuiMessage*) override { ++calls; }
    void kernelMessageReceived (int, const int32_t*, int) override { ++calls; }

    // Refers to the test's own counter, so the count can still be read after the view is gone.
    int& calls;
    NJListenerRegistration parameter, message, kernel;
};

void Deliver (vexel_test::RecordingGuiInterface& gui)
{
    gui.messenger.DispatchParameterChange (39, 0.5f);
    gui.messenger.DispatchGuiMessage (17, nullptr);
    gui.messenger.DispatchKernelMessage (83, nullptr);
}
} // namespace

TEST (NJListenerRegistration, AViewIsCalledBackWhileItLivesAndNeverAfter)
{
    vexel_test::RecordingGuiInterface gui;
    int calls = 0;
    auto view = std::make_unique<View> (gui, calls);
    EXPECT_EQ (view->parameter.GetKey(), 39);
    Deliver (gui);
    EXPECT_EQ (calls, 3);
    // Kept as a bare address, by which the counts below ask what the messenger still holds once
    // the view is destroyed.
    const View* gone = view.get();
    view.reset();
    EXPECT_EQ (gui.messenger.CountParameterListener (39, gone), 0);
    EXPECT_EQ (gui.messenger.CountGuiMessageListener (17, gone), 0);
    EXPECT_EQ (gui.messenger.CountKernelListener (83, gone), 0);
    // With no listener left the second delivery adds nothing: the count stays at 3 and does not
    // reach 6.
    Deliver (gui);
    EXPECT_EQ (calls, 3);
}

TEST (NJListenerRegistration, AMovedRegistrationIsHeldOnceAndAResetOneIsGone)
{
    vexel_test::RecordingGuiInterface gui;
    int calls = 0;
    View view (gui, calls);
    NJListenerRegistration moved = std::move (view.parameter);
    EXPECT_FALSE (view.parameter.IsActive());
    EXPECT_EQ (view.parameter.GetKey(), -1);
    EXPECT_TRUE (moved.IsActive());
    view.parameter.Reset(); // an empty one removes nothing
    EXPECT_EQ (gui.messenger.CountParameterListener (39, &view), 1);

    // A second key for the same view shows that move assignment drops 40 and takes over 39 without
    // adding it twice.
    NJListenerRegistration other = NJListenerRegistration::Parameter (&gui, 40, &view);
    other = std::move (moved); // the one it held goes
    EXPECT_EQ (gui.messenger.CountParameterListener (40, &view), 0);
    EXPECT_EQ (gui.messenger.CountParameterListener (39, &view), 1);
    other.Reset();
    EXPECT_EQ (gui.messenger.CountParameterListener (39, &view), 0);
    EXPECT_FALSE (other.IsActive());

    // A null gui or a null listener gives an inactive registration, not a failure.
    EXPECT_FALSE (NJListenerRegistration::Parameter (nullptr, 39, &view).IsActive()) << "no editor, nothing held";
    EXPECT_FALSE (NJListenerRegistration::Kernel (&gui, 83, nullptr).IsActive());
}
