#include "LibraryCoverFlowView.h"

namespace NORVELL_VEXEL
{
std::unique_ptr<LibraryCoverFlowView> CreateLibraryCoverFlow (VXDLibraryAllView&) { return nullptr; }

} // namespace NORVELL_VEXEL
