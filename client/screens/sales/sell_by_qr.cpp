/*
 * Runs the page that turns a scan into a sale. The scan field gathers keystrokes until a quiet
 * period and hands the text to the state, which parses it into the form and signals a change; the
 * page then copies the state into its line edits and picks the panel to show. Typing flows the
 * other way through the setters, which signal nothing, so a keystroke causes no redraw. Submitting
 * checks the form, keeps the state busy while the request is awaited and, on success, signals that
 * it has finished, which makes the page leave the navigator.
 */
#include "screens/sales/sell_by_qr.h"

#include "app_context.h"
#include "core/format.h"
#include "core/json.h"
#include "core/sales.h"
#include "requests/sales_requests.h"
#include "shell/destinations.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "shell/screens.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/card.h"
#include "widgets/form_field.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A large icon as a picture: a label's style sheet font would replace the icon font.
QLabel* iconImage(const QString& name, int size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(icons::icon(name, color, size).pixmap(size, size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* text(const QString& content, const char* role, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setProperty("role", QString::fromLatin1(role));
    return label;
}

} // namespace

SellByQRState::SellByQRState(Api& api, SessionStore& session, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_session(session) {
    _loadFranchiseId();
}

void SellByQRState::_loadFranchiseId() {
    // Read once, at construction: a party id stored later is not picked up by this state. Without
    // one the string is empty, and submitSale stops before sending anything.
    m_franchiseId = m_session.partyId().value_or(QString());
}

// This setter and the four below store the text as typed, neither trimmed nor checked; all checks
// wait until submitSale.
void SellByQRState::setContact(const QString& text) {
    m_form.contact = text;
}
void SellByQRState::setAmount(const QString& text) {
    m_form.amount = text;
}
void SellByQRState::setBillno(const QString& text) {
    m_form.billno = text;
}
void SellByQRState::setPartyCode(const QString& text) {
    m_form.partyCode = text;
}
void SellByQRState::setBuyingItem(const QString& text) {
    m_form.buyingItem = text;
}

void SellByQRState::processScannedData(const QString& text) {
    // One scan per round: once a scan is taken, further ones are dropped until _resetScan, so a
    // second scan cannot overwrite corrections made in the form.
    if (!m_scanning)
        return;
    m_scanning = false;
    const ScanReading reading = qrScan::read(text);
    // A bare code replaces the party code alone and leaves the other four fields as typed. The
    // other two kinds replace the whole form, so a field missing from the scan comes out empty.
    if (reading.kind == ScanReading::Kind::PartyCode) {
        m_form.partyCode = reading.form.partyCode;
        Q_EMIT told({.text = tr("Party Code scanned: %1").arg(reading.form.partyCode)});
    } else {
        m_form = reading.form;
        Q_EMIT told({.text = tr("Form populated from QR ✅")});
    }
    Q_EMIT changed();
}

// Starts a new round. The form is emptied as well, including anything typed by hand, and the
// redraw that follows clears the line edits and brings the scan field back.
void SellByQRState::_resetScan() {
    m_scanning = true;
    m_form = {};
    Q_EMIT changed();
}

// Signals on each call, because render decides between the loading view and the content from this
// flag.
void SellByQRState::setBusy(bool busy) {
    m_busy = busy;
    Q_EMIT changed();
}

QCoro::Task<> SellByQRState::submitSale() {
    // A second click or Ctrl+Enter while a request is under way ends here, so the same sale is not
    // sent twice.
    if (m_busy)
        co_return;
    // Checks and request share this one copy, which lives in the coroutine until it ends. Changes
    // to the form during the wait do not affect the sale being sent.
    const SaleForm form = m_form;
    if (form.contact.isEmpty() || form.amount.isEmpty() || form.billno.isEmpty() ||
        form.partyCode.isEmpty() || form.buyingItem.isEmpty()) {
        Q_EMIT told({.text = tr("All fields are required!")});
        co_return;
    }
    // The parsed number serves the checks only; the request carries the amount as the text in the
    // form.
    const auto amount = sales::parseAmount(form.amount);
    if (!amount) {
        Q_EMIT told({.text = tr("Invalid Bill Amount!")});
        co_return;
    }
    // An item that matches no category has no minimum. The test is strict: with a minimum of 500,
    // an amount of 499.99 is refused and 500 passes.
    if (const auto category = sales::categoryOf(form.buyingItem); category && *amount < category->minimum) {
        Q_EMIT told({.text = tr("Minimum amount for %1 is ₹%2")
                                 .arg(category->text(), format::shortestDecimal(category->minimum, true))});
        co_return;
    }
    if (m_franchiseId.isEmpty()) {
        Q_EMIT told({.text = tr("Franchise ID missing. Please restart app.")});
        co_return;
    }

    // Set only after the last check, so none of the early returns above can leave the page stuck
    // in its loading view.
    setBusy(true);
    const requests::sales::QrSale sale{.contact = form.contact,
                                       .partyId = m_franchiseId,
                                       .amount = form.amount,
                                       .billNo = form.billno,
                                       .partyCode = form.partyCode,
                                       .buyingItem = form.buyingItem};
    // The state is a child of the page and dies with it if the page is destroyed during the wait.
    // The pointer then reads null, and no member may be touched after the co_await without this
    // test.
    QPointer self(this);
    const ApiReply reply = co_await requests::sales::userPurchaseByQr(m_api, sale);
    if (!self)
        co_return;
    // Cleared before the reply is looked at, so each outcome brings the content back. After an
    // error or a refusal the form is still filled and can be sent again.
    setBusy(false);
    if (reply.failed()) {
        Q_EMIT told({.text = tr("Error: %1").arg(reply.error)});
    } else if (reply.success()) {
        Q_EMIT told({.text = tr("Sale submitted successfully! 💰")});
        // Must stay the last step: the slot behind it takes the page off the navigator, and this
        // state may go with it.
        Q_EMIT finished();
    } else {
        Q_EMIT told({.text = reply.message(tr("Failed to submit sale"))});
    }
}

// The timer is single-shot, so one started wait gives at most one call of finish().
ScanField::ScanField(QWidget* parent)
    : QLineEdit(parent)
    , m_quiet(new QTimer(this)) {
    setPlaceholderText(tr("Scan QR Data here..."));
    setAccessibleName(placeholderText());
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(quietMilliseconds);
    connect(m_quiet, &QTimer::timeout, this, &ScanField::finish);
}

// Traced with "A", Enter, "B", Enter in quick succession: the first Enter adds a line break and
// starts the timer, "B" stops it and is typed, the second Enter adds a break and starts it again.
// After 250 ms without keys, finish() finds "A\nB\n" and sends "A\nB".
void ScanField::keyPressEvent(QKeyEvent* event) {
    // Some scanners end a scan with Enter and a blank: blanks after an Enter are dropped and leave
    // the scan to complete. A next line's first letter still comes within the quiet time.
    const bool blank =
        !event->text().isEmpty() && event->text().trimmed().isEmpty() && event->modifiers() == Qt::NoModifier;
    // The main Enter key also carries blank text, a carriage return, so a repeated Enter is
    // swallowed here too. The timer is not restarted: the wait still counts from the first Enter,
    // and an empty line inside a scan is dropped.
    if (blank && m_quiet->isActive()) {
        event->accept();
        return;
    }
    // Any other key after an Enter shows that Enter was a line break inside the scan.
    m_quiet->stop();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in an empty field neither adds a break nor starts the timer, so a stray Enter left
        // over from the previous scan does not begin a new one.
        if (!text().isEmpty()) {
            insert(QStringLiteral("\n"));
            m_quiet->start();
        }
        // Accepting the key without calling the base class keeps it from the parent widgets and
        // from QLineEdit, which would signal returnPressed.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ScanField::finish() {
    QString scan = text();
    // The Enter that ended the scan is not part of it.
    while (scan.endsWith(QLatin1Char('\n')))
        scan.chop(1);
    // Cleared before the signal, since the receiver may swap this field out of view; the next
    // round then starts empty. A text of nothing but line breaks is cleared without being
    // reported.
    clear();
    if (!scan.isEmpty())
        Q_EMIT scanned(scan);
}

// The state is created first, as a child of the page, because the build helpers below connect
// their buttons and fields to it.
SellByQR::SellByQR(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new SellByQRState(context.api(), context.session(), this))
    , m_scaffold(new Scaffold(context, destinations::sellByQr, {.text = tr("Sell by QR")}, this)) {
    setAccessibleName(tr("Sell by QR"));

    // A tablet's margins lie between these two; the width class handler sets them.
    m_column = m_scaffold->body({.wideMargins = {40, 40, 40, 40}, .compactMargins = {16, 16, 16, 16}});
    QWidget* page = m_scaffold->bodyWidget();
    m_column->setSpacing(space::xl);

    m_heading = new QWidget(page);
    auto* headingLayout = new QVBoxLayout(m_heading);
    headingLayout->setContentsMargins(QMargins());
    headingLayout->setSpacing(space::xxs);
    auto* title = new QLabel(tr("Sell by QR Code"), m_heading);
    title->setFont(AppTheme::font(TextSize::display, QFont::Bold));
    title->setProperty("role", QStringLiteral("pageTitle"));
    auto* subtitle = new QLabel(tr("Scan a customer's QR code to auto-fill the sale form"), m_heading);
    subtitle->setProperty("role", QStringLiteral("muted"));
    headingLayout->addWidget(title);
    headingLayout->addWidget(subtitle);
    m_column->addWidget(m_heading);

    m_scannerCard = new Card(page);
    auto* scannerLayout = new QVBoxLayout(m_scannerCard);
    scannerLayout->setContentsMargins(space::xlPlus, space::xl, space::xlPlus, space::xlPlus);
    scannerLayout->setSpacing(space::mdPlus);
    m_scannerTitle = new QLabel(tr("QR Scanner"), m_scannerCard);
    m_scannerTitle->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    scannerLayout->addWidget(m_scannerTitle);
    m_panel = new QStackedWidget(m_scannerCard);
    m_panel->setObjectName(QStringLiteral("scanPanel"));
    AppTheme::setRole(m_panel, AppTheme::Role::scanPanel);
    // The three panels are created without a parent; addWidget hands each of them to the stack,
    // which then owns it.
    m_scanPanel = _buildDesktopManualScanner();
    m_successPanel = _buildSuccessPanel();
    m_compactSuccessPanel = _buildCompactSuccessPanel();
    m_panel->addWidget(m_scanPanel);
    m_panel->addWidget(m_successPanel);
    m_panel->addWidget(m_compactSuccessPanel);
    scannerLayout->addWidget(m_panel);
    m_scanAgain = new QPushButton(tr("Scan Again"), m_scannerCard);
    m_scanAgain->setProperty("outlined", true);
    m_scanAgain->setAccessibleName(m_scanAgain->text());
    m_scanAgain->setIcon(icons::icon(QStringLiteral("refresh"), AppTheme::brand));
    m_scanAgain->setCursor(Qt::PointingHandCursor);
    connect(m_scanAgain, &QPushButton::clicked, m_state, &SellByQRState::_resetScan);
    scannerLayout->addWidget(m_scanAgain);
    scannerLayout->addStretch();

    m_formCard = new Card(page);
    m_formCard->setFocusPolicy(Qt::ClickFocus); // where the focus rests after a scan
    auto* formLayout = new QVBoxLayout(m_formCard);
    formLayout->setContentsMargins(space::xlPlus, space::xl, space::xlPlus, space::xlPlus);
    formLayout->setSpacing(space::md);
    m_formTitle = new QLabel(tr("Sale Details"), m_formCard);
    m_formTitle->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    formLayout->addWidget(m_formTitle);
    formLayout->addWidget(_buildForm(m_formCard));

    m_cards = new QBoxLayout(QBoxLayout::LeftToRight);
    m_cards->setSpacing(space::xxl);
    // applyWidthClass sets the stretch by position, so the scanner card has to remain item 0 and
    // the form card item 1.
    m_cards->addWidget(m_scannerCard, 5, Qt::AlignTop);
    m_cards->addWidget(m_formCard, 6, Qt::AlignTop);
    m_column->addLayout(m_cards);
    m_column->addStretch();

    connect(m_scaffold, &Scaffold::widthClassChanged, this, &SellByQR::applyWidthClass);
    connect(m_state, &SellByQRState::changed, this, &SellByQR::render);
    connect(m_state, &SellByQRState::told, &m_context.messenger(), &Messenger::tell);
    connect(m_state, &SellByQRState::finished, this, &SellByQR::close);
    // Giving the page the focus passes it on to the scan field, which _buildDesktopManualScanner
    // has created by now.
    setFocusProxy(m_scanField);
    // Needs the panels and all five fields in place. Until the scaffold reports a width class, it
    // draws with the Mobile default of m_widthClass.
    render();
}

// Besides the panel, this creates m_scanField, so it has to run before anything in the constructor
// uses that field.
QWidget* SellByQR::_buildDesktopManualScanner() {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(space::xxl, space::xl, space::xxl, space::xl);
    layout->setSpacing(space::smPlus);
    layout->addStretch();
    layout->addWidget(iconImage(QStringLiteral("qr_code_scanner"), 64, AppTheme::brand, panel));
    layout->addWidget(
        text(tr("Camera scanning is only available on mobile devices."), "scanUnavailable", panel));
    layout->addWidget(text(tr("Please use a physical scanner or paste data below."), "scanHint", panel));
    m_scanField = new ScanField(panel);
    layout->addSpacing(6);
    layout->addWidget(m_scanField);
    layout->addStretch();
    connect(m_scanField, &ScanField::scanned, m_state, &SellByQRState::processScannedData);
    return panel;
}

QWidget* SellByQR::_buildSuccessPanel() {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->addStretch();
    layout->addWidget(iconImage(QStringLiteral("check_circle"), 96, AppTheme::success, panel));
    layout->addWidget(text(tr("QR Scanned Successfully!"), "scanDone", panel));
    layout->addWidget(text(tr("Form has been auto-filled"), "muted", panel));
    layout->addStretch();
    return panel;
}

// Carries its own "Scan Again" and a submit button, because render hides the scanner card's "Scan
// Again" in the compact layouts.
QWidget* SellByQR::_buildCompactSuccessPanel() {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(space::lgPlus, space::md, space::lgPlus, space::lgPlus);
    layout->addStretch();
    layout->addWidget(iconImage(QStringLiteral("check_circle"), 80, AppTheme::success, panel));
    layout->addWidget(text(tr("Scan Successful!"), "scanDoneCompact", panel));
    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(space::md);
    auto* again = new QPushButton(tr("Scan Again"), panel);
    again->setProperty("outlined", true);
    again->setAccessibleName(again->text());
    auto* submit = new QPushButton(tr("Submit Purchase"), panel);
    submit->setProperty("primary", true);
    submit->setProperty("small", true);
    submit->setAccessibleName(submit->text());
    for (QPushButton* button : {again, submit}) {
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button, 1);
    }
    layout->addLayout(buttons);
    layout->addStretch();
    connect(again, &QPushButton::clicked, m_state, &SellByQRState::_resetScan);
    connect(submit, &QPushButton::clicked, m_state, &SellByQRState::submitSale);
    return panel;
}

QWidget* SellByQR::_buildForm(QWidget* parent) {
    auto* form = new QWidget(parent);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(space::smPlus);
    m_contact = new FormField(tr("Contact Number"), {}, QStringLiteral("phone"), form);
    m_contact->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_amount = new FormField(tr("Bill Amount"), {}, QStringLiteral("currency_rupee"), form);
    m_amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_billno = new FormField(tr("Bill No"), {}, QStringLiteral("receipt"), form);
    m_partyCode = new FormField(tr("Party Code"), {}, QStringLiteral("badge"), form);
    m_buyingItem = new FormField(tr("Buying Item"), {}, QStringLiteral("shopping_bag"), form);
    // Each field is paired with the setter that receives its text. A new field also belongs in the
    // lists in render and eventFilter; otherwise a scan would not show in it, or Enter would not
    // move on from it.
    const std::pair<FormField*, void (SellByQRState::*)(const QString&)> fields[] = {
        {m_contact, &SellByQRState::setContact},       {m_amount, &SellByQRState::setAmount},
        {m_billno, &SellByQRState::setBillno},         {m_partyCode, &SellByQRState::setPartyCode},
        {m_buyingItem, &SellByQRState::setBuyingItem},
    };
    for (const auto& [field, setter] : fields) {
        layout->addWidget(field);
        // textChanged, not textEdited: a value set through the accessibility interface (dictation,
        // automation tools, a screen reader's value entry) arrives only as textChanged.
        connect(field->edit(), &QLineEdit::textChanged, m_state, setter);
        // Lets eventFilter see Enter before the line edit handles it.
        field->edit()->installEventFilter(this);
    }
    layout->addSpacing(6);
    m_submit = new QPushButton(tr("Submit Sale"), form);
    m_submit->setProperty("primary", true);
    m_submit->setAccessibleName(m_submit->text());
    m_submit->setFixedHeight(52);
    m_submit->setCursor(Qt::PointingHandCursor);
    connect(m_submit, &QPushButton::clicked, m_state, &SellByQRState::submitSale);
    layout->addWidget(m_submit);
    return form;
}

// Brings the widgets in line with the state. It runs after each change signal and each change of
// width class, so it must be harmless to repeat.
void SellByQR::render() {
    const SaleForm& form = m_state->form();
    const std::pair<FormField*, const QString*> fields[] = {
        {m_contact, &form.contact},     {m_amount, &form.amount},         {m_billno, &form.billno},
        {m_partyCode, &form.partyCode}, {m_buyingItem, &form.buyingItem},
    };
    // Only differing texts are written: setText moves the cursor to the end and drops the undo
    // history, which would disturb a field the user is editing when, say, only the busy flag
    // changed.
    for (const auto& [field, value] : fields)
        if (field->edit()->text() != *value) {
            // The page's own write of the state's value is no input to hand back to the state.
            const QSignalBlocker quiet(field->edit());
            field->edit()->setText(*value);
        }

    // These two classes also get stacked cards in applyWidthClass; the two places have to agree.
    const bool compact = m_widthClass == WidthClass::Mobile || m_widthClass == WidthClass::FourK;
    const bool scanning = m_state->scanning();
    QWidget* panel = scanning ? m_scanPanel : (compact ? m_compactSuccessPanel : m_successPanel);
    // Taken before the switch below, after which the two would always be equal.
    const bool panelChanged = m_panel->currentWidget() != panel;
    // Hiding the focused scan field would hand the focus to the next button, which a scanner's
    // trailing blank or Enter would then press: the form card, which no key presses, takes it first.
    if (panelChanged && !scanning && m_panel->currentWidget()->isAncestorOf(QApplication::focusWidget()))
        m_formCard->setFocus(Qt::OtherFocusReason);
    m_panel->setCurrentWidget(panel);
    m_scanAgain->setVisible(!compact && !scanning);
    // Back from a success panel, the scan field is ready for the next scan at once. On a hidden
    // page this is left to showEvent.
    if (panelChanged && scanning && isVisible())
        m_scanField->setFocus();
    if (m_state->busy())
        m_scaffold->showLoading();
    else
        m_scaffold->showContent();
}

// After a completed scan the focus stays where it is, since the scan field is then behind a
// success panel.
void SellByQR::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The scanner types into whatever has the focus: the scan field takes it whenever the page shows.
    if (m_state->scanning())
        m_scanField->setFocus();
}

bool SellByQR::eventFilter(QObject* watched, QEvent* event) {
    // A scanner types Enter for every line break, so a scan landing in a sale field must not send a
    // half-corrected sale: Enter only moves to the next field (round to the first, never onto a
    // button a later blank could press) and Ctrl+Enter sends, like "Submit Sale".
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier) {
                // The task is not awaited: QCoro starts it at once, and it runs on after the
                // returned object is dropped. Returning true keeps the key from the line edit.
                m_state->submitSale();
                return true;
            }
            QLineEdit* fields[] = {m_contact->edit(), m_amount->edit(), m_billno->edit(), m_partyCode->edit(),
                                   m_buyingItem->edit()};
            for (qsizetype i = 0; i < std::ssize(fields); ++i)
                if (fields[i] == watched) {
                    // The remainder closes the ring: from the buying item, i = 4, (4 + 1) % 5
                    // gives 0, the contact field.
                    fields[(i + 1) % std::ssize(fields)]->setFocus(Qt::TabFocusReason);
                    return true;
                }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Hides QWidget::close(), which is not virtual: this one leaves the navigator instead of closing a
// window. The reply to a sale can arrive when another page lies on top, and popping then would
// remove that page, hence the check of top().
void SellByQR::close() {
    Navigator& navigator = m_context.navigator();
    if (navigator.top() != this)
        return;
    // Opened from the side menu, the page is alone on the stack: land on the dashboard, not nowhere.
    if (navigator.depth() == 1)
        navigator.replace(m_context.screens().destination(destinations::dashboard));
    else
        navigator.pop();
}

void SellByQR::applyWidthClass(WidthClass widthClass) {
    // Stored before the render at the end, which chooses the success panel by it.
    m_widthClass = widthClass;
    const bool desktop = widthClass == WidthClass::Desktop;
    const bool twoCards = desktop || widthClass == WidthClass::Tablet;
    m_heading->setVisible(desktop);
    m_cards->setDirection(twoCards ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side, 1100 pixels left after the spacing split into 500 for the scanner card and 600
    // for the form card. Stacked, both stretches are 0, so neither card claims spare height.
    m_cards->setStretch(0, twoCards ? 5 : 0);
    m_cards->setStretch(1, twoCards ? 6 : 0);
    // Side by side, the cards share the width 5 : 6 whatever their texts would like.
    for (QWidget* card : {static_cast<QWidget*>(m_scannerCard), static_cast<QWidget*>(m_formCard)})
        card->setSizePolicy(twoCards ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Side by side, top alignment keeps the shorter card from being stretched to the height of the
    // taller one. Stacked, the empty alignment lets each card fill its cell.
    m_cards->setAlignment(m_scannerCard, twoCards ? Qt::AlignTop : Qt::Alignment());
    m_cards->setAlignment(m_formCard, twoCards ? Qt::AlignTop : Qt::Alignment());
    m_scannerTitle->setVisible(twoCards);
    m_formTitle->setVisible(twoCards);
    // A fixed height keeps the card from resizing when the scan and success panels change places.
    m_panel->setFixedHeight(twoCards ? 340 : 300);
    // Desktop gets 40, Tablet 24 and the stacked layouts 16.
    const int margin = desktop ? 40 : twoCards ? 24 : 16;
    m_column->setContentsMargins(margin, margin, margin, margin);
    // Needed even though the state has not changed: going from Tablet to Mobile after a scan, for
    // example, swaps the wide success panel for the compact one and hides the outer "Scan Again".
    render();
}
