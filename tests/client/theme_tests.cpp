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
#include <QGlyphRun>
#include <QLabel>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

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

} // namespace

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
        for (const QFont& font : {AppTheme::font(11), AppTheme::font(12, QFont::Bold)}) {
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
