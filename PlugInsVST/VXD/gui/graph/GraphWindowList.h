#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
/** A process-wide list of open editor windows of one sort (module windows,
    connection windows, assignment windows), each entered under the plug-in
    instance that opened it (its editor interface) and a key of its sort:
    two instances showing the same module or connection each keep their own
    window, and closing one instance's windows leaves the other's. A window
    that asks to be closed from its own close button is taken off the list at
    once and deleted after its callback has returned. Message thread only. */
class GraphWindowList
{
public:
    GraphWindowList() = default;
    ~GraphWindowList();

    /** The open window of (owner, key), the last opened first; null when none. */
    juce::DocumentWindow* Find (const void* owner, int64_t key) const noexcept;
    juce::DocumentWindow* Add (const void* owner, int64_t key, std::unique_ptr<juce::DocumentWindow> window);
    /** Deletes, last first, the windows of owner with that key. */
    void CloseFor (const void* owner, int64_t key);
    /** Deletes, last first, every window of the owner. */
    void CloseAll (const void* owner);
    /** Takes a window off the list and deletes it once the message loop runs again. */
    void CloseLater (juce::DocumentWindow* window);
    int GetCount (const void* owner) const noexcept;
    int GetTotalCount() const noexcept { return (int) entries.size(); }

private:
    struct Entry
    {
        const void* owner;
        int64_t key;
        std::unique_ptr<juce::DocumentWindow> window;
    };
    std::vector<Entry> entries;
};

} // namespace NORVELL_VEXEL
