#pragma once

// Narrows where Windows looks for the libraries the program loads while it runs (Qt's plugins, the
// print module and what they pull in) to the program's own folder, which the installer owns, and
// System32: never the current folder or PATH, where anyone may have put a library of the same
// name. The libraries linked to the program are loaded before main, from its folder first. Called
// first thing in main; elsewhere than on Windows it does nothing.
void restrictLibrarySearch();
