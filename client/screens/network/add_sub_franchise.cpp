/*
 * Builds the form for a new sub-party from one table of fields and sends it with a logo and the
 * commission records of the main party. Those records are fetched when the page opens, after
 * getUserId has read the party id. On submit the page collects the texts in table order, and the
 * state checks them, waits for the request and answers with signals that the page turns into error
 * marks, notices or an emptied form. The table's order is shared by the inputs, the list of values
 * and the fixed indexes in _buildForm.
 */
#include "screens/network/add_sub_franchise.h"

#include "theme/app_theme.h"

#include "app_context.h"
#include "core/log.h"
#include "platform/pickers.h"
#include "shell/destinations.h"
#include "shell/messenger.h"
#include "shell/scaffold.h"
#include "widgets/picture_field.h"
#include "widgets/spinner.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Translated at each call, so `label` itself stays the same in every language and can serve as the
// key of the errors.
QString SubPartyField::text() const {
    return QCoreApplication::translate("AddSubFranchise", label.toUtf8().constData());
}

// Pairs each label with a pointer to the member it fills, so validate, subParty and the page loop
// over one table instead of naming ten fields each. When rows move, the indexes 5, 7 and 9 in
// _buildForm have to move with them.
const std::array<SubPartyField, AddSubFranchiseState::fieldCount>& AddSubFranchiseState::fields() {
    using P = requests::network::NewSubParty;
    static const std::array<SubPartyField, fieldCount> table = {{
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Party Name")), &P::name},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Party Code")), &P::code},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Address")), &P::address},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "City")), &P::city},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "State")), &P::state},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Pincode")), &P::pincode},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "GST Number")), &P::gstNumber},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Mobile Number")), &P::mobile},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Contact Person")), &P::contactPerson},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Password")), &P::password},
    }};
    return table;
}

AddSubFranchiseState::AddSubFranchiseState(Api& api, SessionStore& session, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_session(session) {}

// QStringList::value gives an empty string past the end, so a list that is too short reports its
// missing fields instead of failing: with eight values, Contact Person and Password get an error.
FormErrors AddSubFranchiseState::validate(const QStringList& values) {
    FormErrors errors;
    for (size_t i = 0; i < fields().size(); ++i)
        if (values.value(qsizetype(i)).isEmpty())
            errors.insert(fields().at(i).label, tr("Enter %1").arg(fields().at(i).text()));
    return errors;
}

requests::network::NewSubParty AddSubFranchiseState::subParty(const QStringList& values,
                                                              const QString& logo) const {
    requests::network::NewSubParty party;
    party.mainPartyId = m_partyId;
    for (size_t i = 0; i < fields().size(); ++i)
        party.*fields().at(i).member = values.value(qsizetype(i)).trimmed();
    party.logo = logo;
    return party;
}

void AddSubFranchiseState::getUserId() {
    // Without a party in the session the id is "0", and that is what both the commission request
    // and the new sub-party then carry.
    m_partyId = m_session.partyId().value_or(QStringLiteral("0"));
    fetchCommissionData();
}

// Leaves the loading flag alone, so the form can be filled in while this runs. A failed or refused
// reply returns early and keeps m_commissions as they were.
QCoro::Task<> AddSubFranchiseState::fetchCommissionData() {
    QPointer self(this);
    const ApiReply reply = co_await requests::network::subPartyCommission(m_api, m_partyId);
    if (!self)
        co_return;
    if (reply.failed()) {
        logLine(QStringLiteral("Commission Fetch Error: ") + reply.error);
        co_return;
    }
    if (!reply.success())
        co_return;
    const Json& data = json::at(reply.json, "data");
    // Filled by position: the general, gold and silver records must keep the order of the members
    // of Commissions.
    m_commissions = {json::at(data, "general"), json::at(data, "gold"), json::at(data, "silver_diamond")};
}

// The texts are taken by value because the coroutine goes on after submit has returned. References
// to submit's local list would dangle after the wait.
QCoro::Task<> AddSubFranchiseState::_addFranchise(QStringList values, QString logo) {
    if (m_loading)
        co_return;
    const FormErrors errors = validate(values);
    // Emitted even when nothing is wrong, so the page also gets the empty set after an earlier
    // attempt had errors.
    Q_EMIT errorsFound(errors);
    if (!errors.isEmpty())
        co_return;
    // Asked for only once the fields are filled, so the user gets the marks under the fields first
    // and this notice on a later try.
    if (logo.isEmpty()) {
        Q_EMIT told({.text = tr("⚠ Please select logo")});
        co_return;
    }
    m_loading = true;
    Q_EMIT changed();
    QPointer self(this);
    // Lives in the coroutine's frame, so it outlasts the wait even if the request holds it by
    // reference.
    const requests::network::NewSubParty party = subParty(values, logo);
    const ApiReply reply = co_await requests::network::addSubParty(m_api, party, m_commissions);
    if (!self)
        co_return;
    if (reply.failed()) {
        // Also a commission value that is not text: then nothing was sent.
        logLine(reply.error);
    } else if (reply.success()) {
        Q_EMIT told({.text = QStringLiteral("✔ ") + reply.message(QString())});
        // Only a success empties the form. After a refusal the typed texts and the logo stay for
        // another try.
        Q_EMIT cleared();
    } else {
        Q_EMIT told({.text = QStringLiteral("❌ ") + reply.message(tr("Something went wrong"))});
    }
    // Reached by all three outcomes, so the button comes back in each case.
    m_loading = false;
    Q_EMIT changed();
}

AddSubFranchise::AddSubFranchise(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new AddSubFranchiseState(context.api(), context.session(), this))
    , m_scaffold(new Scaffold(
          context, destinations::none,
          {.text = tr("Add Sub Party"), .centred = true, .look = Scaffold::TitleLook::Rounded}, this)) {
    setAccessibleName(tr("Add Sub Party"));
    // One column under a title bar on every width.
    m_scaffold->keepCompact();
    // Creates the button, the spinner and the inputs that render, submit and _clearFields use
    // without a null test, so it runs before any of them.
    _buildForm();
    connect(m_state, &AddSubFranchiseState::changed, this, &AddSubFranchise::render);
    connect(m_state, &AddSubFranchiseState::told, &m_context.messenger(), &Messenger::tell);
    connect(m_state, &AddSubFranchiseState::errorsFound, this,
            [this](const FormErrors& errors) { m_formFields.showErrors(errors); });
    connect(m_state, &AddSubFranchiseState::cleared, this, &AddSubFranchise::_clearFields);
    render();
    m_state->getUserId();
}

void AddSubFranchise::_buildForm() {
    QVBoxLayout* layout = m_scaffold->body({});
    layout->setSpacing(space::mdPlus);
    QWidget* column = m_scaffold->bodyWidget();

    m_logo = new PictureField(tr("Logo"), m_context.pickers(), Pickers::Kind::Image, column);
    m_logo->setCancelClears(false);
    m_logo->setLook(PictureField::Look::Disc);
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);

    // m_fields and the table share fieldCount as their size, so at(i) is in range for both.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const SubPartyField& field = AddSubFranchiseState::fields().at(i);
        auto* formField = new FormField(field.text(), field.text(), {}, column);
        m_fields.at(i) = formField;
        // Registered under the English label, the same key validate uses. The translated text
        // would find no match in another language.
        m_formFields.add(field.label, formField);
        layout->addWidget(formField);
        connect(formField->edit(), &QLineEdit::returnPressed, this, &AddSubFranchise::submit);
    }
    // Positions in the table: 5 is Pincode, 7 is Mobile Number and 9 is Password. The input hints
    // shape an on-screen keyboard only and do not check what a hardware keyboard types.
    m_fields.at(5)->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_fields.at(7)->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_fields.at(9)->edit()->setEchoMode(QLineEdit::Password);

    m_submit = new QPushButton(tr("Add Sub Party"), column);
    m_submit->setProperty("primary", true);
    m_submit->setAccessibleName(m_submit->text());
    m_submit->setFixedHeight(50);
    m_submit->setCursor(Qt::PointingHandCursor);
    m_spinner = new Spinner(column);
    layout->addWidget(m_submit);
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    layout->addStretch();
    connect(m_submit, &QPushButton::clicked, this, &AddSubFranchise::submit);
}

void AddSubFranchise::submit() {
    // Return in a field still gets here while the button is hidden, so the flag is tested again.
    if (m_state->loading())
        return;
    QStringList values;
    // Runs in the order of fields(), which validate and subParty rely on, as the list carries no
    // names.
    for (FormField* field : m_fields)
        values.append(field->text());
    m_state->_addFranchise(values, m_logo->path());
}

void AddSubFranchise::_clearFields() {
    for (FormField* field : m_fields)
        field->edit()->clear();
    m_formFields.clearErrors();
    m_logo->clear();
}

// Button and spinner swap places, so just one of them shows at a time.
void AddSubFranchise::render() {
    const bool busy = m_state->loading();
    m_submit->setVisible(!busy);
    m_spinner->setVisible(busy);
}
