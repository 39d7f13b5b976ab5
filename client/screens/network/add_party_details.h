#pragma once

#include "core/json.h"
#include "core/notice.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <array>
#include <optional>

class Api;
class AppContext;
class FormField;
class QPlainTextEdit;
class QPushButton;
class Scaffold;
class SessionStore;
class Spinner;

// The five free texts a party keeps about its business, in the order of the form.
struct PartyDetailsForm {
    static constexpr int count = 5;
    // Member names as the answer holds them, and the hints the empty fields show.
    static const std::array<const char*, count>& members();
    static const QStringList& hints();
    std::array<QString, count> values;
};

class AddPartyDetailsState : public QObject {
    Q_OBJECT
public:
    AddPartyDetailsState(Api& api, SessionStore& session, QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    QString partyId() const { return m_partyId; }
    const PartyDetailsForm& form() const { return m_form; }
    void setValue(int field, const QString& value) { m_form.values.at(size_t(field)) = value; }

    // The details object of an answer's "data": the object itself or the first element of a list.
    static std::optional<Json> detailsOf(const Json& data, QString* error = nullptr);
    // Field texts from a details object: null shows as an empty field.
    static PartyDetailsForm formOf(const Json& details);

    QCoro::Task<> getUserId();
    QCoro::Task<> fetchPartyDetails();
    QCoro::Task<> savePartyDetails();

Q_SIGNALS:
    void changed();
    // The stored texts arrived and replace what the fields hold.
    void loaded();
    // A save went through and the stored texts were read back.
    void saved();
    // What the user is told of a save.
    void told(const Notice& notice);

private:
    Api& m_api;
    SessionStore& m_session;
    QString m_partyId;
    bool m_loading = false;
    PartyDetailsForm m_form;
};

// "Party Details": the five business facts of the party, loaded into a form and saved back.
class AddPartyDetails : public QWidget {
    Q_OBJECT
public:
    explicit AddPartyDetails(AppContext& context, QWidget* parent = nullptr);

    AddPartyDetailsState& state() const { return *m_state; }

private:
    void _buildForm();
    void render();
    void fill();
    void afterSave();

    AppContext& m_context;
    AddPartyDetailsState* m_state;
    Scaffold* m_scaffold;
    Spinner* m_progress = nullptr;
    std::array<FormField*, PartyDetailsForm::count> m_fields{};
    QPushButton* m_save = nullptr;
};
