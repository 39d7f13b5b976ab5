#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

class QApplication;

// The one light theme of the application: Fusion with our own palette and one style sheet, so the
// platform's dark mode never darkens the window and it looks the same on Windows and Linux.
class AppTheme {
public:
    static inline const QColor brand{0x0A, 0x4D, 0x3C};
    static inline const QColor secondary{0x1D, 0x9A, 0x6C};
    static inline const QColor error{0xD3, 0x2F, 0x2F};
    static inline const QColor page{0xF8, 0xF9, 0xFA};
    static inline const QColor recovery{0x1A, 0x0A, 0x72}; // login brand pane, password recovery
    static inline const QColor border{0xD0, 0xD5, 0xDD};

    // Loads the bundled fonts and applies palette, typeface and style sheet to the application.
    static void lightTheme(QApplication& app);

    static QFont font(int pointSize, QFont::Weight weight = QFont::Normal);
    static QFont iconFont(int pixelSize);
    // The application logo scaled to a square of `pixelSize`, decoded once per size.
    static QPixmap logo(int pixelSize);
};
