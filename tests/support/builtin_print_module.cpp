// The print module built into the test program, where the program's own loader finds it first: a
// test then shares the preview's classes with the module and can reach into the dialog it shows.
#include <QtPlugin>

Q_IMPORT_PLUGIN(PrintPlugin)
