/*
 * Takes the details of a sale to one customer, checks them, asks for confirmation and sends the
 * sale. UserPurchaseState holds the typed text and the verdicts on it; each edit goes into one of
 * its setters, and its changed signal makes the page render again. Submit runs validate over the
 * whole form, then opens the dialog, and only an accepted dialog leads to _submitForm. The party
 * code is compared with one fetched when the page is built, so typed text can match only once that
 * answer is in. Coroutines that use members after an await check a QPointer first, as the page may
 * be gone by then.
 */
#include "screens/sales/user_purchase.h"

#include "app_context.h"
#include "core/format.h"
#include "core/log.h"
#include "core/sales.h"
#include "platform/dialogs.h"
#include "requests/sales_requests.h"
#include "shell/destinations.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "theme/app_theme.h"
#include "widgets/form_field.h"
#include "widgets/spinner.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The party id is read from the session once, here, and serves both the code request and the sale,
// so a session that changes later does not alter this form. Without a party it is an empty string.
UserPurchaseState::UserPurchaseState(Api& api, const SessionStore& session, QString userId, QString name,
                                     QString mobile, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_userId(std::move(userId))
    , m_name(std::move(name))
    , m_mobile(std::move(mobile))
    , m_franchiseId(session.partyId().value_or(QString())) {}

// Each test relies on the ones before it: past the first, at least one verdict is false, and the
// last return is left with a valid code and a wrong paid amount. A new form has both verdicts
// false and so opens with the combined text.
QString UserPurchaseState::warning() const {
    if (m_busy || (m_codeValid && m_paidValid))
        return {};
    if (!m_codeValid && !m_paidValid)
        return tr("❌ Party Code is incorrect AND Paid Amount does not match Bill Amount");
    if (!m_codeValid)
        return tr("❌ Party Code is incorrect");
    return tr("❌ Paid Amount must equal Bill Amount");
}

// The verdict on the paid amount depends on both amounts, so an edit to either side has to run the
// comparison again.
void UserPurchaseState::setBillAmount(const QString& text) {
    m_form.billAmount = text;
    _validatePaidAmount();
}

// Sends no changed signal, since neither canSubmit nor warning looks at the bill number; validate
// checks it on submit.
void UserPurchaseState::setBillNo(const QString& text) {
    m_form.billNo = text;
}

void UserPurchaseState::setPartyCode(const QString& text) {
    m_form.partyCode = text;
    // Exact comparison: letter case and blanks count.
    const bool valid = text == m_franchiseCode;
    // Only a flipped verdict is announced, so ordinary typing does not render the page at every
    // key.
    if (valid != m_codeValid) {
        m_codeValid = valid;
        Q_EMIT changed();
    }
}

void UserPurchaseState::setPaidAmount(const QString& text) {
    m_form.paidAmount = text;
    _validatePaidAmount();
}

// Needs no signal either. The item matters in validate, where it decides the minimum for the bill
// amount.
void UserPurchaseState::setBuyingItem(const QString& category) {
    m_form.buyingItem = category;
}

// Compares the parsed numbers, not the texts; a side that does not parse makes the pair invalid.
// With a bill of "500", typing 5, 50 and 500 as the paid amount gives false, false, true, so
// changed is sent once, at the third key.
void UserPurchaseState::_validatePaidAmount() {
    const auto bill = sales::parseAmount(m_form.billAmount);
    const auto paid = sales::parseAmount(m_form.paidAmount);
    const bool valid = bill && paid && *bill == *paid;
    if (valid != m_paidValid) {
        m_paidValid = valid;
        Q_EMIT changed();
    }
}

// All fields are checked even when one has failed, but within a field the first failing test
// supplies the message. A bill of "abc" with a paid amount of "500" gives "Invalid number" under
// the bill and "Bill amount is empty or invalid" under the paid amount.
FormErrors UserPurchaseState::validate(const PurchaseForm& form, bool codeValid) {
    FormErrors errors;
    const auto bill = sales::parseAmount(form.billAmount);
    const auto category = sales::categoryOf(form.buyingItem);
    // The order guards the dereferences: bill is known to be set before it is compared, and
    // category before its minimum is read. The minimum belongs to the item, so without an item the
    // amount cannot be judged. An amount equal to the minimum passes.
    if (form.billAmount.trimmed().isEmpty())
        errors.insert(purchaseField::billAmount, tr("Enter amount"));
    else if (!bill)
        errors.insert(purchaseField::billAmount, tr("Invalid number"));
    else if (form.buyingItem.isEmpty() || !category)
        errors.insert(purchaseField::billAmount, tr("Select item first"));
    else if (*bill < category->minimum)
        errors.insert(purchaseField::billAmount,
                      tr("Minimum %1 required").arg(format::shortestDecimal(category->minimum, true)));

    if (form.billNo.trimmed().isEmpty())
        errors.insert(purchaseField::billNo, tr("Enter Bill No"));

    // The comparison itself was made in setPartyCode; only its verdict arrives here, so the caller
    // must pass the one that belongs to this form.
    if (form.partyCode.trimmed().isEmpty())
        errors.insert(purchaseField::partyCode, tr("Enter code"));
    else if (!codeValid)
        errors.insert(purchaseField::partyCode, tr("Invalid code"));

    const auto paid = sales::parseAmount(form.paidAmount);
    if (form.paidAmount.trimmed().isEmpty())
        errors.insert(purchaseField::paidAmount, tr("Enter paid amount"));
    else if (!paid)
        errors.insert(purchaseField::paidAmount, tr("Invalid number"));
    else if (!bill)
        errors.insert(purchaseField::paidAmount, tr("Bill amount is empty or invalid"));
    else if (*paid != *bill)
        errors.insert(purchaseField::paidAmount, tr("Paid amount must equal Bill amount"));

    if (form.buyingItem.isEmpty())
        errors.insert(purchaseField::buyingItem, tr("Select item"));
    return errors;
}

// For display only: 1234567 becomes 12,34,567 in the dialog, while the sale is sent with the
// digits as typed.
QString UserPurchaseState::formatAmount(const QString& amount) {
    return format::indianGrouping(amount.trimmed());
}

// Signals on every call, which makes render switch the Submit button and its spinner.
void UserPurchaseState::setBusy(bool busy) {
    m_busy = busy;
    Q_EMIT changed();
}

// A failed request leaves the stored code empty, so whatever is typed as party code is refused and
// Submit stays disabled.
QCoro::Task<> UserPurchaseState::_fetchFranchiseCode() {
    QPointer self(this);
    const ApiReply reply = co_await requests::sales::fetchFranchiseCode(m_api, m_franchiseId);
    if (!self)
        co_return;
    if (reply.failed()) {
        logLine(QStringLiteral("Error fetching franchise code: ") + reply.error);
        co_return;
    }
    if (reply.success()) {
        m_franchiseCode = json::text(json::at(reply.json, "franchise_code"));
        // A code typed before the answer came is checked against it now.
        setPartyCode(m_form.partyCode);
        // Sent even if the verdict did not flip, because the stored code itself has changed.
        Q_EMIT changed();
    }
}

QCoro::Task<> UserPurchaseState::_submitForm() {
    // The button is disabled while busy, but this test also covers a call that arrives by another
    // way, so one sale at a time is under way.
    if (m_busy)
        co_return;
    setBusy(true);
    // Built before the await and kept in the coroutine frame, so edits made while the request runs
    // do not change what is sent.
    const requests::sales::ManualSale sale{.userId = m_userId.trimmed(),
                                           .partyId = m_franchiseId.trimmed(),
                                           .name = m_name.trimmed(),
                                           .contact = m_mobile.trimmed(),
                                           .amount = m_form.billAmount.trimmed(),
                                           .billNo = m_form.billNo.trimmed(),
                                           .partyCode = m_form.partyCode.trimmed(),
                                           .buyingItem = m_form.buyingItem.trimmed(),
                                           .paidAmount = m_form.paidAmount.trimmed()};
    QPointer self(this);
    const ApiReply reply = co_await requests::sales::userPurchase(m_api, sale);
    if (!self)
        co_return;
    if (reply.failed()) {
        Q_EMIT told({.text = tr("Error: %1").arg(reply.error)});
    } else if (reply.success()) {
        // Started without an await, so the user does not wait for it; a QCoro task runs on after
        // its handle is dropped.
        _callCronJobs(m_api);
        Q_EMIT told({.text = tr("Purchase successful")});
        // Busy ends before finished goes out, since closing the page may destroy this object. No
        // member may be touched after that signal, hence the return.
        setBusy(false);
        Q_EMIT finished();
        co_return;
    } else {
        Q_EMIT told({.text = reply.message(tr("Failed"))});
    }
    // Reached when the sale failed or was refused: the form keeps its text and can be submitted
    // again.
    setBusy(false);
}

QCoro::Task<> UserPurchaseState::_callCronJobs(Api& api) {
    // Started together; the Api outlives every screen, so the answers may come after the page closed.
    auto silver = requests::sales::cronJobSilver(api);
    auto general = requests::sales::cronJobGeneral(api);
    auto gold = requests::sales::cronJobGold(api);
    // One co_await per statement: GCC 12 mis-handles several inside one initializer list.
    QList<ApiReply> replies;
    replies << co_await silver;
    replies << co_await general;
    replies << co_await gold;
    // Only a missing answer is a failure here: the bodies are logged whatever they say.
    for (const ApiReply& reply : replies) {
        // The first reply without a status ends the whole method, so no body is logged then, not
        // even that of a request which did answer.
        if (reply.status == 0) {
            logLine(QStringLiteral("❌ Cron API error: ") + reply.error);
            co_return;
        }
    }
    logLine(QStringLiteral("✅ cronjob_silver: ") + replies[0].text);
    logLine(QStringLiteral("✅ cronjob_general: ") + replies[1].text);
    logLine(QStringLiteral("✅ cronjob_gold: ") + replies[2].text);
}

// The order matters: render needs the widgets from _buildForm, and the signals are connected
// before the code request starts, as its answer reports through changed. The direct call to render
// sets the first look, since no signal has been sent yet.
UserPurchase::UserPurchase(AppContext& context, const QString& userId, const QString& name,
                           const QString& mobile, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new UserPurchaseState(context.api(), context.session(), userId, name, mobile, this))
    , m_scaffold(
          new Scaffold(context, destinations::none, {.text = tr("Purchase Now"), .centred = true}, this)) {
    setAccessibleName(tr("Purchase Now"));

    _buildForm();
    m_scaffold->keepCompact();

    connect(m_state, &UserPurchaseState::changed, this, &UserPurchase::render);
    connect(m_state, &UserPurchaseState::finished, this, &UserPurchase::close);
    connect(m_state, &UserPurchaseState::told, &m_context.messenger(), &Messenger::tell);
    render();
    setFocusProxy(m_billAmount->edit());
    m_state->_fetchFranchiseCode();
}

void UserPurchase::_buildForm() {
    const QMargins margins(20, 24, 20, 32);
    QVBoxLayout* layout = m_scaffold->body(Scaffold::BodyOptions::centredForm(640, margins));
    layout->setSpacing(space::mdPlus);
    QWidget* form = m_scaffold->bodyWidget();

    m_fullName = new FormField(tr("Full Name"), {}, QStringLiteral("person"), form);
    // Shown only; the sale takes name and mobile from the state, not from these two fields.
    m_fullName->edit()->setText(m_state->name());
    m_fullName->edit()->setReadOnly(true);
    m_contact = new FormField(tr("Contact Number"), {}, QStringLiteral("phone"), form);
    m_contact->edit()->setText(m_state->mobile());
    m_contact->edit()->setReadOnly(true);
    m_billAmount = new FormField(tr("Bill Amount"), {}, QStringLiteral("currency_rupee"), form);
    m_billAmount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_billNo = new FormField(tr("Bill No"), {}, QStringLiteral("receipt"), form);
    m_partyCode = new FormField(tr("Party Code"), {}, QStringLiteral("qr_code"), form);
    m_paidAmount = new FormField(tr("Paid Amount"), {}, QStringLiteral("payments"), form);
    m_paidAmount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    for (FormField* field : {m_fullName, m_contact, m_billAmount, m_billNo, m_partyCode, m_paidAmount})
        layout->addWidget(field);

    m_buyingItem = new QComboBox;
    m_buyingItem->setProperty("role", QStringLiteral("formChoice"));
    m_buyingItem->setPlaceholderText(tr("Select item"));
    for (const sales::PurchaseCategory& category : sales::purchaseCategories())
        m_buyingItem->addItem(category.text(), category.name); // shown translated, sent in English
    // Leaves the box without a choice, matching the empty buyingItem in the state. The change
    // signal is connected further down, so an item preselected here would never reach the state.
    m_buyingItem->setCurrentIndex(-1);
    auto* buyingItem = new FormField(tr("Buying Item"), m_buyingItem, form);
    layout->addWidget(buyingItem);
    // These keys are the ones validate uses in its map, which ties each message to its field.
    m_fields.add(purchaseField::billAmount, m_billAmount);
    m_fields.add(purchaseField::billNo, m_billNo);
    m_fields.add(purchaseField::partyCode, m_partyCode);
    m_fields.add(purchaseField::paidAmount, m_paidAmount);
    m_fields.add(purchaseField::buyingItem, buyingItem);

    layout->addSpacing(6);
    m_submit = new QPushButton(tr("Submit"), form);
    m_submit->setProperty("primary", true);
    // Set apart from the text because render blanks the text while a sale runs, and the button
    // must still have a name for assistive technology.
    m_submit->setAccessibleName(m_submit->text());
    m_submit->setFixedHeight(54);
    m_submit->setCursor(Qt::PointingHandCursor);
    auto* spinnerLayout = new QHBoxLayout(m_submit);
    m_submitSpinner = new Spinner(m_submit, 26, AppTheme::onColour);
    spinnerLayout->addWidget(m_submitSpinner, 0, Qt::AlignCenter);
    layout->addWidget(m_submit);
    m_warning = new QLabel(form);
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setAlignment(Qt::AlignCenter);
    m_warning->setWordWrap(true);
    m_warning->setProperty("role", QStringLiteral("standingWarning"));
    layout->addWidget(m_warning);
    layout->addStretch();

    connect(m_billAmount->edit(), &QLineEdit::textChanged, m_state, &UserPurchaseState::setBillAmount);
    connect(m_billNo->edit(), &QLineEdit::textChanged, m_state, &UserPurchaseState::setBillNo);
    connect(m_partyCode->edit(), &QLineEdit::textChanged, m_state, &UserPurchaseState::setPartyCode);
    connect(m_paidAmount->edit(), &QLineEdit::textChanged, m_state, &UserPurchaseState::setPaidAmount);
    // Index -1 has no item data, so it turns into an empty string, which the state takes as no
    // item.
    connect(m_buyingItem, &QComboBox::currentIndexChanged, m_state,
            [this](int index) { m_state->setBuyingItem(m_buyingItem->itemData(index).toString()); });
    connect(m_submit, &QPushButton::clicked, this, &UserPurchase::submit);
    // Enter in any field does what the Submit button does, and only when it could be pressed.
    for (FormField* field : {m_billAmount, m_billNo, m_partyCode, m_paidAmount})
        connect(field->edit(), &QLineEdit::returnPressed, this, [this] {
            if (m_submit->isEnabled())
                submit();
        });
}

// An enabled button only proves the code and the matching amounts. The bill number, the item and
// the minimum are first checked here. The errors are shown before the return, so an empty map
// reaches the fields too.
QCoro::Task<> UserPurchase::submit() {
    const FormErrors errors = UserPurchaseState::validate(m_state->form(), m_state->codeValid());
    m_fields.showErrors(errors);
    if (!errors.isEmpty() || m_state->busy())
        co_return;
    co_await _showConfirmDialog();
}

QCoro::Task<> UserPurchase::_showConfirmDialog() {
    auto* dialog = new QDialog(&m_context.window());
    dialog->setWindowTitle(tr("Confirm Purchase"));
    dialog->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(space::xxl, space::xl, space::xxl, space::lg);
    layout->setSpacing(space::smPlus);
    auto* heading = new QLabel(tr("Confirm Purchase"), dialog);
    heading->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    layout->addWidget(heading);
    // One text serves both amount lines below, since validate has already required the paid amount
    // to equal the bill.
    const QString amount = UserPurchaseState::formatAmount(m_state->form().billAmount);
    const QStringList customerLines{tr("Name: %1").arg(m_state->name()),
                                    tr("Mobile: %1").arg(m_state->mobile())};
    for (const QString& line : customerLines) {
        auto* customer = new QLabel(dialog);
        // QLabel would otherwise guess the format, and a name containing tags would be drawn as
        // markup.
        customer->setTextFormat(Qt::PlainText);
        customer->setText(line);
        layout->addWidget(customer);
    }
    auto* bill = new QLabel(tr("Bill Amount: ₹ %1").arg(amount), dialog);
    bill->setFont(AppTheme::font(TextSize::figure, QFont::Bold));
    bill->setProperty("role", QStringLiteral("pageTitle"));
    layout->addWidget(bill);
    layout->addWidget(new QLabel(tr("Paid Amount: ₹ %1").arg(amount), dialog));
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* confirm = buttons->addButton(tr("Confirm"), QDialogButtonBox::AcceptRole);
    cancel->setProperty("link", true);
    cancel->setAccessibleName(cancel->text());
    confirm->setProperty("primary", true);
    confirm->setAccessibleName(confirm->text());
    cancel->setDefault(true); // a purchase takes a deliberate press of "Confirm", not a second Enter
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addSpacing(6);
    layout->addWidget(buttons);

    // The page may be destroyed while the dialog waits for an answer, and m_state, its child,
    // would go with it.
    QPointer self(this);
    const int answer = co_await m_context.dialogs().ask(dialog);
    if (!self || answer != QDialog::Accepted)
        co_return;
    co_await m_state->_submitForm();
}

// Derives everything from the state and keeps nothing of its own, so it may run at any time and
// any number of times.
void UserPurchase::render() {
    const bool busy = m_state->busy();
    m_submit->setEnabled(m_state->canSubmit());
    m_submit->setText(busy ? QString() : tr("Submit"));
    m_submitSpinner->setVisible(busy);
    const QString warning = m_state->warning();
    m_warning->setText(warning);
    m_warning->setVisible(!warning.isEmpty());
}

// pop takes no page as argument, so without this test a sale that finishes under another screen
// would close that screen instead.
void UserPurchase::close() {
    Navigator& navigator = m_context.navigator();
    if (navigator.top() == this)
        navigator.pop();
}
