#pragma once

#include <QtGlobal>

// Guards for Qt's accessibility interfaces that a screen reader can crash. Qt 6.4's interface for
// scroll areas (QAccessibleAbstractScrollArea::child, seen with 6.4.2, the version we build with)
// answers a child by index without checking the index against its children, which come and go with
// the scroll bars: a reader that counted the children a moment before a scroll bar hid asks for one
// past the end and Qt reads past its list (STACK-NOTES has the crash). Installed once, at start-up.
// Newer Qt versions are checked before this is widened to them: without the guard, the tests in
// accessibility_tests ask Qt's own interface past the end.
namespace accessibility {

// Scroll areas, and every class that Qt serves with its scroll-area interface (a PDF view, say),
// get the same children, role and names as Qt gives them, read from one list, so that an index out
// of range answers nothing.
void installGuards();

} // namespace accessibility
