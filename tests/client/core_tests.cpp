/*
 * Exercises the client's building blocks directly in one process: width classes, list search,
 * stored settings and session, JSON reading, number and date formats, messages, the password
 * field, icons and the registration of desktop services. Table-driven tests come in pairs, where
 * the slot ending in _data fills rows and the slot of the same name runs once for each row. Tests
 * that write settings first call isolateSettings() with a temporary folder, and only then create
 * stores. Expected values are written out by hand, except for the icons, where a second way of
 * drawing supplies them.
 */
#include "app_fixture.h"
#include "core/format.h"
#include "core/json.h"
#include "core/language.h"
#include "core/search_index.h"
#include "core/session_store.h"
#include "core/settings.h"
#include "core/width_class.h"
#include "platform/pickers.h"
#include "shell/messenger.h"
#include "shell/window_memory.h"
#include "startup.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/form_field.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroTask>

#include <memory>
#include <stdexcept>

// The class has no data members, so tests can influence each other only through process-wide
// state: environment variables, the settings location and the test mode of QStandardPaths.
class CoreTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows stand on both sides of each limit. The upper limits are inclusive: 450 is still Mobile
    // and 451 is Tablet, 800 is Tablet and 801 is Desktop.
    void widthClasses_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("0") << 0 << int(WidthClass::Mobile) << false;
        QTest::newRow("450") << 450 << int(WidthClass::Mobile) << false;
        QTest::newRow("451") << 451 << int(WidthClass::Tablet) << false;
        QTest::newRow("800") << 800 << int(WidthClass::Tablet) << false;
        QTest::newRow("801") << 801 << int(WidthClass::Desktop) << true;
        QTest::newRow("1920") << 1920 << int(WidthClass::Desktop) << true;
        // FourK is wider than Desktop yet isDesktop() is false for it, so the desktop range is 801
        // to 1920 and not "801 and up".
        QTest::newRow("1921") << 1921 << int(WidthClass::FourK) << false;
    }
    void widthClasses() {
        QFETCH(int, width);
        QFETCH(int, expected);
        QFETCH(bool, desktop);
        QCOMPARE(int(widthClassOf(width)), expected);
        QCOMPARE(isDesktop(width), desktop);
    }

    // The three list searches share one index: names ignoring case, mobiles (wallet) as typed, and a
    // search can never match across the boundary of two keys.
    void searchIndex_data() {
        // The expected numbers are positions in the order of the add() calls in searchIndex(),
        // counted from 0.
        QTest::addColumn<bool>("emptyShowsAll");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("empty shows all") << true << QString() << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("empty shows none") << false << QString() << QList<int>{};
        // Record 1 has the same surname in Devanagari, which ignoring case does not turn into
        // Latin letters, so only 0 and 2 match.
        QTest::newRow("caseless name") << true << QStringLiteral("SHARMA") << QList<int>{0, 2};
        QTest::newRow("lower query reaches exact key") << true << QStringLiteral("ab12") << QList<int>{1};
        // The key "ab12" was added as exact, so a query in capitals misses it, although the same
        // difference would not matter in a name.
        QTest::newRow("exact key keeps its case") << true << QStringLiteral("AB12") << QList<int>{};
        QTest::newRow("digits") << true << QStringLiteral("98") << QList<int>{0, 2};
        // Record 0 has a name ending in "a" and a mobile starting with "98". Keys simply joined
        // together would contain "a98" and match wrongly.
        QTest::newRow("not across keys") << true << QStringLiteral("a98") << QList<int>{};
        // Typing U+001F between the two parts must not bridge the name and the mobile of record 0
        // either.
        QTest::newRow("separator in query") << true << QStringLiteral("a\u001f9") << QList<int>{};
        QTest::newRow("Devanagari") << true << QStringLiteral("शर्मा") << QList<int>{1};
        QTest::newRow("one character") << true << QStringLiteral("9") << QList<int>{0, 2};
        // "Ravi" is compared without case against the name of record 1, and as typed against the
        // exact keys, none of which contains it.
        QTest::newRow("capitals reach names only") << true << QStringLiteral("Ravi") << QList<int>{1};
        QTest::newRow("capitals miss a lower-case exact key")
            << true << QStringLiteral("Ab12") << QList<int>{};
        // Records 0 and 2 match by name and record 3 by its exact key "S1". Each position comes
        // once, however many times "s" occurs in the record, and in ascending order.
        QTest::newRow("name or mobile, in order") << true << QStringLiteral("S") << QList<int>{0, 2, 3};
        QTest::newRow("key at the end of a record") << true << QStringLiteral("S1") << QList<int>{3};
        QTest::newRow("nothing") << true << QStringLiteral("zzz") << QList<int>{};
    }
    void searchIndex() {
        QFETCH(bool, emptyShowsAll);
        QFETCH(QString, query);
        QFETCH(QList<int>, expected);
        SearchIndex index(emptyShowsAll ? SearchIndex::EmptyQuery::MatchesAll
                                        : SearchIndex::EmptyQuery::MatchesNone);
        // The first list holds keys compared without case, the second keys compared as typed.
        index.add({u"Asha Sharma"}, {u"9876500001"});
        index.add({u"Ravi शर्मा"}, {u"ab12"});
        // This key contains U+001F itself, so the index also has to cope with that character in
        // its data.
        index.add({u"SHARMA & Sons"}, {u"9811\u001f1"});
        index.add({u"Kiran"}, {u"S1"});
        // A record without keys still takes position 4, so the positions stay in step with the
        // list being searched. Only the query that shows all returns it.
        index.add({}, {});
        QCOMPARE(index.matches(query), expected);
    }

    // Two SessionStore objects in turn stand for two runs of the program, with only the stored
    // data shared between them.
    void sessionStoreSurvivesARestart() {
        QTemporaryDir folder;
        // Has to come before the first store is created, or the test would read and write the
        // user's real session.
        isolateSettings(folder.path());
        {
            SessionStore store;
            // read() tells a missing key apart from a stored value, while readOr() puts the
            // caller's text in its place.
            QCOMPARE(store.read(QStringLiteral("user_id")), std::nullopt);
            QCOMPARE(store.readOr(QStringLiteral("user_id"), QStringLiteral("N/A")), QStringLiteral("N/A"));
            store.write(QStringLiteral("user_id"), QStringLiteral("42"));
            store.write(QStringLiteral("name"), QStringLiteral("Shree Ganesh Traders"));
        }
        // A new store, as after a restart, reads what the file on disk holds.
        const SessionStore reopened;
        QCOMPARE(reopened.read(QStringLiteral("user_id")), QStringLiteral("42"));
        QCOMPARE(reopened.read(QStringLiteral("name")), QStringLiteral("Shree Ganesh Traders"));
        // Shows that the data went into the temporary folder. Without this the reads above could
        // also pass from some other location.
        QVERIFY(!QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    // The store's file is its owner's alone, new or left readable by an earlier version, across the
    // temporary file and rename QSettings writes through.
    void sessionStoreIsOwnerOnly_data() {
        QTest::addColumn<bool>("readableBefore");
        QTest::newRow("new store") << false;
        QTest::newRow("store readable by all before") << true;
    }
    void sessionStoreIsOwnerOnly() {
#ifdef Q_OS_WIN
        QSKIP("the session store is a registry key under the user's own hive");
#endif
        QFETCH(bool, readableBefore);
        QTemporaryDir folder;
        isolateSettings(folder.path());
        // The path is asked of QSettings rather than built by hand, so it follows the platform's
        // format and folder rules. The question comes after isolateSettings(), as the answer
        // depends on it.
        const QString path = QSettings(QSettings::defaultFormat(), QSettings::UserScope,
                                       QStringLiteral("PartyFranchise"), QStringLiteral("session"))
                                 .fileName();
        if (readableBefore) {
            // The folder may not exist yet, because so far nothing has been written through
            // QSettings.
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile old(path);
            // The permissions passed to open() apply because this call creates the file.
            QVERIFY(old.open(QIODevice::WriteOnly,
                             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
            // Holds another user_id than the one written next, so the last check shows that the
            // old value was replaced.
            old.write("[General]\nuser_id=7\n");
        }
        SessionStore store;
        store.write(QStringLiteral("user_id"), QStringLiteral("42"));
        // The second write meets a file the store has already written, so the permissions must
        // hold on rewriting as well as on first creation.
        store.write(QStringLiteral("mobile"), QStringLiteral("9876543210"));
        // Only the bits for group and others count. The owner's own bits may vary, except that the
        // file must stay readable to the owner.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(path).permissions() & others, QFile::Permissions());
        QVERIFY(QFileInfo(path).permissions() & QFile::ReadOwner);
        QCOMPARE(store.read(QStringLiteral("user_id")), QStringLiteral("42"));
    }

    // Every value the program keeps lands in one of its two stores, and nowhere else: the window's
    // place, the language and the last save folder in "settings", the session in "session".
    void everyValueInTheTwoStores() {
        QTemporaryDir folder;
        isolateSettings(folder.path());
        // A folder outside the settings folder, so nothing put there can show up among the files
        // listed below.
        QTemporaryDir output;
        {
            // Everything that writes lives in this block and is destroyed at its end, before the
            // stores are opened again for checking.
            QWidget window;
            // Attached before the window is shown and closed, as the geometry has to be stored
            // from those events.
            windowmemory::keep(window);
            Pickers pickers(window);
            // Sets the answer in advance, so pickSaveFile() returns this path without a person
            // choosing it. waitFor() then runs the event loop until the coroutine is done.
            pickers.setNextSaveFile(output.filePath(QStringLiteral("list.csv")));
            QCOMPARE(QCoro::waitFor(pickers.pickSaveFile(QStringLiteral("list.csv"), QString())),
                     output.filePath(QStringLiteral("list.csv")));
            language::save(language::hindi);
            SessionStore().write(SessionStore::partyIdKey, QStringLiteral("42"));
            window.show();
            window.close();
        }
        // Returns a pointer because a QSettings object can be neither copied nor moved.
        const auto store = [](const char* name) {
            return std::make_unique<QSettings>(QSettings::defaultFormat(), QSettings::UserScope,
                                               QStringLiteral("PartyFranchise"), QString::fromLatin1(name));
        };
        const auto settings = store("settings");
        // What is remembered is the folder, not the full path of list.csv.
        QCOMPARE(settings->value(QStringLiteral("export/lastFolder")).toString(), output.path());
        QCOMPARE(settings->value(QStringLiteral("ui/language")).toString(), language::hindi);
        QVERIFY(!settings->value(QStringLiteral("window/geometry")).toByteArray().isEmpty());
        // Written through partyIdKey and read by its literal name, which pins the name on disk.
        // Changing it would lose the session of users already signed in.
        QCOMPARE(store("session")->value(QStringLiteral("user_id")).toString(), QStringLiteral("42"));
        QStringList files;
        // Hidden files are included, so a file with a leading dot would be noticed as well.
        QDirIterator walk(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (walk.hasNext())
            files << QDir(folder.path()).relativeFilePath(walk.next());
        // QDirIterator promises no order. After sorting, session comes before settings, as in the
        // expected list.
        files.sort();
        // Qt's own file dialog keeps its history in QtProject's store whatever the program does.
        files.removeIf([](const QString& file) { return file.startsWith(QStringLiteral("QtProject.")); });
        const QStringList expected = {QDir(folder.path()).relativeFilePath(store("session")->fileName()),
                                      QDir(folder.path()).relativeFilePath(settings->fileName())};
        QCOMPARE(files, expected);
    }

    // Each source is read in two ways: as the text to show and as a number to calculate with.
    void jsonText_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("whole number") << "1500"
                                      << "1500" << 1500.0;
        // The value passes through a double, so the final zero is lost. The next row goes further:
        // 12.0 is shown as "12", without a fraction.
        QTest::newRow("decimal") << "1500.50"
                                 << "1500.5" << 1500.5;
        QTest::newRow("whole decimal") << "12.0"
                                       << "12" << 12.0;
        QTest::newRow("numeric text") << "\"12.5\""
                                      << "12.5" << 12.5;
        // The number is 0 and not 12.5: text that is only partly a number counts as none, while
        // its text form is kept whole.
        QTest::newRow("junk text") << "\"12.5x\""
                                   << "12.5x" << 0.0;
        QTest::newRow("null") << "null"
                              << "" << 0.0;
        // An object still has a text form, its compact JSON, but as a number it is 0.
        QTest::newRow("object") << "{\"a\":1}"
                                << "{\"a\":1}" << 0.0;
        QTest::newRow("negative") << "-250"
                                  << "-250" << -250.0;
        QTest::newRow("huge") << "1e400"
                              << "" << 0.0;
    }
    void jsonText() {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QFETCH(double, number);
        // The last argument turns exceptions off, so 1e400, which no double can hold, gives a
        // discarded value instead of a throw. json::number() must answer 0 for that; its text is
        // left out of the comparison.
        const Json value = Json::parse(source.toStdString(), nullptr, false);
        if (source != QStringLiteral("1e400"))
            QCOMPARE(json::text(value), text);
        QCOMPARE(json::number(value), number);
    }

    // The reader shared by answers and scans: a value, or nothing for text that is not JSON or
    // nests too deep to show safely.
    void jsonReading_data() {
        // The written column matters only where read is true, as there is nothing to write back
        // after a refusal.
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QByteArray>("written"); // the value written back
        // With members sorted by name "a" would come first, so this row fails if the object type
        // stops keeping the order of insertion.
        QTest::newRow("object keeps member order")
            << QByteArray(R"({"b":1,"a":[true,null,"x"],"c":{}})") << true
            << QByteArray(R"({"b":1,"a":[true,null,"x"],"c":{}})");
        // 12.0 must not become 12, and 18446744073709551615 is the largest unsigned 64-bit number,
        // whose digits a double could not keep.
        QTest::newRow("numbers keep their kind") << QByteArray("[12.0,12,-3,18446744073709551615]") << true
                                                 << QByteArray("[12.0,12,-3,18446744073709551615]");
        QTest::newRow("bare value") << QByteArray(" \"₹ 500\" ") << true << QByteArray("\"₹ 500\"");
        QTest::newRow("null") << QByteArray("null") << true << QByteArray("null");
        QTest::newRow("repeated name: first place, last value")
            << QByteArray(R"({"a":1,"b":2,"a":{"c":3}})") << true << QByteArray(R"({"a":{"c":3},"b":2})");
        // The same rule with 40 members and a repetition at the very end: k5 keeps its sixth place
        // but is written back as 99.
        QByteArray many = "{";
        QByteArray manyWritten = "{";
        for (int i = 0; i < 40; ++i) {
            // Every member ends with a comma because the second k5 still follows. The expected
            // text has no such member, so it closes after number 39.
            many += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ',';
            manyWritten += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i == 5 ? 99 : i) +
                           (i < 39 ? "," : "}");
        }
        many += "\"k5\":99}";
        QTest::newRow("repeated name in a large object") << many << true << manyWritten;
        // The limit is inclusive: 64 open brackets are read, and one more is refused. Objects
        // count as levels just as arrays do.
        QTest::newRow("64 levels") << QByteArray(64, '[') + QByteArray(64, ']') << true
                                   << QByteArray(64, '[') + QByteArray(64, ']');
        QTest::newRow("65 levels") << QByteArray(65, '[') + QByteArray(65, ']') << false << QByteArray();
        QTest::newRow("65 levels of objects")
            << QByteArray("{\"a\":").repeated(65) + "1" + QByteArray(65, '}') << false << QByteArray();
        // Depth has to be noticed while reading. A reader that went down one call per level could
        // run out of stack here before it found the brackets unclosed.
        QTest::newRow("200,000 levels, unclosed") << QByteArray(200000, '[') << false << QByteArray();
        QTest::newRow("empty") << QByteArray() << false << QByteArray();
        // The whole input has to be one value; a valid beginning is not enough.
        QTest::newRow("text after the value") << QByteArray("{} x") << false << QByteArray();
        QTest::newRow("number out of range") << QByteArray("1e400") << false << QByteArray();
        // Scanned plain text comes through the same reader and has to give nothing rather than an
        // exception.
        QTest::newRow("scan text") << QByteArray("Contact:- 98765 Amount:- 500") << false << QByteArray();
    }
    void jsonReading() {
        QFETCH(QByteArray, source);
        QFETCH(bool, read);
        QFETCH(QByteArray, written);
        const std::optional<Json> value = json::parse(source.toStdString());
        // Compared first, so that the value is written back only when there is one.
        QCOMPARE(value.has_value(), read);
        if (value)
            QCOMPARE(QByteArray::fromStdString(value->dump()), written);
    }

    // Values that are not a positive whole number leave the timeout at 60 seconds instead of
    // failing the load.
    void timeoutSetting_data() {
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<int>("seconds");
        QTest::newRow("set") << QByteArray("5") << 5;
        QTest::newRow("blanks around") << QByteArray(" 90 ") << 90;
        QTest::newRow("zero keeps the default") << QByteArray("0") << 60;
        QTest::newRow("negative keeps the default") << QByteArray("-3") << 60;
        QTest::newRow("not a number keeps the default") << QByteArray("soon") << 60;
    }
    void timeoutSetting() {
        QFETCH(QByteArray, environment);
        QFETCH(int, seconds);
        qputenv("PARTY_TIMEOUT_SECONDS", environment);
        const AppSettings settings = AppSettings::load();
        // Removed before the comparison, because a failed QCOMPARE leaves the function at once and
        // the variable would then reach later tests.
        qunsetenv("PARTY_TIMEOUT_SECONDS");
        QCOMPARE(settings.timeoutSeconds, seconds);
    }

    // A server's text can be any length; messages show a readable part of it.
    void longMessagesAreCut() {
        QWidget host;
        Messenger messenger(host);
        // 200,007 characters in all: seven for the prefix and its blank, then the brackets.
        const QString longText = QStringLiteral("Error: ") + QString(200000, QLatin1Char('['));
        messenger.showSnack(longText);
        // The limit of 300 includes the ellipsis, so 299 characters of the original remain.
        QCOMPARE(messenger.currentSnack().size(), 300);
        QVERIFY(messenger.currentSnack().startsWith(QStringLiteral("Error: [[[")));
        QVERIFY(messenger.currentSnack().endsWith(QChar(0x2026)));
        // Title and text are both too long, and each is cut separately to the same limit.
        messenger.showBanner(longText, longText, QColor());
        const auto* banner = host.findChild<QFrame*>(QStringLiteral("titledBanner"));
        QVERIFY(banner);
        const QList<QLabel*> texts = banner->findChildren<QLabel*>();
        QCOMPARE(texts.size(), 2);
        for (const QLabel* text : texts)
            QCOMPARE(text->text(), longText.left(299) + QChar(0x2026));
        // A character outside the basic plane (two UTF-16 units) is never split at the cut.
        const QString emoji = QString(298, QLatin1Char('x')) + QStringLiteral("🎉 and more");
        messenger.showBanner(QStringLiteral("Saved"), emoji, QColor());
        // The search returns the first child of that name, so the earlier banner must no longer be
        // found once a new one is shown.
        const auto* second = host.findChild<QFrame*>(QStringLiteral("titledBanner"));
        QVERIFY(second);
        // Labels are listed in the order they were added: index 0 is the title and index 1 the
        // text.
        QCOMPARE(second->findChildren<QLabel*>().value(1)->text(),
                 QString(298, QLatin1Char('x')) + QChar(0x2026));
    }

    // One table serves several functions, with the kind column choosing which one formats() calls.
    void formats_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The last three digits form a group and the rest go in pairs from the right: 1234567
        // gives 567, then 34, then 12.
        QTest::newRow("indian 7 digits") << "indian"
                                         << "1234567"
                                         << "12,34,567";
        QTest::newRow("indian 3 digits") << "indian"
                                         << "999"
                                         << "999";
        QTest::newRow("indian 4 digits") << "indian"
                                         << "1000"
                                         << "1,000";
        QTest::newRow("indian 9 digits") << "indian"
                                         << "123456789"
                                         << "12,34,56,789";
        // Only plain digits are grouped. A decimal point or a letter returns the input unchanged,
        // even where the whole part has four digits.
        QTest::newRow("indian decimals as typed") << "indian"
                                                  << "1500.50"
                                                  << "1500.50";
        QTest::newRow("indian junk as typed") << "indian"
                                              << "12a"
                                              << "12a";
        // The order turns to day first and the seconds are dropped. A blank or a "T" may stand
        // between date and time.
        QTest::newRow("date with blank") << "date"
                                         << "2024-12-31 23:05:00"
                                         << "31-12-2024 23:05";
        QTest::newRow("date with T") << "date"
                                     << "2024-05-01T14:30:00"
                                     << "01-05-2024 14:30";
        // Text that is no date is shown as it came, so the reader still sees what the server sent.
        QTest::newRow("date unparseable") << "date"
                                          << "yesterday"
                                          << "yesterday";
        QTest::newRow("date missing") << "date"
                                      << ""
                                      << "-";
        // A whole number gets ".0" here, with true passed as the second argument, whereas 12.75
        // keeps just the digits it needs.
        QTest::newRow("shortest whole") << "shortest"
                                        << "1250"
                                        << "1250.0";
        QTest::newRow("shortest decimal") << "shortest"
                                          << "12.75"
                                          << "12.75";
        // A shortest form could switch to an exponent at this size, so the row demands plain
        // digits.
        QTest::newRow("shortest big") << "shortest"
                                      << "10000000"
                                      << "10000000.0";
        QTest::newRow("two decimals") << "two"
                                      << "1234.5"
                                      << "1234.50";
        // Rounding gives negative zero, which would print as "-0.00". The sign has to go.
        QTest::newRow("two decimals negative zero") << "two"
                                                    << "-0.001"
                                                    << "0.00";
        QTest::newRow("whole rounds") << "whole"
                                      << "1234.4"
                                      << "1234";
        // A half goes up. Rounding to the even neighbour would give 1234, as 1234 is even.
        QTest::newRow("whole rounds up") << "whole"
                                         << "1234.5"
                                         << "1235";
    }
    void formats() {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        if (kind == QStringLiteral("indian"))
            QCOMPARE(format::indianGrouping(input), expected);
        else if (kind == QStringLiteral("date"))
            QCOMPARE(format::dateTime(input), expected);
        else if (kind == QStringLiteral("shortest"))
            QCOMPARE(format::shortestDecimal(input.toDouble(), true), expected);
        else if (kind == QStringLiteral("two"))
            QCOMPARE(format::twoDecimals(input.toDouble()), expected);
        else
            QCOMPARE(format::wholeNumber(input.toDouble()), expected);
    }

    // Every password field of the client shows and hides its text through this one eye.
    void passwordEye_data() {
        QTest::addColumn<FormField::Eye>("eye");
        QTest::addColumn<bool>("keyboard");
        // The two rows pair each eye style with one way of pressing it, which covers both styles
        // and both inputs without all four combinations.
        QTest::newRow("crossed while hidden, mouse") << FormField::Eye::CrossedWhileHidden << false;
        QTest::newRow("open while hidden, keyboard") << FormField::Eye::OpenWhileHidden << true;
    }
    void passwordEye() {
        QFETCH(FormField::Eye, eye);
        QFETCH(bool, keyboard);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new FormField(QStringLiteral("Password"), QStringLiteral("Enter your password"),
                                    QStringLiteral("lock"), &window);
        // A second input is needed so that Tab has somewhere to go after the eye.
        auto* after = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(after);
        field->setPassword(eye);
        window.show();
        window.activateWindow();
        // Only an active window has a focus widget, so the Tab checks below would fail without
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QLineEdit* edit = field->edit();
        QToolButton* button = field->eyeButton();
        QVERIFY(button);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(button->accessibleName(), QStringLiteral("Show password"));
        QVERIFY(edit->actions().contains(field->eyeAction()));
        // The blank matters for the keyboard row: Space presses the eye there, and the text must
        // come out neither longer nor shorter.
        QTest::keyClicks(edit, QStringLiteral("se cret"));
        // Created after the field is set up, so it counts only the changes made from here on.
        QSignalSpy reported(field, &FormField::passwordShownChanged);

        // The eye sits between the text and the next input in the Tab order.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);

        // Both ways act on the button itself, and Space works because the key event is sent to it
        // directly, wherever the focus is.
        const auto press = [&] {
            if (keyboard)
                QTest::keyClick(button, Qt::Key_Space);
            else
                QTest::mouseClick(button, Qt::LeftButton);
        };
        press();
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        QCOMPARE(button->accessibleName(), QStringLiteral("Hide password"));
        QCOMPARE(button->toolTip(), QStringLiteral("Hide password"));
        QCOMPARE(edit->text(), QStringLiteral("se cret"));
        QCOMPARE(reported.size(), 1);
        // The signal carries the new state, true for shown text.
        QCOMPARE(reported.at(0).at(0).toBool(), true);
        // Kept for comparison after the next press, as the eye has to look different in the two
        // states, whichever style is used.
        const QImage shownIcon = button->icon().pixmap(20).toImage();

        press();
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(button->accessibleName(), QStringLiteral("Show password"));
        QCOMPARE(edit->text(), QStringLiteral("se cret"));
        QCOMPARE(reported.size(), 2);
        QVERIFY(button->icon().pixmap(20).toImage() != shownIcon);

        // A state that keeps the flag sets it back without being told again of its own change.
        field->setPasswordShown(true);
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        QCOMPARE(button->accessibleName(), QStringLiteral("Hide password"));
        QCOMPARE(reported.size(), 2);
    }

    void iconsDrawnFromTheBundledFontMatchTheFontsOwnText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("phone 24") << QStringLiteral("phone") << 24;
        QTest::newRow("lock 20") << QStringLiteral("lock") << 20;
        QTest::newRow("visibility off 18") << QStringLiteral("visibility_off") << 18;
        QTest::newRow("dashboard 22") << QStringLiteral("dashboard") << 22;
    }

    // Icons come from the bundled font file directly; they must be the very pixels the font's
    // own text drawing gives, centred the same way.
    void iconsDrawnFromTheBundledFontMatchTheFontsOwnText() {
        QFETCH(QString, name);
        QFETCH(int, pixelSize);
        // Drawn at twice the size with a pixel ratio of 2, so painting still uses logical units:
        // for 24 the pixmap is 48 by 48 and the text rectangle stays 24 by 24.
        QPixmap expected(pixelSize * 2, pixelSize * 2);
        expected.setDevicePixelRatio(2);
        // A new pixmap has undefined contents, which would show through around the glyph and spoil
        // the comparison.
        expected.fill(Qt::transparent);
        {
            // The block ends the painter before the pixmap is read, since a pixmap should not be
            // converted while it is still being painted on.
            QPainter painter(&expected);
            painter.setFont(AppTheme::iconFont(pixelSize));
            painter.setPen(AppTheme::muted);
            painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, icons::glyph(name));
        }
        // Asks for the logical size at ratio 2, which gives the same 48 by 48 pixels as the
        // expected picture for 24.
        const QImage drawn =
            icons::icon(name, AppTheme::muted, pixelSize).pixmap(QSize(pixelSize, pixelSize), 2).toImage();
        // Images of different formats compare as unequal even with the same picture, so both are
        // brought to one format first.
        QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 expected.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void theDesktopServicesRegisterOnAWorkingMachine() {
        // Test mode keeps the storage and preferences checks out of the real home folder.
        QStandardPaths::setTestModeEnabled(true);
        const QStringList failed = registerPlatformServices(desktopServices());
        // Test mode holds for the whole process, so it is switched off before the comparison,
        // which may leave the function early.
        QStandardPaths::setTestModeEnabled(false);
        QCOMPARE(failed, QStringList());
    }

    // Two services that work surround two that fail, one by throwing and one by returning a
    // reason. The last can only register if the run goes on after both failures.
    void aFailingServiceDoesNotStopStartUp() {
        QStringList registered;
        const QList<PlatformService> services = {
            {QStringLiteral("file-open dialog"),
             [&] {
                 registered << QStringLiteral("file");
                 return QString();
             }},
            {QStringLiteral("image picker"), []() -> QString { throw std::runtime_error("no codec"); }},
            {QStringLiteral("storage directories"), [] { return QStringLiteral("read-only disk"); }},
            {QStringLiteral("preferences store"),
             [&] {
                 registered << QStringLiteral("prefs");
                 return QString();
             }},
        };
        // Has to be announced before the call. The test also fails if the message never comes, so
        // this checks that the log names the service and gives the exception's text as the reason.
        QTest::ignoreMessage(QtInfoMsg, "⚠️ image picker could not be registered: no codec");
        QTest::ignoreMessage(QtInfoMsg, "⚠️ storage directories could not be registered: read-only disk");
        const QStringList failed = registerPlatformServices(services);
        // Failures are listed in the order of the services, and a thrown exception counts the same
        // as a returned reason.
        QCOMPARE(failed,
                 (QStringList{QStringLiteral("image picker"), QStringLiteral("storage directories")}));
        QCOMPARE(registered, (QStringList{QStringLiteral("file"), QStringLiteral("prefs")}));
    }
};

QTEST_MAIN(CoreTests)
#include "core_tests.moc"
