/*
 * Loads the offers of the session's party, shows them as cards, and lets the user delete one or
 * open the form for a new one. The state object talks to the server and owns the list and the
 * loading flag; the page draws from them and holds no offers itself. A fetch fills the list and
 * emits changed, and render then picks the spinner, the empty view or the cards. User actions go
 * back as calls on the state, and a successful delete starts a new fetch. The signals must be
 * connected before getUserId, since the first fetch emits at once.
 */
#include "screens/offers/franchise_offer.h"

#include "app_context.h"
#include "core/format.h"
#include "core/log.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "requests/offers_requests.h"
#include "shell/destinations.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "shell/screens.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/floating_button.h"
#include "widgets/menu_button.h"
#include "widgets/offer_card.h"
#include "widgets/pull_refresh.h"
#include "widgets/web_picture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

// The fallback in getUserId and the checks in getUserId, reload and _refreshData compare this
// exact text, so they must share one value.
const QString notAvailable = QStringLiteral("N/A");

// A usable reference: present, not blank, and not the text "null" that some rows carry.
std::optional<QString> reference(const Json& value) {
    if (value.is_null())
        return std::nullopt;
    const QString raw = json::text(value);
    if (raw.trimmed().isEmpty() || raw.toLower() == QStringLiteral("null"))
        return std::nullopt;
    // Callers get the trimmed text: " clip.mp4 " comes back as "clip.mp4", so that a later test
    // for a scheme starts at the real first character.
    return raw.trimmed();
}

} // namespace

FranchiseOfferState::FranchiseOfferState(Api& api, SessionStore& session, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_session(session) {}

// Reads the party from the session and starts the first fetch with it. Without a party the marker
// is kept, and reload and _refreshData then send no request either.
void FranchiseOfferState::getUserId() {
    m_partyId = m_session.partyId().value_or(notAvailable);
    if (m_partyId != notAvailable)
        fetchOffers(m_partyId);
}

// The empty check covers a call made before getUserId, when m_partyId still has its initial empty
// text.
void FranchiseOfferState::reload() {
    if (m_partyId != notAvailable && !m_partyId.isEmpty())
        fetchOffers(m_partyId);
}

// Replaces the whole list with the records under "data" and emits changed twice, when loading
// starts and when it ends. The id is taken by value because the coroutine goes on after its caller
// has returned, when a reference might no longer hold.
QCoro::Task<> FranchiseOfferState::fetchOffers(QString partyId) {
    m_loading = true;
    Q_EMIT changed();
    // The page, and this object with it, may be gone when the reply arrives. The guarded pointer
    // is then null, and no member may be touched.
    QPointer self(this);
    const ApiReply reply = co_await requests::offers::partyOffers(m_api, partyId);
    if (!self)
        co_return;
    // Collected in a local list that starts empty: a failed reply, one without success or a "data"
    // that is not an array ends with no offers, not with the former ones.
    QList<Json> offers;
    if (reply.status == 200 || reply.status == 0) {
        const Json& data = json::at(reply.json, "data");
        if (reply.failed())
            logLine(QStringLiteral("❌ Error fetching offers: ") + reply.error);
        else if (reply.success() && !data.is_array())
            logLine(QStringLiteral("❌ Error fetching offers: \"data\" is not a list"));
        else if (reply.success())
            for (const Json& record : data)
                offers.append(record);
    }
    // List and flag are both set before the signal, because render reads the two of them in answer
    // to it.
    m_offers = offers;
    m_loading = false;
    Q_EMIT changed();
}

// The form of reload for the pull gesture: it awaits the fetch, so its task ends only when the
// fetch has ended.
QCoro::Task<> FranchiseOfferState::_refreshData() {
    if (m_partyId != notAvailable)
        co_await fetchOffers(m_partyId);
}

// Sends the delete and tells the user how it went; the list itself is not touched here. Only a
// confirmed success fetches the list again, so the card goes away with the server's new list and
// stays after a failure.
QCoro::Task<> FranchiseOfferState::deleteOffer(QString id) {
    QPointer self(this);
    const ApiReply reply = co_await requests::offers::deleteOffer(m_api, id);
    if (!self)
        co_return;
    // The order of the tests decides the wording. Status 0, or 200 with a failed reply, shows the
    // reply's own error. Any other status but 200, such as 500, gets the fixed server text. After
    // that the status is known to be 200, and the reply's success flag decides.
    if (reply.status == 0 || (reply.status == 200 && reply.failed())) {
        Q_EMIT told({.text = tr("Error: %1").arg(reply.error),
                     .tone = Notice::Tone::Failure,
                     .title = tr("❌ Error")});
    } else if (reply.status != 200) {
        Q_EMIT told({.text = tr("Failed to delete offer"),
                     .tone = Notice::Tone::Failure,
                     .title = tr("❌ Server Error")});
    } else if (reply.success()) {
        Q_EMIT told({.text = reply.message(tr("Offer deleted successfully")),
                     .tone = Notice::Tone::Success,
                     .title = tr("✅ Success")});
        reload();
    } else {
        Q_EMIT told({.text = reply.message(tr("Failed to delete offer")),
                     .tone = Notice::Tone::Failure,
                     .title = tr("❌ Error")});
    }
}

// Looks under "uploads" first and in the record itself second; a blank or "null" text in the first
// place does not hide a usable one in the second. The is_object tests come before the indexing,
// which needs an object.
QString FranchiseOfferState::_getVideoUrl(const Json& record, const Api& api) {
    try {
        std::optional<QString> found;
        const Json& uploads = json::at(record, "uploads");
        if (uploads.is_object() && uploads.contains("video"))
            found = reference(uploads["video"]);
        if (!found && record.is_object() && record.contains("video"))
            found = reference(record["video"]);
        if (!found)
            return {};
        QString ref = *found;
        if (ref.startsWith(QStringLiteral("http://")) || ref.startsWith(QStringLiteral("https://")))
            return ref;
        // A bare file name gets its folder: "clip.mp4" becomes "uploads/video/clip.mp4". A
        // reference with a slash is taken to name its folder already.
        if (!ref.contains(QLatin1Char('/')))
            ref.prepend(QStringLiteral("uploads/video/"));
        // One pass is not enough for longer runs: "a///b" becomes "a//b" first and "a/b" on the
        // second round.
        while (ref.contains(QStringLiteral("//")))
            ref.replace(QStringLiteral("//"), QStringLiteral("/"));
        return api.getUrl(ref);
    } catch (const std::exception& error) {
        // A record of an unexpected shape costs the card its video link, not the whole list: the
        // exception is logged and the offer counts as having no video.
        logLine(QStringLiteral("❌ Error getting video URL: ") + QString::fromUtf8(error.what()));
        return {};
    }
}

// Returns the English word as a key, not the text to display: _getStatusColor compares it and
// buildCard translates it. QT_TR_NOOP only marks the words for the translation files.
QString FranchiseOfferState::_getOfferStatus(const QString& start, const QString& end, const QDateTime& now) {
    const QDateTime from = format::isoDateTime(start);
    const QDateTime to = format::isoDateTime(end);
    // One unreadable date is enough for "Unknown", since the tests below need both ends.
    if (!from.isValid() || !to.isValid())
        return QStringLiteral(QT_TR_NOOP("Unknown"));
    if (now < from)
        return QStringLiteral(QT_TR_NOOP("Upcoming"));
    // An end that parses to 10 March 00:00 gives a limit of 11 March 00:00. At 18:00 on the 10th
    // the offer is still Active, at exactly the limit too, and just after it the offer is Expired.
    if (now > to.addSecs(24 * 60 * 60))
        return QStringLiteral(QT_TR_NOOP("Expired"));
    return QStringLiteral(QT_TR_NOOP("Active"));
}

// Expects the untranslated words of _getOfferStatus. "Unknown", like other text, gets the muted
// colour.
QColor FranchiseOfferState::_getStatusColor(const QString& status) {
    if (status == QStringLiteral("Active"))
        return AppTheme::success;
    if (status == QStringLiteral("Upcoming"))
        return AppTheme::warning;
    if (status == QStringLiteral("Expired"))
        return AppTheme::error;
    return AppTheme::muted;
}

// Builds the parts for both widths once; applyWidth later only shows and hides them. m_header and
// m_emptyCreate start as null and are set in the body, before the first render uses them.
FranchiseOffer::FranchiseOffer(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new FranchiseOfferState(context.api(), context.session(), this))
    , m_scaffold(new Scaffold(
          context, destinations::activeOffer,
          {.text = tr("All Offers"), .centred = true, .look = Scaffold::TitleLook::Rounded}, this))
    , m_header(nullptr)
    , m_empty(buildEmpty())
    , m_emptyCreate(nullptr)
    , m_cards(new OfferCardList)
    , m_fab(new FloatingButton(QStringLiteral("add"), tr("Add New Offer"), this)) {
    setAccessibleName(tr("All Offers"));
    // Finds the one push button that buildEmpty makes. A second QPushButton in that view would
    // make this lookup ambiguous, and applyWidth could then hide the wrong one.
    m_emptyCreate = m_empty->findChild<QPushButton*>();

    QVBoxLayout* body = m_scaffold->body(
        {.wideTitle = tr("All Offers"), .wideMargins = {40, 28, 40, 40}, .compactMargins = {16, 16, 16, 16}});
    m_header = m_scaffold->wideHeader(tr("All Offers"));
    m_header->layout()->setContentsMargins(space::none, space::none, space::none, space::sm);
    QPushButton* add = headerButton(QStringLiteral("add"), tr("Add New Offer"));
    m_scaffold->addHeaderWidget(add);
    connect(add, &QPushButton::clicked, this, [this] { openCreate(true); });

    // The empty view and the cards stand below the header, each with room under it for the floating
    // button.
    const auto aboveRoomForButton = [](QWidget* shown) {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(QMargins());
        layout->addWidget(shown);
        // Takes up the spare height, so that the shown view stays at the top of its holder.
        layout->addStretch();
        layout->addSpacing(72);
        return holder;
    };
    // Loading: a spinner over its words, in place of everything including the header.
    m_scaffold->setStateView(Scaffold::ContentState::Loading, OfferCardList::loadingView());
    m_scaffold->setStateView(Scaffold::ContentState::Empty, aboveRoomForButton(m_empty));
    body->addWidget(m_scaffold->statesInBody(aboveRoomForButton(m_cards)), 1);
    // Pulling reloads the list, and an empty one too, but not while it loads.
    m_scaffold->setRefreshIn(Scaffold::ContentState::Empty | Scaffold::ContentState::Content);

    connect(m_fab, &QToolButton::clicked, this, [this] { openCreate(true); });
    // The connection drops the task that _refreshData returns. That does not stop the work: a
    // QCoro task starts at once and runs on without its owner.
    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state,
            &FranchiseOfferState::_refreshData);
    // The width class decides both which create button shows and how much height the header takes
    // from the empty view.
    connect(m_scaffold, &Scaffold::widthClassChanged, this, [this] {
        applyWidth();
        fitEmpty();
    });
    connect(m_state, &FranchiseOfferState::changed, this, &FranchiseOffer::render);
    connect(m_state, &FranchiseOfferState::told, &m_context.messenger(), &Messenger::tell);
    // The loading flag starts as true, so this first render puts up the spinner before a request
    // is made.
    render();
    m_state->getUserId();
}

PullToRefresh& FranchiseOffer::refresher() const {
    return *m_scaffold->refresher();
}

// Runs from the constructor's initialiser list, when m_cards and m_fab are not set yet, so it may
// only use members declared before m_empty. The view has no parent until the constructor places it
// in a holder.
QWidget* FranchiseOffer::buildEmpty() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->addStretch();
    layout->addWidget(icons::label(QStringLiteral("local_offer"), 72, AppTheme::faint, box), 0,
                      Qt::AlignHCenter);
    auto* title = new QLabel(tr("No Offers Available"), box);
    title->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    title->setProperty("role", QStringLiteral("muted"));
    auto* hint = new QLabel(tr("Create your first offer to get started"), box);
    hint->setProperty("role", QStringLiteral("muted"));
    auto* create = new QPushButton(tr("Create Offer"), box);
    create->setProperty("primary", true);
    create->setAccessibleName(create->text());
    create->setCursor(Qt::PointingHandCursor);
    connect(create, &QPushButton::clicked, this, [this] { openCreate(false); });
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(hint, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(create, 0, Qt::AlignHCenter);
    layout->addStretch();
    return box;
}

// The reload hangs on the destruction of the page, so it comes whether the form was sent or just
// left. With m_state as the receiver, Qt drops the connection if the list goes first.
void FranchiseOffer::openCreate(bool reloadAfter) {
    QWidget* page = m_context.screens().offerCreate();
    if (reloadAfter)
        connect(page, &QObject::destroyed, m_state, &FranchiseOfferState::reload);
    m_context.navigator().push(page);
}

// Builds one card from top to bottom: picture with texts and menu, video link, details strip,
// validity line. The record belongs to the state's list, which the next fetch replaces, so the
// handlers below hold copies of its texts and not the record.
QWidget* FranchiseOffer::buildCard(const Json& record) {
    const QString title = json::textOr(record, "title", tr("No Title"));
    const QString description = json::textOr(record, "description", QString());
    const QString image = json::textOr(record, "image", QString());
    auto* card = new OfferCard(title, QMargins(16, 16, 16, 12));
    QVBoxLayout* layout = card->column();

    auto* top = new QHBoxLayout;
    top->setSpacing(space::md);
    auto* thumbnail = new WebPicture(m_context.api().mediaLoader(), card);
    thumbnail->setFixedSize(80, 80);
    thumbnail->setCornerRadius(10);
    thumbnail->setAccessibleName(title);
    // The value is treated as a file name and the folder is added here: "a.png" is requested as
    // "uploads/offer/a.png". With no name, no source is set.
    if (!image.isEmpty())
        thumbnail->setSource(QStringLiteral("uploads/offer/") + image);
    top->addWidget(thumbnail, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(space::xxs);
    auto* titleRow = new QHBoxLayout;
    auto* titleLabel = OfferCard::limitedLabel(title, 2, card);
    titleLabel->setFont(AppTheme::font(TextSize::subtitle, QFont::Bold));
    titleRow->addWidget(titleLabel, 1, Qt::AlignTop);
    auto* more = new QToolButton(card);
    more->setAccessibleName(tr("More options"));
    more->setToolTip(more->accessibleName());
    more->setIcon(icons::icon(QStringLiteral("more_vert"), AppTheme::inkSoft, 22));
    more->setAutoRaise(true);
    more->setCursor(Qt::PointingHandCursor);
    auto* menu = new QMenu(more);
    QAction* remove =
        menu->addAction(icons::icon(QStringLiteral("delete"), AppTheme::error, 20), tr("Delete"));
    menubutton::openOnPress(more, menu);
    const QString id = json::text(json::at(record, "id"));
    // The fallback differs from the card's title because this text goes into the question: an
    // untitled offer is asked about as 'this offer', not as 'No Title'.
    const QString deleteTitle = json::textOr(record, "title", QStringLiteral("this offer"));
    connect(remove, &QAction::triggered, this, [this, id, deleteTitle] { confirmDelete(id, deleteTitle); });
    titleRow->addWidget(more, 0, Qt::AlignTop);
    texts->addLayout(titleRow);
    if (!description.isEmpty()) {
        auto* descriptionLabel = OfferCard::limitedLabel(description, 2, card);
        descriptionLabel->setProperty("role", QStringLiteral("muted"));
        texts->addWidget(descriptionLabel);
    }
    // Held at the top without a stretch: a stretch would make the whole card grow with the list and
    // open a gap above the details strip.
    texts->setAlignment(Qt::AlignTop);
    top->addLayout(texts, 1);
    layout->addLayout(top);

    // Empty text means no video, and the card then has neither link nor hint nor copy handler.
    const QString video = FranchiseOfferState::_getVideoUrl(record, m_context.api());
    if (!video.isEmpty()) {
        card->addVideoLink(video, {tr("Offer Video Available"), tr("Video URL:"), tr("Video URL")},
                           QFontDatabase::systemFont(QFontDatabase::FixedFont));
        connect(card, &OfferCard::copyRequested, this, &FranchiseOffer::copyToClipboard);
        auto* hint = new QLabel(tr("Copy the URL and paste in browser to watch video"), card);
        QFont italic = AppTheme::font(TextSize::caption);
        italic.setItalic(true);
        hint->setFont(italic);
        hint->setProperty("role", QStringLiteral("muted"));
        layout->addWidget(hint);
    }

    const QString start = json::text(json::at(record, "start_date"));
    const QString end = json::text(json::at(record, "end_date"));
    // Worked out from the app's clock while the card is built; the status does not move on with
    // time until the card is built again.
    const QString status = FranchiseOfferState::_getOfferStatus(start, end, m_context.clock().now());
    const QColor statusColour = FranchiseOfferState::_getStatusColor(status);
    // A missing number shows as "0%" or "₹0"; a discount of 18 shows as "18%". The status word is
    // translated in the context of FranchiseOfferState, where it was marked, and not in that of
    // this class, which would not find it.
    card->addDetails({
        {QStringLiteral("percent"),
         AppTheme::accentOrange,
         json::textOr(record, "discount_value", QStringLiteral("0")) + QLatin1Char('%'),
         {},
         tr("Discount")},
        {QStringLiteral("shopping_cart"),
         AppTheme::accentBlue,
         QStringLiteral("₹") + json::textOr(record, "min_purchase", QStringLiteral("0")),
         {},
         tr("Min Purchase")},
        {QStringLiteral("info"), statusColour,
         QCoreApplication::translate("FranchiseOfferState", status.toUtf8().constData()), statusColour,
         tr("Status")},
    });

    auto* footer = new QHBoxLayout;
    footer->addWidget(icons::label(QStringLiteral("calendar_today"), 16, AppTheme::muted, card));
    // Both dates go in with one arg call, so a "%2" inside the first text is not taken for a place
    // marker. They appear as the record has them, with "-" for a missing one: "Valid: 2025-03-01
    // to -".
    auto* valid = new QLabel(tr("Valid: %1 to %2")
                                 .arg(json::textOr(record, "start_date", QStringLiteral("-")),
                                      json::textOr(record, "end_date", QStringLiteral("-"))),
                             card);
    // Text from the record is shown literally; QLabel would otherwise guess the format and could
    // read it as rich text.
    valid->setTextFormat(Qt::PlainText);
    valid->setProperty("role", QStringLiteral("muted"));
    footer->addWidget(valid, 1);
    layout->addLayout(footer);
    return card;
}

// Turns the state into a view, at the start and again for each changed signal. applyWidth comes
// before the early return because the header must also hide while loading.
void FranchiseOffer::render() {
    applyWidth();
    if (m_state->loading()) {
        m_scaffold->showLoading();
        return;
    }
    // The card list uses the lambda to make the card for a record. This line is not reached during
    // loading, so the cards are built only from a settled list.
    m_cards->setOffers(m_state->offers(), [this](const Json& record) { return buildCard(record); });
    if (m_state->offers().isEmpty())
        m_scaffold->showEmpty(tr("No Offers Available"));
    else
        m_scaffold->showContent();
    fitEmpty();
}

// Asks first and deletes only on acceptance. Both texts are taken by value, because a reload while
// the question is open may remove the card whose menu handler supplied them.
QCoro::Task<> FranchiseOffer::confirmDelete(QString id, QString title) {
    auto* dialog = new QDialog(&m_context.window());
    dialog->setWindowTitle(tr("Delete Offer?"));
    dialog->setMinimumWidth(340);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(space::xxl, space::xl, space::xxl, space::xl);
    layout->setSpacing(space::md);
    layout->addWidget(icons::label(QStringLiteral("warning"), 48, AppTheme::warning, dialog), 0,
                      Qt::AlignHCenter);
    auto* heading = new QLabel(tr("Delete Offer?"), dialog);
    heading->setFont(AppTheme::font(TextSize::titleLarge, QFont::Bold));
    heading->setProperty("role", QStringLiteral("errorText"));
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    auto* text = new QLabel(tr("Are you sure you want to delete '%1'?").arg(title), dialog);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(tr("Cancel"), dialog);
    cancel->setProperty("outlined", true);
    cancel->setAccessibleName(cancel->text());
    auto* remove = new QPushButton(tr("Delete"), dialog);
    remove->setAccessibleName(remove->text());
    remove->setProperty("role", QStringLiteral("destructive"));
    buttons->addWidget(cancel, 1);
    buttons->addWidget(remove, 1);
    layout->addLayout(buttons);
    // The buttons only end the dialog with a result; what follows from it is decided below, after
    // the await.
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(remove, &QPushButton::clicked, dialog, &QDialog::accept);
    QPointer self(this);
    const int answer = co_await m_context.dialogs().ask(dialog);
    // A result other than Accepted, such as from Cancel or Escape, counts as a no. The page may
    // have closed while the question was open, so self is tested before m_state, which belongs to
    // the page, is used.
    if (!self || answer != QDialog::Accepted)
        co_return;
    co_await m_state->deleteOffer(id);
}

// The banner follows the result of setText, so a copy that failed is not announced as done.
void FranchiseOffer::copyToClipboard(const QString& text) {
    if (clipboard::setText(text))
        m_context.messenger().showBanner(tr("Copied!"), tr("Video URL copied to clipboard"), AppTheme::brand,
                                         Messenger::Edge::Bottom, 2000);
    else
        m_context.messenger().showBanner(tr("Error"), tr("Failed to copy URL"), AppTheme::error,
                                         Messenger::Edge::Bottom, 2000);
}

// On a wide page the header's button creates offers; on a narrow one the floating button and the
// one in the empty view do. The header also hides during loading, when the spinner stands in its
// place.
void FranchiseOffer::applyWidth() {
    const bool desktop = m_scaffold->wide();
    m_header->setVisible(desktop && !m_state->loading());
    m_fab->setVisible(!desktop);
    m_emptyCreate->setVisible(!desktop);
}

// The empty view keeps most of the page's height, so that its words stand in the middle of the page
// rather than under the header.
void FranchiseOffer::fitEmpty() {
    // At a page height of 1000 the narrow layout gets a minimum of 800; in the wide one a header
    // of 60 leaves 740. In the other states the minimum goes back to 0, so that the unused view
    // makes no demand on the page's height.
    const bool empty = !m_state->loading() && m_state->offers().isEmpty();
    m_empty->setMinimumHeight(
        empty ? int(height() * 0.8) - (m_scaffold->wide() ? m_header->sizeHint().height() : 0) : 0);
}

void FranchiseOffer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The minimum is a share of the page's own height, so it has to be worked out again at each
    // new size.
    fitEmpty();
}
