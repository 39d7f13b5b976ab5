/*
 * Loads five free texts of the session's party into a form and saves them back. The state object
 * owns the texts, the party id and the loading flag. Each edit goes straight into it through
 * setValue, while texts from the server take the other way, through `loaded` and fill. Loads and
 * saves are coroutines that raise the loading flag, wait for the reply and lower the flag again,
 * with render following every `changed`. The party id is read first, by getUserId, because both
 * requests use it. One field index, 0 to 4, ties member names, hints, values and inputs together.
 */
#include "screens/network/add_party_details.h"

#include "theme/app_theme.h"

#include "app_context.h"
#include "core/log.h"
#include "requests/network_requests.h"
#include "shell/destinations.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "widgets/form_field.h"
#include "widgets/pull_refresh.h"
#include "widgets/spinner.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const pageTitle = QT_TRANSLATE_NOOP("AddPartyDetails", "Your Party Details");

// The three long texts take three lines.
bool multiLine(int field) {
    // Rests on the order of members() and hints(): field 1, the number of shops, is a single line,
    // and field 2, the business info, is the first long one. Moving a field means changing this
    // bound as well.
    return field >= 2;
}

// Null is caught before json::text sees it, so a text never filled in gives an empty input that
// shows its hint.
QString textOf(const Json& value) {
    return value.is_null() ? QString() : json::text(value);
}

} // namespace

const std::array<const char*, PartyDetailsForm::count>& PartyDetailsForm::members() {
    // The order matters beyond this list: hints(), the values array, multiLine and the positional
    // arguments in savePartyDetails all count on it.
    static const std::array<const char*, count> names = {"established_year", "no_of_shops", "business_info",
                                                         "company_specialization", "any_description"};
    return names;
}

const QStringList& PartyDetailsForm::hints() {
    // Held in English and translated only when _buildForm asks, under the context
    // "PartyDetailsForm", which has to be the same in both places.
    static const QStringList texts = {
        QStringLiteral(QT_TRANSLATE_NOOP("PartyDetailsForm", "Established Year")),
        QStringLiteral(QT_TRANSLATE_NOOP("PartyDetailsForm", "No of Shops")),
        QStringLiteral(QT_TRANSLATE_NOOP("PartyDetailsForm", "Business Info")),
        QStringLiteral(QT_TRANSLATE_NOOP("PartyDetailsForm", "Company Specialization")),
        QStringLiteral(QT_TRANSLATE_NOOP("PartyDetailsForm", "Description"))};
    return texts;
}

AddPartyDetailsState::AddPartyDetailsState(Api& api, SessionStore& session, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_session(session) {}

// Given [{"no_of_shops": 2}, {"no_of_shops": 5}] it returns the first object, and given a bare
// object it returns that one. The error text is written only on failure, and the pointer to it may
// be null.
std::optional<Json> AddPartyDetailsState::detailsOf(const Json& data, QString* error) {
    const Json* details = &data;
    if (data.is_array()) {
        if (data.empty()) {
            if (error)
                *error = QStringLiteral("\"data\" is an empty list");
            return std::nullopt;
        }
        details = &data.front();
    }
    // Tested after the list has been unwrapped, so a null, a bare text and a list such as [5] all
    // end here.
    if (!details->is_object()) {
        if (error)
            *error = QStringLiteral("\"data\" is not an object");
        return std::nullopt;
    }
    return *details;
}

PartyDetailsForm AddPartyDetailsState::formOf(const Json& details) {
    PartyDetailsForm form;
    for (int field = 0; field < PartyDetailsForm::count; ++field)
        form.values.at(size_t(field)) =
            textOf(json::at(details, PartyDetailsForm::members().at(size_t(field))));
    return form;
}

// A session without a party gives an empty id, and the fetch then returns at once without emitting
// anything.
QCoro::Task<> AddPartyDetailsState::getUserId() {
    m_partyId = m_session.partyId().value_or(QString());
    co_await fetchPartyDetails();
}

QCoro::Task<> AddPartyDetailsState::fetchPartyDetails() {
    if (m_partyId.isEmpty())
        co_return;
    // Raised and announced before the wait, so that the spinner shows and SAVE is disabled for as
    // long as the request runs.
    m_loading = true;
    Q_EMIT changed();
    // The state is a child of the page and can be destroyed during the wait. The guard must be
    // taken before co_await and tested right after it, since touching any member of a destroyed
    // object would be undefined behaviour.
    QPointer self(this);
    const ApiReply reply = co_await requests::network::partyDetails(m_api, m_partyId);
    if (!self)
        co_return;
    if (reply.failed()) {
        // A failed load is only logged, and the fields keep what they hold.
        logLine(QStringLiteral("ERROR: ") + reply.error);
    } else if (reply.success() && json::at(reply.json, "data") != nullptr) {
        QString error;
        if (const std::optional<Json> details = detailsOf(json::at(reply.json, "data"), &error)) {
            // Stored before `loaded` is emitted, because fill reads the texts back from form().
            m_form = formOf(*details);
            Q_EMIT loaded();
        } else {
            logLine(QStringLiteral("ERROR: ") + error);
        }
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> AddPartyDetailsState::savePartyDetails() {
    // One flag serves loads and saves alike, so a save is also refused while a load is still
    // running.
    if (m_loading)
        co_return;
    m_loading = true;
    Q_EMIT changed();
    QPointer self(this);
    const std::array<QString, PartyDetailsForm::count>& typed = m_form.values;
    // Filled by position, so the members of PartyDetails must stand in the order of members().
    const requests::network::PartyDetails details{typed[0], typed[1], typed[2], typed[3], typed[4]};
    const ApiReply reply = co_await requests::network::savePartyDetails(m_api, m_partyId, details);
    if (!self)
        co_return;
    if (reply.failed()) {
        Q_EMIT told({.text = tr("Network Error")});
    } else if (reply.success()) {
        Q_EMIT told({.text = tr("Saved Successfully")});
        // Reads the stored texts back, so that the form shows what the server kept. This wait can
        // outlive the page too, hence the second test of self.
        co_await fetchPartyDetails();
        if (!self)
            co_return;
        // Lowered here as well, because the fetch returns early for an empty party id and then
        // leaves the flag as this method raised it.
        m_loading = false;
        Q_EMIT changed();
        // Comes last, after the flag is down: afterSave may take the page off the stack, and
        // nothing of this object is used after it.
        Q_EMIT saved();
        co_return;
    } else {
        Q_EMIT told({.text = reply.message(tr("Error"))});
    }
    m_loading = false;
    Q_EMIT changed();
}

AddPartyDetails::AddPartyDetails(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new AddPartyDetailsState(context.api(), context.session(), this))
    , m_scaffold(new Scaffold(context, destinations::partyDetails,
                              {.text = tr(pageTitle), .centred = true, .look = Scaffold::TitleLook::Rounded},
                              this)) {
    setAccessibleName(tr("Party Details"));
    // Must precede render, which uses the spinner and the button made here.
    _buildForm();
    connect(m_state, &AddPartyDetailsState::changed, this, &AddPartyDetails::render);
    connect(m_state, &AddPartyDetailsState::loaded, this, &AddPartyDetails::fill);
    connect(m_state, &AddPartyDetailsState::saved, this, &AddPartyDetails::afterSave);
    connect(m_state, &AddPartyDetailsState::told, &context.messenger(), &Messenger::tell);
    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state,
            &AddPartyDetailsState::fetchPartyDetails);
    render();
    // Started last: the coroutine runs at once up to its first wait and emits `changed` on the
    // way, so the connections have to exist by then.
    m_state->getUserId();
}

void AddPartyDetails::_buildForm() {
    QVBoxLayout* layout = m_scaffold->body(
        {.wideTitle = tr(pageTitle), .wideMargins = {40, 40, 40, 40}, .compactMargins = {16, 16, 16, 16}});
    m_scaffold->setRefreshIn(Scaffold::ContentState::Content);
    layout->setSpacing(space::lg);
    QWidget* column = m_scaffold->bodyWidget();
    m_progress = new Spinner(column);
    layout->addWidget(m_progress, 0, Qt::AlignHCenter);
    for (int field = 0; field < PartyDetailsForm::count; ++field) {
        const QString name = QCoreApplication::translate(
            "PartyDetailsForm", PartyDetailsForm::hints().at(field).toUtf8().constData());
        FormField* formField = nullptr;
        if (multiLine(field)) {
            auto* box = new QPlainTextEdit;
            box->setPlaceholderText(name);
            // Tab moves on to the next field instead of typing a tab character into the text.
            box->setTabChangesFocus(true);
            // Three lines and 24 pixels around them: with a line spacing of 17 the box is 17 * 3 +
            // 24 = 75 high.
            box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 24);
            // This signal carries no text, unlike the one of QLineEdit, so the box is captured and
            // read.
            connect(box, &QPlainTextEdit::textChanged, m_state,
                    [this, box, field] { m_state->setValue(field, box->toPlainText()); });
            formField = new FormField(name, box, column);
        } else {
            formField = new FormField(name, name, {}, column);
            connect(formField->edit(), &QLineEdit::textChanged, m_state,
                    [this, field](const QString& text) { m_state->setValue(field, text); });
            // m_save is created after this loop, but the handler reads it only once a key is
            // pressed. Testing the button keeps Return from saving while SAVE is disabled.
            connect(formField->edit(), &QLineEdit::returnPressed, this, [this] {
                if (m_save->isEnabled())
                    m_state->savePartyDetails();
            });
        }
        m_fields.at(size_t(field)) = formField;
        layout->addWidget(formField);
    }
    m_save = new QPushButton(tr("SAVE"), column);
    m_save->setProperty("primary", true);
    m_save->setAccessibleName(m_save->text());
    m_save->setFixedHeight(50);
    m_save->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_save);
    layout->addStretch();
    connect(m_save, &QPushButton::clicked, m_state, &AddPartyDetailsState::savePartyDetails);
}

void AddPartyDetails::fill() {
    // A copy, not a reference: setting an input fires textChanged, and setValue then writes into
    // the state's form while this loop is still reading.
    const PartyDetailsForm form = m_state->form();
    for (int field = 0; field < PartyDetailsForm::count; ++field) {
        const QString& value = form.values.at(size_t(field));
        QWidget* input = m_fields.at(size_t(field))->input();
        if (auto* box = qobject_cast<QPlainTextEdit*>(input))
            box->setPlainText(value);
        else if (auto* edit = qobject_cast<QLineEdit*>(input))
            edit->setText(value);
    }
}

void AddPartyDetails::render() {
    const bool busy = m_state->loading();
    m_progress->setVisible(busy);
    m_save->setEnabled(!busy);
    // Ends the pull indicator after failed loads too, since the loading flag comes down on both
    // ways.
    if (!busy && m_scaffold->refresher())
        m_scaffold->refresher()->setRefreshing(false);
}

// With two pages on the stack and this one on top, it closes. If another page was opened over it
// during the save, the test of top() keeps that other page from being popped.
void AddPartyDetails::afterSave() {
    // Opened from the side menu the page is the only one on the stack: it stays, showing what was
    // read back. Opened on top of another page it closes.
    if (m_context.navigator().depth() > 1 && m_context.navigator().top() == this)
        m_context.navigator().pop();
}
