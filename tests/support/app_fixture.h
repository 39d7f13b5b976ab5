#pragma once

#include "app_context.h"
#include "shell/messenger.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class QMenu;
class ScriptedServer;

// A real AppContext with its window offscreen, pointed at a loopback server, with a session store
// of its own. It records every snackbar and banner and every console line.
class AppFixture {
public:
    explicit AppFixture(const QString& baseUrl, QSize windowSize = {1280, 800});
    ~AppFixture();

    AppContext& context() { return *m_context; }
    AppWindow& window() { return m_context->window(); }
    void resize(int width, int height = 800);

    // Opens a page as the only page of the navigation stack and lets it lay itself out.
    template <typename Page> Page* open() {
        auto* page = new Page(*m_context);
        show(page);
        return page;
    }
    void show(QWidget* page);

    // Logs in as the demo party of `party-backend --demo` and keeps its id in the session, as the
    // login page does.
    [[nodiscard]] bool logInAsDemoParty();

    // Leaves the page on top while the server holds its answer for `path`: shows another page, waits
    // until the left one is gone, lets the answer go and waits until the client has received it.
    // Whatever the closed page would have done with the answer has then happened, or, as it should,
    // not. Returns the page shown instead; null when the page stays alive or the answer never arrives.
    [[nodiscard]] QWidget* leaveWithAnswerInFlight(ScriptedServer& server, const QString& path);

    // Waits until no request of the client is running, then sends one of its own and waits for its
    // answer: whatever the client had sent before has reached the server and been answered by then, so
    // a test can check what was (or was not) sent and shown without waiting a fixed time.
    [[nodiscard]] bool settle();

    QStringList snacks;
    QList<Messenger::Look> snackLooks; // the colour and shape of each snack, in step with `snacks`
    QStringList banners;
    QStringList logLines() const;
    bool logged(const QString& start) const;

    // Waits until `condition` holds, processing events; fails the test after `timeout` ms.
    template <typename F> [[nodiscard]] bool waitFor(F condition, int timeout = 10000) {
        return QTest::qWaitFor(condition, timeout);
    }

private:
    QTemporaryDir m_settings;
    QHash<QString, int> m_finished; // replies received, by path
    std::unique_ptr<AppContext> m_context;
};

// Finding widgets by what the user sees: visible text or accessible name.
namespace find {

QLineEdit* field(QWidget* root, const QString& accessibleName);
QAbstractButton* button(QWidget* root, const QString& text);
QLabel* label(QWidget* root, const QString& text);
// All visible label texts under root, for "is this text on screen" checks.
QStringList visibleTexts(QWidget* root);
bool shows(QWidget* root, const QString& text);
// The column whose header reads `header`, or -1.
int column(const QAbstractItemView* view, const QString& header);

} // namespace find

// Opens the menu of a menu button as a screen reader does, through the button's accessible press
// action, and returns the menu once it shows; null when the button offers no press or no menu opens.
QMenu* openMenu(QAbstractButton* button);

// Clicks the middle of a cell, found by row and column header, as a user would.
[[nodiscard]] bool clickCell(QAbstractItemView* view, int row, const QString& header);

// Points every settings store the program opens at `folder` for the rest of the test program's
// run, so a test writes none of the machine's settings and meets none of another test's. On
// Windows the stores are the registry, shared by every program of the Wine prefix: there they are
// made INI files in the folder instead (the program opens its stores in the default format).
void isolateSettings(const QString& folder);

// Does once per test program what start-up does before the first window: the accessibility guards,
// and the theme, so layouts are measured with the real fonts.
void prepareApplication();
