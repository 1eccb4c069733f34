#pragma once

#include "VXD/modules/handlers/ParameterWord.h"
#include "VXD/modules/ModuleRecordHeader.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** Column reads of a stored module record for the LOAD handlers. Column c is
    word c from the record's first header word. The record comes from outside,
    so a column at or past the given length reads as 0 instead of reaching
    past the record. */
class ModuleRecordColumns
{
public:
    static constexpr float parameterScale = ParameterWord::scale;

    ModuleRecordColumns (const int16_t* recordWords, int lengthWords) noexcept
        : record (recordWords), length (recordWords != nullptr && lengthWords > 0 ? lengthWords : 0) {}

    bool Has (int column) const noexcept { return column >= 0 && column < length; }
    /** The signed word of a column; 0 outside the record. */
    int Raw (int column) const noexcept { return Has (column) ? (int) record[column] : 0; }
    /** The column normalised: raw / 16256. */
    float X (int column) const noexcept { return (float) Raw (column) * parameterScale; }
    /** The header's format version; 0 without a header word. */
    int GetVersion() const noexcept { return length > 0 ? ModuleRecordHeader::GetVersion (record) : 0; }
    bool HasShortHeader() const noexcept
    {
        return length >= ModuleRecordHeader::shortHeaderWords && ! ModuleRecordHeader::IsLong (record);
    }
    int GetLength() const noexcept { return length; }
    const int16_t* GetWords() const noexcept { return record; }

private:
    const int16_t* record;
    int length;
};

} // namespace NORVELL_VEXEL
