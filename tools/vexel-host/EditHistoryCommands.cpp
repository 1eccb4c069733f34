/*
 * Sends undo or redo to the plug-in as a test command and prints what it reports of its history or
 * of a parameter's value. Each method prints only after its query succeeded; otherwise it returns
 * false with the reason in error.
 */
#include "EditHistoryCommands.h"

#include "HostSlot.h"
#include "HostText.h"
#include "PlugInQueries.h"

#include <cstdio>
#include <iostream>

namespace vexel_host
{
bool EditHistoryCommands::Undo (HostSlot& slot, bool redo, std::string& error) const
{
    // The second word picks the direction: 1 undoes, 0 redoes.
    const int32_t words[2] = { kPlugInTestUndo, redo ? 0 : 1 };
    if (R().TestCommand (slot.process, words, 2) != 1)
    {
        error = std::string (redo ? "redo" : "undo") + ": the plug-in has no undo history to ask";
        return false;
    }
    // Asked after the command, so the line shows the depths it left behind.
    return PrintUndoDepth (slot, redo ? "redo" : "undo", error);
}

bool EditHistoryCommands::PrintUndoDepth (HostSlot& slot, const char* what, std::string& error) const
{
    PlugInQueries::UndoHistory history;
    if (! PlugInQueries (R(), slot.process).Undo (history))
    {
        error = "the plug-in does not tell its undo history";
        return false;
    }
    std::cout << what << " slot=" << slot.GetNumber() << " undoable=" << history.undoable << " redoable=" << history.redoable
              << " next=" << HostText::Quote (history.next) << std::endl;
    return true;
}

bool EditHistoryCommands::PrintValue (HostSlot& slot, int id, std::string& error) const
{
    double value = 0.0;
    if (! PlugInQueries (R(), slot.process).Value (id, value))
    {
        error = "parameter-value " + std::to_string (id) + ": the plug-in has no such parameter";
        return false;
    }
    char text[32];
    // Nine significant digits are enough to tell any two float values apart, while 0.5 still
    // prints as 0.5.
    std::snprintf (text, sizeof (text), "%.9g", value);
    std::cout << "parameter-value slot=" << slot.GetNumber() << " id=" << id << " value=" << text << std::endl;
    return true;
}

} // namespace vexel_host
