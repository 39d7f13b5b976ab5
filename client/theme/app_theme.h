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
    // The colour tokens: the only place that names a colour. Screens use these, or a style role of
    // the application style sheet (`role` property: "muted", "pageTitle", "sectionTitle",
    // "emptyState", "chip" with a `tone`, "fieldLabel", "fieldError", ...).
    static inline const QColor brand{0x0A, 0x4D, 0x3C};
    static inline const QColor brandHover{0x0E, 0x65, 0x50};
    static inline const QColor brandTint{0xEE, 0xF5,
                                         0xF2}; // faint brand wash behind selected or hovered things
    static inline const QColor secondary{0x1D, 0x9A, 0x6C};
    static inline const QColor error{0xD3, 0x2F, 0x2F};
    static inline const QColor errorTint{0xFD, 0xEC, 0xEC};
    static inline const QColor success{0x2E, 0x7D, 0x32};
    static inline const QColor successTint{0xE8, 0xF5, 0xE9};
    static inline const QColor warning{0xF5, 0x7C, 0x00};
    static inline const QColor warningTint{0xFF, 0xF3, 0xE0};
    static inline const QColor page{0xF8, 0xF9, 0xFA};
    static inline const QColor pageGrey{0xF5, 0xF5, 0xF5}; // dashboard and list backgrounds
    static inline const QColor recovery{0x1A, 0x0A, 0x72}; // login brand pane, password recovery
    static inline const QColor border{0xD0, 0xD5, 0xDD};
    static inline const QColor divider{0xE4, 0xE7, 0xEC};
    static inline const QColor surface{0xFF, 0xFF, 0xFF}; // cards, fields
    static inline const QColor ink{0x1F, 0x29, 0x33};     // body text
    static inline const QColor inkSoft{0x34, 0x40, 0x54}; // field labels, secondary headings
    static inline const QColor muted{0x66, 0x70, 0x85};   // captions, hints, empty states
    static inline const QColor faint{0x98, 0xA2, 0xB3};   // placeholders, disabled marks
    // Accents that tell figures apart (report tiles, offer status, celebration kinds).
    static inline const QColor accentBlue{0x1E, 0x88, 0xE5};
    static inline const QColor accentOrange{0xFB, 0x8C, 0x00};
    static inline const QColor accentPurple{0x8E, 0x24, 0xAA};
    static inline const QColor accentTeal{0x00, 0x89, 0x7B};
    static inline const QColor accentPink{0xD8, 0x1B, 0x60};
    // Where the brand gradient of the party cards (sub-parties, profile header) runs to.
    static inline const QColor lightViolet{0x8E, 0x7C, 0xD8};

    // Loads the bundled fonts and applies palette, typeface and style sheet to the application.
    static void lightTheme(QApplication& app);

    static QFont font(int pointSize, QFont::Weight weight = QFont::Normal);
    static QFont iconFont(int pixelSize);
    // The application logo scaled to a square of `pixelSize`, decoded once per size.
    static QPixmap logo(int pixelSize);
};
