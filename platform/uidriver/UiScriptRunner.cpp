#include "UiScriptRunner.h"

#include "platform/folders/AtomicFileWriter.h"

#include <algorithm>
#include <cstdio>

namespace platform
{
UiScriptRunner::UiScriptRunner (std::vector<UiCommand> script, Program owner) : commands (std::move (script)), program (std::move (owner))
{
}

UiScriptRunner::~UiScriptRunner()
{
    stopTimer();
}

bool UiScriptRunner::Load (const juce::File& file, const juce::StringArray& extraLines, std::vector<UiCommand>& commands,
                           juce::String& error)
{
    juce::StringArray lines;
    if (file != juce::File())
    {
        if (! file.existsAsFile())
        {
            error = "the script " + file.getFullPathName() + " does not exist";
            return false;
        }
        lines.addLines (file.loadFileAsString());
    }
    lines.addArray (extraLines);
    commands.clear();
    for (const auto& line : lines)
    {
        const auto command = UiCommand::Parse (line, error);
        if (error.isNotEmpty())
            return false;
        if (command.has_value())
            commands.push_back (*command);
    }
    std::stable_sort (commands.begin(), commands.end(), [] (const UiCommand& a, const UiCommand& b) { return a.timeMs < b.timeMs; });
    return true;
}

void UiScriptRunner::Start()
{
    startMs = juce::Time::getMillisecondCounter();
    next = 0;
    startTimer (tickMs);
}

void UiScriptRunner::timerCallback()
{
    const juce::uint32 now = juce::Time::getMillisecondCounter();
    // The hand's steps that are due, one a tick, so the program sees each.
    if (nextStep < steps.size())
    {
        if ((int) (now - steps[nextStep].dueMs) >= 0)
            steps[nextStep++].action();
        if (nextStep < steps.size())
            return;
        steps.clear();
        nextStep = 0;
    }
    const auto elapsed = (int) (now - startMs);
    // One command a tick: each gets the program's answer to the one before.
    if (next < commands.size() && commands[next].timeMs <= elapsed)
    {
        const UiCommand command = commands[next++];
        std::printf ("ui: %d %s\n", command.timeMs, command.Describe().toRawUTF8());
        std::fflush (stdout);
        if (! Run (command))
            ++failures;
    }
    if (IsDone())
        stopTimer();
}

void UiScriptRunner::Then (int afterMs, std::function<void()> action)
{
    const juce::uint32 base = steps.empty() ? juce::Time::getMillisecondCounter() : steps.back().dueMs;
    steps.push_back ({ base + (juce::uint32) juce::jmax (0, afterMs), std::move (action) });
}

juce::Point<int> UiScriptRunner::OnScreen (juce::Point<int> point) const
{
    return point + (program.origin != nullptr ? program.origin() : juce::Point<int>());
}

bool UiScriptRunner::Run (const UiCommand& command)
{
    using Kind = UiCommand::Kind;
    switch (command.kind)
    {
        case Kind::click:
        case Kind::doubleClick:
        {
            const auto at = OnScreen (command.points.front());
            Then (0, [this, at] { input.MoveTo (at); });
            for (int i = 0; i < (command.kind == Kind::click ? 1 : 2); ++i)
            {
                Then (i == 0 ? settleMs : doubleClickGapMs, [this] { input.Press (1); });
                Then (holdMs, [this] { input.Release (1); });
            }
            return input.IsValid();
        }
        case Kind::drag:
        {
            Then (0, [this, at = OnScreen (command.points.front())] { input.MoveTo (at); });
            Then (settleMs, [this] { input.Press (1); });
            for (size_t i = 1; i < command.points.size(); ++i)
            {
                const auto from = OnScreen (command.points[i - 1]), to = OnScreen (command.points[i]);
                for (int step = 1; step <= dragSteps; ++step)
                    Then (step == 1 && i == 1 ? holdMs : tickMs, [this, at = from + (to - from) * step / dragSteps] { input.MoveTo (at); });
            }
            Then (holdMs, [this] { input.Release (1); });
            return input.IsValid();
        }
        case Kind::wheel:
        {
            input.MoveTo (OnScreen (command.points.front()));
            const int button = command.wheelSteps > 0 ? 4 : 5;
            for (int i = 0; i < std::abs (command.wheelSteps); ++i)
            {
                input.Press (button);
                input.Release (button);
            }
            return input.IsValid();
        }
        case Kind::key:
            if (input.Key (command.keyName, command.shift, command.ctrl, command.alt))
                return true;
            std::fprintf (stderr, "ui: no key \"%s\"\n", command.keyName.toRawUTF8());
            return false;
        case Kind::screenshot: return Screenshot (command.argument);
        case Kind::program:
            if (program.command != nullptr && program.command (command))
                return true;
            std::fprintf (stderr, "ui: \"%s\" is no command of this program\n", command.name.toRawUTF8());
            return false;
    }
    return false;
}

bool UiScriptRunner::Screenshot (const juce::String& path)
{
    input.Sync();
    const juce::Rectangle<int> area = program.captureArea != nullptr ? program.captureArea() : juce::Rectangle<int>();
    const juce::Image picture = input.Capture (area);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat format;
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    if (picture.isValid() && format.writeImageToStream (picture, png)
        && AtomicFileWriter::Replace (file, png.getData(), png.getDataSize()))
        return true;
    std::fprintf (stderr, "ui: the screenshot %s could not be taken\n", file.getFullPathName().toRawUTF8());
    return false;
}

} // namespace platform
