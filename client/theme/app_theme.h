#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

// The type scale, in points: a screen names the size of its text, never a number. Each step is
// a size some text takes.
enum class TextSize {
    micro = 8,         // a chart's axis and bar labels
    caption = 9,       // captions, chips, field errors
    note = 10,         // secondary lines, badges
    body = 11,         // the application's text
    bodyLarge = 12,    // a card's heading, a row's main text
    lead = 13,         // a figure in a tile, a pane's line under a title
    subtitle = 14,     // section titles, a dialog's title
    title = 15,        // page and card titles
    titleLarge = 16,   // a main button's label, a large title
    figure = 17,       // a summary's figure
    heading = 18,      // a headline figure
    headingLarge = 20, // a party's name
    display = 22,      // a page's heading
    displayLarge = 24, // a large heading, the login form's heading
    hero = 28,         // the brand name over a side pane
    brandName = 30,    // the brand name over the login pane
};

// The spacing scale, in pixels: the margins of layouts and the gaps between their items.
namespace space {
inline constexpr int none = 0;
inline constexpr int hair = 2;
inline constexpr int nudge = 3;
inline constexpr int xxs = 4;
inline constexpr int xs = 6;
inline constexpr int sm = 8;
inline constexpr int smPlus = 10;
inline constexpr int md = 12;
inline constexpr int mdPlus = 14;
inline constexpr int lg = 16;
inline constexpr int lgPlus = 18;
inline constexpr int xl = 20;
inline constexpr int xlPlus = 22;
inline constexpr int xxl = 24;
inline constexpr int sectionGap = 25; // below each section of the terms
inline constexpr int xxlPlus = 26;
inline constexpr int xxxl = 28;
inline constexpr int huge = 32;
inline constexpr int pane = 40; // around a side pane's content
} // namespace space

// The one light theme of the application: Fusion with our own palette and one style sheet, so the
// platform's dark mode never darkens the window and it looks the same on Windows and Linux.
class AppTheme {
public:
    // The colour tokens: the only place that names a colour. Screens use these, or a style role of
    // the application style sheet (`role` property: "muted", "pageTitle", "sectionTitle",
    // "emptyState", "chip" with a `tone`, "fieldLabel", "fieldError", ...).
    static inline const QColor brand{0x0A, 0x4D, 0x3C};
    static inline const QColor brandHover{0x0E, 0x65, 0x50};
    static inline const QColor brandPressed{0x08, 0x3B, 0x2E};
    static inline const QColor brandDisabled{0x9D, 0xB5, 0xAE};   // a main button that cannot act
    static inline const QColor onBrandDisabled{0xF1, 0xF5, 0xF4}; // its label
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
    static inline const QColor recoveryHover{0x2A, 0x18, 0x90};
    static inline const QColor recoveryPressed{0x12, 0x06, 0x4F};
    static inline const QColor recoveryDisabled{0xA5, 0x9F, 0xCB};
    static inline const QColor recoveryFocus{0x6C, 0x5F, 0xD0};
    static inline const QColor border{0xD0, 0xD5, 0xDD};
    static inline const QColor divider{0xE4, 0xE7, 0xEC};
    static inline const QColor surface{0xFF, 0xFF, 0xFF};     // cards, fields
    static inline const QColor ink{0x1F, 0x29, 0x33};         // body text
    static inline const QColor inkSoft{0x34, 0x40, 0x54};     // field labels, secondary headings
    static inline const QColor muted{0x66, 0x70, 0x85};       // captions, hints, empty states
    static inline const QColor faint{0x98, 0xA2, 0xB3};       // disabled marks, empty-state pictures
    static inline const QColor placeholder{0x6B, 0x75, 0x88}; // hints in fields, faint notes
    // Accents that tell figures apart (report tiles, offer status, celebration kinds).
    static inline const QColor accentBlue{0x1E, 0x88, 0xE5};
    static inline const QColor accentOrange{0xFB, 0x8C, 0x00};
    static inline const QColor accentPurple{0x8E, 0x24, 0xAA};
    static inline const QColor accentTeal{0x00, 0x89, 0x7B};
    static inline const QColor accentPink{0xD8, 0x1B, 0x60};
    // Where the brand gradient of the party cards (sub-parties, profile header) runs to.
    static inline const QColor lightViolet{0x8E, 0x7C, 0xD8};
    static inline const QColor accentIndigo{0x39, 0x49, 0xAB};
    static inline const QColor accentAmber{0xFF, 0xB3, 0x00};
    static inline const QColor accentCoral{0xF4, 0x51, 0x1E};
    static inline const QColor accentGreen{0x43, 0xA0, 0x47};
    static inline const QColor accentOrangeDeep{0xEF, 0x6C, 0x00};
    // The steps of the wallet's limit warnings, from approaching to critical: tint, edge, mark, title.
    static inline const QColor warningEdge{0xFF, 0xB7, 0x4D};
    static inline const QColor warningDeep{0xE6, 0x51, 0x00};
    static inline const QColor warningText{0x3B, 0x2A, 0x20};
    static inline const QColor warningInk{0xB8, 0x4A, 0x00}; // orange text on the warning tints
    static inline const QColor infoInk{0x15, 0x65, 0xC0};    // blue text, where accentBlue marks
    static inline const QColor alarmTint{0xFB, 0xE9, 0xE7};
    static inline const QColor alarmEdge{0xFF, 0x8A, 0x65};
    static inline const QColor alarm{0xE6, 0x4A, 0x19};
    static inline const QColor alarmDeep{0xBF, 0x36, 0x0C};
    static inline const QColor dangerTint{0xFF, 0xEB, 0xEE};
    static inline const QColor dangerEdge{0xEF, 0x9A, 0x9A};
    static inline const QColor danger{0xE5, 0x39, 0x35};
    static inline const QColor errorDeep{0xC6, 0x28, 0x28};
    static inline const QColor criticalTint{0xFF, 0xCD, 0xD2};
    static inline const QColor criticalDeep{0xB7, 0x1C, 0x1C};
    // Greys and washes of particular screens.
    static inline const QColor inkMid{0x47, 0x54, 0x67};     // table cells, secondary figures
    static inline const QColor rule{0xEA, 0xEC, 0xF0};       // lines between rows inside a card
    static inline const QColor ghost{0xB0, 0xB8, 0xC1};      // large empty-state pictures
    static inline const QColor idle{0x9E, 0x9E, 0x9E};       // a status that is neither good nor bad
    static inline const QColor idleFill{0x6E, 0x6E, 0x6E};   // the same behind white text
    static inline const QColor listPage{0xF5, 0xF7, 0xF8};   // customer list background
    static inline const QColor walletPage{0xF5, 0xF7, 0xF6}; // customer wallet background
    static inline const QColor rowAlternate{0xF7, 0xF9, 0xF8};
    static inline const QColor alternateBase{0xF4, 0xF7, 0xF6}; // the palette's alternate rows
    static inline const QColor readOnly{0xF2, 0xF4, 0xF5};      // a field that shows, not edits
    static inline const QColor readOnlyInk{0x4A, 0x55, 0x60};
    static inline const QColor standing{0x8B, 0x00, 0x00};  // a party's standing that needs notice
    static inline const QColor brandWash{0xE7, 0xF0, 0xEC}; // table headers on the brand's tint
    static inline const QColor scanPanel{0xF3, 0xF7, 0xF5};
    static inline const QColor tileHover{0xF2, 0xF8, 0xF5};
    static inline const QColor disabledMark{0xB0, 0xBC, 0xB8};
    static inline const QColor disabledInk{0x9A, 0xA4, 0xAE};
    static inline const QColor snackbar{0x32, 0x32, 0x32};
    static inline const QColor alertLink{0xFF, 0x00, 0x00};
    static inline const QColor formPage{0xF5, 0xF6, 0xFA}; // behind the login form
    static inline const QColor shadow{16, 24, 40};         // drawn at a low alpha, see `faded`

    static inline const QColor onColour{0xFF, 0xFF, 0xFF}; // text and marks on brand and accent fills

    // A colour for a style sheet at the given opacity (0 to 1): "rgba(r,g,b,a)".
    static QString css(const QColor& colour, double alpha = 1.0);
    // The application's style sheet, written from the tokens above.
    static QString styleSheet();

    // A token at the given alpha (0-255), for shadows and washes.
    static QColor faded(QColor colour, int alpha) {
        colour.setAlpha(alpha);
        return colour;
    }

    // The looks of containers that the style sheet dresses. A screen gives a container its look with
    // setRole; the sheet selects on the role, never on a widget's name, so a look belongs to the
    // theme and any screen may take it.
    enum class Role {
        titleBar,     // the brand-coloured bar at the top of a page
        sideMenu,     // the brand-coloured menu at the left
        banner,       // a titled message over the page: its texts on the banner's colour
        headline,     // the gradient card with a large figure: its texts on the brand
        summaryCard,  // a brand card with a caption over a large figure
        tintPanel,    // a box on the brand's faint wash
        greyPanel,    // a light grey box
        insetStrip,   // a white strip with a thin edge inside a panel
        viewer,       // the dark frame of the picture viewer, its buttons and scroll bars
        viewerBar,    // the viewer's title bar
        logoBox,      // the white rounded square behind the large logo
        logoCircle,   // the white circle behind the logo
        logoCard,     // the white card behind the logo of a side pane
        scanPanel,    // the pale area a scan is made and shown in
        limitWarning, // a wallet limit's warning, coloured by its `level`
        section,      // a white card of a long text's section
        notice,       // a blue-edged note standing out of a long text
        bottomSheet,  // a dialog rising from the bottom edge
        onBrandCard,  // a brand card whose buttons are white
        warningTile,  // a tile on the warning tint
        listRow,      // a grey row of a list, outlined in the brand when hovered or focused
        shade,        // the dark veil over a page behind a drawer
    };
    static void setRole(QWidget* widget, Role role);
    // The role's name as the style sheet writes it: `[role="name"]`.
    static QLatin1String roleName(Role role);

    // Marks a text that shows a colour emoji beside its words ("Welcome Back 👋"): the sheet names
    // the platform's emoji family right after Outfit for it, so the emoji is found at once. Left to
    // the fallbacks, it is looked for in every installed family in turn, one fontconfig match each,
    // some 200 of them, nearly a third of all the work of a start. Only for texts whose other letters
    // that font lacks: a "⚠" or "✔" it would draw in colour.
    static void markEmoji(QWidget* widget);

    // Applies the style sheet again after a property that selects a look (role, tone) changed.
    static void repolish(QWidget* widget);
    // Colours a widget's text with one of the tokens, for figures whose colour is chosen per item
    // (the style sheet sets no text colour on such a widget, so its palette decides).
    static void setTextColour(QWidget* widget, const QColor& colour);

    // Loads the bundled fonts and applies palette, typeface and style sheet to the application.
    static void lightTheme(QApplication& app);
    // The bundled text fonts alone (lightTheme loads them too, once).
    static void loadFonts();
    // Registers the Devanagari typeface, on which Outfit falls back for the letters it lacks, so
    // Hindi texts keep Outfit's digits, "₹" and Latin words. A Hindi start needs it at once.
    static void addDevanagari();
    // The Noto families Outfit falls back on, in that order, for names written in the Indian
    // scripts, in every language, on screen and in print.
    static QStringList indianFamilies();
    // Registers the fonts of all those scripts (once). lightTheme does it when the first frame is
    // on screen, so no start waits for them; whatever draws names before that calls it itself.
    static void addIndianScripts();

    static QFont font(TextSize size, QFont::Weight weight = QFont::Normal);

    static QFont iconFont(int pixelSize);
    // The bundled icon font's family, registered on the first call.
    static QString iconFamily();
    // The application logo scaled to a square of `pixelSize`, decoded once per size.
    static QPixmap logo(int pixelSize);
};
