/*
 * Fetches the scheme's offers and shows them as cards to read, with a video address that can be
 * copied. PartyOfferState makes the request, checks the reply step by step and keeps the list;
 * KivoraOffer redraws from it at each changed signal. A failed reply is reported through told and
 * leaves the former list in place, so a reload that goes wrong does not empty the page. The first
 * fetch starts at the end of the constructor, after the signals are connected.
 */
#include "screens/offers/kivora_offer.h"

#include "app_context.h"
#include "core/format.h"
#include "platform/clipboard.h"
#include "requests/offers_requests.h"
#include "shell/destinations.h"
#include "shell/messenger.h"
#include "shell/scaffold.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/offer_card.h"
#include "widgets/pull_refresh.h"
#include "widgets/web_picture.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

PartyOfferState::PartyOfferState(Api& api, QObject* parent)
    : QObject(parent)
    , m_api(api) {}

QString PartyOfferState::_formatDate(const QString& text) {
    if (text.isEmpty())
        return QStringLiteral("-");
    const QDateTime parsed = format::isoDateTime(text);
    if (!parsed.isValid())
        return text;
    const QDate day = parsed.date();
    // Day and month are padded with zeros to two digits, so 5 becomes "05"; the year goes in
    // unpadded. The time of day is already gone, dropped by date().
    return QStringLiteral("%1-%2-%3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.year());
}

QCoro::Task<> PartyOfferState::fetchOffers() {
    m_loading = true;
    Q_EMIT changed();
    // The state dies with its page, perhaps before the reply comes; after the await no member may
    // be used unless self still holds.
    QPointer self(this);
    const ApiReply reply = co_await requests::offers::schemeOffers(m_api);
    if (!self)
        co_return;
    // Loading ends whatever the reply says. The changed signal waits until the end of the method,
    // when m_offers is settled too.
    m_loading = false;
    const QString error = tr("Error");
    // Status 0 goes past this test, so that a request without an HTTP answer can be reported by
    // the next branch with the reply's own error.
    if (reply.status != 0 && reply.status != 200) {
        Q_EMIT told({.text = tr("Failed to fetch offers"), .tone = Notice::Tone::Failure, .title = error});
    } else if (reply.failed()) {
        Q_EMIT told({.text = reply.error, .tone = Notice::Tone::Failure, .title = error});
    } else if (!reply.success()) {
        Q_EMIT told({.text = reply.message(tr("Something went wrong")),
                     .tone = Notice::Tone::Failure,
                     .title = error});
    } else {
        const Json& offers = json::at(reply.json, "offers");
        QList<Json> records;
        // A null list counts as an empty one; another value that is not an array is unreadable.
        bool readable = offers.is_null() || offers.is_array();
        if (offers.is_array())
            for (const Json& record : offers) {
                // One bad record rejects the whole reply. For a list of one object followed by the
                // number 7, the loop stops at the 7 and the object is not shown either, since
                // m_offers is replaced only by a complete list.
                if (!record.is_object()) {
                    readable = false;
                    break;
                }
                records.append(record);
            }
        if (readable)
            m_offers = records;
        else
            Q_EMIT told(
                {.text = tr("Unreadable list of offers"), .tone = Notice::Tone::Failure, .title = error});
    }
    Q_EMIT changed();
}

KivoraOffer::KivoraOffer(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new PartyOfferState(context.api(), this))
    , m_scaffold(new Scaffold(
          context, destinations::kivoraOffer,
          {.text = tr("Kivora Offers"), .centred = true, .look = Scaffold::TitleLook::Rounded}, this))
    , m_cards(new OfferCardList) {
    setAccessibleName(tr("Kivora Offers"));

    m_scaffold->setStateView(Scaffold::ContentState::Loading, OfferCardList::loadingView());

    auto* empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    emptyLayout->addWidget(icons::label(QStringLiteral("local_offer"), 72, AppTheme::faint, empty), 0,
                           Qt::AlignHCenter);
    auto* emptyText = new QLabel(tr("No Kivora Offers Available"), empty);
    emptyText->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    emptyText->setProperty("role", QStringLiteral("muted"));
    emptyLayout->addWidget(emptyText, 0, Qt::AlignHCenter);
    emptyLayout->addStretch();
    m_scaffold->setStateView(Scaffold::ContentState::Empty, empty);

    const QMargins margins(40, 40, 40, 40);
    QVBoxLayout* column = m_scaffold->body(
        {.wideTitle = tr("Kivora Offers"), .wideMargins = margins, .compactMargins = {16, 16, 16, 16}});
    column->setSpacing(space::lg);
    column->addWidget(m_cards);
    // Keeps the cards at the top when they are shorter than the page.
    column->addStretch();
    // Only the list reloads by pulling; the empty view does not: the list comes again when the screen
    // is opened again.
    m_scaffold->setRefreshIn(Scaffold::ContentState::Content);

    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state,
            &PartyOfferState::fetchOffers);
    connect(m_state, &PartyOfferState::changed, this, &KivoraOffer::render);
    connect(m_state, &PartyOfferState::told, &m_context.messenger(), &Messenger::tell);
    // Loading is true from the start, so the spinner stands before the request goes out.
    render();
    m_state->fetchOffers();
}

PullToRefresh& KivoraOffer::refresher() const {
    return *m_scaffold->refresher();
}

QWidget* KivoraOffer::buildCard(const Json& record) {
    const QString title = json::textOr(record, "title", tr("No Title"));
    auto* card = new OfferCard(title, QMargins(16, 16, 16, 16));
    QVBoxLayout* layout = card->column();
    auto* titleLabel = OfferCard::limitedLabel(title, 2, card);
    titleLabel->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    titleLabel->setProperty("role", QStringLiteral("brandText"));
    layout->addWidget(titleLabel);
    const QString description = json::textOr(record, "description", QString());
    if (!description.isEmpty()) {
        auto* descriptionLabel = OfferCard::limitedLabel(description, 3, card);
        descriptionLabel->setProperty("role", QStringLiteral("muted"));
        layout->addWidget(descriptionLabel);
    }
    const QString image = json::textOr(record, "image", QString());
    // Without an image the card leaves out the picture area altogether, rather than keeping an
    // empty one.
    if (!image.isEmpty()) {
        auto* picture = new WebPicture(m_context.api().mediaLoader(), card);
        picture->setFixedHeight(180);
        picture->setCornerRadius(12);
        picture->setFallback(tr("Image not available"), QStringLiteral("broken_image"));
        picture->setAccessibleName(title);
        // The image goes in as the record gives it; no folder is put in front, unlike for the
        // party's own offers.
        picture->setSource(image);
        layout->addWidget(picture);
    }
    const QString video = json::textOr(record, "video", QString());
    if (!video.isEmpty()) {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSize(9);
        card->addVideoLink(video, {tr("Video Link"), tr("Copy this URL to watch video:"), tr("Video link")},
                           mono);
        connect(card, &OfferCard::copyRequested, this, &KivoraOffer::copyToClipboard);
    }
    // Start and end are listed for each offer, with "-" for an empty date; the creation date joins
    // them only when the record has one.
    QList<OfferCard::Detail> details{
        {QStringLiteral("event"),
         AppTheme::success,
         PartyOfferState::_formatDate(json::text(json::at(record, "start_date"))),
         {},
         tr("Start Date")},
        {QStringLiteral("event_busy"),
         AppTheme::error,
         PartyOfferState::_formatDate(json::text(json::at(record, "end_date"))),
         {},
         tr("End Date")},
    };
    // A null "created_at" says no more than a missing one: no "Created" item.
    if (record.is_object() && record.contains("created_at") && !record["created_at"].is_null()) {
        const QString created = json::text(record["created_at"]);
        // Cuts the time off at the first blank: "2025-03-05 14:20:00" has it at index 10, which
        // leaves "2025-03-05", shown as "05-03-2025". Without a blank indexOf gives -1 and the
        // whole text is used. The cut also counts for text that is no date, since _formatDate
        // would return that with its tail.
        const qsizetype blank = created.indexOf(QLatin1Char(' '));
        details.append({QStringLiteral("schedule"),
                        AppTheme::accentBlue,
                        PartyOfferState::_formatDate(blank < 0 ? created : created.left(blank)),
                        {},
                        tr("Created")});
    }
    card->addDetails(details);
    return card;
}

// Runs once from the constructor and then for each changed signal. While loading it returns before
// it touches the cards, so they are rebuilt only when a fetch has ended.
void KivoraOffer::render() {
    if (m_state->loading()) {
        m_scaffold->showLoading();
        return;
    }
    m_cards->setOffers(m_state->offers(), [this](const Json& record) { return buildCard(record); });
    if (m_state->offers().isEmpty())
        m_scaffold->showEmpty(tr("No Kivora Offers Available"));
    else
        m_scaffold->showContent();
}

void KivoraOffer::copyToClipboard(const QString& text) {
    clipboard::setText(text);
    m_context.messenger().showBanner(tr("Copied!"), tr("Video link copied to clipboard"), AppTheme::brand,
                                     Messenger::Edge::Bottom, 2000);
}
