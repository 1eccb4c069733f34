#pragma once

#include "platform/dialogs/DialogService.h"

#include <deque>
#include <vector>

namespace vexel_test
{
/** A dialog service for tests: it records every request and answers from a
    script (message box results, chosen files, menu ids), then with the
    defaults: 0, no file, a dismissed menu. Put in use with
    platform::ScopedDialogService. */
class ScriptedDialogService : public platform::DialogService
{
public:
    std::deque<int> messageBoxAnswers;
    std::deque<std::optional<juce::File>> fileAnswers;
    std::deque<int> menuAnswers;

    std::vector<platform::MessageBoxRequest> messageBoxes;
    std::vector<platform::FileChooserRequest> fileChoosers;
    int menusShown = 0;

    int ShowMessageBox (const platform::MessageBoxRequest& request) override
    {
        messageBoxes.push_back (request);
        return Next (messageBoxAnswers, 0);
    }

    std::optional<juce::File> ChooseFile (const platform::FileChooserRequest& request) override
    {
        fileChoosers.push_back (request);
        return Next (fileAnswers, std::optional<juce::File> {});
    }

    int ShowPopupMenu (juce::PopupMenu&, const juce::PopupMenu::Options&) override
    {
        ++menusShown;
        return Next (menuAnswers, 0);
    }

private:
    template <typename T>
    static T Next (std::deque<T>& answers, T fallback)
    {
        if (answers.empty())
            return fallback;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace vexel_test
