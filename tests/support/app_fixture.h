#pragma once

#include "app_context.h"
#include "widgets/messenger.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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

    QStringList snacks;
    QStringList banners;
    QStringList logLines() const;
    bool logged(const QString& start) const;

    // Waits until `condition` holds, processing events; fails the test after `timeout` ms.
    template <typename F> [[nodiscard]] bool waitFor(F condition, int timeout = 10000) {
        return QTest::qWaitFor(condition, timeout);
    }

private:
    QTemporaryDir m_settings;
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

} // namespace find

// Applies the theme once per test program, so layouts are measured with the real fonts.
void useAppTheme();
