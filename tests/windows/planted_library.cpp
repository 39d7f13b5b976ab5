// A library that nothing should load: planted by the tests where Windows would once have found it
// (the current folder, a folder on PATH).
extern "C" __declspec(dllexport) int partyPlanted() {
    return 42;
}
