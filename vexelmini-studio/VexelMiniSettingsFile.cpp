/*
 * Turns the settings contents into XML text and back. Writing builds an element tree and hands its
 * text to a writer that replaces the file. Reading loads the bytes within a size limit, parses
 * them strictly, and then checks the items and the globals value by value. An item without a
 * usable id is skipped, but a value out of range refuses the whole file and leaves the contents
 * empty, so a caller never gets half a file.
 */
#include "VexelMiniSettingsFile.h"

#include "platform/folders/AtomicFileWriter.h"
#include "platform/folders/RegularFileInputStream.h"
#include "platform/folders/StrictXmlReader.h"

#include <optional>

namespace NORVELL_MINI
{
namespace
{
using Contents = VexelMiniSettings::Contents;

constexpr const char* settingsTag = "Settings";
constexpr const char* itemsTag = "Items";
constexpr const char* itemTag = "Item";
constexpr const char* globalsTag = "Globals";
constexpr const char* idAttribute = "ID";
constexpr const char* padCurveAttribute = "CurvePadVelocity";
constexpr const char* knobCurveAttribute = "CurveKnobAccel";
constexpr int lineWrapLength = 60;

// One row of the table that both ReadItems and WriteText walk by parameter index, so its order
// must match the Parameter enum. The defaults stand for attributes absent from a file and differ
// from the model's own: a missing Mode reads as 0, while SetDefaults gives 1.
struct ItemAttribute
{
    const char* name;
    int defaultValue;
};
// In parameter order, which is also the file's attribute order after the id.
constexpr ItemAttribute itemAttributes[VexelMiniSettings::parameterCount] = {
    { "Mode", 0 }, { "Chan", 0 }, { "Num", 0 }, { "MinLSB", 0 }, { "MaxMSB", VexelMiniSettings::defaultMaxMsb }, { "ModeOption", 0 },
};

/** A decimal integer of at most nine digits, an optional sign and blanks around. */
std::optional<int> ParseInteger (const juce::String& text)
{
    const juce::String trimmed = text.trim();
    const int start = trimmed.startsWithChar ('-') || trimmed.startsWithChar ('+') ? 1 : 0;
    // Nine digits reach 999999999 at most, below the 32-bit limit of 2147483647, so getIntValue
    // cannot overflow. "-12" has start 1 and two digits; a lone "+" has none and is refused.
    const int digits = trimmed.length() - start;
    if (digits < 1 || digits > 9 || ! trimmed.substring (start).containsOnly ("0123456789"))
        return std::nullopt;
    return trimmed.getIntValue();
}

/** The attribute's value, its default when absent; an error when it is no 7-bit number. */
juce::Result ReadValue (const juce::XmlElement& element, const char* name, int defaultValue, const juce::String& owner, int& value)
{
    if (! element.hasAttribute (name))
    {
        value = defaultValue;
        return juce::Result::ok();
    }
    const juce::String text = element.getStringAttribute (name);
    const std::optional<int> parsed = ParseInteger (text);
    // Text that is no integer fails just as a number out of range does. The message quotes only
    // the first 20 characters, so a very long attribute cannot flood the warning.
    if (! parsed || *parsed < 0 || *parsed > VexelMiniSettingsFile::maximumValue)
        return juce::Result::fail (owner + " has \"" + name + "\" = \"" + text.substring (0, 20) + "\", not a number from 0 to "
                                   + juce::String (VexelMiniSettingsFile::maximumValue) + ".");
    value = *parsed;
    return juce::Result::ok();
}

// Gives nothing when the id is missing, is no integer or lies outside 0 to maximumItemId.
// ReadItems takes that as a reason to pass over the element, not as an error.
std::optional<int> UsableId (const juce::XmlElement& element)
{
    const std::optional<int> id = ParseInteger (element.getStringAttribute (idAttribute));
    if (! id || *id < 0 || *id > VexelMiniSettingsFile::maximumItemId)
        return std::nullopt;
    return id;
}

juce::Result ReadItems (const juce::XmlElement& items, Contents& contents)
{
    for (const auto* element : items.getChildIterator())
    {
        const std::optional<int> id = UsableId (*element);
        if (! id)
            continue;
        // Absent attributes receive their defaults, so an item read from a file never holds
        // noValue, and merging it replaces all six of the model's values.
        VexelMiniSettings::ItemValues values {};
        const juce::String owner = "Item " + juce::String (*id);
        for (int p = 0; p < VexelMiniSettings::parameterCount; ++p)
        {
            const auto& attribute = itemAttributes[p];
            const juce::Result read = ReadValue (*element, attribute.name, attribute.defaultValue, owner, values[(size_t) p]);
            if (read.failed())
                return read;
        }
        // The item is entered only after its six values have passed. If an id occurs twice, the
        // later element replaces the earlier one completely.
        contents.items[*id] = values;
    }
    return juce::Result::ok();
}

juce::Result ReadGlobals (const juce::XmlElement& globals, Contents& contents)
{
    // Both curves are checked before either is entered. A Globals element without an attribute
    // gives that curve 0, whereas a file without the element enters no curves, and a merge then
    // keeps the model's.
    int pad = 0, knob = 0;
    const juce::Result padRead = ReadValue (globals, padCurveAttribute, 0, globalsTag, pad);
    if (padRead.failed())
        return padRead;
    const juce::Result knobRead = ReadValue (globals, knobCurveAttribute, 0, globalsTag, knob);
    if (knobRead.failed())
        return knobRead;
    contents.globals[VexelMiniSettings::padVelocityCurve] = pad;
    contents.globals[VexelMiniSettings::knobAccelerationCurve] = knob;
    return juce::Result::ok();
}

// noValue is -1, which ReadValue would refuse, so writing it as it is would make a file that
// cannot be opened again.
int ValueOrZero (int value)
{
    return value == VexelMiniSettings::noValue ? 0 : value;
}
} // namespace

juce::String VexelMiniSettingsFile::WriteText (const Contents& contents)
{
    juce::XmlElement settings (settingsTag);
    auto* items = settings.createNewChildElement (itemsTag);
    for (const auto& [id, values] : contents.items)
    {
        // The number decides whether an item is written: num is 3 and the first parameter is 1, so
        // it sits at index 2. Without a number the item is left out, even if other values are
        // stored; with one, its missing values are written as 0.
        const int number = values[(size_t) (VexelMiniSettings::num - VexelMiniSettings::firstParameter)];
        if (number == VexelMiniSettings::noValue)
            continue;
        auto* item = items->createNewChildElement (itemTag);
        item->setAttribute (idAttribute, id);
        for (int p = 0; p < VexelMiniSettings::parameterCount; ++p)
            item->setAttribute (itemAttributes[p].name, ValueOrZero (values[(size_t) p]));
    }
    auto* globals = settings.createNewChildElement (globalsTag);
    // A curve that is absent from the contents is written as 0, so the file carries both
    // attributes in any case.
    const auto global = [&contents] (int number) {
        const auto found = contents.globals.find (number);
        return found != contents.globals.end() ? ValueOrZero (found->second) : 0;
    };
    globals->setAttribute (padCurveAttribute, global (VexelMiniSettings::padVelocityCurve));
    globals->setAttribute (knobCurveAttribute, global (VexelMiniSettings::knobAccelerationCurve));

    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customEncoding = "UTF-8";
    format.lineWrapLength = lineWrapLength;
    return settings.toString (format);
}

juce::Result VexelMiniSettingsFile::Write (const Contents& contents, const juce::File& file)
{
    juce::String error;
    if (! platform::AtomicFileWriter::Replace (file, WriteText (contents), &error))
        return juce::Result::fail ("The settings could not be written to " + file.getFullPathName() + ": " + error);
    return juce::Result::ok();
}

juce::Result VexelMiniSettingsFile::Parse (const void* data, size_t size, Contents& contents)
{
    // Cleared first, so values from an earlier call cannot mix with this file's or remain after a
    // failure.
    contents = {};
    // Checked ahead of the parser so that an oversized file gets its own message and not the one
    // about malformed XML.
    if (size > maximumFileSize)
        return juce::Result::fail ("The file is too large to be a settings file.");
    const auto document = platform::StrictXmlReader::Parse (data, size, maximumFileSize, maximumElements);
    if (document == nullptr)
        return juce::Result::fail ("The file is not a settings file: it is not well-formed XML.");
    // A missing Items or Globals element is no error; that part of the contents just stays empty.
    if (const auto* items = document->getChildByName (itemsTag))
    {
        const juce::Result read = ReadItems (*items, contents);
        if (read.failed())
        {
            // ReadItems may have entered several items before it met the bad one, so these are
            // dropped again.
            contents = {};
            return juce::Result::fail ("The settings file is damaged: " + read.getErrorMessage());
        }
    }
    if (const auto* globals = document->getChildByName (globalsTag))
    {
        const juce::Result read = ReadGlobals (*globals, contents);
        if (read.failed())
        {
            // By now the items have been read without error, yet a bad curve discards them too.
            contents = {};
            return juce::Result::fail ("The settings file is damaged: " + read.getErrorMessage());
        }
    }
    return juce::Result::ok();
}

juce::Result VexelMiniSettingsFile::Read (const juce::File& file, Contents& contents)
{
    // Parse clears the contents as well, but it is not reached when the file cannot be read.
    contents = {};
    juce::MemoryBlock bytes;
    juce::String error;
    if (! platform::RegularFileInputStream::ReadWhole (file, maximumFileSize, bytes, &error))
        return juce::Result::fail ("The settings file " + file.getFullPathName() + " could not be read: " + error);
    return Parse (bytes.getData(), bytes.getSize(), contents);
}

} // namespace NORVELL_MINI
