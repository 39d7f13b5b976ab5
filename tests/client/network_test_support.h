// What the party-network screen tests share: the endpoints, the sub-party form and its filling, a
// logo file, pictures as a server sends them, and the dialogs a page presents.
#pragma once

#include "app_fixture.h"
#include "platform/dialogs.h"

#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using Fields = QList<std::pair<QString, QString>>;

inline const QString commissionPath = QStringLiteral("/API/commision_for_subadmin.php");
inline const QString addSubPath = QStringLiteral("/API/addsubfranchise.php");
inline const QString detailsShowPath = QStringLiteral("/API/party_detail_show.php");
inline const QString detailsSavePath = QStringLiteral("/API/party_detail_save.php");
inline const QString subListPath = QStringLiteral("/API/get_subfranchise.php");
inline const QString profilePath = QStringLiteral("/API/onefranchiseshow.php");

inline const QStringList subPartyLabels = {"Party Name",     "Party Code", "Address",    "City",
                                           "State",          "Pincode",    "GST Number", "Mobile Number",
                                           "Contact Person", "Password"};

inline void type(QLineEdit* field, const QString& text) {
    QVERIFY(field);
    field->clear();
    QTest::keyClicks(field, text);
}

inline void fillSubParty(QWidget* page, const QString& name, const QString& mobile, const QString& code) {
    for (const QString& label : subPartyLabels) {
        QString value = QStringLiteral("  ") + label + QStringLiteral(" value ");
        if (label == QLatin1String("Party Name"))
            value = name;
        else if (label == QLatin1String("Mobile Number"))
            value = mobile;
        else if (label == QLatin1String("Party Code"))
            value = code;
        else if (label == QLatin1String("Pincode"))
            value = QStringLiteral("110001");
        type(find::field(page, label), value);
    }
}

// A small real picture file for the logo slot.
inline QString writeLogo(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("shop logo.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(path);
    return path;
}

// Bytes of a real PNG picture, as a server would send it.
inline QByteArray pictureBytes(int side, const QColor& colour, const char* format) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QByteArray pngBytes(int side, const QColor& colour) {
    return pictureBytes(side, colour, "PNG");
}

// The dialog the page asks for next, caught as it is presented.
struct PresentedDialogs {
    explicit PresentedDialogs(Dialogs& dialogs) {
        QObject::connect(&dialogs, &Dialogs::presented, &dialogs,
                         [this](QDialog* dialog) { shown.append(QPointer<QDialog>(dialog)); });
    }
    QList<QPointer<QDialog>> shown;
};
