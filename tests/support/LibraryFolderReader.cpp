// A second process of the folder finder: it prints the library folder it
// finds (the registry value, else the default one) and ends. Tests run it to
// see that what one process stored another one reads.

#include "VXD/formats/NorvellFindFolder.h"

#include <iostream>

int main()
{
    NORVELL_VEXEL::NorvellFindFolder folders;
    std::cout << folders.GetLibraryFolder().getFullPathName() << std::endl;
    return 0;
}
