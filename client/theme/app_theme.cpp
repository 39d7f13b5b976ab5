/*
 * Gives a Qt Widgets application its look. lightTheme is the entry point: it registers the text
 * fonts, then installs the style, the palette, the default font and a style sheet, and leaves
 * behind an event filter that registers the remaining fonts after the first paint. The sheet is a
 * template whose colour and size markers are replaced by the theme's values, so drawing code and
 * sheet share one set of them. Widgets are tied to its rules by dynamic properties, which must be
 * set before the style polishes a widget or be followed by repolish. Function-local statics make
 * each font loader run its work once, however often it is called.
 */
#include "theme/app_theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImageReader>
#include <QLabel>
#include <QPalette>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

// The scripts the shops' customers write their names in, besides Latin. Devanagari comes first: it
// is also the script of the Hindi interface.
const char* const indianScripts[] = {"Devanagari", "Gujarati", "Gurmukhi", "Bengali",  "Oriya",
                                     "Tamil",      "Telugu",   "Kannada",  "Malayalam"};

// The sheet in terms of the tokens: "@brand" stands for the token's colour, "@onColour/0.8" for it
// at an opacity, "$caption" for a size of the type scale. styleSheet() writes them in.
const char* const styleTemplate = R"(
QWidget { font-family: "Outfit"; }
QLabel { background: transparent; }
QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }

QFrame[card="true"] { background: @surface; border-radius: 16px; }

QPushButton[primary="true"] {
    background: @brand; color: @onColour; font-weight: bold; font-size: $titleLarge;
    border: none; border-radius: 12px; padding: 10px 18px; min-height: 28px;
}
QPushButton[primary="true"]:hover { background: @brandHover; }
QPushButton[primary="true"]:pressed { background: @brandPressed; }
QPushButton[primary="true"]:disabled { background: @brandDisabled; color: @onBrandDisabled; }
QPushButton[primary="true"]:focus { outline: none; border: 2px solid @secondary; }
QPushButton[primary="true"][tone="recovery"] { background: @recovery; }
QPushButton[primary="true"][tone="recovery"]:hover { background: @recoveryHover; }
QPushButton[primary="true"][tone="recovery"]:pressed { background: @recoveryPressed; }
QPushButton[primary="true"][tone="recovery"]:disabled { background: @recoveryDisabled; }
QPushButton[primary="true"][tone="recovery"]:focus { border: 2px solid @recoveryFocus; }

QPushButton[outlined="true"] {
    background: @surface; color: @brand; font-weight: bold; border: 1px solid @brand;
    border-radius: 12px; padding: 9px 16px;
}
QPushButton[outlined="true"]:hover { background: @brandTint; }

QPushButton[link="true"] { background: transparent; border: none; color: @recovery; font-weight: 600; padding: 2px; }
QPushButton[link="true"]:hover { text-decoration: underline; }
QPushButton[link="true"]:focus { text-decoration: underline; }
QPushButton[link="true"][tone="alert"] { color: @alertLink; font-weight: bold; }

QTableView[role="records"] { background: @surface; border: 1px solid @divider; border-radius: 12px; }
QTableView[role="records"] QHeaderView::section {
    background: @brand/0.08; color: @brand; font-weight: bold; border: none; padding: 12px 4px;
}
QTableView[role="records"]::item { padding: 0 10px; }

QLineEdit, QComboBox, QPlainTextEdit, QTextEdit {
    background: @surface; border: 1px solid @border; border-radius: 12px; padding: 11px 12px;
    selection-background-color: @brand; color: @ink;
}
QLineEdit:focus, QComboBox:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 2px solid @brand; padding: 10px 11px; }
QLineEdit[invalid="true"], QComboBox[invalid="true"], QPlainTextEdit[invalid="true"] { border: 1px solid @error; }
QLineEdit[invalid="true"]:focus { border: 2px solid @error; }
QLineEdit:read-only { background: @readOnly; color: @readOnlyInk; }
QLabel[role="fieldError"] { color: @error; font-size: $caption; padding-left: 12px; }
QLabel[role="fieldLabel"] { color: @inkSoft; font-weight: 600; }

QLabel[role="muted"] { color: @muted; }
QLabel[role="pageTitle"] { color: @brand; }
QLabel[role="sectionTitle"] { color: @ink; font-size: $subtitle; font-weight: 600; }
QLabel[role="emptyState"] { color: @muted; font-size: $lead; }
QLabel[role="chip"] { border-radius: 10px; padding: 3px 10px; font-size: $caption; font-weight: 600;
                      color: @inkMid; background: @rule; }
QLabel[role="chip"][tone="success"] { color: @success; background: @successTint; }
QLabel[role="chip"][tone="error"] { color: @errorDeep; background: @errorTint; }
QLabel[role="chip"][tone="warning"] { color: @warningInk; background: @warningTint; }
QLabel[role="caption"] { color: @muted; font-size: $caption; }
QLabel[role="mutedStrong"] { color: @muted; font-weight: 600; }
QLabel[role="faint"] { color: @placeholder; }
QLabel[role="ink"] { color: @ink; }
QLabel[role="rowLabel"] { color: @inkSoft; font-weight: 600; }
QFrame[role="rule"] { background: @rule; }

QPushButton[role="pictureSlot"] {
    background: @page; color: @inkSoft; border: 1px dashed @faint; border-radius: 12px; padding: 8px;
}
QPushButton[role="pictureSlot"]:hover, QPushButton[role="pictureSlot"]:focus { border: 1px dashed @brand; background: @brandTint; }
QPushButton[role="pictureSlot"][invalid="true"] { border: 1px dashed @error; }
QPushButton[role="dateField"] {
    background: @surface; color: @ink; border: 1px solid @border; border-radius: 12px; padding: 11px 12px;
    text-align: left;
}
QPushButton[role="dateField"]:focus { border: 2px solid @brand; padding: 10px 11px; }
QToolButton[role="fieldEye"] { border: none; background: transparent; border-radius: 13px; padding: 0; }
QToolButton[role="fieldEye"]:hover { background: @brandTint; }
QToolButton[role="fieldEye"]:focus { border: 2px solid @brand; }
QToolButton[role="menuButton"]::menu-indicator { image: none; width: 0; }
QToolButton[role="fab"] { background: @brand; border: none; border-radius: 28px; }
QToolButton[role="fab"]:hover { background: @brandHover; }
QToolButton[role="fab"]:focus { border: 2px solid @secondary; }

QWidget[role="titleBar"] { background: @brand; }
QWidget[role="titleBar"][look="rounded"] { border-bottom-left-radius: 18px; border-bottom-right-radius: 18px; }
QWidget[role="titleBar"][look="rounded"] QLabel { font-weight: bold; }
QWidget[role="titleBar"][look="recovery"] { background: @recovery; border-bottom-left-radius: 18px; border-bottom-right-radius: 18px; }
QWidget[role="titleBar"][look="recovery"] QLabel { font-weight: bold; }
QWidget[role="titleBar"] QLabel { color: @onColour; font-size: $title; font-weight: 600; }
QWidget[role="titleBar"] QToolButton { border: none; color: @onColour; background: transparent; border-radius: 18px; }
QWidget[role="titleBar"] QToolButton:hover { background: @onColour/0.15; }

QWidget[role="sideMenu"] { background: @brand; }
QWidget[role="sideMenu"] QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }
QWidget[role="sideMenu"] QScrollBar::handle:vertical { background: @onColour/0.25; border-radius: 3px; min-height: 24px; }
QWidget[role="sideMenu"] QScrollBar::add-line, QWidget[role="sideMenu"] QScrollBar::sub-line { height: 0; }
QWidget[role="sideMenu"] QScrollBar::add-page, QWidget[role="sideMenu"] QScrollBar::sub-page { background: transparent; }
QWidget[role="sideMenu"] QFrame[role="menuDivider"] { background: @onColour/0.24; }
QWidget[role="sideMenu"] QLabel[role="menuLogo"] { background: @surface; border-radius: 42px; }
QWidget[role="sideMenu"] QLabel[role="menuTitle"] { color: @onColour; }
QWidget[role="sideMenu"] QLabel[role="statusChip"] { background: @idleFill; color: @onColour; border-radius: 12px; padding: 5px 12px; }
QWidget[role="sideMenu"] QLabel[role="statusChip"][tone="success"] { background: @success; }
QWidget[role="sideMenu"] QLabel[role="statusChip"][tone="error"] { background: @errorDeep; }

QLabel[role="snack"] { background: @snackbar; color: @onColour; padding: 14px 18px; font-size: $body; }
QLabel[role="snack"][look="floating"] { border-radius: 8px; }
QLabel[role="snack"][look="error"] { background: @error; border-radius: 8px; }
QLabel[role="snack"][look="success"] { background: @success; border-radius: 8px; }
QLabel[role="snack"][look="brand"] { background: @brand; border-radius: 8px; }
QFrame[role="banner"] QLabel { color: @onColour; }

QFrame[role="headline"] QLabel { color: @onColour; }
QFrame[role="headline"] QLabel[role="headlineCaption"] { color: @onColour/0.85; }
QFrame[role="headline"] QLabel[role="headlineNote"] { color: @onColour/0.8; }

QFrame[role="tintPanel"] { background: @brandTint; border-radius: 12px; }
QFrame[role="insetStrip"] { background: @surface; border: 1px solid @divider; border-radius: 8px; }
QFrame[role="greyPanel"] { background: @pageGrey; border-radius: 12px; }
QLabel[role="loadingText"] { color: @brand; }

QFrame[role="viewer"] { background: @ink/0.78; border-radius: 12px; }
QFrame[role="viewerBar"] { background: @ink/0.92; border-top-left-radius: 12px; border-top-right-radius: 12px; }
QFrame[role="viewer"] QToolButton { border: none; border-radius: 18px; padding: 6px; }
QFrame[role="viewer"] QToolButton:hover, QFrame[role="viewer"] QToolButton:focus { background: @onColour/0.16; }
QFrame[role="viewer"] QScrollBar:horizontal { height: 10px; background: transparent; }
QFrame[role="viewer"] QScrollBar:vertical { width: 10px; background: transparent; }
QFrame[role="viewer"] QScrollBar::handle { background: @onColour/0.47; border-radius: 5px; min-width: 32px; min-height: 32px; }
QFrame[role="viewer"] QScrollBar::add-line, QFrame[role="viewer"] QScrollBar::sub-line { width: 0; height: 0; }
QFrame[role="viewer"] QScrollBar::add-page, QFrame[role="viewer"] QScrollBar::sub-page { background: none; }
QFrame[role="viewer"] QLabel[role="viewerTitle"] { color: @onColour; }

QFrame[role="logoBox"] { background: @surface; border-radius: 28px; }
QFrame[role="logoCircle"] { background: @surface; border-radius: 55px; }
QLabel[role="recoveryHeading"] { color: @recovery; }

QPushButton[primary="true"][small="true"] { font-size: $bodyLarge; }
QComboBox[role="formChoice"]::drop-down { border: none; width: 30px; }
QLabel[role="standingWarning"] { color: @standing; font-weight: 600; }
QStackedWidget[role="scanPanel"] { background: @scanPanel; border-radius: 14px; }
QLabel[role="scanUnavailable"] { color: @error; font-weight: 600; }
QLabel[role="scanHint"] { color: @inkMid; }
QLabel[role="scanDone"] { color: @ink; font-size: $title; font-weight: bold; }
QLabel[role="scanDoneCompact"] { color: @ink; font-size: $subtitle; font-weight: bold; }

QListView[role="cardList"] { background: transparent; }
QTableView[role="walletTable"] { background: @surface; alternate-background-color: @rowAlternate; border: 1px solid @divider; border-radius: 12px; }
QTableView[role="walletTable"] QHeaderView::section { background: @brandWash; color: @brand; font-weight: bold; border: none; padding: 10px 8px; }
QFrame[role="summaryCard"] QLabel[role="summaryCaption"] { color: @onColour/0.8; font-size: $caption; }
QFrame[role="summaryCard"] QLabel[role="summaryFigure"] { color: @onColour; font-size: $figure; font-weight: bold; }

QTableView[role="ledger"] { border: 1px solid @divider; border-radius: 10px; }
QTableView[role="ledger"] QHeaderView::section { background: @brandTint; color: @brand; font-weight: bold; border: none; padding: 8px; }
QFrame[role="limitWarning"] { border: 1.5px solid transparent; border-radius: 14px; }
QFrame[role="limitWarning"][level="approaching"] { background: @warningTint; border: 1.5px solid @warningEdge; }
QFrame[role="limitWarning"][level="reached"] { background: @alarmTint; border: 1.5px solid @alarmEdge; }
QFrame[role="limitWarning"][level="premium"] { background: @dangerTint; border: 1.5px solid @dangerEdge; }
QFrame[role="limitWarning"][level="critical"] { background: @criticalTint; border: 1.5px solid @danger; }
QFrame[role="limitWarning"] QLabel[level="approaching"] { color: @warningInk; }
QFrame[role="limitWarning"] QLabel[level="reached"] { color: @alarmDeep; }
QFrame[role="limitWarning"] QLabel[level="premium"] { color: @errorDeep; }
QFrame[role="limitWarning"] QLabel[level="critical"] { color: @criticalDeep; }
QFrame[role="limitWarning"] QLabel[role="warningText"] { color: @warningText; }

QLabel[role="termsBody"] { color: @ink; font-size: 14px; }
QLabel[role="termsHeading"] { color: @brand; font-size: 22px; }
QLabel[role="termsSectionTitle"] { color: @brand; font-weight: bold; font-size: 18px; }
QLabel[role="termsTerm"] { color: @recovery; font-weight: bold; font-size: 16px; }
QLabel[role="termsSubMark"] { color: @infoInk; font-weight: bold; font-size: 14px; padding-top: 2px; }
QLabel[role="termsClauseMark"] { color: @brand; background: @successTint; border-radius: 14px; font-weight: bold; font-size: 12px; }
QLabel[role="termsNumberMark"] { color: @warningInk; background: @warningTint; border-radius: 12px; font-weight: bold; font-size: 11px; }
QWidget[role="termsDot"] { background: @inkSoft; border-radius: 3px; }
QFrame[role="section"] { background: @surface; border-radius: 12px; }
QFrame[role="notice"] { background: @accentBlue/0.08; border: 1px solid @accentBlue/0.5; border-radius: 12px; }
QFrame[role="notice"] QLabel[role="recitalText"] { color: @recovery; font-style: italic; font-weight: 600; font-size: 14px; }
QFrame[role="notice"] QLabel[role="recitalNote"] { color: @infoInk; font-weight: 500; font-size: 14px; }

QPushButton[link="true"][tone="destructive"] { color: @error; font-weight: bold; }
QPdfView { background: @divider; }

QToolTip { background: @ink; color: @onColour; border: none; padding: 4px 8px; }

/* Registration, the party network, offers, celebrations and notifications */
QLabel[role="onBrand"] { color: @onColour; }
QLabel[role="onBrandSoft"] { color: @onColour/0.8; }
QLabel[role="brandText"] { color: @brand; }
QLabel[role="brandStrong"] { color: @brand; font-weight: bold; }
QLabel[role="errorText"] { color: @error; }
QPushButton[link="true"][tone="brand"] { color: @brand; font-weight: bold; padding: 0; }
QPushButton[role="destructive"] {
    background: @error; color: @onColour; font-weight: bold; border: none; border-radius: 8px; padding: 8px 18px;
}
QPushButton[role="destructive"]:focus { border: 2px solid @ink; }
QDialog[role="bottomSheet"] { background: @surface; border-top-left-radius: 16px; border-top-right-radius: 16px; }
QFrame[role="logoCard"] { background: @surface; border-radius: 24px; }
QFrame[role="onBrandCard"] QPushButton {
    background: @surface; color: @brand; border: none; border-radius: 12px; padding: 4px 10px; font-weight: 600;
}
QFrame[role="onBrandCard"] QPushButton:hover { background: @brandTint; }
QFrame[role="onBrandCard"] QPushButton:focus { border: 2px solid @secondary; }
QFrame[role="warningTile"] { background: @warningTint; border-radius: 12px; }
*[role="listRow"] { background: @pageGrey; border: 1px solid @divider; border-radius: 12px; text-align: left; }
*[role="listRow"]:hover, *[role="listRow"]:focus { border: 1px solid @brand; }
QWidget[role="shade"] { background: @ink/0.376471; }
QPushButton[role="pictureSlot"][look="upload"][filled="true"] { border: 2px solid @brand; padding: 0; }
QPushButton[role="pictureSlot"][look="upload"][filled="true"]:focus { border: 2px solid @secondary; }
QPushButton[role="pictureSlot"][look="disc"],
QPushButton[role="pictureSlot"][look="disc"]:hover,
QPushButton[role="pictureSlot"][look="disc"]:focus { border: none; background: transparent; padding: 0; }
)";

// The tokens the sheet names.
const std::pair<const char*, const QColor*> sheetTokens[] = {
    {"accentBlue", &AppTheme::accentBlue},
    {"alarmDeep", &AppTheme::alarmDeep},
    {"alarmEdge", &AppTheme::alarmEdge},
    {"alarmTint", &AppTheme::alarmTint},
    {"alertLink", &AppTheme::alertLink},
    {"border", &AppTheme::border},
    {"brand", &AppTheme::brand},
    {"brandDisabled", &AppTheme::brandDisabled},
    {"brandHover", &AppTheme::brandHover},
    {"brandPressed", &AppTheme::brandPressed},
    {"brandTint", &AppTheme::brandTint},
    {"brandWash", &AppTheme::brandWash},
    {"criticalDeep", &AppTheme::criticalDeep},
    {"criticalTint", &AppTheme::criticalTint},
    {"danger", &AppTheme::danger},
    {"dangerEdge", &AppTheme::dangerEdge},
    {"dangerTint", &AppTheme::dangerTint},
    {"divider", &AppTheme::divider},
    {"error", &AppTheme::error},
    {"errorDeep", &AppTheme::errorDeep},
    {"errorTint", &AppTheme::errorTint},
    {"faint", &AppTheme::faint},
    {"idleFill", &AppTheme::idleFill},
    {"infoInk", &AppTheme::infoInk},
    {"ink", &AppTheme::ink},
    {"inkMid", &AppTheme::inkMid},
    {"inkSoft", &AppTheme::inkSoft},
    {"muted", &AppTheme::muted},
    {"onBrandDisabled", &AppTheme::onBrandDisabled},
    {"onColour", &AppTheme::onColour},
    {"page", &AppTheme::page},
    {"pageGrey", &AppTheme::pageGrey},
    {"placeholder", &AppTheme::placeholder},
    {"readOnly", &AppTheme::readOnly},
    {"readOnlyInk", &AppTheme::readOnlyInk},
    {"recovery", &AppTheme::recovery},
    {"recoveryDisabled", &AppTheme::recoveryDisabled},
    {"recoveryFocus", &AppTheme::recoveryFocus},
    {"recoveryHover", &AppTheme::recoveryHover},
    {"recoveryPressed", &AppTheme::recoveryPressed},
    {"rowAlternate", &AppTheme::rowAlternate},
    {"rule", &AppTheme::rule},
    {"scanPanel", &AppTheme::scanPanel},
    {"secondary", &AppTheme::secondary},
    {"snackbar", &AppTheme::snackbar},
    {"standing", &AppTheme::standing},
    {"success", &AppTheme::success},
    {"successTint", &AppTheme::successTint},
    {"surface", &AppTheme::surface},
    {"warningEdge", &AppTheme::warningEdge},
    {"warningInk", &AppTheme::warningInk},
    {"warningText", &AppTheme::warningText},
    {"warningTint", &AppTheme::warningTint},
};

// The sizes of the type scale the sheet names.
const std::pair<const char*, TextSize> sheetSizes[] = {
    {"caption", TextSize::caption},       {"body", TextSize::body},
    {"bodyLarge", TextSize::bodyLarge},   {"lead", TextSize::lead},
    {"subtitle", TextSize::subtitle},     {"title", TextSize::title},
    {"titleLarge", TextSize::titleLarge}, {"figure", TextSize::figure},
};

// The entry of `table` that `name` names; a name the table lacks is a fault of the sheet.
template <typename Entry, std::size_t N> const Entry& sheetEntry(const Entry (&table)[N], QStringView name) {
    // Names are compared whole and with their case, so "brand" does not find "brandHover". The
    // tables need no sorting, as this is a linear search; if a name stood twice, the first entry
    // would win.
    const auto entry = std::find_if(std::begin(table), std::end(table),
                                    [&](const Entry& entry) { return name == QLatin1String(entry.first); });
    // qFatal ends the program, so the return below never reads past the table. As lightTheme
    // writes the entire sheet at start-up, a misspelt marker shows at the first start, not when
    // some page is opened.
    if (entry == std::end(table))
        qFatal("The style sheet names what the theme does not: %s", qPrintable(name.toString()));
    return *entry;
}

} // namespace

// Labels show their text as it is: a name, message or scan that reads "<b>Bold</b>" or
// "<img src=...>" shows those characters, never markup, whichever screen made the label (Qt's
// default guesses, and would render it). A label that wants markup asks for Qt::RichText and escapes
// what it did not write itself. Labels made for outside text also say Qt::PlainText where they are
// made, so not even a label's first layout, before the style sees it, reads such text as markup.
class AppStyle : public QProxyStyle {
public:
    using QProxyStyle::polish;
    using QProxyStyle::QProxyStyle;

    // The style polishes a widget before it is first shown and again on repolish. Only a label
    // still on Qt::AutoText is changed, so one that chose Qt::RichText or Qt::PlainText keeps its
    // choice; one set back to Qt::AutoText later stays so until its next polish. Subclasses of
    // QLabel are caught as well. The using line above keeps the base class's palette and
    // application overloads of polish visible, which this override would otherwise hide.
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    }
};

// Registers the Indian scripts' fonts once the first frame is on screen: the first paint goes
// through, and the fonts follow in the next turn of the event loop, before anyone can type or open
// a page with names on it.
class AfterFirstFrame : public QObject {
public:
    using QObject::QObject;

    // Installed on the application, so it sees the events of all its objects until the first paint
    // event has been followed up. It runs before the event reaches its receiver, which is why the
    // fonts are not added here: that would hold up the very paint it waits for.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type is tested first, so std::exchange runs for paint events alone. It sets the flag
        // and hands back the old value: the first paint gets false and queues the timer, later
        // ones get true and pass by.
        if (event->type() == QEvent::Paint && !std::exchange(m_queued, true)) {
            // A zero timer fires once control is back in the event loop. With this object as its
            // context, it is dropped if the filter is destroyed first, for example when the
            // application ends early.
            QTimer::singleShot(0, this, [this] {
                AppTheme::addIndianScripts();
                // The work is done once, and destroying the filter also takes it off the
                // application, so later events no longer pass through it.
                deleteLater();
            });
        }
        // The base class answers false, so the paint and all other events go on to their
        // receivers.
        return QObject::eventFilter(watched, event);
    }

private:
    // Needed because more paint events can arrive between the first one and the moment the timer
    // fires.
    bool m_queued = false;
};

// Turns a role into the text that the sheet's [role="..."] selectors compare with. The result
// points at a string literal, so it stays valid for the life of the program.
QLatin1String AppTheme::roleName(Role role) {
    // In the order of the enumeration.
    static const char* const names[] = {
        "titleBar",    "sideMenu",    "banner",       "headline",  "summaryCard", "tintPanel",
        "greyPanel",   "insetStrip",  "viewer",       "viewerBar", "logoBox",     "logoCircle",
        "logoCard",    "scanPanel",   "limitWarning", "section",   "notice",      "bottomSheet",
        "onBrandCard", "warningTile", "listRow",      "shade"};
    // Catches a role added or removed without its name, but not two names in the wrong order.
    // There are 22 names, so shade must have the value 21. It also relies on shade being the last
    // role: one added after it has to take its place here, or its index would lie beyond the
    // array.
    static_assert(std::size(names) == static_cast<std::size_t>(Role::shade) + 1);
    return QLatin1String(names[static_cast<std::size_t>(role)]);
}

// The property is matched by the *[emoji="true"] rule that styleSheet appends at its end. Where
// the machine has no emoji family that rule is absent, and the mark changes nothing.
void AppTheme::markEmoji(QWidget* widget) {
    widget->setProperty("emoji", true);
}

// Stores the role as a dynamic property and nothing more. Qt does not match the sheet's rules
// again when a property changes, so a widget that has already been polished needs repolish after
// this call.
void AppTheme::setRole(QWidget* widget, Role role) {
    widget->setProperty("role", roleName(role));
}

// Makes the style forget what it worked out for the widget and match the rules afresh. Call it
// after changing a property that selectors test, such as role, tone, look, level or invalid. Only
// this widget is handed to the style, not its children, though some rules reach a child through
// its parent's property, like the labels of a title bar with the look "rounded".
void AppTheme::repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    // Polishing again need not repaint, so a repaint is asked for here.
    widget->update();
}

// Starts from the widget's present palette, so its other colours stay. Two roles are set because
// labels draw with WindowText while text fields and item views draw with Text. A colour that a
// sheet rule gives the widget takes precedence over the palette, so this suits widgets whose text
// colour the sheet leaves open.
void AppTheme::setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// The resources live in the static library; a linker may drop their self-registration.
static void loadResources() {
    // The macro declares the resource's initialiser by name and must not be used inside a
    // namespace, so this function stands outside the unnamed one above. Each font loader calls it
    // first, because any of them may be the first to run.
    Q_INIT_RESOURCE(client);
}

// A font that cannot be read costs a warning and no more: its text falls back to another family.
// The loaders mark themselves done regardless, so a failed file is not tried again in the same
// run.
static void addFont(const QString& file) {
    if (QFontDatabase::addApplicationFont(file) < 0)
        qWarning("Font %s could not be loaded", qPrintable(file));
}

static void addFonts(std::initializer_list<const char*> files) {
    for (const char* file : files)
        addFont(QString::fromLatin1(file));
}

// Must run before text is laid out in Outfit. The static's initialiser does the work on the first
// call, and later calls find it done.
void AppTheme::loadFonts() {
    // Once: a font added twice is registered twice.
    static const bool loaded = [] {
        loadResources();
        addFonts({":/fonts/Outfit_400Regular.ttf", ":/fonts/Outfit_600SemiBold.ttf",
                  ":/fonts/Outfit_700Bold.ttf"});
        // Outfit has Latin letters only: a letter it lacks is looked up in these, in this order,
        // before the system's fonts. Naming them costs nothing; their files are registered later.
        QFont::insertSubstitutions(QStringLiteral("Outfit"), indianFamilies());
        return true;
    }();
    Q_UNUSED(loaded);
}

// Builds the family names from the script table, for example "Noto Sans Tamil" from "Tamil", and
// keeps the table's order. The result must equal the names that the font files carry inside, or
// the fallback finds nothing.
QStringList AppTheme::indianFamilies() {
    QStringList families;
    for (const char* script : indianScripts)
        families << QStringLiteral("Noto Sans ") + QLatin1String(script);
    return families;
}

// Registers eighteen files: two for Devanagari, then a regular and a bold face for each of the
// eight other scripts. AfterFirstFrame calls it, and a direct call beforehand does no harm, as the
// later one then does nothing.
void AppTheme::addIndianScripts() {
    static const bool loaded = [] {
        loadResources();
        addDevanagari();
        for (const char* script : indianScripts) {
            // Devanagari was handled by the call above, under a guard of its own; adding its files
            // here would register them a second time.
            if (QLatin1String(script) != QLatin1String("Devanagari"))
                for (const char* face : {"Regular", "Bold"})
                    addFont(QStringLiteral(":/fonts/NotoSans%1-%2.ttf")
                                .arg(QLatin1String(script), QLatin1String(face)));
        }
        return true;
    }();
    Q_UNUSED(loaded);
}

// The name returned is fixed and must match the family inside the font file. It is returned even
// if the file could not be loaded, in which case Qt picks a substitute and icons do not show as
// meant.
QString AppTheme::iconFamily() {
    // Registered when first asked for, not at start: the login page draws its few icons from the
    // font file itself, so only a later page pays for the family.
    static const bool loaded = [] {
        loadResources();
        addFonts({":/fonts/MaterialIcons-Regular.ttf"});
        return true;
    }();
    Q_UNUSED(loaded);
    return QStringLiteral("Material Icons");
}

// Call it once, before the first window is painted: each call installs a new style and another
// filter. The fonts come first because the default font and the sheet both name Outfit.
void AppTheme::lightTheme(QApplication& app) {
    loadFonts();
    // Ownership runs down the chain: the application owns the AppStyle, and the AppStyle owns the
    // Fusion style it wraps. Nothing here has to delete either.
    app.setStyle(new AppStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    // The palette serves what the sheet does not colour. Setting a role without a group covers the
    // active, inactive and disabled states alike, so a disabled widget looks different only where
    // the sheet has a rule for it, as it has for primary buttons.
    QPalette palette;
    palette.setColor(QPalette::Window, page);
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Base, surface);
    palette.setColor(QPalette::AlternateBase, alternateBase);
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    palette.setColor(QPalette::Button, surface);
    palette.setColor(QPalette::ButtonText, brand);
    palette.setColor(QPalette::Highlight, brand);
    palette.setColor(QPalette::HighlightedText, onColour);
    palette.setColor(QPalette::ToolTipBase, ink);
    palette.setColor(QPalette::ToolTipText, onColour);
    palette.setColor(QPalette::Link, recovery);
    app.setPalette(palette);
    app.setFont(font(TextSize::body));
    app.setStyleSheet(styleSheet());
    // The application is the filter's parent, so it is freed even when nothing is ever painted and
    // it never gets to delete itself.
    app.installEventFilter(new AfterFirstFrame(&app));
}

// Kept apart from the other scripts, with its own guard, so Devanagari can be registered early and
// alone; addIndianScripts then calls it again without effect.
void AppTheme::addDevanagari() {
    static const bool loaded = [] {
        loadResources();
        addFonts({":/fonts/NotoSansDevanagari-Regular.ttf", ":/fonts/NotoSansDevanagari-Bold.ttf"});
        return true;
    }();
    Q_UNUSED(loaded);
}

// The enumerator's value is the size in points. styleSheet writes the same number with "pt", so a
// widget given this font and one sized by the sheet come out equal.
QFont AppTheme::font(TextSize size, QFont::Weight weight) {
    QFont font(QStringLiteral("Outfit"), static_cast<int>(size), weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Asking for the family also registers it, so the font is ready when the QFont is made. The size
// is in pixels, not points, so an icon fits a box measured in pixels; it must be above zero, since
// Qt refuses other values.
QFont AppTheme::iconFont(int pixelSize) {
    QFont font(iconFamily());
    font.setPixelSize(pixelSize);
    return font;
}

// Returns the logo fitted into a square of the given side with its proportions kept: a picture of
// 200 by 100 asked for at 50 would come out 50 by 25. It does not register the resources itself;
// lightTheme has done that through loadFonts.
QPixmap AppTheme::logo(int pixelSize) {
    // One cache entry for each size, such as "applogo-50". The cache may drop entries when it
    // fills up, and the size is then scaled again from the picture kept below.
    const QString key = QStringLiteral("applogo-%1").arg(pixelSize);
    QPixmap scaled;
    if (QPixmapCache::find(key, &scaled))
        return scaled;
    // Decoded on the first call and kept at full size, so each new size is scaled from the
    // original and not from an already reduced copy. A failed read is kept too, as a null pixmap,
    // and is not repeated.
    static const QPixmap source = [] {
        // Told the format, the reader goes straight to its decoder; guessing it would first load
        // every image plugin, a few milliseconds the first page can do without.
        QImageReader reader(QStringLiteral(":/images/applogo.png"), "png");
        reader.setAutoDetectImageFormat(false);
        return QPixmap::fromImage(reader.read());
    }();
    scaled = source.scaled(pixelSize, pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmapCache::insert(key, scaled);
    return scaled;
}

// Writes a colour in the sheet's notation: black at 0.5 becomes "rgba(0,0,0,0.5)". The opacity
// runs from 0 to 1 and replaces the colour's own alpha, which is not read. The number has a
// decimal point in every locale, as the sheet's syntax needs.
QString AppTheme::css(const QColor& colour, double alpha) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(alpha);
}

// Copies the template in one pass and replaces each marker on the way. Take "color:
// @onColour/0.8;": the marker is at 7, so "color: " is copied; the name ends at the slash at 16,
// the opacity at the semicolon at 20, and copying resumes there. There is no escape, so a literal
// @ or $ cannot appear in the template, not even in one of its comments.
QString AppTheme::styleSheet() {
    const QString sheet = QString::fromLatin1(styleTemplate);
    QString written;
    // Room for a quarter more text, because values are mostly longer than their markers: "@ink"
    // has 4 characters, its rgba form at least 13. It is an estimate that saves reallocations; the
    // string still grows if it falls short.
    written.reserve(sheet.size() + sheet.size() / 4);
    const auto isMarker = [](QChar c) { return c == QLatin1Char('@') || c == QLatin1Char('$'); };
    // Start of the text not yet copied. Everything before it has been written, either as it stood
    // or as a marker's value.
    qsizetype from = 0;
    for (qsizetype at = 0; at < sheet.size(); ++at) {
        if (!isMarker(sheet[at]))
            continue;
        written += QStringView(sheet).mid(from, at - from);
        qsizetype end = at + 1;
        // A name is the longest run of letters, so "@brandHover" is read whole and never as
        // "@brand" with a rest. Token and size names must therefore consist of letters alone,
        // without digits or hyphens.
        while (end < sheet.size() && sheet[end].isLetter())
            ++end;
        const QStringView name = QStringView(sheet).mid(at + 1, end - at - 1);
        if (sheet[at] == QLatin1Char('$')) {
            written +=
                QString::number(static_cast<int>(sheetEntry(sheetSizes, name).second)) + QLatin1String("pt");
        } else {
            double alpha = 1.0;
            // A slash directly after a colour's name is always taken as the start of an opacity.
            // With no number behind it the conversion gives 0 and the colour turns fully
            // transparent, so keep a space before a comment that follows a colour.
            if (end < sheet.size() && sheet[end] == QLatin1Char('/')) {
                qsizetype number = end + 1;
                while (number < sheet.size() &&
                       (sheet[number].isDigit() || sheet[number] == QLatin1Char('.')))
                    ++number;
                alpha = QStringView(sheet).mid(end + 1, number - end - 1).toDouble();
                end = number;
            }
            // The table holds addresses, so the colour is read now and not when the table was set
            // up.
            written += css(*sheetEntry(sheetTokens, name).second, alpha);
        }
        from = end;
        // The loop's own increment then lands on the first character after the marker, so a second
        // marker directly behind it is found as well.
        at = end - 1;
    }
    // The rest after the last marker, which the loop never copies.
    written += QStringView(sheet).mid(from);
    // A family the machine lacks would stand for whatever font matches it best, which may have
    // letters that Outfit's own fallbacks draw otherwise: then the text is left to those.
#if defined(Q_OS_WIN)
    const QString emoji = QStringLiteral("Segoe UI Emoji");
#elif defined(Q_OS_MACOS)
    const QString emoji = QStringLiteral("Apple Color Emoji");
#else
    const QString emoji = QStringLiteral("Noto Color Emoji");
#endif
    // The family is checked at run time, so fonts must be available by now. The rule names Outfit
    // first, so ordinary letters keep their look and the emoji family supplies what Outfit lacks.
    // Its attribute selector outranks the plain QWidget rule that sets the font for everything
    // else.
    if (QFontDatabase::hasFamily(emoji))
        written += QStringLiteral("*[emoji=\"true\"] { font-family: \"Outfit\", \"%1\"; }\n").arg(emoji);
    return written;
}
