/*
 * Owns the open windows in a vector kept in the order they were added, and searches it by owner
 * and key. Closing takes the entry out of the vector first and destroys the window after that,
 * either at once or through the message queue.
 */
#include "GraphWindowList.h"

namespace NORVELL_VEXEL
{
GraphWindowList::~GraphWindowList() = default;

juce::DocumentWindow* GraphWindowList::Find (const void* owner, int64_t key) const noexcept
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->owner == owner && it->key == key)
            return it->window.get();
    return nullptr;
}

// Does not look for an existing entry with the same owner and key. The returned pointer does not
// own the window.
juce::DocumentWindow* GraphWindowList::Add (const void* owner, int64_t key, std::unique_ptr<juce::DocumentWindow> window)
{
    JUCE_ASSERT_MESSAGE_THREAD
    entries.push_back ({ owner, key, std::move (window) });
    return entries.back().window.get();
}

void GraphWindowList::CloseFor (const void* owner, int64_t key)
{
    JUCE_ASSERT_MESSAGE_THREAD
    for (size_t i = entries.size(); i-- > 0;)
        if (entries[i].owner == owner && entries[i].key == key)
        {
            // The window outlives its entry for a moment, so code run by its destructor already
            // sees a list without it.
            auto window = std::move (entries[i].window);
            entries.erase (entries.begin() + (std::ptrdiff_t) i);
            window.reset();
        }
}

void GraphWindowList::CloseAll (const void* owner)
{
    JUCE_ASSERT_MESSAGE_THREAD
    for (size_t i = entries.size(); i-- > 0;)
        if (entries[i].owner == owner)
        {
            auto window = std::move (entries[i].window);
            entries.erase (entries.begin() + (std::ptrdiff_t) i);
            window.reset();
        }
}

void GraphWindowList::CloseLater (juce::DocumentWindow* window)
{
    JUCE_ASSERT_MESSAGE_THREAD
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].window.get() == window)
        {
            // The callback must be copyable, hence a shared pointer. The empty lambda holds the
            // last reference, and the window dies with it.
            std::shared_ptr<juce::DocumentWindow> doomed (entries[i].window.release());
            entries.erase (entries.begin() + (std::ptrdiff_t) i);
            doomed->setVisible (false);
            juce::MessageManager::callAsync ([doomed] {});
            return;
        }
}

int GraphWindowList::GetCount (const void* owner) const noexcept
{
    int n = 0;
    for (const auto& e : entries)
        n += e.owner == owner ? 1 : 0;
    return n;
}

} // namespace NORVELL_VEXEL
