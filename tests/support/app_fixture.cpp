/*
 * Builds an application context with its window on a given backend URL, and gives tests the means
 * to drive it and read what it shows. A test constructs the fixture, logs in if the page needs it,
 * shows a page, waits with settle, then looks widgets up through the find functions and presses
 * them. Snacks, banners and finished replies are recorded by lambdas connected in the constructor.
 * The captured log is shared by the whole process, so it sits behind a mutex and starts empty with
 * each fixture.
 */
#include "app_fixture.h"

#include "backend_process.h"
#include "platform/qt_workarounds/scroll_area_accessible.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "theme/app_theme.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCoroTask>
#include <QMenu>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSettings>

#include <algorithm>

namespace {

QMutex logMutex;
QStringList capturedLog;
QtMessageHandler previousHandler = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    {
        // The lock ends before the message is passed on: the mutex is not recursive, so a handler
        // that logged in turn would deadlock here.
        const QMutexLocker lock(&logMutex);
        capturedLog << message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void prepareApplication() {
    static bool applied = false;
    // The exchange returns the old value, so only the first call in the process gets in. It needs
    // a QApplication to exist already.
    if (!std::exchange(applied, true)) {
        accessibility::installGuards();
        AppTheme::lightTheme(*qApp);
    }
}

void isolateSettings(const QString& folder) {
#ifdef Q_OS_WIN
    // On Windows the native format is the registry, which setPath cannot redirect; INI files
    // follow the folder.
    QSettings::setDefaultFormat(QSettings::IniFormat);
#endif
    QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope, folder);
}

AppFixture::AppFixture(const QString& baseUrl, QSize windowSize) {
    prepareApplication();
    // Comes before the context is built, because setPath does not affect QSettings objects that
    // already exist.
    isolateSettings(m_settings.path());
    {
        const QMutexLocker lock(&logMutex);
        capturedLog.clear();
    }
    // Installed once per process. A second installation would hand capture back as its own
    // previous handler, and the first message would then recurse without end.
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(capture);
    AppSettings settings;
    settings.baseUrl = baseUrl;
    m_context = std::make_unique<AppContext>(settings);
    QObject::connect(&m_context->messenger(), &Messenger::snackShown, &m_context->messenger(),
                     [this](const QString& text, Messenger::Look look) {
                         snacks << text;
                         snackLooks << look;
                     });
    QObject::connect(&m_context->messenger(), &Messenger::bannerShown, &m_context->messenger(),
                     [this](const QString& title, const QString& message) {
                         banners << title + QLatin1Char('\n') + message;
                     });
    // Counts the replies the client has received, for leaveWithAnswerInFlight.
    auto* network = m_context->api().findChild<QNetworkAccessManager*>();
    Q_ASSERT(network);
    // Keyed by the URL's path alone, so requests that differ only in their query share one count.
    QObject::connect(network, &QNetworkAccessManager::finished, network,
                     [this](QNetworkReply* reply) { ++m_finished[reply->url().path()]; });
    window().resize(windowSize);
    window().show();
    // Keyboard shortcuts (Esc, F5) only reach the active window.
    window().activateWindow();
    if (!QTest::qWaitForWindowActive(&window()))
        qWarning("The test window did not become active");
}

AppFixture::~AppFixture() {
    // Destroyed here, before the fixture's own members, because the connected lambdas write to
    // those members through this.
    m_context.reset();
    QApplication::processEvents();
}

void AppFixture::resize(int width, int height) {
    window().resize(width, height);
    QApplication::processEvents();
}

void AppFixture::show(QWidget* page) {
    m_context->navigator().clearAndShow(page);
    QApplication::processEvents();
}

bool AppFixture::logInAsDemoParty() {
    const Json credentials = {{"mobile", BackendProcess::demoMobile.toStdString()},
                              {"password", BackendProcess::demoPassword.toStdString()}};
    const ApiReply login =
        QCoro::waitFor(context().api().postJson(QStringLiteral("party_login.php"), credentials));
    if (!login.success())
        return false;
    context().session().write(QStringLiteral("user_id"),
                              json::text(json::at(json::at(login.json, "data"), "id")));
    return true;
}

// Waits in two steps: first until no reply is running, which holds at once if there are none, then
// for one more request sent after that. Any answer to it will do, as the callback ignores the
// result. False means that one of the waits ran out.
bool AppFixture::settle() {
    // Replies stay children of the network manager while they run.
    auto* network = m_context->api().findChild<QNetworkAccessManager*>();
    const auto idle = [network] {
        const QList<QNetworkReply*> replies = network->findChildren<QNetworkReply*>();
        return std::none_of(replies.begin(), replies.end(),
                            [](QNetworkReply* reply) { return reply->isRunning(); });
    };
    if (!waitFor(idle))
        return false;
    bool answered = false;
    auto sent = m_context->api().get(QStringLiteral("test_settle.php")).then([&answered](const ApiReply&) {
        answered = true;
    });
    return waitFor([&] { return answered; });
}

// The order matters: the old page must be destroyed before the server releases its answer, so that
// the answer arrives with its page gone. Returns the page shown instead, or null if either wait
// runs out.
QWidget* AppFixture::leaveWithAnswerInFlight(ScriptedServer& server, const QString& path) {
    const QPointer<QWidget> left = m_context->navigator().top();
    // Taken before the release, so earlier replies on this path don't count: with 2 received so
    // far, the wait below ends at 3.
    const int received = m_finished.value(path);
    auto* elsewhere = new QWidget;
    show(elsewhere);
    if (!waitFor([&] { return left.isNull(); }))
        return nullptr;
    server.release();
    if (!waitFor([&] { return m_finished.value(path) > received; }))
        return nullptr;
    // The reply's own handlers ran with it; what they posted runs now.
    QApplication::processEvents();
    return elsewhere;
}

QStringList AppFixture::logLines() const {
    // Returns a copy made under the lock, so callers can go through it while other messages are
    // being logged.
    const QMutexLocker lock(&logMutex);
    return capturedLog;
}

bool AppFixture::logged(const QString& start) const {
    for (const QString& line : logLines())
        if (line.startsWith(start))
            return true;
    return false;
}

namespace find {

// Visibility is judged relative to root, so a field is found even if root itself is not on screen,
// but not if it or a parent below root is hidden. The first match wins, and null means none.
QLineEdit* field(QWidget* root, const QString& accessibleName) {
    for (QLineEdit* edit : root->findChildren<QLineEdit*>())
        if (edit->accessibleName() == accessibleName && edit->isVisibleTo(root))
            return edit;
    return nullptr;
}

// Matches the whole text, including any mnemonic ampersand, or else the accessible name, which is
// how a button with only an icon can be found.
QAbstractButton* button(QWidget* root, const QString& text) {
    for (QAbstractButton* candidate : root->findChildren<QAbstractButton*>())
        if ((candidate->text() == text || candidate->accessibleName() == text) &&
            candidate->isVisibleTo(root))
            return candidate;
    return nullptr;
}

QLabel* label(QWidget* root, const QString& text) {
    for (QLabel* candidate : root->findChildren<QLabel*>())
        if (candidate->text() == text && candidate->isVisibleTo(root))
            return candidate;
    return nullptr;
}

QStringList visibleTexts(QWidget* root) {
    QStringList texts;
    for (QLabel* candidate : root->findChildren<QLabel*>())
        if (candidate->isVisibleTo(root))
            texts << candidate->text();
    return texts;
}

// Compares whole labels: "Total" is not found in a label reading "Total: 5".
bool shows(QWidget* root, const QString& text) {
    return visibleTexts(root).contains(text);
}

// Gives -1 when the view has no model or no column has this header.
int column(const QAbstractItemView* view, const QString& header) {
    const QAbstractItemModel* model = view->model();
    for (int column = 0; model && column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString() == header)
            return column;
    return -1;
}

} // namespace find

bool clickCell(QAbstractItemView* view, int row, const QString& header) {
    const int column = find::column(view, header);
    // A view without a model stops at the first test, since its column is -1, so the model is not
    // dereferenced.
    if (column < 0 || row >= view->model()->rowCount())
        return false;
    const QModelIndex index = view->model()->index(row, column);
    // Scrolled first because visualRect is in viewport coordinates, and a cell out of view would
    // put the click outside the viewport.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    return true;
}

// Presses the button through its accessibility interface, then waits for a popup that is a QMenu;
// another kind of popup doesn't count. Null if the button is null, offers no press action or opens
// no menu in time.
QMenu* openMenu(QAbstractButton* button) {
    QAccessibleInterface* iface = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return nullptr;
    actions->doAction(QAccessibleActionInterface::pressAction());
    if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }))
        return nullptr;
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}
