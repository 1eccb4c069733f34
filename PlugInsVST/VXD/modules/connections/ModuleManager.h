#pragma once

#include "ConnectionManager.h"

namespace NORVELL_VEXEL
{
/** The connection table as an engine program embeds it: the same class, the
    same operations. */
class ModuleManager : public ConnectionManager
{
public:
    using ConnectionManager::ConnectionManager;
};

} // namespace NORVELL_VEXEL
