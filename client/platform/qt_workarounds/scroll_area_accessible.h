#pragma once

// Guards for Qt's accessibility interfaces that a screen reader can crash. Qt 6.4's interface for
// scroll areas answers a child by index without checking the index against its children, which
// come and go with the scroll bars: a reader that counted the children a moment before a scroll
// bar hid asks for one past the end and Qt reads past its list. Installed once, at start-up.
namespace accessibility {

// Scroll areas, and every class that Qt serves with its scroll-area interface (a PDF view, say),
// get the same children, role and names as Qt gives them, read from one list, so that an index out
// of range answers nothing.
void installGuards();

} // namespace accessibility
