// The customer wallet searching 100,000 customers: from a keystroke to the painted window, against a
// plain substring loop over the same names and mobiles.
//   wallet_search PARTY_BACKEND   (starts it with --bench-data 100000,0 on a temporary folder)
#include "app_context.h"
#include "screens/wallet/our_users.h"

#include "shell/navigator.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wallet_search PARTY_BACKEND\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    AppTheme::lightTheme(app);

    QTemporaryDir data;
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QProcess backend;
    backend.start(QString::fromLocal8Bit(argv[1]),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data.path(),
                   QStringLiteral("--bench-data"), QStringLiteral("100000,0")});
    QString baseUrl;
    QElapsedTimer wait;
    wait.start();
    while (baseUrl.isEmpty() && wait.elapsed() < 120000 && backend.state() != QProcess::NotRunning) {
        backend.waitForReadyRead(1000);
        const QString out = QString::fromUtf8(backend.readAllStandardOutput());
        const qsizetype at = out.indexOf(QStringLiteral("listening on "));
        if (at >= 0)
            baseUrl =
                out.mid(at + 13).section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 0, 0).trimmed();
    }
    if (baseUrl.isEmpty()) {
        std::fprintf(stderr, "party-backend did not start\n");
        return 1;
    }

    int status = 0;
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

        QElapsedTimer load;
        load.start();
        auto* page = new Our_Users(context);
        context.navigator().clearAndShow(page);
        if (!QTest::qWaitFor([&] { return !page->state().loading(); }, 120000)) {
            std::fprintf(stderr, "the customer list did not load\n");
            status = 1;
        } else {
            page->repaint();
            const qint64 loaded = load.elapsed();
            const int customers = int(page->state().shown().size());

            // The plain scan: the same names and mobiles as plain strings, one substring loop.
            QStringList names;
            QStringList mobiles;
            for (const Json& user : *page->state().users()) {
                names << json::text(json::at(user, "username")).toLower();
                mobiles << json::text(json::at(user, "mobile"));
            }
            QLineEdit* field = page->findChild<QLineEdit*>();
            // What a keystroke repaints: the field and the table's rows (the menu and header stay).
            const auto paint = [&] {
                field->repaint();
                page->table().viewport()->repaint();
            };
            // What the event loop does after a keystroke before the user sees its result: a view's
            // layout waiting on a zero timer, the posted events and the window's update requests, which
            // paint and flush all that changed (the rows, the field, the scroll bar), once or, when
            // painting changed more, again. Posted events alone would miss a layout left to the timer.
            const auto settle = [] {
                for (int pass = 0; pass < 3; ++pass) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
            };
            const QStringList queries = {QStringLiteral("a"),   QStringLiteral("Sharma"),
                                         QStringLiteral("98"),  QStringLiteral("00042"),
                                         QStringLiteral("zzz"), QString()};
            double screenTotal = 0;
            double plainTotal = 0;
            std::printf("customers: %d, loaded and painted in %lld ms\n", customers, loaded);
            for (const QString& query : queries) {
                QList<double> screenTimes;
                QList<double> plainTimes;
                QList<double> resetTimes;
                int found = 0;
                // Each query typed into an empty field; clearing, after a search that found nothing.
                const QString before = query.isEmpty() ? QStringLiteral("zzz") : QString();
                for (int run = 0; run < 7; ++run) {
                    field->setText(before);
                    paint();
                    settle();
                    QElapsedTimer timer;
                    timer.start();
                    field->setText(query);
                    settle();
                    screenTimes << timer.nsecsElapsed() / 1e6;

                    timer.restart();
                    page->state().filterUsers(query);
                    resetTimes << timer.nsecsElapsed() / 1e6;
                    timer.restart();
                    const QString lower = query.toLower();
                    QList<int> shown;
                    for (int i = 0; i < names.size(); ++i)
                        if (query.isEmpty() || names[i].contains(lower) || mobiles[i].contains(query))
                            shown << i;
                    plainTimes << timer.nsecsElapsed() / 1e6;
                    found = int(shown.size());
                }
                const double screen = median(screenTimes);
                const double plain = median(plainTimes);
                screenTotal += screen;
                plainTotal += plain;
                std::printf(
                    "  %-8s %6d found: search to painted window %7.2f ms, plain scan %7.2f ms, filter "
                    "and model reset %7.2f ms\n",
                    qPrintable(query.isEmpty() ? QStringLiteral("(clear)") : query), found, screen, plain,
                    median(resetTimes));
            }
            QList<double> paints;
            for (int run = 0; run < 7; ++run) {
                QElapsedTimer timer;
                timer.start();
                paint();
                paints << timer.nsecsElapsed() / 1e6;
            }
            std::printf("  repainting the field and the table alone: %.2f ms\n", median(paints));
            std::printf("customer wallet search, %d queries: %.1f ms against a plain scan %.1f ms, ratio "
                        "%.2fx (goal 1x)\n",
                        int(queries.size()), screenTotal, plainTotal, screenTotal / plainTotal);
        }
    }
    backend.terminate();
    backend.waitForFinished(10000);
    return status;
}
