#pragma once

#include <cstdint>
#include <cstring>

namespace NORVELL_VEXEL
{
/** One slot of the kernel queues: 67 words, 268 bytes. Word 0 is a byte count,
    word 1 the header (opcode in byte 0, arguments b1 to b3 above it), words 2
    to 66 the payload of a long command or event. */
struct KernelMessage
{
    static constexpr int wordCount = 67;
    static constexpr int byteCount = wordCount * 4;
    static constexpr int headerWord = 1;
    static constexpr int firstPayloadWord = 2;
    static constexpr int payloadWordCount = wordCount - firstPayloadWord;
    static constexpr int maxPayloadBytes = payloadWordCount * 4; // 260
    /** Bytes after word 0 that one message can carry: header and payload. */
    static constexpr int maxBodyBytes = (wordCount - 1) * 4;     // 264

    uint32_t words[wordCount] {};

    uint32_t GetBodyByteCount() const noexcept { return words[0]; }
    uint32_t GetHeader() const noexcept { return words[headerWord]; }
    uint8_t GetOpcode() const noexcept { return (uint8_t) (words[headerWord] & 0xff); }
    uint8_t GetB1() const noexcept { return (uint8_t) ((words[headerWord] >> 8) & 0xff); }
    uint8_t GetB2() const noexcept { return (uint8_t) ((words[headerWord] >> 16) & 0xff); }
    uint8_t GetB3() const noexcept { return (uint8_t) ((words[headerWord] >> 24) & 0xff); }

    /** The body as bytes, from the low byte of word 1 on. */
    const uint8_t* GetBodyBytes() const noexcept { return reinterpret_cast<const uint8_t*> (&words[headerWord]); }
    uint8_t* GetBodyBytes() noexcept { return reinterpret_cast<uint8_t*> (&words[headerWord]); }

    /** Copies `count` bytes into the payload from word 2 on; false when they do not fit. */
    bool SetPayloadBytes (const void* bytes, int count) noexcept
    {
        if (count < 0 || count > maxPayloadBytes)
            return false;
        if (count > 0)
            std::memcpy (&words[firstPayloadWord], bytes, (size_t) count);
        return true;
    }

    static constexpr uint32_t MakeHeader (uint32_t opcode, uint32_t b1, uint32_t b2, uint32_t b3) noexcept
    {
        return (opcode & 0xff) | ((b1 & 0xff) << 8) | ((b2 & 0xff) << 16) | ((b3 & 0xff) << 24);
    }

    /** A 4-byte command or event: word 0 = 4, word 1 = header. */
    static KernelMessage MakeShort (uint32_t opcode, uint32_t b1, uint32_t b2, uint32_t b3) noexcept
    {
        KernelMessage message;
        message.words[0] = 4;
        message.words[headerWord] = MakeHeader (opcode, b1, b2, b3);
        return message;
    }
};

static_assert (sizeof (KernelMessage) == KernelMessage::byteCount, "a kernel message is 268 bytes");

} // namespace NORVELL_VEXEL
