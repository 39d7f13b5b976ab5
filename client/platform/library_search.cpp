#include "platform/library_search.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

void restrictLibrarySearch() {
#ifdef Q_OS_WIN
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Also takes the current folder out of the search of a call that names no search flags.
    SetDllDirectoryW(L"");
#endif
}
