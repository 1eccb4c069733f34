/*
 * Makes the one shared object on the first call and returns it until it is deleted; a later call
 * makes a new one.
 */
#include "SharedEmptyObject.h"

namespace NORVELL_VEXEL
{
SharedEmptyObject* SharedEmptyObject::instance = nullptr;

SharedEmptyObject* CreateSharedEmptyObject()
{
    if (SharedEmptyObject::instance == nullptr)
        SharedEmptyObject::instance = new SharedEmptyObject();
    return SharedEmptyObject::instance;
}

void DeleteSharedEmptyObject()
{
    delete SharedEmptyObject::instance;
    SharedEmptyObject::instance = nullptr;
}

} // namespace NORVELL_VEXEL
