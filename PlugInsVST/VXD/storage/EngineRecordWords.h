#pragma once

#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
struct ModuleInstance;

/** The engine words an edit of a stored record also sets: up to four 32-bit
    words of the instance's engine record, each by its word index counted from
    the start of the record's 24-byte header (the first value word is 6). */
struct EngineRecordWords
{
    static constexpr int maxWords = 4;

    struct Word
    {
        /** 0 ends the list. */
        int index = 0;
        uint32_t bits = 0;
    };

    /** Writes the words up to the first index 0 (at most four); indices outside
        the record's value words are skipped. */
    static void Write (ModuleInstance* record, std::span<const Word> words) noexcept;

    EngineRecordWords() = delete;
};

} // namespace NORVELL_VEXEL
