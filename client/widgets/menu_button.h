#pragma once

class QMenu;
class QToolButton;

namespace menubutton {

// Makes `button` open `menu` under itself when pressed: by a click, Space or Enter, or the accessible
// Press action. Qt's own InstantPopup mode offers assistive technology only a "show menu" action that
// does nothing in Qt 6.4, so a screen reader could never open such a menu. The menu's entries are
// reached with the arrow keys, as readers follow a popup by its focus.
void openOnPress(QToolButton* button, QMenu* menu);

} // namespace menubutton
