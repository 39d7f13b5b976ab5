// The theme as a user meets it: names in every Indian script drawn in real letters, on screen and in
// a printed list, from the fonts the program carries.
#include "core/csv.h"
#include "core/language.h"
#include "platform/table_print.h"
#include "startup.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QGlyphRun>
#include <QLabel>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Names as customers write them, one per script: a shop's name, with conjuncts and vowel signs
// that the fonts' shaping rules draw, and a person's name whose every letter is a glyph of its own.
struct ScriptName {
    const char* script;
    QString name;
    QString plainName;
};

const QList<ScriptName>& scriptNames() {
    static const QList<ScriptName> names = {
        {"Devanagari", QStringLiteral("गणेश स्टोर"), QStringLiteral("गणेश")},
        {"Bengali", QStringLiteral("গণেশ স্টোর"), QStringLiteral("রতন দাস")},
        {"Tamil", QStringLiteral("கணேஷ் ஸ்டோர்"), QStringLiteral("கமலா")},
        {"Telugu", QStringLiteral("గణేష్ స్టోర్"), QStringLiteral("కమల")},
        {"Gujarati", QStringLiteral("ગણેશ સ્ટોર"), QStringLiteral("ગણેશ")},
        {"Gurmukhi", QStringLiteral("ਗਣੇਸ਼ ਸਟੋਰ"), QStringLiteral("ਕਮਲ")},
        {"Kannada", QStringLiteral("ಗಣೇಶ್ ಸ್ಟೋರ್"), QStringLiteral("ಕಮಲ")},
        {"Malayalam", QStringLiteral("ഗണേഷ് സ്റ്റോർ"), QStringLiteral("കമല")},
        {"Oriya", QStringLiteral("ଗଣେଶ ଷ୍ଟୋର"), QStringLiteral("କମଳ")},
    };
    return names;
}

// What of `text`, laid out in `font` as a label lays it out, is not drawn in a real letter of a
// font the program carries: a run from another font, or the missing-glyph box (glyph 0). Empty
// when everything is.
QString undrawn(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QStringList carried = AppTheme::indianFamilies() << QStringLiteral("Outfit");
    QStringList problems;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (!carried.contains(family, Qt::CaseInsensitive))
            problems << QStringLiteral("a run in \"%1\"").arg(family);
        if (run.glyphIndexes().contains(0))
            problems << QStringLiteral("the missing-glyph box in \"%1\"").arg(family);
    }
    return problems.join(QStringLiteral(", "));
}

// Runs a poppler tool on PDF bytes and returns what it printed.
QString poppler(const QString& tool, const QByteArray& pdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QProcess process;
    QStringList arguments{path};
    if (tool == QStringLiteral("pdftotext"))
        arguments << QStringLiteral("-");
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// WCAG 2.1's relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// A colour at an opacity, laid over an opaque background.
QColor over(const QColor& colour, double alpha, const QColor& background) {
    const auto mix = [&](double top, double bottom) { return top * alpha + bottom * (1 - alpha); };
    return QColor::fromRgbF(float(mix(colour.redF(), background.redF())),
                            float(mix(colour.greenF(), background.greenF())),
                            float(mix(colour.blueF(), background.blueF())));
}

// What WCAG asks of a pair: 4.5:1 for text, 3:1 for large text (18 pt, or 14 pt bold) and for icons
// and other marks that carry meaning.
enum class Kind { Text, LargeText, Icon };

struct Pair {
    const char* use;
    QColor foreground;
    QColor background;
    Kind kind;
    double alpha = 1.0; // of the foreground
};

} // namespace

Q_DECLARE_METATYPE(AppTheme::Role)

class ThemeTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::lightTheme(*qApp); }

    // The start registers none of the scripts' fonts; they come with the first frame on screen.
    void scriptFontsFollowTheFirstFrame() {
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Noto Sans Bengali")));
        QLabel label(scriptNames().first().name);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        for (const QString& family : AppTheme::indianFamilies())
            QTRY_VERIFY2(QFontDatabase::families().contains(family), qPrintable(family));
    }

    // A name in any script, alone or in a line of the Hindi interface, regular and bold.
    void namesDrawnInEveryScript_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        for (const char* language : {"en", "hi"})
            for (const ScriptName& name : scriptNames())
                QTest::addRow("%s %s", language, name.script) << QString::fromLatin1(language) << name.name;
    }
    void namesDrawnInEveryScript() {
        QFETCH(QString, language);
        QFETCH(QString, name);
        if (language == QStringLiteral("hi")) {
            // As a Hindi start does it: the translations, and Devanagari at once.
            static const bool hindi = [] {
                qputenv("PARTY_LANGUAGE", "hi");
                loadChosenLanguage(*qApp);
                return language::chosen() == QStringLiteral("hi");
            }();
            QVERIFY(hindi);
        }
        const QString line = QCoreApplication::translate("Destinations", "Customer Wallet") +
                             QStringLiteral(": ") + name + QStringLiteral(" ₹ 2500");
        if (language == QStringLiteral("hi"))
            QVERIFY2(line.front().script() == QChar::Script_Devanagari, qPrintable(line));
        for (const QFont& font :
             {AppTheme::font(TextSize::body), AppTheme::font(TextSize::bodyLarge, QFont::Bold)}) {
            const QString problems = undrawn(line, font);
            QVERIFY2(problems.isEmpty(), qPrintable(line + QStringLiteral(": ") + problems));
        }
    }

    // A printed list draws the names from fonts embedded in the document, and holds them as text.
    // The document's text maps each drawn glyph back to one letter, so what reads back in typed order
    // is a name whose letters are each a glyph of their own; conjuncts and reordered vowel signs are
    // drawn (the fonts are there) but read back otherwise.
    void printedListCarriesTheNames() {
        QList<QStringList> rows;
        for (const ScriptName& name : scriptNames())
            rows << QStringList{name.plainName, name.name};
        const QByteArray pdf = tableprint::pdf(
            {QStringLiteral("Customers"), QStringLiteral("गणेश स्टोर"), QDateTime::currentDateTime()},
            csv::rowsOf({QStringLiteral("User Name"), QStringLiteral("Shop")}, rows),
            QPageSize(QPageSize::A4));
        const QString text = poppler(QStringLiteral("pdftotext"), pdf);
        for (const ScriptName& name : scriptNames())
            QVERIFY2(text.contains(name.plainName),
                     qPrintable(name.plainName + QStringLiteral(" not in:\n") + text));
        const QStringList fonts = poppler(QStringLiteral("pdffonts"), pdf).split(QLatin1Char('\n'));
        for (const ScriptName& name : scriptNames()) {
            const QString family = QStringLiteral("NotoSans") + QLatin1String(name.script);
            const auto line = std::find_if(fonts.begin(), fonts.end(),
                                           [&](const QString& line) { return line.contains(family); });
            QVERIFY2(line != fonts.end(),
                     qPrintable(family + QStringLiteral(" not in:\n") + fonts.join('\n')));
            // pdffonts' last columns: embedded, subset, to-Unicode (yes or no), object, generation.
            static const QRegularExpression embedded(QStringLiteral(" yes +(yes|no) +(yes|no) +\\d+ +\\d+$"));
            QVERIFY2(embedded.match(*line).hasMatch(), qPrintable(*line));
        }
    }

    // Every text and icon colour the theme lays on a background, read as a user reads it. Marks
    // of a control that cannot be used are left out, as WCAG leaves them out.
    void colourPairsMeetContrast_data() {
        using T = AppTheme;
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("needed");
        const QList<Pair> pairs = {
            {"body text on the page", T::ink, T::page, Kind::Text},
            {"body text on a card or field", T::ink, T::surface, Kind::Text},
            {"field label", T::inkSoft, T::surface, Kind::Text},
            {"muted caption on a card", T::muted, T::surface, Kind::Text},
            {"muted caption on the page", T::muted, T::page, Kind::Text},
            {"empty state on the dashboard's grey", T::muted, T::pageGrey, Kind::Text},
            {"empty state on the customer list", T::muted, T::listPage, Kind::Text},
            {"placeholder in a field", T::placeholder, T::surface, Kind::Text},
            {"faint note on a card", T::placeholder, T::surface, Kind::Text},
            {"table cell", T::inkMid, T::surface, Kind::Text},
            {"scan hint on the scan panel", T::inkMid, T::scanPanel, Kind::Text},
            {"read-only field", T::readOnlyInk, T::readOnly, Kind::Text},
            {"page title and brand text", T::brand, T::page, Kind::Text},
            {"outlined button", T::brand, T::surface, Kind::Text},
            {"table heading on the brand wash", T::brand, T::brandWash, Kind::Text},
            {"ledger heading on the brand tint", T::brand, T::brandTint, Kind::Text},
            {"records heading on the brand at 8%", T::brand, over(T::brand, 0.08, T::surface), Kind::Text},
            {"terms clause mark", T::brand, T::successTint, Kind::Text},
            {"main button, title bar, side menu", T::onColour, T::brand, Kind::Text},
            {"caption on a brand card", T::onColour, T::brand, Kind::Text, 0.8},
            {"recovery button and title bar", T::onColour, T::recovery, Kind::Text},
            {"recovery heading and links", T::recovery, T::surface, Kind::Text},
            {"error snack, destructive button", T::onColour, T::error, Kind::Text},
            {"success snack, active status chip", T::onColour, T::success, Kind::Text},
            {"inactive status chip", T::onColour, T::errorDeep, Kind::Text},
            {"waiting status chip", T::onColour, T::idleFill, Kind::Text},
            {"plain snack", T::onColour, T::snackbar, Kind::Text},
            {"tooltip", T::onColour, T::ink, Kind::Text},
            {"selected text", T::onColour, T::brand, Kind::Text},
            {"field error", T::error, T::surface, Kind::Text},
            {"scanner unavailable", T::error, T::scanPanel, Kind::Text},
            {"standing warning", T::standing, T::surface, Kind::Text},
            {"neutral chip", T::inkMid, T::rule, Kind::Text},
            {"success chip", T::success, T::successTint, Kind::Text},
            {"error chip", T::errorDeep, T::errorTint, Kind::Text},
            {"warning chip", T::warningInk, T::warningTint, Kind::Text},
            {"limit approaching", T::warningInk, T::warningTint, Kind::Text},
            {"limit reached", T::alarmDeep, T::alarmTint, Kind::Text},
            {"premium limit", T::errorDeep, T::dangerTint, Kind::Text},
            {"critical limit", T::criticalDeep, T::criticalTint, Kind::Text},
            {"limit warning text", T::warningText, T::criticalTint, Kind::Text},
            {"terms number mark", T::warningInk, T::warningTint, Kind::Text},
            {"terms sub-clause mark", T::infoInk, T::surface, Kind::Text},
            {"recital note", T::infoInk, over(T::accentBlue, 0.08, T::surface), Kind::Text},
            {"recital text", T::recovery, over(T::accentBlue, 0.08, T::surface), Kind::Text},
            {"printed list heading", T::ink, T::brandWash, Kind::Text},
            {"printed alternate row", T::ink, T::rowAlternate, Kind::Text},
            {"brand icon on a card", T::brand, T::surface, Kind::Icon},
            {"white icon on the brand", T::onColour, T::brand, Kind::Icon},
            {"blue mark on a card", T::accentBlue, T::surface, Kind::Icon},
            {"field focus ring", T::brand, T::surface, Kind::Icon},
            {"button focus ring on the page", T::secondary, T::page, Kind::Icon},
            {"field border when invalid", T::error, T::surface, Kind::Icon},
        };
        for (const Pair& pair : pairs) {
            const QColor foreground = over(pair.foreground, pair.alpha, pair.background);
            QTest::newRow(pair.use) << foreground << pair.background << (pair.kind == Kind::Text ? 4.5 : 3.0);
        }
        // Known exceptions: the product's fixed look sets these, and they stay as they are. They are
        // held to what the fixed colour reaches, so nothing makes them worse.
        QTest::newRow("known exception: \"Register Now\" is pure red on the login form")
            << T::alertLink << T::formPage << 3.0;
        QTest::newRow("known exception: \"Register Now\" is pure red on white")
            << T::alertLink << T::surface << 3.0;
    }
    void colourPairsMeetContrast() {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, needed);
        const double ratio = contrast(foreground, background);
        QVERIFY2(ratio >= needed, qPrintable(QStringLiteral("%1 on %2: %3:1, %4:1 needed")
                                                 .arg(foreground.name(), background.name())
                                                 .arg(ratio, 0, 'f', 2)
                                                 .arg(needed)));
    }

    // The sheet spells no colour (every colour is a token's) and selects no widget by its name: a
    // look belongs to a role any screen may take.
    void sheetNamesNoColourAndNoWidget() {
        const QString sheet = AppTheme::styleSheet();
        QVERIFY2(!sheet.contains(QLatin1Char('#')),
                 qPrintable(sheet.mid(sheet.indexOf(QLatin1Char('#')) - 40, 80)));
        static const QRegularExpression keyword(
            QStringLiteral("(?:color|background|border[a-z-]*)\\s*:[^;}]*\\b(white|black|red|green|blue|"
                           "gr[ae]y|yellow|orange|purple|pink)\\b"));
        const QRegularExpressionMatch match = keyword.match(sheet);
        QVERIFY2(!match.hasMatch(), qPrintable(match.captured()));
    }

    // Each role a screen can set is dressed by the sheet: set on a frame, it gives the frame the
    // look the role names.
    void rolesTakeTheirLook_data() {
        QTest::addColumn<AppTheme::Role>("role");
        QTest::addColumn<QColor>("background");
        QTest::newRow("tint panel") << AppTheme::Role::tintPanel << AppTheme::brandTint;
        QTest::newRow("grey panel") << AppTheme::Role::greyPanel << AppTheme::pageGrey;
        QTest::newRow("warning tile") << AppTheme::Role::warningTile << AppTheme::warningTint;
        QTest::newRow("logo card") << AppTheme::Role::logoCard << AppTheme::surface;
        QTest::newRow("section") << AppTheme::Role::section << AppTheme::surface;
    }
    void rolesTakeTheirLook() {
        QFETCH(AppTheme::Role, role);
        QFETCH(QColor, background);
        QFrame frame;
        AppTheme::setRole(&frame, role);
        frame.resize(80, 60);
        const QImage drawn = frame.grab().toImage();
        // The middle, away from the rounded corners.
        QCOMPARE(drawn.pixelColor(40, 30).name(), background.name());
    }
    void everyRoleIsInTheSheet() {
        const QString sheet = AppTheme::styleSheet();
        for (int role = 0; role <= static_cast<int>(AppTheme::Role::shade); ++role) {
            const QString selector =
                QStringLiteral("[role=\"%1\"]").arg(AppTheme::roleName(static_cast<AppTheme::Role>(role)));
            QVERIFY2(sheet.contains(selector), qPrintable(selector));
        }
    }
};

// Without the machine's own fonts, as on a machine that has none for these scripts: whatever the
// tests see drawn comes from the fonts the program carries.
int main(int argc, char* argv[]) {
    QTemporaryDir fontconfig;
    QFile config(fontconfig.filePath(QStringLiteral("fonts.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><cachedir>%1</cachedir></fontconfig>\n")
                     .arg(fontconfig.path())
                     .toUtf8());
    config.close();
    qputenv("FONTCONFIG_FILE", config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    ThemeTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "theme_tests.moc"
