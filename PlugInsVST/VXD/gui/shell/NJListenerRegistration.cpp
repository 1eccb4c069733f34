/*
 * Ties one listener entry in the editor interface's tables to the lifetime of an object. The
 * static makers add the listener and hand back an owner that remembers the interface, table, key
 * and pointer; Reset uses these to take the same entry out again. A non-null interface pointer
 * marks ownership, and moving passes it on, so one object at a time is responsible for the
 * removal.
 */
#include "NJListenerRegistration.h"

#include "NJGuiInterface.h"

#include <utility>

namespace NORVELL_VEXEL
{
NJListenerRegistration::NJListenerRegistration (NJGuiInterface* interface, Table kind, int registeredKey, void* registered) noexcept
    : gui (interface), table (kind), key (registeredKey), listener (registered)
{
}

NJListenerRegistration::NJListenerRegistration (NJListenerRegistration&& other) noexcept
    : gui (std::exchange (other.gui, nullptr)), table (other.table), key (other.key),
      listener (std::exchange (other.listener, nullptr))
{
}

NJListenerRegistration& NJListenerRegistration::operator= (NJListenerRegistration&& other) noexcept
{
    if (this != &other)
    {
        // The entry held so far is removed first; overwriting the fields would leave its listener
        // in the table with no owner.
        Reset();
        gui = std::exchange (other.gui, nullptr);
        table = other.table;
        key = other.key;
        listener = std::exchange (other.listener, nullptr);
    }
    return *this;
}

NJListenerRegistration NJListenerRegistration::Parameter (NJGuiInterface* gui, int id, NJParameterListener* listener)
{
    if (gui == nullptr || listener == nullptr)
        return {};
    gui->AddParameterListener (id, listener);
    return { gui, Table::parameter, id, listener };
}

NJListenerRegistration NJListenerRegistration::GuiMessage (NJGuiInterface* gui, int type, NJGuiMessageListener* listener)
{
    if (gui == nullptr || listener == nullptr)
        return {};
    gui->AddGuiMessageListener (type, listener);
    return { gui, Table::guiMessage, type, listener };
}

NJListenerRegistration NJListenerRegistration::Kernel (NJGuiInterface* gui, int kind, NJKernelListener* listener)
{
    if (gui == nullptr || listener == nullptr)
        return {};
    gui->AddKernelListener (kind, listener);
    return { gui, Table::kernel, kind, listener };
}

void NJListenerRegistration::Reset()
{
    // Clearing gui before the call makes a second Reset, such as the destructor's, do nothing.
    NJGuiInterface* const interface = std::exchange (gui, nullptr);
    if (interface == nullptr)
        return;
    switch (table)
    {
        // table records which type the pointer had before it became void*, so each cast returns to
        // exactly that type.
        case Table::parameter: interface->RemoveParameterListener (key, static_cast<NJParameterListener*> (listener)); break;
        case Table::guiMessage: interface->RemoveGuiMessageListener (key, static_cast<NJGuiMessageListener*> (listener)); break;
        case Table::kernel: interface->RemoveKernelListener (key, static_cast<NJKernelListener*> (listener)); break;
    }
    listener = nullptr;
}

} // namespace NORVELL_VEXEL
