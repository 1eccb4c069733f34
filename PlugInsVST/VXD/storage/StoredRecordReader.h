#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace NORVELL_VEXEL
{
/** One module record met in a stored blob, its header read and its length
    checked against the blob. */
struct StoredRecord
{
    /** Byte offset of the record's first header byte in the blob. */
    size_t position = 0;
    bool longHeader = false;
    int headerBytes = 6;
    int version = 0;
    int level = 0;
    int kind = 0;
    int number = 0;
    /** Length in words, header included, as the header states it. */
    int lengthWords = 0;
};

/** Walks the module records of a stored blob, which sit one after the other
    at any byte offset, little-endian. Every length comes from the blob, so
    the walk is bounded by it: a header that does not fit, a length shorter
    than its header (which would step back) or a record reaching past the end
    stops the walk with a status instead of looping or reading beyond the
    bytes. */
class StoredRecordReader
{
public:
    enum class HeaderForms
    {
        shortOnly,     ///< every header is the 3-word form (project records)
        shortOrLong    ///< bit 15 of word 0 selects the 4-word form (program records)
    };

    enum class Status
    {
        ok,
        end,              ///< the bytes ended exactly behind a record
        truncatedHeader,  ///< fewer bytes left than the header needs
        lengthTooShort,   ///< a length below the header's own
        lengthPastEnd     ///< the record reaches past the end of the bytes
    };

    StoredRecordReader (std::span<const uint8_t> blob, size_t start, HeaderForms forms);

    /** Reads the next record's header; false at the end or on an error (see GetStatus). */
    bool Next (StoredRecord& record);
    /** The words of a record Next gave (header and parameter words), aligned;
        valid until the next call. Records that are only skipped need no copy. */
    std::span<const int16_t> GetWords (const StoredRecord& record);

    Status GetStatus() const noexcept { return status; }
    bool Failed() const noexcept { return status != Status::ok && status != Status::end; }
    /** Offset behind the last whole record (of the faulty one after an error). */
    size_t GetPosition() const noexcept { return position; }

    /** Little-endian 16-bit word at a byte offset; 0 past the end. */
    static int16_t ReadWord (std::span<const uint8_t> bytes, size_t offset) noexcept;

private:
    std::span<const uint8_t> blob;
    size_t position;
    HeaderForms forms;
    Status status = Status::ok;
    std::vector<int16_t> scratch;
};

} // namespace NORVELL_VEXEL
