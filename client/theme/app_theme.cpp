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

#include <initializer_list>
#include <utility>

namespace {

// The scripts the shops' customers write their names in, besides Latin. Devanagari comes first: it
// is also the script of the Hindi interface.
const char* const indianScripts[] = {"Devanagari", "Gujarati", "Gurmukhi", "Bengali",  "Oriya",
                                     "Tamil",      "Telugu",   "Kannada",  "Malayalam"};

const char* const styleSheet = R"(
QWidget { font-family: "Outfit"; }
QLabel { background: transparent; }
QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }

QFrame[card="true"] { background: white; border-radius: 16px; }

QPushButton[primary="true"] {
    background: #0A4D3C; color: white; font-weight: bold; font-size: 16pt;
    border: none; border-radius: 12px; padding: 10px 18px; min-height: 28px;
}
QPushButton[primary="true"]:hover { background: #0E6550; }
QPushButton[primary="true"]:pressed { background: #083B2E; }
QPushButton[primary="true"]:disabled { background: #9DB5AE; color: #F1F5F4; }
QPushButton[primary="true"]:focus { outline: none; border: 2px solid #1D9A6C; }
QPushButton[primary="true"][tone="recovery"] { background: #1A0A72; }
QPushButton[primary="true"][tone="recovery"]:hover { background: #2A1890; }
QPushButton[primary="true"][tone="recovery"]:pressed { background: #12064F; }
QPushButton[primary="true"][tone="recovery"]:disabled { background: #A59FCB; }
QPushButton[primary="true"][tone="recovery"]:focus { border: 2px solid #6C5FD0; }

QPushButton[outlined="true"] {
    background: white; color: #0A4D3C; font-weight: bold; border: 1px solid #0A4D3C;
    border-radius: 12px; padding: 9px 16px;
}
QPushButton[outlined="true"]:hover { background: #EEF5F2; }

QPushButton[link="true"] { background: transparent; border: none; color: #1A0A72; font-weight: 600; padding: 2px; }
QPushButton[link="true"]:hover { text-decoration: underline; }
QPushButton[link="true"]:focus { text-decoration: underline; }
QPushButton[link="true"][tone="alert"] { color: #FF0000; font-weight: bold; }

QTableView[role="records"] { background: white; border: 1px solid #E4E7EC; border-radius: 12px; }
QTableView[role="records"] QHeaderView::section {
    background: rgba(10,77,60,0.08); color: #0A4D3C; font-weight: bold; border: none; padding: 12px 4px;
}
QTableView[role="records"]::item { padding: 0 10px; }

QLineEdit, QComboBox, QPlainTextEdit, QTextEdit {
    background: white; border: 1px solid #D0D5DD; border-radius: 12px; padding: 11px 12px;
    selection-background-color: #1D9A6C; color: #1F2933;
}
QLineEdit:focus, QComboBox:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 2px solid #0A4D3C; padding: 10px 11px; }
QLineEdit[invalid="true"], QComboBox[invalid="true"], QPlainTextEdit[invalid="true"] { border: 1px solid #D32F2F; }
QLineEdit[invalid="true"]:focus { border: 2px solid #D32F2F; }
QLineEdit:read-only { background: #F2F4F5; color: #4A5560; }
QLabel[role="fieldError"] { color: #D32F2F; font-size: 9pt; padding-left: 12px; }
QLabel[role="fieldLabel"] { color: #344054; font-weight: 600; }

QLabel[role="muted"] { color: #667085; }
QLabel[role="pageTitle"] { color: #0A4D3C; }
QLabel[role="sectionTitle"] { color: #1F2933; font-size: 14pt; font-weight: 600; }
QLabel[role="emptyState"] { color: #667085; font-size: 13pt; }
QLabel[role="chip"] { border-radius: 10px; padding: 3px 10px; font-size: 9pt; font-weight: 600;
                      color: #667085; background: #EAECF0; }
QLabel[role="chip"][tone="success"] { color: #2E7D32; background: #E8F5E9; }
QLabel[role="chip"][tone="error"] { color: #D32F2F; background: #FDECEC; }
QLabel[role="chip"][tone="warning"] { color: #E65100; background: #FFF3E0; }
QLabel[role="caption"] { color: #667085; font-size: 9pt; }
QLabel[role="mutedStrong"] { color: #667085; font-weight: 600; }
QLabel[role="faint"] { color: #98A2B3; }
QLabel[role="ink"] { color: #1F2933; }
QLabel[role="rowLabel"] { color: #344054; font-weight: 600; }
QFrame[role="rule"] { background: #EAECF0; }

QPushButton[role="pictureSlot"] {
    background: #F8F9FA; color: #344054; border: 1px dashed #98A2B3; border-radius: 12px; padding: 8px;
}
QPushButton[role="pictureSlot"]:hover, QPushButton[role="pictureSlot"]:focus { border: 1px dashed #0A4D3C; background: #EEF5F2; }
QPushButton[role="pictureSlot"][invalid="true"] { border: 1px dashed #D32F2F; }
QPushButton[role="dateField"] {
    background: white; color: #1F2933; border: 1px solid #D0D5DD; border-radius: 12px; padding: 11px 12px;
    text-align: left;
}
QPushButton[role="dateField"]:focus { border: 2px solid #0A4D3C; padding: 10px 11px; }
QToolButton[role="fieldEye"] { border: none; background: transparent; border-radius: 13px; padding: 0; }
QToolButton[role="fieldEye"]:hover { background: #EEF5F2; }
QToolButton[role="fieldEye"]:focus { border: 2px solid #0A4D3C; }
QToolButton[role="menuButton"]::menu-indicator { image: none; width: 0; }
QToolButton[role="fab"] { background: #0A4D3C; border: none; border-radius: 28px; }
QToolButton[role="fab"]:hover { background: #0E6550; }
QToolButton[role="fab"]:focus { border: 2px solid #1D9A6C; }

QWidget#titleBar { background: #0A4D3C; }
QWidget#titleBar[look="rounded"] { border-bottom-left-radius: 18px; border-bottom-right-radius: 18px; }
QWidget#titleBar[look="rounded"] QLabel { font-weight: bold; }
QWidget#titleBar[look="recovery"] { background: #1A0A72; border-bottom-left-radius: 18px; border-bottom-right-radius: 18px; }
QWidget#titleBar[look="recovery"] QLabel { font-weight: bold; }
QWidget#titleBar QLabel { color: white; font-size: 15pt; font-weight: 600; }
QWidget#titleBar QToolButton { border: none; color: white; background: transparent; border-radius: 18px; }
QWidget#titleBar QToolButton:hover { background: rgba(255,255,255,0.15); }

QWidget#sideMenu { background: #0A4D3C; }
QWidget#sideMenu QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }
QWidget#sideMenu QScrollBar::handle:vertical { background: rgba(255,255,255,0.25); border-radius: 3px; min-height: 24px; }
QWidget#sideMenu QScrollBar::add-line, QWidget#sideMenu QScrollBar::sub-line { height: 0; }
QWidget#sideMenu QScrollBar::add-page, QWidget#sideMenu QScrollBar::sub-page { background: transparent; }
QWidget#sideMenu QFrame[role="menuDivider"] { background: rgba(255,255,255,0.24); }
QWidget#sideMenu QLabel[role="menuLogo"] { background: white; border-radius: 42px; }
QWidget#sideMenu QLabel[role="menuTitle"] { color: white; }
QWidget#sideMenu QLabel[role="statusChip"] { background: #9E9E9E; color: white; border-radius: 12px; padding: 5px 12px; }
QWidget#sideMenu QLabel[role="statusChip"][tone="success"] { background: #2E7D32; }
QWidget#sideMenu QLabel[role="statusChip"][tone="error"] { background: #C62828; }

QLabel[role="snack"] { background: #323232; color: white; padding: 14px 18px; font-size: 11pt; }
QLabel[role="snack"][look="floating"] { border-radius: 8px; }
QLabel[role="snack"][look="error"] { background: #D32F2F; border-radius: 8px; }
QLabel[role="snack"][look="success"] { background: #2E7D32; border-radius: 8px; }
QLabel[role="snack"][look="brand"] { background: #0A4D3C; border-radius: 8px; }
QFrame#titledBanner QLabel { color: white; }

QFrame#headlineCard QLabel { color: white; }
QFrame#headlineCard QLabel[role="headlineCaption"] { color: rgba(255,255,255,0.85); }
QFrame#headlineCard QLabel[role="headlineNote"] { color: rgba(255,255,255,0.8); }

QFrame#videoBox { background: #EEF5F2; border-radius: 12px; }
QFrame#videoAddress { background: white; border: 1px solid #E4E7EC; border-radius: 8px; }
QFrame#detailStrip { background: #F5F5F5; border-radius: 12px; }
QLabel[role="loadingText"] { color: #0A4D3C; }

QFrame#pictureViewer { background: rgba(31,41,51,0.78); border-radius: 12px; }
QFrame#viewerBar { background: rgba(31,41,51,0.92); border-top-left-radius: 12px; border-top-right-radius: 12px; }
QFrame#pictureViewer QToolButton { border: none; border-radius: 18px; padding: 6px; }
QFrame#pictureViewer QToolButton:hover, QFrame#pictureViewer QToolButton:focus { background: rgba(255,255,255,0.16); }
QFrame#pictureViewer QScrollBar:horizontal { height: 10px; background: transparent; }
QFrame#pictureViewer QScrollBar:vertical { width: 10px; background: transparent; }
QFrame#pictureViewer QScrollBar::handle { background: rgba(255,255,255,0.47); border-radius: 5px; min-width: 32px; min-height: 32px; }
QFrame#pictureViewer QScrollBar::add-line, QFrame#pictureViewer QScrollBar::sub-line { width: 0; height: 0; }
QFrame#pictureViewer QScrollBar::add-page, QFrame#pictureViewer QScrollBar::sub-page { background: none; }
QFrame#pictureViewer QLabel[role="viewerTitle"] { color: white; }
QFrame#viewerFailed { background: #F5F5F5; border-radius: 12px; }

QFrame#logoBox { background: white; border-radius: 28px; }
QFrame#logoCircle { background: white; border-radius: 55px; }
QLabel[role="recoveryHeading"] { color: #1A0A72; }

QPushButton[primary="true"][small="true"] { font-size: 12pt; }
QComboBox[role="formChoice"]::drop-down { border: none; width: 30px; }
QLabel[role="standingWarning"] { color: #8B0000; font-weight: 600; }
QStackedWidget#scanPanel { background: #F3F7F5; border-radius: 14px; }
QLabel[role="scanUnavailable"] { color: #D32F2F; font-weight: 600; }
QLabel[role="scanHint"] { color: #475467; }
QLabel[role="scanDone"] { color: #1F2933; font-size: 15pt; font-weight: bold; }
QLabel[role="scanDoneCompact"] { color: #1F2933; font-size: 14pt; font-weight: bold; }

QListView[role="cardList"] { background: transparent; }
QTableView[role="walletTable"] { background: white; alternate-background-color: #F7F9F8; border: 1px solid #E4E7EC; border-radius: 12px; }
QTableView[role="walletTable"] QHeaderView::section { background: #E7F0EC; color: #0A4D3C; font-weight: bold; border: none; padding: 10px 8px; }
QFrame#summaryCard QLabel[role="summaryCaption"] { color: rgba(255,255,255,0.8); font-size: 9pt; }
QFrame#summaryCard QLabel[role="summaryFigure"] { color: white; font-size: 17pt; font-weight: bold; }

QTableView[role="ledger"] { border: 1px solid #E4E7EC; border-radius: 10px; }
QTableView[role="ledger"] QHeaderView::section { background: #EEF5F2; color: #0A4D3C; font-weight: bold; border: none; padding: 8px; }
QFrame#limitWarning { border: 1.5px solid transparent; border-radius: 14px; }
QFrame#limitWarning[level="approaching"] { background: #FFF3E0; border: 1.5px solid #FFB74D; }
QFrame#limitWarning[level="reached"] { background: #FBE9E7; border: 1.5px solid #FF8A65; }
QFrame#limitWarning[level="premium"] { background: #FFEBEE; border: 1.5px solid #EF9A9A; }
QFrame#limitWarning[level="critical"] { background: #FFCDD2; border: 1.5px solid #E53935; }
QFrame#limitWarning QLabel[level="approaching"] { color: #E65100; }
QFrame#limitWarning QLabel[level="reached"] { color: #BF360C; }
QFrame#limitWarning QLabel[level="premium"] { color: #C62828; }
QFrame#limitWarning QLabel[level="critical"] { color: #B71C1C; }
QFrame#limitWarning QLabel[role="warningText"] { color: #3B2A20; }

QLabel[role="termsBody"] { color: #1F2933; font-size: 14px; }
QLabel[role="termsHeading"] { color: #0A4D3C; font-size: 22px; }
QLabel[role="termsSectionTitle"] { color: #0A4D3C; font-weight: bold; font-size: 18px; }
QLabel[role="termsTerm"] { color: #1A0A72; font-weight: bold; font-size: 16px; }
QLabel[role="termsSubMark"] { color: #1E88E5; font-weight: bold; font-size: 14px; padding-top: 2px; }
QLabel[role="termsClauseMark"] { color: #0A4D3C; background: #E8F5E9; border-radius: 14px; font-weight: bold; font-size: 12px; }
QLabel[role="termsNumberMark"] { color: #F57C00; background: #FFF3E0; border-radius: 12px; font-weight: bold; font-size: 11px; }
QWidget[role="termsDot"] { background: #344054; border-radius: 3px; }
QFrame#termsSection { background: white; border-radius: 12px; }
QFrame#recital { background: rgba(30,136,229,0.08); border: 1px solid rgba(30,136,229,0.5); border-radius: 12px; }
QFrame#recital QLabel[role="recitalText"] { color: #1A0A72; font-style: italic; font-weight: 600; font-size: 14px; }
QFrame#recital QLabel[role="recitalNote"] { color: #1E88E5; font-weight: 500; font-size: 14px; }

QPushButton[link="true"][tone="destructive"] { color: #D32F2F; font-weight: bold; }
QPdfView { background: #E4E7EC; }

QToolTip { background: #1F2933; color: white; border: none; padding: 4px 8px; }

/* Registration, the party network, offers, celebrations and notifications */
QLabel[role="onBrand"] { color: white; }
QLabel[role="onBrandSoft"] { color: rgba(255,255,255,0.8); }
QLabel[role="brandText"] { color: #0A4D3C; }
QLabel[role="brandStrong"] { color: #0A4D3C; font-weight: bold; }
QLabel[role="errorText"] { color: #D32F2F; }
QPushButton[link="true"][tone="brand"] { color: #0A4D3C; font-weight: bold; padding: 0; }
QPushButton[role="destructive"] {
    background: #D32F2F; color: white; font-weight: bold; border: none; border-radius: 8px; padding: 8px 18px;
}
QPushButton[role="destructive"]:focus { border: 2px solid #1F2933; }
QDialog#sourceSheet { background: white; border-top-left-radius: 16px; border-top-right-radius: 16px; }
QFrame#logoCard { background: white; border-radius: 24px; }
QFrame#termsBox { background: #EEF5F2; border-radius: 12px; }
QFrame#subPartyCard QPushButton {
    background: white; color: #0A4D3C; border: none; border-radius: 12px; padding: 4px 10px; font-weight: 600;
}
QFrame#subPartyCard QPushButton:hover { background: #EEF5F2; }
QFrame#subPartyCard QPushButton:focus { border: 2px solid #1D9A6C; }
QFrame#walletTile { background: #FFF3E0; border-radius: 12px; }
#documentRow { background: #F5F5F5; border: 1px solid #E4E7EC; border-radius: 12px; text-align: left; }
#documentRow:hover, #documentRow:focus { border: 1px solid #0A4D3C; }
QWidget#drawer { background: rgba(31,41,51,0.376471); }
QPushButton[role="pictureSlot"][look="upload"][filled="true"] { border: 2px solid #0A4D3C; padding: 0; }
QPushButton[role="pictureSlot"][look="upload"][filled="true"]:focus { border: 2px solid #1D9A6C; }
QPushButton[role="pictureSlot"][look="disc"],
QPushButton[role="pictureSlot"][look="disc"]:hover,
QPushButton[role="pictureSlot"][look="disc"]:focus { border: none; background: transparent; padding: 0; }
)";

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

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !std::exchange(m_queued, true)) {
            QTimer::singleShot(0, this, [this] {
                AppTheme::addIndianScripts();
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_queued = false;
};

void AppTheme::repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void AppTheme::setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// The resources live in the static library; a linker may drop their self-registration.
static void loadResources() {
    Q_INIT_RESOURCE(client);
}

static void addFont(const QString& file) {
    if (QFontDatabase::addApplicationFont(file) < 0)
        qWarning("Font %s could not be loaded", qPrintable(file));
}

static void addFonts(std::initializer_list<const char*> files) {
    for (const char* file : files)
        addFont(QString::fromLatin1(file));
}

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

QStringList AppTheme::indianFamilies() {
    QStringList families;
    for (const char* script : indianScripts)
        families << QStringLiteral("Noto Sans ") + QLatin1String(script);
    return families;
}

void AppTheme::addIndianScripts() {
    static const bool loaded = [] {
        loadResources();
        addDevanagari();
        for (const char* script : indianScripts) {
            if (QLatin1String(script) != QLatin1String("Devanagari"))
                for (const char* face : {"Regular", "Bold"})
                    addFont(QStringLiteral(":/fonts/NotoSans%1-%2.ttf")
                                .arg(QLatin1String(script), QLatin1String(face)));
        }
        return true;
    }();
    Q_UNUSED(loaded);
}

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

void AppTheme::lightTheme(QApplication& app) {
    loadFonts();
    app.setStyle(new AppStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    QPalette palette;
    palette.setColor(QPalette::Window, page);
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF4, 0xF7, 0xF6));
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::PlaceholderText, faint);
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::ButtonText, brand);
    palette.setColor(QPalette::Highlight, secondary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, ink);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Link, recovery);
    app.setPalette(palette);
    app.setFont(font(11));
    app.setStyleSheet(QString::fromLatin1(styleSheet));
    app.installEventFilter(new AfterFirstFrame(&app));
}

void AppTheme::addDevanagari() {
    static const bool loaded = [] {
        loadResources();
        addFonts({":/fonts/NotoSansDevanagari-Regular.ttf", ":/fonts/NotoSansDevanagari-Bold.ttf"});
        return true;
    }();
    Q_UNUSED(loaded);
}

QFont AppTheme::font(int pointSize, QFont::Weight weight) {
    QFont font(QStringLiteral("Outfit"), pointSize, weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont AppTheme::iconFont(int pixelSize) {
    QFont font(iconFamily());
    font.setPixelSize(pixelSize);
    return font;
}

QPixmap AppTheme::logo(int pixelSize) {
    const QString key = QStringLiteral("applogo-%1").arg(pixelSize);
    QPixmap scaled;
    if (QPixmapCache::find(key, &scaled))
        return scaled;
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

QString AppTheme::css(const QColor& colour, double alpha) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(alpha);
}
