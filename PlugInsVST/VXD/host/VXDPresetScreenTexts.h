#pragma once

#include <atomic>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** The current project's texts for the controller's screen: its display
    text (the name, and the kit's when it has another) and its name. The
    message thread publishes them into one of two buffers and the audio
    thread copies the published one, never touching the preset. */
class VXDPresetScreenTexts
{
public:
    static constexpr int textBytes = 256;

    /** Message thread; no preset gives empty texts. */
    void Publish (const NorvellPreset* preset);
    /** Audio thread: the text into a buffer of `*length` bytes, which is set to the text's length. */
    void CopyDisplayText (char* buffer, int* length) const noexcept { Copy (0, buffer, length); }
    void CopyName (char* buffer, int* length) const noexcept { Copy (1, buffer, length); }

private:
    void Copy (int which, char* buffer, int* length) const noexcept;

    char texts[2][2][textBytes] {};
    std::atomic<int> published { 0 };
};

} // namespace NORVELL_VEXEL
