/*
 * Builds one starting record per global module instance in the constructor, then hands out
 * pointers into them by instance number without copying.
 */
#include "VXDGlobalModuleRecords.h"

#include "VXD/modules/ModuleRecordDefaults.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int maxRecordWords = 1024;
} // namespace

VXDGlobalModuleRecords::VXDGlobalModuleRecords()
{
    for (int instance = firstInstance; instance <= lastInstance; ++instance)
    {
        std::vector<int16_t> record ((size_t) maxRecordWords, 0);
        const int words = ModuleRecordDefaults::WriteForInstance (instance, record);
        // Trims the work buffer to the words written. A count of zero or less leaves the record
        // empty, and Get answers null for it.
        record.resize ((size_t) (words > 0 ? words : 0));
        records[(size_t) (instance - firstInstance)] = std::move (record);
    }
}

const int16_t* VXDGlobalModuleRecords::Get (int instance, int& lengthWords) const noexcept
{
    lengthWords = 0;
    if (instance < firstInstance || instance > lastInstance)
        return nullptr;
    const std::vector<int16_t>& record = records[(size_t) (instance - firstInstance)];
    if (record.empty())
        return nullptr;
    lengthWords = (int) record.size();
    return record.data();
}

} // namespace NORVELL_VEXEL
