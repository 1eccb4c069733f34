// vexel-clicks: writes the metronome's click sounds "ClickHigh.aif" and
// "ClickLow.aif" into an "Audio" folder, where the kernel reads them.
//
//   vexel-clicks --output <folder>   into <folder>/Audio
//   vexel-clicks --install           into the data folder's Resources/Audio
//   vexel-clicks --source <file>     as a C++ source of the plug-in (EmbeddedClicks)
//   vexel-clicks ... --verify        and read both back with the toolkit's AIFF reader

#include "ClickSound.h"

#include "platform/folders/AtomicFileWriter.h"
#include "platform/folders/SystemFolders.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace
{
struct Click
{
    const char* fileName;
    vexel_tools::ClickSound::Pitch pitch;
};

// The order here numbers the arrays click0 and click1 in the generated source, and is the order in
// which the files are written.
constexpr Click clicks[] = {
    { "ClickHigh.aif", vexel_tools::ClickSound::Pitch::high },
    { "ClickLow.aif", vexel_tools::ClickSound::Pitch::low },
};

// Reads a written file back and compares its layout with what was encoded: one channel, the click
// rate and the exact frame count. The reader takes over the released stream, and the null test
// comes first because the other tests use the reader.
bool Verify (const juce::File& file, size_t expectedFrames)
{
    juce::AiffAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->numChannels != 1 || (size_t) reader->lengthInSamples != expectedFrames
        || reader->sampleRate != vexel_tools::ClickSound::sampleRate)
        return false;
    juce::AudioBuffer<float> buffer (1, (int) expectedFrames);
    reader->read (&buffer, 0, (int) expectedFrames, 0, true, false);
    const float peak = buffer.getMagnitude (0, 0, (int) expectedFrames);
    // Synthesize levels the click to a peak of about 0.8, so this range leaves room for rounding
    // and still rejects a file that decodes to silence or near silence.
    return peak > 0.5f && peak <= 1.0f;
}

int Usage()
{
    // Exit code 2 stands for a wrong command line; main returns 1 when a file cannot be written or
    // does not read back.
    std::fprintf (stderr, "usage: vexel-clicks (--output <folder> | --install | --source <file>) [--verify]\n");
    return 2;
}

/** The source that carries both files in the plug-in, defining EmbeddedClicks::Find. */
juce::String EmbeddedSource()
{
    juce::String text;
    text << "// Written by vexel-clicks at build time: the metronome's click files.\n\n"
         << "#include \"resources/EmbeddedClicks.h\"\n\n"
         << "namespace NORVELL_VEXEL\n{\nnamespace\n{\n";
    for (size_t k = 0; k < std::size (clicks); ++k)
    {
        // Goes through the same two calls as the file output in main, so the embedded arrays hold
        // the same bytes as the .aif files.
        const std::vector<float> samples = vexel_tools::ClickSound::Synthesize (clicks[k].pitch);
        const std::vector<uint8_t> bytes = vexel_tools::ClickSound::EncodeAiff (samples, vexel_tools::ClickSound::sampleRate);
        text << "const uint8_t click" << (int) k << "[] = {";
        // Starts a new line before every 24th byte, the first included. The comma after the last
        // byte is legal in an initializer.
        for (size_t i = 0; i < bytes.size(); ++i)
            text << (i % 24 == 0 ? "\n    " : " ") << (int) bytes[i] << ",";
        text << "\n};\n";
    }
    text << "const EmbeddedClicks::File files[] = {\n";
    // The table comes after the arrays in the same source, where their types are complete, so
    // sizeof gives each file's full byte count.
    for (size_t k = 0; k < std::size (clicks); ++k)
        text << "    { \"" << clicks[k].fileName << "\", click" << (int) k << ", sizeof (click" << (int) k << ") },\n";
    // The generated lookup compares whole names in turn and returns null for a name that is not in
    // the table.
    text << "};\n} // namespace\n\n"
         << "const EmbeddedClicks::File* EmbeddedClicks::Find (std::string_view name) noexcept\n{\n"
         << "    for (const File& file : files)\n"
         << "        if (name == file.name)\n"
         << "            return &file;\n"
         << "    return nullptr;\n}\n\n"
         << "} // namespace NORVELL_VEXEL\n";
    return text;
}
} // namespace

int main (int argc, char** argv)
{
    juce::File folder;
    juce::File source;
    bool verify = false;
    // An option that takes a value matches only when another argument follows, so a trailing
    // --output falls through to the usage text. The ++i consumes the value. --output and --install
    // set the same variable, so the later one wins. A relative path is resolved against the
    // working directory, while an absolute one is taken as it is.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--output") == 0 && i + 1 < argc)
            folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[++i]));
        else if (std::strcmp (argv[i], "--install") == 0)
            folder = platform::SystemFolders::GetDataFolder ("Norvell", "Vexel").getChildFile ("Resources");
        else if (std::strcmp (argv[i], "--verify") == 0)
            verify = true;
        else if (std::strcmp (argv[i], "--source") == 0 && i + 1 < argc)
            source = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[++i]));
        else
            return Usage();
    }
    // A default-constructed File means that the option was not given. Source output stands alone:
    // together with a folder or --verify it is refused before anything is written.
    if (source != juce::File())
    {
        if (folder != juce::File() || verify)
            return Usage();
        if (platform::AtomicFileWriter::Replace (source, EmbeddedSource()))
            return 0;
        std::fprintf (stderr, "vexel-clicks: %s could not be written\n", source.getFullPathName().toRawUTF8());
        return 1;
    }
    // Reached with no arguments, or with --verify alone, which names nothing to write.
    if (folder == juce::File())
        return Usage();

    const juce::File audio = folder.getChildFile ("Audio");
    // Stops at the first failure, so the high click stays on disk when the low one fails.
    for (const Click& click : clicks)
    {
        const std::vector<float> samples = vexel_tools::ClickSound::Synthesize (click.pitch);
        const std::vector<uint8_t> bytes = vexel_tools::ClickSound::EncodeAiff (samples, vexel_tools::ClickSound::sampleRate);
        const juce::File target = audio.getChildFile (click.fileName);
        if (! platform::AtomicFileWriter::Replace (target, bytes.data(), bytes.size()))
        {
            std::fprintf (stderr, "vexel-clicks: %s could not be written\n", target.getFullPathName().toRawUTF8());
            return 1;
        }
        // Checks the file on disk rather than the bytes in memory, and only after the replacement
        // succeeded; the frame count expected is that of the samples just encoded.
        if (verify && ! Verify (target, samples.size()))
        {
            std::fprintf (stderr, "vexel-clicks: %s does not read back\n", target.getFullPathName().toRawUTF8());
            return 1;
        }
    }
    return 0;
}
