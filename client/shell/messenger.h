#pragma once

#include "core/notice.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>

class QLabel;
class QTimer;
class QWidget;
class QFrame;

// Transient messages over the window: snackbars, shown one after another, and titled banners.
class Messenger : public QObject {
    Q_OBJECT
public:
    enum class Look {
        Default,  // full-width dark bar at the bottom
        Floating, // dark, rounded, floating above the bottom edge
        Success,  // floating, green
        Failure,  // floating, red
        Brand,    // floating, brand colour
    };
    enum class Edge { Top, Bottom };

    explicit Messenger(QWidget& host, QObject* parent = nullptr);

    // A floating snack is `width` pixels wide where the window has room; 0 keeps the usual width.
    void showSnack(const QString& text, Look look = Look::Default, int width = 0);
    // A state's notice: a snackbar, plain in the usual bar, success green, failure red; or, with a
    // title, a banner.
    void tell(const Notice& notice);
    void showBanner(const QString& title, const QString& message, const QColor& background,
                    Edge edge = Edge::Top, int milliseconds = 3000);
    // Closes the banner if one is open; returns whether one was.
    bool closeBanner();

    QString currentSnack() const;
    bool bannerOpen() const;

    // How long each snackbar stays before the next one shows.
    void setSnackDuration(int milliseconds) { m_snackMilliseconds = milliseconds; }

Q_SIGNALS:
    // With the text as given; what is shown stops at 300 characters.
    void snackShown(const QString& text, Messenger::Look look);
    void bannerShown(const QString& title, const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Snack {
        QString text;
        Look look;
        int width;
    };
    void showNext();
    void place();

    QWidget& m_host;
    QQueue<Snack> m_waiting;
    QPointer<QLabel> m_snack;
    Look m_snackLook = Look::Default;
    int m_snackWidth = 0;
    int m_snackMilliseconds = 4000;
    QTimer* m_snackTimer;
    QPointer<QFrame> m_banner;
    Edge m_bannerEdge = Edge::Top;
    QTimer* m_bannerTimer;
};
