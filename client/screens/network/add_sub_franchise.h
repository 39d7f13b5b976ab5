#pragma once

#include "api.h"
#include "core/json.h"
#include "core/notice.h"
#include "requests/network_requests.h"
#include "widgets/form_field.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <array>

class Api;
class AppContext;
class SessionStore;
class PictureField;
class QPushButton;
class Scaffold;
class Spinner;

// One field of the sub-party form: its label and what of the new sub-party it fills.
struct SubPartyField {
    QString label; // in English, as code and tests name the field; text() is what is shown
    QString requests::network::NewSubParty::*member;

    QString text() const;
};

class AddSubFranchiseState : public QObject {
    Q_OBJECT
public:
    static constexpr int fieldCount = 10;
    static const std::array<SubPartyField, fieldCount>& fields();

    AddSubFranchiseState(Api& api, SessionStore& session, QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    QString partyId() const { return m_partyId; }
    // "Enter " + label under each empty field (blanks pass), keyed by label.
    static FormErrors validate(const QStringList& values);
    // The form's texts, trimmed, with the party and the logo.
    requests::network::NewSubParty subParty(const QStringList& values, const QString& logo) const;

    void getUserId();
    QCoro::Task<> fetchCommissionData();
    // Checks, sends and reports; `cleared` follows a success. The errors are for the page to show.
    QCoro::Task<> _addFranchise(QStringList values, QString logo);

Q_SIGNALS:
    // What the user is told.
    void told(const Notice& notice);
    void changed();
    void errorsFound(const FormErrors& errors);
    void cleared();

private:
    Api& m_api;
    SessionStore& m_session;
    QString m_partyId;
    bool m_loading = false;
    // The commission records as received ("silver_diamond" is the silver one); null when absent.
    requests::network::Commissions m_commissions;
};

// "Add Sub Party": the form that attaches a new shop to the logged-in party. It stays open after a
// success, emptied, so that several can be added in a row.
class AddSubFranchise : public QWidget {
    Q_OBJECT
public:
    explicit AddSubFranchise(AppContext& context, QWidget* parent = nullptr);

    AddSubFranchiseState& state() const { return *m_state; }
    PictureField& logo() const { return *m_logo; }

private:
    void _buildForm();
    void _clearFields();
    void submit();
    void render();

    AppContext& m_context;
    AddSubFranchiseState* m_state;
    Scaffold* m_scaffold;
    PictureField* m_logo = nullptr;
    FormFields m_formFields;
    std::array<FormField*, AddSubFranchiseState::fieldCount> m_fields{};
    QPushButton* m_submit = nullptr;
    Spinner* m_spinner = nullptr;
};
