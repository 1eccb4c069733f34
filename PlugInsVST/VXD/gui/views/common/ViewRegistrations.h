#pragma once

#include "VXD/gui/shell/NJListenerRegistration.h"

#include <vector>

namespace NORVELL_VEXEL
{
/** The listener registrations a view makes in its constructor, held
    together and removed together when the view goes (or earlier, by Clear). */
class ViewRegistrations
{
public:
    ViewRegistrations() = default;
    ViewRegistrations (const ViewRegistrations&) = delete;
    ViewRegistrations& operator= (const ViewRegistrations&) = delete;

    void Parameter (NJGuiInterface* gui, int id, NJParameterListener* listener)
    {
        Keep (NJListenerRegistration::Parameter (gui, id, listener));
    }
    void GuiMessage (NJGuiInterface* gui, int type, NJGuiMessageListener* listener)
    {
        Keep (NJListenerRegistration::GuiMessage (gui, type, listener));
    }
    void Kernel (NJGuiInterface* gui, int kind, NJKernelListener* listener)
    {
        Keep (NJListenerRegistration::Kernel (gui, kind, listener));
    }
    void Clear() { held.clear(); }
    size_t Count() const noexcept { return held.size(); }

private:
    void Keep (NJListenerRegistration registration)
    {
        if (registration.IsActive())
            held.push_back (std::move (registration));
    }

    std::vector<NJListenerRegistration> held;
};

} // namespace NORVELL_VEXEL
