/*
 * Moves the template between memory and disk. Writing turns the whole template into bytes and
 * swaps them in through AtomicFileWriter; reading collects the bytes under a size limit before
 * TemplateFileFormat parses them into this object. SaveTo looks after the bound file and the
 * changed flag itself, whereas loadDocument and saveDocument are hooks for
 * juce::FileBasedDocument, which does that bookkeeping around them.
 */
#include "FileBasedMidiControlTemplate.h"

#include "TemplateDocumentDialogs.h"
#include "TemplateFileFormat.h"

#include "platform/folders/AtomicFileWriter.h"
#include "platform/folders/SystemFolders.h"

#include <filesystem>

namespace NORVELL_STUDIO
{
FileBasedMidiControlTemplate::FileBasedMidiControlTemplate()
    : juce::FileBasedDocument (fileExtension, filePattern, openTitle, saveTitle), names (TemplateFileFormat::GetNameTableEntries())
{
    // Kept for the settings of later versions; nothing reads or writes it.
    if (const juce::File properties = GetPropertiesFile(); ! properties.exists())
        platform::AtomicFileWriter::CreateNew (properties, "", 0);
    // No file is bound yet, so this takes the defaults branch; it needs names, which the
    // initialiser list has already filled.
    LoadTemplateFile();
}

FileBasedMidiControlTemplate::~FileBasedMidiControlTemplate() = default;

juce::File FileBasedMidiControlTemplate::GetPropertiesFile()
{
    return platform::SystemFolders::GetCommonApplicationDataFolder()
        .getChildFile ("Vexel")
        .getChildFile ("ControllerStudio")
        .getChildFile (propertiesFileName);
}

juce::String FileBasedMidiControlTemplate::GetControlName (const HWControl& control) const
{
    switch (control.GetKind())
    {
        case switchKind: return ControlTables::GetSwitchName (control.GetId());
        case knobKind: return ControlTables::GetKnobName (control.GetId());
        case padKind: return ControlTables::GetPadName (control.GetId());
        case touchPadKind: return ControlTables::GetTouchPadName();
        default: return {};
    }
}

juce::MemoryBlock FileBasedMidiControlTemplate::GetTemplateBytes()
{
    return TemplateFileFormat::Write (*this, names);
}

juce::Result FileBasedMidiControlTemplate::WriteTemplateFile (const juce::File& file)
{
    const juce::MemoryBlock bytes = GetTemplateBytes();
    if (! platform::AtomicFileWriter::Replace (file, bytes.getData(), bytes.getSize()))
        return juce::Result::fail ("The template could not be written to " + file.getFullPathName() + ".");
    return juce::Result::ok();
}

juce::Result FileBasedMidiControlTemplate::ReadFileBytes (const juce::File& file, juce::MemoryBlock& bytes)
{
    // Passing an error code makes is_regular_file return false on a failure instead of throwing.
    std::error_code error;
    const std::filesystem::path path (file.getFullPathName().toStdString());
    // Only a regular file is opened: a pipe or a device would block or never end.
    if (! std::filesystem::is_regular_file (path, error))
        return juce::Result::fail (file.exists() ? "It is not a regular file." : "The file does not exist.");
    // Refuses an oversized file before opening it; the check after the read covers a file that
    // grew in between.
    if (file.getSize() > TemplateFileFormat::maximumFileSize)
        return juce::Result::fail ("The file is too large to be a template.");
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return juce::Result::fail ("The file could not be opened.");
    // readIntoMemoryBlock appends, so bytes left from before would end up in front of the file's.
    bytes.reset();
    // One byte more than the limit is requested, so a file of exactly the limit passes and a
    // longer one shows itself without being read whole.
    stream.readIntoMemoryBlock (bytes, TemplateFileFormat::maximumFileSize + 1);
    if ((int64_t) bytes.getSize() > TemplateFileFormat::maximumFileSize)
        return juce::Result::fail ("The file is too large to be a template.");
    return juce::Result::ok();
}

juce::Result FileBasedMidiControlTemplate::ReadTemplate (juce::InputStream& stream)
{
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes, TemplateFileFormat::maximumFileSize + 1);
    if ((int64_t) bytes.getSize() > TemplateFileFormat::maximumFileSize)
        return juce::Result::fail ("The file is too large to be a template.");
    return TemplateFileFormat::Read (*this, bytes.getData(), bytes.getSize());
}

juce::Result FileBasedMidiControlTemplate::LoadTemplateFile()
{
    const juce::File file = getFile();
    // A bound file that has vanished counts as no file: the template's present contents make the
    // round trip and no error is reported for the missing file.
    if (file == juce::File() || ! file.exists())
    {
        // The stream must keep its own copy, because the block from GetTemplateBytes is a
        // temporary that is gone after this statement.
        juce::MemoryInputStream defaults (GetTemplateBytes(), true);
        return ReadTemplate (defaults);
    }
    juce::MemoryBlock bytes;
    if (auto read = ReadFileBytes (file, bytes); read.failed())
        return read;
    return TemplateFileFormat::Read (*this, bytes.getData(), bytes.getSize());
}

juce::Result FileBasedMidiControlTemplate::SaveTo (const juce::File& file)
{
    const juce::Result written = WriteTemplateFile (file);
    if (written.wasOk())
    {
        // setFile marks the document changed when the path differs, so the flag has to be cleared
        // after it. The explicit message reaches listeners even when neither the file nor the flag
        // changed.
        setFile (file);
        setChangedFlag (false);
        sendChangeMessage();
    }
    return written;
}

bool FileBasedMidiControlTemplate::Save()
{
    const juce::File file = getFile();
    // A bound file that was deleted or moved also leads to the save dialog. Any result but
    // savedOk, such as a cancelled dialog, counts as not saved.
    if (file == juce::File() || ! file.existsAsFile())
        return TemplateDocumentDialogs::SaveAsInteractive (*this, true) == juce::FileBasedDocument::savedOk;
    const juce::Result written = SaveTo (file);
    if (written.failed())
        TemplateDocumentDialogs::ShowSaveError (*this, file, written);
    return written.wasOk();
}

// The title is the name stored in the template's header, not the file name.
juce::String FileBasedMidiControlTemplate::getDocumentTitle()
{
    return GetHeader().GetName();
}

juce::Result FileBasedMidiControlTemplate::loadDocument (const juce::File& file)
{
    // Read whole first: a file that fails leaves the open document as it was.
    juce::MemoryBlock bytes;
    if (auto read = ReadFileBytes (file, bytes); read.failed())
        return read;
    return TemplateFileFormat::Read (*this, bytes.getData(), bytes.getSize());
}

juce::Result FileBasedMidiControlTemplate::saveDocument (const juce::File& file)
{
    return WriteTemplateFile (file);
}

} // namespace NORVELL_STUDIO
