/*
 * Turns each Object value into the create or the delete call of one shared object, so that the
 * processor's layer can make and remove the editor's process-wide objects through an interface,
 * without naming their classes. The mapper itself holds no state; the caller chooses the order and
 * the moment of the calls.
 */
#include "VXDEditorObjects.h"

#include "ImageRegistry.h"
#include "SharedEmptyObject.h"
#include "VXDDialogLookAndFeel.h"
#include "VXDLookAndFeel.h"
#include "VXDMixerLookAndFeel.h"

namespace NORVELL_VEXEL
{
VXDEditorObjects& VXDEditorObjects::Get() noexcept
{
    // Built on the first call and kept until the process ends; the language guarantees one
    // construction even when threads race.
    static VXDEditorObjects objects;
    return objects;
}

void VXDEditorObjects::Create (Object object)
{
    switch (object)
    {
        case Object::lookAndFeel:       VXDLookAndFeel::CreateInstance(); break;
        case Object::mixerLookAndFeel:  VXDMixerLookAndFeel::CreateInstance(); break;
        case Object::dialogLookAndFeel: VXDDialogLookAndFeel::CreateInstance(); break;
        case Object::sharedEmptyObject: CreateSharedEmptyObject(); break;
        case Object::imageRegistry:     ImageRegistry::GetInstance(); break;
    }
}

void VXDEditorObjects::Destroy (Object object)
{
    switch (object)
    {
        case Object::lookAndFeel:       VXDLookAndFeel::DeleteInstance(); break;
        case Object::mixerLookAndFeel:  VXDMixerLookAndFeel::DeleteInstance(); break;
        case Object::dialogLookAndFeel: VXDDialogLookAndFeel::DeleteInstance(); break;
        case Object::sharedEmptyObject: DeleteSharedEmptyObject(); break;
        case Object::imageRegistry:     ImageRegistry::ReleaseInstance(); break;
    }
}

juce::LookAndFeel* VXDEditorObjects::GetDialogLookAndFeel() const noexcept
{
    return VXDDialogLookAndFeel::GetInstance();
}

} // namespace NORVELL_VEXEL
