#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Stands in for the system's PDF viewer while it lives: takes every file the program asks the
// system to open, and reads it at once, as a viewer would.
class ViewerStandIn : public QObject {
    Q_OBJECT
public:
    ViewerStandIn();
    ~ViewerStandIn() override;

    QList<QUrl> opened;
    QStringList names;
    QList<QByteArray> documents;

public Q_SLOTS:
    void open(const QUrl& url);
};
