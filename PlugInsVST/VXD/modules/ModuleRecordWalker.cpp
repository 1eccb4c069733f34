/*
 * Turns the record at `offset` into a view, then advances by its length. Once `status` leaves ok,
 * Next keeps returning false, so a walker serves one pass. Views point into the caller's buffer,
 * which must outlive them.
 */
#include "ModuleRecordWalker.h"

#include "ModuleInstanceTable.h"
#include "ModuleRecordHeader.h"

namespace NORVELL_VEXEL
{
ModuleRecordWalker::ModuleRecordWalker (const int16_t* w, size_t count) noexcept
    : words (w), wordCount (w != nullptr ? count : 0)
{
    if (wordCount == 0)
        status = Status::end;
}

bool ModuleRecordWalker::Next (ModuleRecordView& out) noexcept
{
    if (status != Status::ok)
        return false;

    const size_t left = wordCount - offset;
    if (left == 0)
    {
        status = Status::end;
        return false;
    }

    const int16_t* record = words + offset;
    // Word 0 alone tells the form, and so how many header words must be there.
    const int headerWords = ModuleRecordHeader::GetHeaderWords (record);
    if (left < (size_t) headerWords)
    {
        status = Status::truncatedHeader;
        return false;
    }

    const int length = ModuleRecordHeader::GetLength (record);
    // Lengths are signed, so this also catches zero, which would never advance, and negatives,
    // before the cast below.
    if (length < headerWords)
    {
        status = Status::lengthTooShort;
        return false;
    }
    if ((size_t) length > left)
    {
        status = Status::lengthPastEnd;
        return false;
    }

    // `out` is filled after all checks; a failed call leaves its old contents.
    out.words = record;
    out.lengthWords = length;
    out.headerForm = ModuleRecordHeader::GetHeaderForm (record);
    out.headerWords = headerWords;
    out.level = ModuleRecordHeader::GetLevel (record);
    out.version = ModuleRecordHeader::GetVersion (record);
    out.kind = ModuleRecordHeader::GetKind (record);
    out.number = ModuleRecordHeader::GetInstance (record);
    out.instance = ModuleInstanceTable::FindInstance (out.level, out.kind, out.number);
    // A short record of exactly 3 words has no word 3; reading it would hit the next record or
    // pass the buffer.
    if (out.headerForm == ModuleRecordHeader::longForm)
        out.present = ModuleRecordHeader::IsValid (record);
    else
        out.present = length > ModuleRecordHeader::shortHeaderWords && ModuleRecordHeader::IsValid (record);

    offset += (size_t) length;
    // The status is already `end` when the last record is returned, so loop on Next's result.
    if (offset == wordCount)
        status = Status::end;
    return true;
}

} // namespace NORVELL_VEXEL
