#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace clipboard {

bool setText(const QString& text) {
    QClipboard* board = QGuiApplication::clipboard();
    if (!board)
        return false;
    board->setText(text);
    // Some platforms refuse silently (no display, another owner holding it): reading back tells.
    return board->text() == text;
}

QString text() {
    QClipboard* board = QGuiApplication::clipboard();
    return board ? board->text() : QString();
}

} // namespace clipboard
