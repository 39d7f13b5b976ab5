// The sales screens' long lists, with 100,000 customers and 50,000 sales of the demo party:
//  - customer list (Sell Manualy): from the answer to the painted frame, and one search keystroke to
//    the painted frame, against a plain substring loop over the same 100,000 names;
//  - sales history: from the answer to the first painted table, against decoding the same body and
//    showing it in a bare QTableView;
//  - export: the 100,000 customers written as a CSV file, by the writer alone and by the whole
//    export as the user runs it (save dialog answered, written in steps through the event loop);
//  - print: 1,000 and 10,000 of the customers laid out as the print preview's PDF;
//  - peak memory of the process.
//   sales_lists PARTY_BACKEND   (starts it with --bench-data 100000,50000 on a temporary folder)
#include "app_context.h"
#include "core/csv.h"
#include "platform/pickers.h"
#include "platform/table_print.h"
#include "screens/sales/all_user.h"
#include "screens/sales/our_purchases.h"
#include "shell/list_export.h"
#include "shell/navigator.h"
#include "theme/app_theme.h"
#include "widgets/search_field.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// Median milliseconds of `runs` calls, each after `prepare` (not timed).
double timed(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    return median(times);
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The least a table of sales can be: the decoded records, six columns of text.
class BareSalesModel : public QAbstractTableModel {
public:
    explicit BareSalesModel(const Json& records)
        : m_records(records) {}
    int rowCount(const QModelIndex& = {}) const override { return int(m_records.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 6; }
    QVariant data(const QModelIndex& index, int role) const override {
        static const char* keys[] = {"billno", "user_name", "user_mobile", "amount", "created_at", "id"};
        if (role != Qt::DisplayRole)
            return {};
        return json::text(json::at(m_records[size_t(index.row())], keys[index.column()]));
    }

private:
    const Json& m_records;
};

QString startBackend(QProcess& backend, const QString& program, const QString& folder) {
    backend.start(program, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), folder,
                            QStringLiteral("--bench-data"), QStringLiteral("100000,50000")});
    QString out;
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 180000 && backend.state() != QProcess::NotRunning) {
        backend.waitForReadyRead(1000);
        out += QString::fromUtf8(backend.readAllStandardOutput());
        const qsizetype at = out.indexOf(QStringLiteral("listening on "));
        if (at >= 0 && out.indexOf(QLatin1Char('\n'), at) > at)
            return out.mid(at + 13)
                .section(QLatin1Char('\n'), 0, 0)
                .section(QLatin1Char(' '), 0, 0)
                .trimmed();
    }
    return {};
}

void customers(AppContext& context) {
    QElapsedTimer open;
    open.start();
    auto* page = new AllUser(context);
    context.navigator().clearAndShow(page);
    if (!QTest::qWaitFor([&] { return !page->state().loading(); }, 120000)) {
        std::printf("customer list: did not load\n");
        return;
    }
    page->repaint();
    const qint64 opened = open.elapsed();
    const double openedPeak = peakMiB();
    const int count = int(page->state().users()->size());

    // The same answer again, from its bytes to the painted frame, with and without a search shown.
    const ApiReply fetched = QCoro::waitFor(context.api().get(QStringLiteral("alluserdata.php")));
    auto answerToFrame = [&] {
        ApiReply reply = Api::decode(fetched.status, "application/json; charset=utf-8", fetched.body);
        page->state().applyUsers(std::move(reply.json["data"]));
        page->repaint();
    };
    SearchField* field = page->searchField();
    const double hintFrame = timed(
        5, [&] { field->clear(); }, answerToFrame);
    const double listFrame = timed(
        5, [&] { field->setText(QStringLiteral("a")); }, answerToFrame);
    std::printf("customer list: %d customers, %.1f MB answer; open to painted %lld ms (backend included), "
                "peak memory once open %.0f MiB\n",
                count, fetched.body.size() / 1e6, opened, openedPeak);
    std::printf(
        "  answer to painted frame: %.1f ms (hint line), %.1f ms (search \"a\" showing its matches)\n",
        hintFrame, listFrame);

    // One keystroke: the field's text changes by one character, the matches are painted.
    QStringList names;
    for (const Json& user : *page->state().users())
        names << json::text(json::at(user, "name"));
    const QStringList queries = {QStringLiteral("s"),  QStringLiteral("sh"),    QStringLiteral("sharma"),
                                 QStringLiteral("98"), QStringLiteral("00042"), QStringLiteral("zzz")};
    double screenTotal = 0;
    double plainTotal = 0;
    for (const QString& query : queries) {
        const double screen = timed(
            9,
            [&] {
                field->setText(query.chopped(1));
                page->repaint();
            },
            [&] {
                field->setText(query);
                page->repaint();
            });
        const double plain = timed(
            9, [] {},
            [&] {
                QList<int> shown;
                for (qsizetype i = 0; i < names.size(); ++i)
                    if (names[i].contains(query, Qt::CaseInsensitive))
                        shown << int(i);
            });
        screenTotal += screen;
        plainTotal += plain;
        std::printf(
            "  keystroke to \"%s\": %6d matches, painted in %6.2f ms; plain scan of the names %6.2f ms\n",
            qPrintable(query), int(page->state().matches().size()), screen, plain);
    }
    std::printf(
        "customer search: %.1f ms over %d keystrokes against a plain scan %.1f ms: ratio %.2fx (goal 1x)\n",
        screenTotal, int(queries.size()), plainTotal, screenTotal / plainTotal);
    std::printf("  peak memory so far (with the benchmark's own copies): %.0f MiB\n", peakMiB());
}

void history(AppContext& context) {
    QElapsedTimer open;
    open.start();
    auto* page = new OurPurchase(context);
    context.navigator().clearAndShow(page);
    if (!QTest::qWaitFor([&] { return !page->state().loading(); }, 120000)) {
        std::printf("sales history: did not load\n");
        return;
    }
    page->repaint();
    const qint64 opened = open.elapsed();
    const double openedPeak = peakMiB();
    const int count = int(page->state().records()->size());

    ApiFields fields{{QStringLiteral("franchise_id"), page->state().partyId()}};
    const ApiReply fetched =
        QCoro::waitFor(context.api().postForm(QStringLiteral("franchise_history.php"), std::move(fields)));
    const double screen = timed(
        5, [] {},
        [&] {
            page->state().applyHistory(
                Api::decode(fetched.status, "application/json; charset=utf-8", fetched.body));
            page->repaint();
        });

    // The bare table: parse the same bytes, show them in a plain QTableView of the same size.
    const double bare = timed(
        5, [] {},
        [&] {
            const Json answer =
                Json::parse(fetched.body.constData(), fetched.body.constData() + fetched.body.size());
            BareSalesModel model(answer["data"]);
            QTableView view;
            view.setModel(&model);
            view.resize(context.window().size());
            view.show();
            view.repaint();
        });
    std::printf("sales history: %d sales, %.1f MB answer; open to painted %lld ms (backend included), "
                "peak memory once open %.0f MiB\n",
                count, fetched.body.size() / 1e6, opened, openedPeak);
    std::printf("sales history: answer to painted table %.1f ms against decode and bare QTableView %.1f ms: "
                "ratio %.2fx (goal 3x)\n",
                screen, bare, screen / bare);
    std::printf("  peak memory so far (with the benchmark's own copies): %.0f MiB\n", peakMiB());
}

} // namespace

// Goal: 100,000 rows in well under a second, the window answering between steps.
void exportRows(AppContext& context) {
    const ApiReply fetched = QCoro::waitFor(context.api().get(QStringLiteral("alluserdata.php")));
    auto users = std::make_shared<const Json>(json::at(fetched.json, "data"));
    csv::Table table;
    table.headers = {QStringLiteral("USER NAME"), QStringLiteral("MOBILE"), QStringLiteral("ID")};
    table.rowCount = qsizetype(users->size());
    table.text = [users](qsizetype row, int column) {
        static const char* keys[] = {"name", "mobile", "id"};
        return json::text(json::at((*users)[size_t(row)], keys[column]));
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("customers.csv"));
    const double writer = timed(
        5, [] {},
        [&] {
            csv::Writer out(table, path);
            out.open();
            while (!out.finished())
                out.writeRows(4000);
            out.commit();
        });
    const double whole = timed(
        5, [&] { context.pickers().setNextSaveFile(path); },
        [&] { QCoro::waitFor(listexport::exportCsv(context, QStringLiteral("customers"), table)); });
    std::printf(
        "export: %lld rows, %.1f MB file; writer %.1f ms, whole export through the event loop %.1f ms: "
        "goal well under 1000 ms\n",
        static_cast<long long>(table.rowCount), QFileInfo(path).size() / 1e6, writer, whole);

    // The same rows laid out and painted as the print preview's PDF, at the two sizes a shop prints.
    for (const qsizetype rows : {qsizetype(1000), qsizetype(10000)}) {
        csv::Table part = table;
        part.rowCount = rows;
        QByteArray pdf;
        const double printed = timed(
            1, [] {},
            [&] {
                pdf = tableprint::pdf({QStringLiteral("All Registered Users"), QStringLiteral("Demo Party"),
                                       QDateTime::currentDateTime()},
                                      part, QPageSize(QPageSize::A4));
            });
        std::printf("print: %lld rows as a %.1f MB PDF in %.0f ms\n", static_cast<long long>(rows),
                    pdf.size() / 1e6, printed);
    }
}

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sales_lists PARTY_BACKEND\n");
        return 2;
    }
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::lightTheme(app);

    QTemporaryDir data;
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QProcess backend;
    const QString baseUrl = startBackend(backend, QString::fromLocal8Bit(argv[1]), data.path());
    if (baseUrl.isEmpty()) {
        std::fprintf(stderr, "party-backend did not start\n");
        return 1;
    }
    {
        AppSettings settings;
        settings.baseUrl = baseUrl;
        AppContext context(settings);
        Json credentials = {{"mobile", "9876543210"}, {"password", "demo1234"}};
        const ApiReply login =
            QCoro::waitFor(context.api().postJson(QStringLiteral("party_login.php"), credentials));
        context.session().write(QStringLiteral("user_id"),
                                json::text(json::at(json::at(login.json, "data"), "id")));
        context.window().resize(1280, 800);
        context.window().show();
        customers(context);
        history(context);
        exportRows(context);
    }
    backend.terminate();
    backend.waitForFinished(10000);
    return 0;
}
