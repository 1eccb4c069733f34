// A process that holds its private temporary folder: it makes the folder,
// prints its path, and keeps it until its standard input closes, when it
// ends as a process ends (the folder goes with it). Tests kill it to see what
// a killed process leaves behind.

#include "platform/folders/SystemFolders.h"

#include <cstdio>
#include <iostream>

int main()
{
    const auto folder = platform::SystemFolders::GetTemporaryFolder();
    if (! folder.isDirectory())
        return 1;
    std::cout << folder.getFullPathName() << std::endl;
    while (std::getchar() != EOF)
    {
    }
    return 0;
}
