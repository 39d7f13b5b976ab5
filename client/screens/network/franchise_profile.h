#pragma once

#include "core/json.h"
#include "core/notice.h"
#include "core/width_class.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class Api;
class AppContext;
class SessionStore;
class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ReflowGrid;
class Scaffold;
class WebPicture;

// One cell of the details grid: a member of the party record with its caption.
struct ProfileDetail {
    QString member;
    QString caption;
    QString value;
};

// A document row: shown when its number is known; `picture` is empty when there is nothing to open.
struct ProfileDocument {
    QString title;
    QString number;
    QString picture;
};

class FranchiseProfileState : public QObject {
    Q_OBJECT
public:
    FranchiseProfileState(Api& api, SessionStore& session, QObject* parent = nullptr);

    QString partyId() const { return m_partyId; }
    bool loading() const { return m_loading; }
    // The party record of the last good load; null before one.
    const Json& record() const { return m_record; }
    const QList<Json>& wallet() const { return m_wallet; }

    // The caption of a member: its own name when the table does not know it.
    static QString caption(const QString& member);
    static bool hidden(const QString& member);
    // The members that are not hidden, in the record's own order; a null value reads "null".
    static QList<ProfileDetail> details(const Json& record);
    // A picture member as a backend path or address, or empty text for none: missing, null, blank
    // or the text "null" in any letter case.
    static QString picturePath(const Json& record, const char* key);
    // "PAN Card" then "Aadhar Card", each only when its number is present and not null.
    static QList<ProfileDocument> documents(const Json& record);
    // "150 Points" ("0 Points" when missing) and "Joined: 05-03-2024" of one wallet record.
    static QString points(const Json& wallet);
    static QString joined(const Json& wallet);

    void getUserId();
    QCoro::Task<> fetchFranchiseDetails(QString id);
    // Loads again unless no party is known.
    void reload();

Q_SIGNALS:
    // What the user is told.
    void told(const Notice& notice);
    void changed();

private:
    Api& m_api;
    SessionStore& m_session;
    QString m_partyId;
    bool m_loading = true;
    Json m_record;
    QList<Json> m_wallet;
};

// "Party Profile": the party's own record as the backend holds it, to read only.
class FranchiseProfile : public QWidget {
    Q_OBJECT
public:
    explicit FranchiseProfile(AppContext& context, QWidget* parent = nullptr);

    FranchiseProfileState& state() const { return *m_state; }
    WebPicture& logo() const { return *m_logo; }

private:
    void applyWidthClass(WidthClass widthClass);
    QCoro::Task<> _showFullScreenImage(QString url, QString title);
    QWidget* _buildHeader();
    QWidget* _buildDetailsCard();
    QWidget* _buildWalletCard();
    QWidget* _buildDocumentsCard();
    void render();
    void fillHeader();
    void fillDetails();
    void fillWallet();
    void fillDocuments();
    void showLogoFallback();

    AppContext& m_context;
    FranchiseProfileState* m_state;
    Scaffold* m_scaffold;
    WebPicture* m_logo = nullptr;
    QLabel* m_shopIcon = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_mobile = nullptr;
    QBoxLayout* m_columns = nullptr;
    ReflowGrid* m_details = nullptr;
    QVBoxLayout* m_walletList = nullptr;
    QVBoxLayout* m_documentList = nullptr;
    QList<QPointer<QWidget>> m_rows; // wallet tiles and document rows of the last load
};
