#pragma once

#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** One record met by ModuleRecordWalker, its fields already checked against
    the buffer it lies in. */
struct ModuleRecordView
{
    const int16_t* words = nullptr;
    /** Length in words, header included; the record lies wholly in the buffer. */
    int lengthWords = 0;
    int headerForm = 0;
    int headerWords = 0;
    int level = 0;
    int version = 0;
    int kind = 0;
    int number = 0;
    /** The instance that (level, kind, number) names, or -1 when the list has
        none (such a record is dropped by its reader; the walk goes on). */
    int instance = -1;
    /** Short form: there is a word 3 and it is not negative. Long form: the present bit. */
    bool present = false;

    /** Words behind the header. */
    const int16_t* GetPayload() const noexcept { return words + headerWords; }
    int GetPayloadWords() const noexcept { return lengthWords - headerWords; }
};

/** Walks a sequence of stored module records. Every length comes from the
    bytes, so each is checked before it is used: a header that does not fit, a
    length below the header size or a record reaching past the buffer ends the
    walk with an error instead of looping or reading beyond the buffer. */
class ModuleRecordWalker
{
public:
    enum class Status
    {
        ok,              ///< records may follow
        end,             ///< the buffer ended exactly after a record
        truncatedHeader, ///< fewer words left than the header needs
        lengthTooShort,  ///< length below the header size
        lengthPastEnd    ///< the record reaches past the buffer
    };

    ModuleRecordWalker (const int16_t* words, size_t wordCount) noexcept;

    /** The next record; false at the end or on an error (see GetStatus). */
    bool Next (ModuleRecordView& out) noexcept;

    Status GetStatus() const noexcept { return status; }
    bool Failed() const noexcept { return status != Status::ok && status != Status::end; }
    /** Word offset of the next record (of the faulty one after an error). */
    size_t GetOffset() const noexcept { return offset; }

private:
    const int16_t* words;
    size_t wordCount;
    size_t offset = 0;
    Status status = Status::ok;
};

} // namespace NORVELL_VEXEL
