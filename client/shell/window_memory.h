#pragma once

class QWidget;

// The window reopens where it was closed: same size and place, maximised if it was, on the same
// screen. A place that no screen shows any more (a screen unplugged, a smaller desktop) is not kept:
// the window then stands fully on the primary screen. Kept under window/geometry in the settings.
namespace windowmemory {

// Puts a window that is not shown yet where it was closed last, and remembers its place each time it
// closes, or the session or the program ends under it, from now on. Without a remembered place the window
// keeps the size and place it has.
void keep(QWidget& window);

} // namespace windowmemory
