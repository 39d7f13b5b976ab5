/*
 * Takes over the opening of file URLs through QDesktopServices while the object lives, noting each
 * one's URL, name and bytes.
 */
#include "viewer_stand_in.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>

ViewerStandIn::ViewerStandIn() {
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

ViewerStandIn::~ViewerStandIn() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void ViewerStandIn::open(const QUrl& url) {
    opened << url;
    QFile file(url.toLocalFile());
    names << QFileInfo(file).fileName();
    // An unreadable file adds empty bytes, keeping the lists in step.
    documents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}
