/*
 * Checks that what a user reads goes through translation, that the language choice is kept, and
 * that a Hindi window still sends English values and prints an English statement. For the first, a
 * translator that brackets the texts it knows is installed before the app is built; the texts of
 * the widget tree are then collected, and brackets, backend data and dates are subtracted. Latin
 * letters still left over are reported as untranslated. The data to subtract comes straight from
 * the running backend's database and the terms resource, gathered once before the tests.
 * Translators and the language variable act on the whole process, so tests that set them take them
 * away again.
 */
#include "app_fixture.h"
#include "backend_process.h"
#include "core/language.h"
#include "page_cases.h"
#include "platform/dialogs.h"
#include "print/statement_pdf.h"
#include "screens/sales/our_purchases.h"
#include "screens/sales/user_purchase.h"
#include "scripted_server.h"
#include "shell/destinations.h"
#include "shell/language_dialog.h"
#include "shell/navigator.h"
#include "shell/screens.h"
#include "widgets/spinner.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <sqlite3.h>

namespace {

// translate() writes these marks, untranslatedRest() strips what stands between them, and the
// tests look for `open` to see that translated text was shown at all.
const QString open = QStringLiteral("⟦");
const QString close = QStringLiteral("⟧");

// Every text the .ts knows, answered wrapped in ⟦…⟧ and a third longer, as a longer language
// would be. A shown text without the brackets did not go through tr(), or is missing from the .ts.
class PseudoTranslator : public QTranslator {
public:
    // In a .ts file a context's name comes before its messages, so the last name read belongs to
    // the sources that follow it. An unreadable file ends the run, since with an empty set no text
    // would count as translated.
    explicit PseudoTranslator(const QString& tsFile) {
        QFile file(tsFile);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(tsFile));
        QXmlStreamReader xml(&file);
        QString context;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("source"))
                m_known.insert(context + QLatin1Char('\x1f') + xml.readElementText());
        }
    }
    // No translation file is loaded into the base class, which would therefore call itself empty;
    // the set has to answer instead.
    bool isEmpty() const override { return m_known.isEmpty(); }
    // A null result makes Qt try the next translator and in the end show the source text, which
    // then stands on the page without brackets. Disambiguation and plural number are ignored.
    QString translate(const char* context, const char* source, const char*, int) const override {
        const QString text = QString::fromUtf8(source);
        if (!m_known.contains(QString::fromUtf8(context) + QLatin1Char('\x1f') + text))
            return {};
        // The padding lies inside the brackets and so goes away with them: "Save PDF", 8
        // characters, gets 2 dots. Placeholders such as %1 stay in the text for the caller to
        // fill.
        return open + text + QString(text.size() / 3, u'·') + close;
    }

private:
    // Keys are context, the character 0x1f, then source. Without the separator, context "ab" with
    // source "c" and context "a" with source "bc" would make the same key.
    QSet<QString> m_known;
};

// Every text value the stand-in backend holds: what a page shows of it is data, never translated.
QStringList databaseTexts(const QString& folder) {
    QStringList texts;
    sqlite3* db = nullptr;
    const QByteArray path = (folder + QStringLiteral("/party.db")).toUtf8();
    // Read-only also means that a wrong path is an error here; SQLite does not create an empty
    // database in its place.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open the demo database");
    QStringList tables;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    for (const QString& table : tables) {
        // The quotes let a table be named like an SQL keyword. Below, the column type is asked
        // before the text is fetched, because sqlite3_column_text() would turn numbers into text
        // as well.
        const QByteArray query = QStringLiteral("SELECT * FROM \"%1\"").arg(table).toUtf8();
        sqlite3_prepare_v2(db, query.constData(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                if (sqlite3_column_type(statement, column) == SQLITE_TEXT)
                    texts << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return texts;
}

// The terms of use are a document shipped as it is, in English, like the printed statement.
void collectJsonTexts(const QJsonValue& value, QStringList& texts) {
    // toArray() and toObject() give an empty container for a value of another kind, so one
    // function walks any shape. Object keys are not collected, and numbers, booleans and nulls add
    // nothing.
    if (value.isString())
        texts << value.toString();
    for (const QJsonValue& item : value.toArray())
        collectJsonTexts(item, texts);
    for (const QJsonValue& item : value.toObject())
        collectJsonTexts(item, texts);
}

// If the resource cannot be read the list is empty, and the terms then count as untranslated
// wherever they are shown.
QStringList termsTexts() {
    QFile file(QStringLiteral(":/content/terms.json"));
    QStringList texts;
    if (file.open(QIODevice::ReadOnly))
        collectJsonTexts(QJsonDocument::fromJson(file.readAll()).object(), texts);
    return texts;
}

// What is left of a shown text once its translated parts, the data in it, dates in en_US form
// (month and day names) and everything that is not a Latin letter are taken out: a left-over word
// is an English text that bypassed translation.
QString untranslatedRest(QString text, const QStringList& data) {
    // Matches innermost brackets only, since none may stand inside the match. The loop below peels
    // nested ones: "⟦Pay ⟦Gold⟧⟧" first loses "⟦Gold⟧", then "⟦Pay ⟧". Nesting comes from a
    // translated text put into a translated template.
    static const QRegularExpression wrapped(QStringLiteral("⟦[^⟦⟧]*⟧"));
    static const QRegularExpression dates(
        QStringLiteral("\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]*\\b|\\b(Mon|Tue|Wed|Thu|"
                       "Fri|Sat|Sun)[a-z]*\\b|"
                       "\\b(AM|PM)\\b"));
    static const QRegularExpression noLetters(QStringLiteral("[^A-Za-z]+"));
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    // Tags go first, or the letters of "<b>" would pass for an English word.
    text.remove(markup);
    for (int round = 0; round < 3 && text.contains(open); ++round)
        text.remove(wrapped);
    // One-character values are skipped, as they would cut up every word with that letter in it. A
    // blank takes the value's place so that its neighbours do not join into a new word. Dates wait
    // until after this loop, because a value that contains a month name has to match whole.
    for (const QString& value : data)
        if (value.size() > 1)
            text.replace(value, QStringLiteral(" "));
    text.remove(dates);
    // With "Gold" in the data, "⟦Total⟧: 1,500 Gold" ends as an empty string, while "Sr. 3" leaves
    // "Sr" and is reported. Only A to Z count, so Hindi text leaves nothing.
    return text.replace(noLetters, QStringLiteral(" ")).trimmed();
}

// The texts a user reads on a page: labels, buttons, placeholders, tabs, table headers.
QStringList shownTexts(QWidget* root) {
    QStringList texts;
    // Texts made only of lowercase letters, digits and underscores, like "arrow_back", are taken
    // for icon names and left out; a plain number or a lowercase single word is left out with
    // them.
    static const QRegularExpression iconName(QStringLiteral("^[a-z_0-9]+$"));
    auto add = [&](const QString& text) {
        if (!text.trimmed().isEmpty() && !iconName.match(text).hasMatch())
            texts << text;
    };
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Visibility is judged relative to the root, so a dialog that was never shown can be read
        // too; dialogTextsGoThroughTranslation() does that with the language dialog.
        if (!widget->isVisibleTo(root))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text());
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            add(edit->placeholderText());
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model())
            for (int column = 0; column < view->model()->columnCount(); ++column)
                add(view->model()->headerData(column, Qt::Horizontal).toString());
    }
    return texts;
}

// Relative to the page as in shownTexts(), so the answer does not depend on whether the window
// itself is on screen.
bool hasVisibleSpinner(QWidget* page) {
    for (Spinner* spinner : page->findChildren<Spinner*>())
        if (spinner->isVisibleTo(page))
            return true;
    return false;
}

// pdftotext's reading of a PDF.
QString pdfText(const QByteArray& pdf) {
    // The two dashes mean standard input and standard output. Closing the write channel is what
    // tells the tool that the PDF is complete; folding the blanks afterwards puts title and table
    // header on one line. A tool that does not start gives an empty string.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-"), QStringLiteral("-")});
    process.write(pdf);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace

// Pages and dialogs are checked against one backend process started for the whole class; the tests
// that need fixed answers or settings of their own bring a ScriptedServer.
class TranslationTests : public QObject {
    Q_OBJECT
    std::unique_ptr<BackendProcess> m_backend;
    QStringList m_data; // the backend's texts and the terms, longest first

private Q_SLOTS:
    void initTestCase() {
        m_backend = std::make_unique<BackendProcess>();
        m_data = databaseTexts(m_backend->dataFolder()) + termsTexts();
        // Longest first, so a name is taken out whole before a shorter value inside it.
        std::sort(m_data.begin(), m_data.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }
    void cleanupTestCase() { m_backend.reset(); }

    void everyShownTextGoesThroughTranslation_data() { pagecases::addRows({400, 1280}); }
    void everyShownTextGoesThroughTranslation() {
        QFETCH(int, page);
        QFETCH(int, width);
        PseudoTranslator pseudo(QStringLiteral(PARTY_TS_FILE));
        QCoreApplication::installTranslator(&pseudo);
        // A failed check returns from the middle of the test, so removal hangs on a guard. It is
        // declared after `pseudo` and before `app`: the app goes first, then the translator is
        // removed, then destroyed.
        const auto removeAfter = qScopeGuard([&] { QCoreApplication::removeTranslator(&pseudo); });

        AppFixture app(m_backend->baseUrl(), {width, 800});
        QVERIFY(app.logInAsDemoParty());
        QWidget* shown = pagecases::all().at(page).make(app.context().screens());
        app.show(shown);
        // Pages load from the backend first; a picture may keep its own spinner, so this only waits.
        (void)app.waitFor([&] { return !hasVisibleSpinner(shown); }, 5000);

        const QStringList texts = shownTexts(&app.window());
        // A page showing no text would have nothing to report and would pass; at least one
        // bracketed text is demanded first.
        QVERIFY(texts.filter(open).size() > 0); // the pseudo-translation is in force
        QStringList bypassing;
        for (const QString& text : texts)
            if (const QString rest = untranslatedRest(text, m_data); !rest.isEmpty())
                bypassing << text;
        bypassing.removeDuplicates();
        QVERIFY2(bypassing.isEmpty(), qPrintable(bypassing.join(QStringLiteral(" | "))));
    }

    // Dialogs are checked as pages are: the language choice, and a confirmation as a shop meets it
    // (deleting a sale). The two language names are each written in their own script on purpose.
    void dialogTextsGoThroughTranslation() {
        PseudoTranslator pseudo(QStringLiteral(PARTY_TS_FILE));
        QCoreApplication::installTranslator(&pseudo);
        const auto removeAfter = qScopeGuard([&] { QCoreApplication::removeTranslator(&pseudo); });
        AppFixture app(m_backend->baseUrl(), {1280, 800});
        QVERIFY(app.logInAsDemoParty());

        QStringList texts;
        const std::unique_ptr<QDialog> language(languageDialog(app.context()));
        texts << shownTexts(language.get());
        // removeAll() returns how many it took out, so this checks that the name appears exactly
        // once and also keeps "English" from being reported below.
        QVERIFY(texts.removeAll(QStringLiteral("English")) == 1);
        QVERIFY(texts.removeAll(QStringLiteral("हिन्दी")) == 1);

        auto* history =
            static_cast<OurPurchase*>(app.context().screens().destination(destinations::salesHistory));
        app.show(history);
        // confirmDelete(0) needs a first row, hence the wait for a list that is loaded and not
        // empty.
        QVERIFY(
            app.waitFor([&] { return !history->state().loading() && !history->state().shown().isEmpty(); }));
        bool asked = false;
        // The texts are read inside the signal, while the dialog is there; the answer prepared
        // below may close it right after.
        connect(&app.context().dialogs(), &Dialogs::presented, this, [&](QDialog* dialog) {
            texts << shownTexts(dialog);
            asked = true;
        });
        // Has to be set before confirmDelete() asks. Rejected declines the deletion.
        app.context().dialogs().setNextAnswer(QDialog::Rejected);
        history->state().confirmDelete(0);
        QVERIFY(app.waitFor([&] { return asked; }));

        QVERIFY(texts.filter(open).size() > 3);
        QStringList bypassing;
        for (const QString& text : std::as_const(texts))
            if (!untranslatedRest(text, m_data).isEmpty())
                bypassing << text;
        QVERIFY2(bypassing.isEmpty(), qPrintable(bypassing.join(QStringLiteral(" | "))));
    }

    // The choice is kept in ui/language for the next start; the environment wins over it, and a
    // language without a translation counts as English.
    void theLanguageDialogSavesTheChoice() {
        ScriptedServer server;
        AppFixture app(server.baseUrl()); // with settings of its own
        // The variable wins over the saved choice, so one inherited from the shell would hide what
        // the dialog saves.
        qunsetenv("PARTY_LANGUAGE");
        QCOMPARE(language::chosen(), language::english);

        QDialog* dialog = languageDialog(app.context());
        dialog->show();
        QAbstractButton* english = find::button(dialog, QStringLiteral("English"));
        QAbstractButton* hindi = find::button(dialog, QStringLiteral("हिन्दी"));
        QVERIFY(english && hindi);
        QVERIFY(english->isChecked());
        QVERIFY(find::shows(dialog,
                            QStringLiteral("The chosen language applies the next time the program starts.")));
        hindi->click();
        QVERIFY(hindi->isChecked());
        find::button(dialog, QStringLiteral("Save"))->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        delete dialog;
        QCOMPARE(language::chosen(), language::hindi);

        // Hindi is the saved choice by now. "en" therefore shows that the environment wins, and
        // "fr" that an unknown language gives English and does not fall back on the saved one.
        const std::pair<const char*, QString> environment[] = {
            {"en", language::english}, {"hi", language::hindi}, {"fr", language::english}};
        for (const auto& [value, chosen] : environment) {
            qputenv("PARTY_LANGUAGE", value);
            QCOMPARE(language::chosen(), chosen);
        }
        qunsetenv("PARTY_LANGUAGE");
    }

    void everyTextHasItsHindi() {
        QFile ts(QStringLiteral(PARTY_TS_FILE));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        const QByteArray content = ts.readAll();
        // An empty file has no unfinished entries either; this line keeps it from passing.
        QVERIFY(content.contains("<message>"));
        QCOMPARE(content.count("type=\"unfinished\""), 0);
    }

    void hindiScreensSendEnglishValues() {
        QVERIFY(language::install(*qApp, language::hindi));
        // The installed translators are found as children of the application, since install()
        // hands back no pointer here. Left in place, they would turn later windows Hindi.
        const auto englishAgain = qScopeGuard([] {
            for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
                QCoreApplication::removeTranslator(translator);
                delete translator;
            }
        });

        ScriptedServer server;
        server.answer(QStringLiteral("/API/fetch_franchise_code.php"),
                      R"({"success":true,"franchise_code":"KIV1001"})");
        server.answer(QStringLiteral("/API/user_purchase.php"), R"({"success":true,"message":"ok"})");
        AppFixture app(server.baseUrl());
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));

        QWidget* login = app.context().screens().login();
        app.show(login);
        QVERIFY(find::button(login, QStringLiteral("लॉगिन")));
        QVERIFY(find::shows(login, QStringLiteral("फिर से स्वागत है 👋")));

        auto* page = new UserPurchase(app.context(), QStringLiteral("1"), QStringLiteral("Aarav Sharma"),
                                      QStringLiteral("9811000001"));
        app.context().navigator().push(page);
        QVERIFY(app.waitFor([&] { return !page->state().franchiseCode().isEmpty(); }));
        QVERIFY(find::button(page, QStringLiteral("जमा करें")));
        auto* item = page->findChild<QComboBox*>();
        QVERIFY(item);
        // If the Hindi name is not in the list, findText() gives -1, the selection is cleared and
        // the next comparison fails.
        item->setCurrentIndex(item->findText(QStringLiteral("गोल्ड")));
        QCOMPARE(item->currentText(), QStringLiteral("गोल्ड"));
        const std::pair<const char*, const char*> typed[] = {{"बिल की राशि", "25000"},
                                                             {"बिल नंबर", "B-77"},
                                                             {"पार्टी कोड", "KIV1001"},
                                                             {"चुकाई गई राशि", "25000"}};
        for (const auto& [field, text] : typed) {
            QLineEdit* edit = find::field(page, QString::fromUtf8(field));
            QVERIFY2(edit, field);
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(find::button(page, QStringLiteral("जमा करें")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return server.count(QStringLiteral("/API/user_purchase.php")) == 1; }));
        const auto fields = server.requests(QStringLiteral("/API/user_purchase.php"))[0].fields();
        // The box shows "गोल्ड" and the request carries "Gold": the translated caption is for
        // display only.
        QVERIFY(fields.contains(std::pair(QStringLiteral("buying_item"), QStringLiteral("Gold"))));

        // The printed statement keeps its English captions whatever the window's language.
        Json records = Json::array();
        records.push_back(
            {{"company_amount", 100}, {"withdraw_amount", 40}, {"created_at", "2026-05-01 10:00:00"}});
        // The Hindi translator is still installed at this point, which is what gives the English
        // captions below their meaning.
        const QString statement = pdfText(statement::kivoraHistoryPdf(records));
        QVERIFY2(
            statement.startsWith(QStringLiteral("Kivora History Sr. Receive Amount Withdraw Amount Date")),
            qPrintable(statement));
    }
};

QTEST_MAIN(TranslationTests)
#include "translation_tests.moc"
