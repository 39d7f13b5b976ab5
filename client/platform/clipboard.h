#pragma once

#include <QString>

// The system clipboard behind one call, so screens need not reach for the application object.
namespace clipboard {

// Puts `text` on the clipboard; false when there is no clipboard or it did not take the text.
bool setText(const QString& text);
QString text();

} // namespace clipboard
