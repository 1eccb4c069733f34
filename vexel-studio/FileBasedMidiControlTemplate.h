#pragma once

#include "MidiControlTemplate.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace NORVELL_STUDIO
{
/** The template as the program's one document: bound to a ".vmc" file once
    it has been loaded or saved, marked changed by every edit.

    Loading and saving say when they fail, and a failure keeps the open
    document as it was: a file that cannot be read, or is cut short, leaves
    every record and the bound file unchanged; a save writes a new file and
    renames it over the old, so a failed save destroys nothing and leaves the
    document marked changed. The template's bytes never pass through a file of
    a fixed name: the built-in defaults go through the format in memory. */
class FileBasedMidiControlTemplate : public MidiControlTemplate, public juce::FileBasedDocument
{
public:
    static constexpr const char* fileExtension = ".vmc";
    static constexpr const char* filePattern = "*.vmc";
    static constexpr const char* openTitle = "Choose a file to open..";
    static constexpr const char* saveTitle = "Choose a file to save as..";
    static constexpr const char* propertiesFileName = "midi_Control_properties.prefs";

    FileBasedMidiControlTemplate();
    ~FileBasedMidiControlTemplate() override;

    juce::String GetControlName (const HWControl& control) const override;

    /** The bytes of the whole template, as a file holds them and as they are sent. */
    juce::MemoryBlock GetTemplateBytes();
    /** Writes the template to `file` (a new file renamed over the old). */
    juce::Result WriteTemplateFile (const juce::File& file);
    /** Reads the bound file; without one, passes the template through the format once, in memory. */
    juce::Result LoadTemplateFile();
    /** Reads a template from an open stream into the template (nothing on failure). */
    juce::Result ReadTemplate (juce::InputStream& stream);

    /** Writes the template to `file`; when that succeeds the document is
        bound to it and marked unchanged, else nothing changes. */
    juce::Result SaveTo (const juce::File& file);

    /** Writes to the bound file and marks the document unchanged when that
        succeeds; without a bound file asks for one. False when nothing was
        saved. */
    bool Save();

    /** The empty properties file the program keeps: "Vexel/ControllerStudio" in the data folder. */
    static juce::File GetPropertiesFile();

    // juce::FileBasedDocument
    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override { return {}; }
    void setLastDocumentOpened (const juce::File&) override {}

private:
    static juce::Result ReadFileBytes (const juce::File& file, juce::MemoryBlock& bytes);

    juce::StringArray names;
};

} // namespace NORVELL_STUDIO
