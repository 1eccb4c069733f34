#pragma once

#include "VXDSnapshotLoadAction.h"

namespace NORVELL_VEXEL
{
/** The load of a kit: the parameter store, the project's global records and
    the sixteen tracks' programs, sample paths and attributes. Taken before
    the kit is read. */
class VXDLoadKitAction : public VXDSnapshotLoadAction
{
public:
    explicit VXDLoadKitAction (VXDUIEventManager& eventManager);
};

} // namespace NORVELL_VEXEL
