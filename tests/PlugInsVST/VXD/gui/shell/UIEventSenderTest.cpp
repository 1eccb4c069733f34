/*
 * Checks how UIEventSender passes kernel-listener registrations on to the editor interface. The
 * recorder keeps each add and remove as a pair of kind and pointer, and the test reads the latest
 * pair after each call. Both paths narrow the kind in the same way, so a listener is removed under
 * the number it was added under.
 */
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/UIEventSender.h"
#include "tests/support/FakeGuiInterface.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
/** The editor interface with only the kernel-listener registration recorded. */
struct RegistrationRecorder : vexel_test::FakeGuiInterface
{
    std::vector<std::pair<int, NJKernelListener*>> added, removed;

    void AddKernelListener (int kind, NJKernelListener* l) override { added.emplace_back (kind, l); }
    void RemoveKernelListener (int kind, NJKernelListener* l) override { removed.emplace_back (kind, l); }
};
} // namespace

TEST (UIEventSender, KernelListenersAreRegisteredByTheLowSixteenBitsOfTheKind)
{
    RegistrationRecorder gui;
    UIEventSender sender (&gui);
    // Only the address matters: the recorder stores the pointer and the test compares it, without
    // calling through it.
    auto* listener = reinterpret_cast<NJKernelListener*> (&gui);
    // 0x10053 loses its high bit and becomes 0x53, which is 83; -1 has its low sixteen bits set
    // and becomes 0xffff.
    const std::pair<int, int> kinds[] = { { 83, 83 }, { 8787, 8787 }, { 0x253, 0x253 }, { 0x10053, 0x53 }, { -1, 0xffff } };
    for (const auto& [kind, narrowed] : kinds)
    {
        sender.AddKernelListener (kind, listener);
        sender.RemoveKernelListener (kind, listener);
        ASSERT_FALSE (gui.added.empty());
        EXPECT_EQ (gui.added.back().first, narrowed);
        EXPECT_EQ (gui.removed.back().first, narrowed);
        EXPECT_EQ (gui.added.back().second, listener);
    }
    UIEventSender without (nullptr);
    without.AddKernelListener (83, listener); // no editor interface: nothing to reach, no crash
    // Still one entry for each table row, so the sender without an interface added nothing here.
    EXPECT_EQ (gui.added.size(), std::size (kinds));
}
