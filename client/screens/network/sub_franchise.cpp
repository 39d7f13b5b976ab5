/*
 * Fetches the sub-parties of one party and draws them as cards that can be exported, refreshed by
 * pulling, or opened for their logo. Data goes one way: the state object awaits the backend,
 * stores the raw records and emits a signal, and the screen then reads the state again and
 * rebuilds its grid. Records become display text in a single function that both the cards and the
 * CSV export use, so the two show the same values. The signals must be connected before the first
 * fetch, which emits before it first waits.
 */
#include "screens/network/sub_franchise.h"

#include "app_context.h"
#include "core/log.h"
#include "platform/dialogs.h"
#include "requests/network_requests.h"
#include "shell/destinations.h"
#include "shell/list_export.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "shell/screens.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/floating_button.h"
#include "widgets/pull_refresh.h"
#include "widgets/reflow_grid.h"
#include "widgets/web_picture.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString dash = QStringLiteral("-");
constexpr int cardGap = 20;

// A member as the card shows it: "-" when missing or null, anything else as received.
QString shown(const Json& record, const char* key) {
    // A missing member and an explicit null take the same path here. An empty string is not null,
    // so it stays empty instead of turning into a dash.
    const Json& value = json::at(record, key);
    return value.is_null() ? dash : json::text(value);
}

QLabel* whiteLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Backend text is shown literally. By default QLabel guesses the format, and a name that looks
    // like markup would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setProperty("role", QStringLiteral("onBrand"));
    return label;
}

} // namespace

SubFranchiseState::SubFranchiseState(Api& api, SessionStore& session, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_session(session) {}

// The order and form of the lines matter outside this function: the card view pairs them with
// icons by position, and the export cuts each one at its first ": ". A new or translated line must
// keep that separator. A record with city "Pune" and a null state gives "City: Pune, -".
SubPartyCard SubFranchiseState::cardOf(const Json& record) {
    SubPartyCard card;
    card.name = json::textOr(record, "franchise_name", tr("No Name"));
    card.lines = {
        tr("Code: %1").arg(shown(record, "franchise_code")),
        tr("Address: %1").arg(shown(record, "address")),
        tr("City: %1, %2").arg(shown(record, "city"), shown(record, "state")),
        tr("Pincode: %1").arg(shown(record, "pincode")),
        tr("GST: %1").arg(shown(record, "gst_number")),
        tr("Mobile: %1").arg(shown(record, "mobile")),
    };
    card.logo = json::text(json::at(record, "logo"));
    return card;
}

void SubFranchiseState::getUserId() {
    // Without a party in the session the request still goes out, with "0" as the id. The id is
    // kept, so a later pull to refresh uses it again without reading the session.
    m_mainPartyId = m_session.partyId().value_or(QStringLiteral("0"));
    fetchFranchises();
}

QCoro::Task<> SubFranchiseState::fetchFranchises() {
    m_loading = true;
    Q_EMIT changed();
    // The screen can be closed while the request is pending, which destroys this object. The
    // pointer then reads null and the coroutine ends before it touches any member.
    QPointer self(this);
    const ApiReply reply = co_await requests::network::subParties(m_api, m_mainPartyId);
    if (!self)
        co_return;
    // This refers into the reply, which lives in the coroutine until it ends, so the records must
    // be copied into the list and not kept by reference.
    const Json& data = json::at(reply.json, "data");
    // There are three outcomes. A failed call, or a success whose "data" is not an array, keeps
    // the old list; a success with an array replaces it; a reply that is neither failed nor
    // successful empties it and passes on the backend's message.
    if (reply.failed() || (reply.success() && !data.is_array())) {
        // A failed reload keeps the cards of the last good one.
        logLine(QStringLiteral("Fetch Error: ") +
                (reply.failed() ? reply.error : QStringLiteral("\"data\" is not a list")));
        Q_EMIT told({.text = tr("Error fetching data")});
    } else if (reply.success()) {
        // Cleared first so that a reload replaces the records instead of adding them a second
        // time.
        m_franchises.clear();
        for (const Json& record : data)
            m_franchises.append(record);
    } else {
        m_franchises.clear();
        Q_EMIT told({.text = reply.message(tr("No data found"))});
    }
    // Must be reset before the signal, because the screen reads this flag to choose between the
    // spinner and the cards. Every outcome that gets past the null check arrives here.
    m_loading = false;
    Q_EMIT changed();
}

SubPartyCardView::SubPartyCardView(const SubPartyCard& card, QWidget* parent)
    : GradientCard(AppTheme::brand, AppTheme::lightViolet, cards::radius, cards::pageElevation, parent)
    , m_viewLogo(
          new QPushButton(icons::icon(QStringLiteral("image"), AppTheme::brand, 16), tr("View Logo"), this)) {
    setObjectName(QStringLiteral("subPartyCard"));
    AppTheme::setRole(this, AppTheme::Role::onBrandCard);
    // The card itself takes no keyboard focus, so Tab goes to its logo button.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(card.name);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(space::lgPlus, space::lg, space::lgPlus, space::lg);
    layout->setSpacing(space::xs);
    auto* top = new QHBoxLayout;
    top->setSpacing(space::sm);
    auto* name = whiteLabel(card.name, this);
    name->setFont(AppTheme::font(TextSize::subtitle, QFont::Bold));
    name->setWordWrap(true);
    top->addWidget(name, 1, Qt::AlignTop);
    // Named after its card, as row buttons are, so the buttons of a grid can be told apart.
    m_viewLogo->setAccessibleName(tr("View Logo, %1").arg(card.name));
    m_viewLogo->setCursor(Qt::PointingHandCursor);
    m_viewLogo->setFont(AppTheme::font(TextSize::caption, QFont::DemiBold));
    top->addWidget(m_viewLogo, 0, Qt::AlignTop);
    layout->addLayout(top);
    layout->addSpacing(4);

    // Parallel to the card's lines: entry 0 belongs to the code, entry 5 to the mobile number. The
    // loop below is bounded by the lines alone, so an added line needs an icon here or the index
    // runs past the array.
    static const char* const lineIcons[] = {"qr_code",  "location_on",  "location_city",
                                            "pin_drop", "receipt_long", "phone"};
    for (int i = 0; i < card.lines.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(space::sm);
        QLabel* icon = icons::label(QLatin1String(lineIcons[i]), 16, AppTheme::surface, this);
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* text = whiteLabel(card.lines.at(i), this);
        text->setWordWrap(true);
        text->setFont(AppTheme::font(TextSize::note));
        row->addWidget(text, 1);
        layout->addLayout(row);
    }
    // Takes up the spare height when the grid makes the card taller than its text, keeping the
    // lines together at the top.
    layout->addStretch();
    // The view only passes the click on; the screen that built the card holds the logo path and
    // opens the dialog.
    connect(m_viewLogo, &QPushButton::clicked, this, &SubPartyCardView::logoRequested);
}

SubFranchise::SubFranchise(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new SubFranchiseState(context.api(), context.session(), this))
    , m_scaffold(new Scaffold(
          context, destinations::subParty,
          {.text = tr("Sub Party"), .centred = true, .look = Scaffold::TitleLook::Rounded}, this))
    , m_fab(new FloatingButton(QStringLiteral("add"), tr("Add Sub Party"), this)) {
    setAccessibleName(tr("Sub Party"));
    QVBoxLayout* column = m_scaffold->body({.wideTitle = tr("Sub Party Management"),
                                            .wideMargins = {40, 28, 40, 40},
                                            .compactMargins = {16, 16, 16, 88}});
    QWidget* body = m_scaffold->bodyWidget();
    column->setSpacing(cardGap);

    // The wide header's primary button, beside the export; the floating button stands for it when
    // the header is hidden.
    QPushButton* add = headerButton(QStringLiteral("add"), tr("Add Sub Party"));
    m_scaffold->addHeaderWidget(add);
    connect(add, &QPushButton::clicked, this, &SubFranchise::openAdd);
    QAction* exportAction = m_scaffold->addPageAction(listexport::actionText(),
                                                      QStringLiteral("file_download"), Qt::CTRL | Qt::Key_E);
    connect(exportAction, &QAction::triggered, this, [this, &context] {
        // The cards' lines, one column each, their captions as headers ("City: " holds city and state).
        QStringList headers{tr("Name")};
        QList<QStringList> rows;
        for (const Json& record : m_state->franchises()) {
            const SubPartyCard card = SubFranchiseState::cardOf(record);
            QStringList row{card.name};
            for (const QString& line : card.lines) {
                // Only the first separator counts, so a value may contain one itself. "Address:
                // Shop 4: Rear" has it at index 7, giving the header "Address" and, from index 9,
                // the value "Shop 4: Rear".
                const qsizetype colon = line.indexOf(QStringLiteral(": "));
                // The row is appended after this inner loop, so the list is empty only during the
                // first record and the headers are collected once.
                if (rows.isEmpty())
                    headers << line.left(colon);
                row << line.mid(colon + 2);
            }
            rows << row;
        }
        // With no records there are no lines to take captions from, so they are listed here, in
        // the order of the card's lines, and the file still gets its header row.
        if (rows.isEmpty())
            headers << QStringList{tr("Code"),    tr("Address"), tr("City"),
                                   tr("Pincode"), tr("GST"),     tr("Mobile")};
        listexport::exportCsv(context, QStringLiteral("sub-parties"), csv::rowsOf(headers, rows));
    });

    m_grid = new ReflowGrid(body);
    m_grid->setSpacing(cardGap);
    // The header stays while the list loads; the spinner and the empty text stand in the pulled
    // column too, so that either can be pulled to reload.
    m_states = m_scaffold->statesInBody(m_grid);
    column->addWidget(m_states);
    column->addStretch();
    m_scaffold->setRefreshIn(Scaffold::ContentState::Loading | Scaffold::ContentState::Empty |
                             Scaffold::ContentState::Content);

    connect(m_fab, &QToolButton::clicked, this, &SubFranchise::openAdd);

    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state,
            &SubFranchiseState::fetchFranchises);
    connect(m_scaffold, &Scaffold::widthClassChanged, this, &SubFranchise::applyWidthClass);
    connect(m_state, &SubFranchiseState::changed, this, &SubFranchise::render);
    connect(m_state, &SubFranchiseState::told, &m_context.messenger(), &Messenger::tell);
    // The state starts out as loading, so this first call shows the spinner. The grid and its
    // states widget must exist by now, since rendering uses both.
    render();
    m_state->getUserId();
}

QList<SubPartyCardView*> SubFranchise::cards() const {
    QList<SubPartyCardView*> shownCards;
    // The cast relies on the grid holding nothing but the cards added in buildCards; another kind
    // of widget in it would make the cast invalid.
    for (QWidget* card : m_grid->widgets())
        shownCards.append(static_cast<SubPartyCardView*>(card));
    return shownCards;
}

void SubFranchise::openAdd() {
    // The form stays open for several additions; this list catches up on its next load only.
    m_context.navigator().push(m_context.screens().addSubParty());
}

QCoro::Task<> SubFranchise::_showLogo(QString logo) {
    // A path of blanks counts as no logo and gets a short message instead of an empty dialog.
    if (logo.trimmed().isEmpty()) {
        m_context.messenger().showSnack(tr("No logo available"));
        co_return;
    }
    // Owned by the application window rather than this screen, so closing the screen does not
    // destroy an open dialog.
    auto* dialog = new QDialog(&m_context.window());
    dialog->setWindowTitle(tr("Franchise Logo"));
    dialog->setAccessibleName(dialog->windowTitle());
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(space::xxl, space::xl, space::xxl, space::lg);
    layout->setSpacing(space::lg);
    auto* title = new QLabel(tr("Franchise Logo"), dialog);
    title->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    layout->addWidget(title);
    auto* picture = new WebPicture(m_context.api().mediaLoader(), dialog);
    picture->setFixedSize(200, 200);
    picture->setAccessibleName(dialog->windowTitle());
    picture->setFallback(tr("Image not available"), QStringLiteral("broken_image"));
    picture->setSource(logo);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    auto* close = new QPushButton(tr("Close"), dialog);
    close->setProperty("link", true);
    close->setAccessibleName(close->text());
    // Enter closes the dialog.
    close->setDefault(true);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    // Nothing follows the wait, so unlike the fetch this needs no check that the screen still
    // exists.
    co_await m_context.dialogs().ask(dialog);
}

// Loading is tested first because the old records are still in the state during a reload. The
// cards are left alone until the load ends, and an empty result then clears them too. The height
// is fitted after the switch, as it depends on which content is showing.
void SubFranchise::render() {
    if (m_state->loading())
        m_scaffold->showLoading();
    else if (m_state->franchises().isEmpty())
        m_scaffold->showEmpty(tr("No Sub Party Found"));
    else
        m_scaffold->showContent();
    fitStates();
    if (!m_state->loading())
        buildCards();
}

void SubFranchise::fitStates() {
    // The spinner and the empty text stand in the middle of a box most of the page high; the grid
    // takes only the height of its cards.
    const bool message = m_scaffold->contentState() != Scaffold::ContentState::Content;
    // Measured on the whole screen widget and cut to whole pixels: a height of 701 gives 560. Zero
    // removes the minimum again once cards are shown.
    m_states->setMinimumHeight(message ? int(height() * 0.8) : 0);
}

void SubFranchise::buildCards() {
    // Cards are rebuilt from the records of each load.
    m_grid->clear();
    for (const Json& record : m_state->franchises()) {
        const SubPartyCard data = SubFranchiseState::cardOf(record);
        auto* card = new SubPartyCardView(data, m_grid);
        // The path is copied into the handler because the card data is local to this loop pass,
        // while the click comes later.
        connect(card, &SubPartyCardView::logoRequested, this, [this, logo = data.logo] { _showLogo(logo); });
        m_grid->addWidget(card);
        // A child created after its parent is already visible stays hidden in Qt until it is
        // shown, which is the case for cards built after a load.
        card->show();
    }
}

void SubFranchise::applyWidthClass(WidthClass) {
    // Three cards to a row on desktop, one below it; a card keeps its width-to-height ratio and only
    // grows taller when its text needs more room.
    const bool desktop = m_scaffold->wide();
    m_fab->setVisible(!desktop);
    m_grid->setColumns(desktop ? 3 : 1);
    m_grid->setAspect(desktop ? 1.5 : 1.8);
}

void SubFranchise::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The minimum height is a share of the current height, so it has to be worked out again on
    // each resize.
    fitStates();
}
