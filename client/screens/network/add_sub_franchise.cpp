/*
 * Collects a new shop's details and logo, adds the parent party's commission rates and sends
 * everything in one multipart request. The state fetches the rates when the page opens and keeps
 * them until a submit needs them. On submit the page hands over its texts and the logo path; the
 * state checks them, builds the parts and answers through signals that show errors, empty the form
 * or swap the button for a spinner. Texts, inputs and request parts are matched by their position
 * in one field table.
 */
#include "screens/network/add_sub_franchise.h"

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

namespace {

// Joined to a group's prefix these give the part names: "gold_" and "divide_by" make
// "gold_divide_by". Three groups of four make the twelve parts.
const char* const commissionMembers[] = {"commission", "company_percentage", "customer_percentage",
                                         "divide_by"};

} // namespace

// Translated at each call, so the static table can keep the English source text.
QString SubPartyField::text() const {
    return QCoreApplication::translate("AddSubFranchise", label.toUtf8().constData());
}

// The position in this table is also the index into the submitted values and the page's inputs.
// _buildForm() addresses positions 5, 7 and 9 directly, so inserting or moving a row means
// changing those too.
const std::array<SubPartyField, AddSubFranchiseState::fieldCount>& AddSubFranchiseState::fields() {
    static const std::array<SubPartyField, fieldCount> table = {{
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Party Name")),
         QStringLiteral("franchise_name")},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Party Code")),
         QStringLiteral("franchise_code")},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Address")), QStringLiteral("address")},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "City")), QStringLiteral("city")},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "State")), QStringLiteral("state")},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Pincode")), QStringLiteral("pincode")},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "GST Number")), QStringLiteral("gst_number")},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Mobile Number")), QStringLiteral("mobile")},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Contact Person")),
         QStringLiteral("contact_person")},
        {QStringLiteral(QT_TRANSLATE_NOOP("AddSubFranchise", "Password")), QStringLiteral("password")},
    }};
    return table;
}

AddSubFranchiseState::AddSubFranchiseState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {}

FormErrors AddSubFranchiseState::validate(const QStringList& values) {
    FormErrors errors;
    // value() gives an empty string past the end of the list, so a list that is too short reports
    // its missing fields instead of reading out of range.
    for (size_t i = 0; i < fields().size(); ++i)
        if (values.value(qsizetype(i)).isEmpty())
            errors.insert(fields().at(i).part, tr("Enter %1").arg(fields().at(i).text()));
    return errors;
}

// With {"commission":"5"} as the general record, general_commission is "5" and the other three
// general parts are "0". Had the 5 been a JSON number, the result would be nothing, with the error
// "type must be string, but is number (general_commission)".
std::optional<ApiFields> AddSubFranchiseState::commissionParts(const Json& general, const Json& gold,
                                                               const Json& silver, QString* error) {
    const std::pair<QString, const Json*> groups[] = {{QStringLiteral("general_"), &general},
                                                      {QStringLiteral("gold_"), &gold},
                                                      {QStringLiteral("silver_"), &silver}};
    ApiFields parts;
    for (const auto& [prefix, record] : groups) {
        for (const char* member : commissionMembers) {
            const Json& value = json::at(*record, member);
            const QString name = prefix + QLatin1String(member);
            if (value.is_null()) {
                parts.append({name, QStringLiteral("0")});
            } else if (value.is_string()) {
                parts.append({name, QString::fromStdString(value.get<std::string>())});
            } else {
                if (error)
                    *error = QStringLiteral("type must be string, but is ") +
                             QLatin1String(value.type_name()) + QStringLiteral(" (") + name +
                             QLatin1Char(')');
                // One unusable value drops the whole set, so a request is not built from part of
                // the rates.
                return std::nullopt;
            }
        }
    }
    return parts;
}

// The result has 24 parts: the parent id, ten fields, the role and twelve commission values.
// Records not received are null and count as "0".
std::optional<ApiFields> AddSubFranchiseState::requestParts(const QStringList& values, QString* error) const {
    ApiFields parts;
    parts.append({QStringLiteral("main_franchise_id"), m_partyId});
    for (size_t i = 0; i < fields().size(); ++i)
        parts.append({fields().at(i).part, values.value(qsizetype(i)).trimmed()});
    parts.append({QStringLiteral("role"), QStringLiteral("franchise")});
    const std::optional<ApiFields> commission = commissionParts(m_general, m_gold, m_silver, error);
    if (!commission)
        return std::nullopt;
    parts.append(*commission);
    return parts;
}

void AddSubFranchiseState::getUserId() {
    // Without a party in the session the id is "0", so the requests still carry the part.
    m_partyId = m_context.session().partyId().value_or(QStringLiteral("0"));
    fetchCommissionData();
}

// Leaves m_loading alone, so the form stays usable meanwhile. A failure is logged and the records
// keep their values.
QCoro::Task<> AddSubFranchiseState::fetchCommissionData() {
    QPointer self(this);
    const ApiFields body = {{QStringLiteral("franchise_id"), m_partyId}};
    const ApiReply reply =
        co_await m_context.api().postForm(QStringLiteral("commision_for_subadmin.php"), body);
    // The page may have been closed during the request, taking this object with it.
    if (!self)
        co_return;
    if (reply.failed()) {
        logLine(QStringLiteral("Commission Fetch Error: ") + reply.error);
        co_return;
    }
    if (!reply.success())
        co_return;
    const Json& data = json::at(reply.json, "data");
    m_general = json::at(data, "general");
    m_gold = json::at(data, "gold");
    m_silver = json::at(data, "silver_diamond");
}

// The arguments are taken by value because the coroutine outlives the caller's list: submit()
// returns at the first wait.
QCoro::Task<> AddSubFranchiseState::_addFranchise(QStringList values, QString logo) {
    if (m_loading)
        co_return;
    const FormErrors errors = validate(values);
    // Emitted for an empty set too, so the page also hears when the check has passed.
    Q_EMIT errorsFound(errors);
    if (!errors.isEmpty())
        co_return;
    if (logo.isEmpty()) {
        m_context.messenger().showSnack(tr("⚠ Please select logo"));
        co_return;
    }
    // Set only after the checks, so none of the early returns above can leave the page busy.
    m_loading = true;
    Q_EMIT changed();
    QString error;
    const std::optional<ApiFields> parts = requestParts(values, &error);
    if (!parts) {
        logLine(error);
    } else {
        QPointer self(this);
        QList<ApiFile> files;
        files.append(ApiFile{QStringLiteral("logo"), logo});
        const ApiReply reply = co_await m_context.api().postMultipart(QStringLiteral("addsubfranchise.php"),
                                                                      *parts, files, AnswerText::Utf8);
        if (!self)
            co_return;
        if (reply.failed()) {
            logLine(reply.error);
        } else if (reply.success()) {
            m_context.messenger().showSnack(QStringLiteral("✔ ") + reply.message(QString()));
            // The form is emptied while still marked busy; the changed() below then brings the
            // button back.
            Q_EMIT cleared();
        } else {
            m_context.messenger().showSnack(QStringLiteral("❌ ") + reply.message(tr("Something went wrong")));
        }
    }
    m_loading = false;
    Q_EMIT changed();
}

AddSubFranchise::AddSubFranchise(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new AddSubFranchiseState(context, this))
    , m_scaffold(new Scaffold(context, destinations::none,
                              {tr("Add Sub Party"), true, true, Scaffold::TitleLook::Rounded}, this)) {
    setAccessibleName(tr("Add Sub Party"));
    // One column under a title bar on every width.
    m_scaffold->keepCompact();
    _buildForm();
    connect(m_state, &AddSubFranchiseState::changed, this, &AddSubFranchise::render);
    connect(m_state, &AddSubFranchiseState::errorsFound, this,
            [this](const FormErrors& errors) { m_formFields.showErrors(errors); });
    connect(m_state, &AddSubFranchiseState::cleared, this, &AddSubFranchise::_clearFields);
    // Nothing has emitted changed() yet, so this first call is what hides the spinner.
    render();
    m_state->getUserId();
}

void AddSubFranchise::_buildForm() {
    QVBoxLayout* layout = m_scaffold->body({});
    layout->setSpacing(14);
    QWidget* column = m_scaffold->bodyWidget();

    m_logo = new PictureField(tr("Logo"), m_context.pickers(), Pickers::Kind::Image, column);
    m_logo->setCancelClears(false);
    m_logo->setLook(PictureField::Look::Disc);
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);

    for (size_t i = 0; i < m_fields.size(); ++i) {
        const SubPartyField& field = AddSubFranchiseState::fields().at(i);
        auto* formField = new FormField(field.text(), field.text(), {}, column);
        m_fields.at(i) = formField;
        // Registered under the request part, the same key validate() uses, so a message finds its
        // input.
        m_formFields.add(field.part, formField);
        layout->addWidget(formField);
        connect(formField->edit(), &QLineEdit::returnPressed, this, &AddSubFranchise::submit);
    }
    // Positions 5, 7 and 9 are the pincode, mobile number and password. The hints only steer an
    // on-screen keyboard and do not check what is typed.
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

// Return in a field arrives here even while the button is hidden, so the busy state is checked
// again. The texts are gathered in table order, as the state expects.
void AddSubFranchise::submit() {
    if (m_state->loading())
        return;
    QStringList values;
    for (FormField* field : m_fields)
        values.append(field->text());
    m_state->_addFranchise(values, m_logo->path());
}

// Called after a success, so that the next shop starts from an empty form without old messages or
// the previous logo.
void AddSubFranchise::_clearFields() {
    for (FormField* field : m_fields)
        field->edit()->clear();
    m_formFields.clearErrors();
    m_logo->clear();
}

// Button and spinner take turns: exactly one of them is set visible.
void AddSubFranchise::render() {
    const bool busy = m_state->loading();
    m_submit->setVisible(!busy);
    m_spinner->setVisible(busy);
}
