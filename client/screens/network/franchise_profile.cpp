/*
 * Shows the profile of the logged-in party: a header with logo and name, a grid of details, wallet
 * tiles and document rows. The state fetches one reply, checks it, keeps the record and the wallet
 * entries and emits `changed`. The page then picks between progress, an empty notice and the
 * content, and for content it throws away the rows of the last pass and builds new ones. The
 * static helpers of the state turn raw JSON into texts and do no drawing. The cards are built
 * once, before the first render, and only their rows change afterwards.
 */
#include "screens/network/franchise_profile.h"

#include "app_context.h"
#include "core/format.h"
#include "core/log.h"
#include "platform/dialogs.h"
#include "requests/network_requests.h"
#include "shell/destinations.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "shell/screens.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/card.h"
#include "widgets/figures.h"
#include "widgets/picture_viewer.h"
#include "widgets/pull_refresh.h"
#include "widgets/reflow_grid.h"
#include "widgets/web_picture.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

// Only marked for translation here. fillHeader passes it to tr of FranchiseProfile, the context
// named in the mark.
const char* const notAvailable = QT_TRANSLATE_NOOP("FranchiseProfile", "N/A");

// Members the grid leaves out: shown elsewhere on the page, or not for the party's eyes.
constexpr std::array<const char*, 14> hiddenMembers = {
    "id",     "password", "role",     "created_at",  "updated_at", "franchise_code", "franchise_name",
    "mobile", "logo",     "panimage", "aadharimage", "pannumber",  "aadharnumber",   "main_franchise_id"};

struct Caption {
    const char* member;
    const char* caption;
};
// The context is FranchiseProfileState because caption() of that class does the translating. A
// mark under the page's class would not be found.
constexpr std::array<Caption, 9> captions = {
    {{"name", QT_TRANSLATE_NOOP("FranchiseProfileState", "Franchise Name")},
     {"address", QT_TRANSLATE_NOOP("FranchiseProfileState", "Address")},
     {"city", QT_TRANSLATE_NOOP("FranchiseProfileState", "City")},
     {"state", QT_TRANSLATE_NOOP("FranchiseProfileState", "State")},
     {"pincode", QT_TRANSLATE_NOOP("FranchiseProfileState", "Pincode")},
     {"gst_number", QT_TRANSLATE_NOOP("FranchiseProfileState", "GST Number")},
     {"contactpersonname", QT_TRANSLATE_NOOP("FranchiseProfileState", "Person Name")},
     {"pannumber", QT_TRANSLATE_NOOP("FranchiseProfileState", "PAN Number")},
     {"aadharnumber", QT_TRANSLATE_NOOP("FranchiseProfileState", "Aadhar Number")}}};

QLabel* whiteLabel(const QString& text, QWidget* parent) {
    QLabel* label = figures::plainLabel(text, parent);
    label->setProperty("role", QStringLiteral("onBrand"));
    return label;
}

// A tile's row: its icon at the left, then a bold line over a caption. Returns the row, for what
// follows at the right.
QHBoxLayout* iconTile(QWidget* tile, const QString& icon, int iconSize, const QColor& colour,
                      const QString& line, TextSize lineSize, const QString& caption) {
    // Installs itself as the layout of the tile, so the tile must not have one yet.
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(space::md, space::smPlus, space::md, space::smPlus);
    row->setSpacing(space::md);
    row->addWidget(icons::label(icon, iconSize, colour, tile), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(space::hair);
    QLabel* shown = figures::plainLabel(line, tile);
    shown->setFont(AppTheme::font(lineSize, QFont::Bold));
    QLabel* under = figures::plainLabel(caption, tile);
    under->setProperty("role", QStringLiteral("caption"));
    texts->addWidget(shown);
    texts->addWidget(under);
    // The texts take all spare width, so whatever a caller adds to the row afterwards ends up at
    // the right edge.
    row->addLayout(texts, 1);
    return row;
}

// A white card with its heading.
Card* titledCard(const QString& title, QVBoxLayout** layout) {
    // Made without a parent: the card gets one when the caller adds it to a layout. The column
    // handed back has the card as its parentWidget, which the fill methods use to find it again.
    auto* card = new Card;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(space::xl, space::lgPlus, space::xl, space::xl);
    column->setSpacing(space::mdPlus);
    auto* heading = new QLabel(title, card);
    heading->setProperty("role", QStringLiteral("sectionTitle"));
    heading->setAccessibleName(title);
    column->addWidget(heading);
    *layout = column;
    return card;
}

// The pointers are guarded, so a widget that has already been destroyed is skipped. Hidden widgets
// take no room in a layout, so the new rows leave no gap while the old ones wait for deletion.
void discard(QList<QPointer<QWidget>>& widgets) {
    // Hidden first, deleted later: an accessibility event about them may still be queued.
    for (const QPointer<QWidget>& widget : std::as_const(widgets))
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    widgets.clear();
}

} // namespace

FranchiseProfileState::FranchiseProfileState(Api& api, SessionStore& session, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_session(session) {}

// A member without an entry is shown under its own name: "gst_number" gives "GST Number", while
// "email" stays "email". A new field from the server thus appears without any change here.
QString FranchiseProfileState::caption(const QString& member) {
    for (const Caption& entry : captions)
        if (member == QLatin1String(entry.member))
            return tr(entry.caption);
    return member;
}

// The comparison is exact and minds the case: "mobile" is left out, "Mobile" would be shown. The
// grid displays whatever is not listed, so a new member that the party should not see has to be
// added to hiddenMembers.
bool FranchiseProfileState::hidden(const QString& member) {
    for (const char* name : hiddenMembers)
        if (member == QLatin1String(name))
            return true;
    return false;
}

// Anything other than an object gives an empty list. A null value keeps its cell and reads "null".
QList<ProfileDetail> FranchiseProfileState::details(const Json& record) {
    QList<ProfileDetail> cells;
    if (!record.is_object())
        return cells;
    for (const auto& item : record.items()) {
        const QString member = QString::fromStdString(item.key());
        const Json& value = item.value();
        if (hidden(member))
            continue;
        cells.append({member, caption(member), value.is_null() ? QStringLiteral("null") : json::text(value)});
    }
    return cells;
}

// An empty result means "no picture" to both callers. Null, blanks and the word null in any case
// all give it, while " shop/a.png " gives "shop/a.png".
QString FranchiseProfileState::picturePath(const Json& record, const char* key) {
    const Json& value = json::at(record, key);
    if (value.is_null())
        return {};
    const QString path = json::text(value).trimmed();
    if (path.isEmpty() || path.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0)
        return {};
    return path;
}

// The number decides whether there is a row: a picture with a null number is left out, and a
// number without a picture gives a row that cannot be opened.
QList<ProfileDocument> FranchiseProfileState::documents(const Json& record) {
    QList<ProfileDocument> rows;
    const std::array<std::array<const char*, 3>, 2> kinds = {
        {{QT_TRANSLATE_NOOP("FranchiseProfileState", "PAN Card"), "pannumber", "panimage"},
         {QT_TRANSLATE_NOOP("FranchiseProfileState", "Aadhar Card"), "aadharnumber", "aadharimage"}}};
    // Each entry is a title to translate, the member with the number and the member with the
    // picture, in that order. The two keys are plain member names and are not translated.
    for (const auto& [title, number, picture] : kinds) {
        const Json& value = json::at(record, number);
        if (value.is_null())
            continue;
        rows.append({tr(title), json::text(value), picturePath(record, picture)});
    }
    return rows;
}

QString FranchiseProfileState::points(const Json& wallet) {
    // "0" is the fallback text, so an entry without an amount reads "0 Points".
    return tr("%1 Points").arg(json::textOr(wallet, "franchise_amount", QStringLiteral("0")));
}

// Day and month are padded to two digits, so the ninth of April starts with 09-04. The fixed
// English locale keeps the digits the same whatever language the system runs in.
QString FranchiseProfileState::joined(const Json& wallet) {
    const QString created = json::textOr(wallet, "created_at", QString());
    if (created.isEmpty())
        return tr("Joined: -");
    const QDateTime when = format::isoDateTime(created);
    // A date that cannot be read is shown as it came rather than hidden.
    return tr("Joined: %1")
        .arg(when.isValid() ? QLocale(QLocale::English, QLocale::UnitedStates)
                                  .toString(when, QStringLiteral("dd-MM-yyyy"))
                            : created);
}

void FranchiseProfileState::getUserId() {
    // Kept for later: reload uses this id and does not ask the session again.
    m_partyId = m_session.partyId().value_or(QString());
    // Without a party there is nothing to ask for: the page keeps its progress indicator.
    if (!m_partyId.isEmpty())
        fetchFranchiseDetails(m_partyId);
}

void FranchiseProfileState::reload() {
    if (!m_partyId.isEmpty())
        fetchFranchiseDetails(m_partyId);
}

// The id is taken by value, so the coroutine has its own copy across the wait.
QCoro::Task<> FranchiseProfileState::fetchFranchiseDetails(QString id) {
    m_loading = true;
    Q_EMIT changed();
    QPointer self(this);
    const ApiReply reply = co_await requests::network::partyProfile(m_api, id);
    // The page, and this state with it, may be gone when the reply arrives, so no member is
    // touched before this test.
    if (!self)
        co_return;
    // Lowered before the outcome is sorted out, so the one `changed` at the end draws the result
    // and not the progress.
    m_loading = false;
    // Tested before failed(), so a reply with status 404 is told as "Server error: 404" and not by
    // its error text. A status of 0 goes on to the next tests.
    if (reply.status != 0 && reply.status != 200) {
        Q_EMIT told({.text = tr("Server error: %1").arg(reply.status)});
    } else if (reply.failed()) {
        Q_EMIT told({.text = tr("Error: %1").arg(reply.error)});
    } else if (!reply.success()) {
        Q_EMIT told({.text = reply.message(tr("No data found"))});
    } else {
        const Json& record = json::at(reply.json, "franchise");
        const Json& wallet = json::at(reply.json, "wallet");
        // Both parts are checked before either is stored, so record and wallet come from the same
        // reply. On every error branch the earlier data stays and is drawn again.
        if (!record.is_object()) {
            Q_EMIT told({.text = tr("Error: \"franchise\" is not an object")});
        } else if (!wallet.is_array()) {
            Q_EMIT told({.text = tr("Error: \"wallet\" is not a list")});
        } else {
            // Copied, since `record` and `wallet` refer into the reply, which ends with this
            // coroutine.
            m_record = record;
            m_wallet.clear();
            for (const Json& entry : wallet)
                m_wallet.append(entry);
        }
    }
    Q_EMIT changed();
}

FranchiseProfile::FranchiseProfile(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new FranchiseProfileState(context.api(), context.session(), this))
    , m_scaffold(new Scaffold(context, destinations::partyProfile,
                              {.text = tr("Party Profile"), .centred = true}, this)) {
    setAccessibleName(tr("Party Profile"));
    QVBoxLayout* column = m_scaffold->body({.wideTitle = tr("Party Profile"),
                                            .wideMargins = {40, 28, 40, 40},
                                            .compactMargins = {16, 16, 16, 24}});
    m_scaffold->setRefreshIn(Scaffold::ContentState::Content);
    column->setSpacing(space::xl);

    // Desktop only, beside the title: a way back to the login page.
    auto* logout =
        new QPushButton(icons::icon(QStringLiteral("logout"), AppTheme::surface, 20), tr("Logout"));
    logout->setAccessibleName(logout->text());
    logout->setCursor(Qt::PointingHandCursor);
    logout->setProperty("role", QStringLiteral("destructive"));
    m_scaffold->addHeaderWidget(logout);
    // Opened on top: the pages below stay, and the session store is left as it is.
    connect(logout, &QPushButton::clicked, this,
            [this] { m_context.navigator().push(m_context.screens().login()); });

    // The builders set m_logo, m_details and the two row lists, so they run before the connections
    // and the render below that use them.
    column->addWidget(_buildHeader());
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom);
    m_columns->setSpacing(space::xl);
    // Side by side the two parts share the width 2 to 1: of 900 free pixels the details get about
    // 600 and the side column 300. The top alignment keeps the card at its own height beside a
    // taller column.
    m_columns->addWidget(_buildDetailsCard(), 2, Qt::AlignTop);
    auto* side = new QVBoxLayout;
    side->setSpacing(space::xl);
    side->addWidget(_buildWalletCard());
    side->addWidget(_buildDocumentsCard());
    side->addStretch();
    m_columns->addLayout(side, 1);
    column->addLayout(m_columns);
    column->addStretch();

    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state,
            &FranchiseProfileState::reload);
    // The logo's size and the columns of the grid are set only in applyWidthClass, so they depend
    // on this connection.
    connect(m_scaffold, &Scaffold::widthClassChanged, this, &FranchiseProfile::applyWidthClass);
    connect(m_state, &FranchiseProfileState::changed, this, &FranchiseProfile::render);
    connect(m_state, &FranchiseProfileState::told, &m_context.messenger(), &Messenger::tell);
    // A picture can fail long after fillHeader has run, so the switch to the icon has to happen
    // here as well.
    connect(m_logo, &WebPicture::stateChanged, this, [this](WebPicture::State state) {
        if (state == WebPicture::State::Failed) {
            logLine(QStringLiteral("Logo Loading Failed: ") + m_context.api().getUrl(m_logo->source()));
            showLogoFallback();
        }
    });
    render();
    // Last, so that the first `changed` and any notice already have a receiver.
    m_state->getUserId();
}

QWidget* FranchiseProfile::_buildHeader() {
    auto* card = new GradientCard(AppTheme::brand, AppTheme::lightViolet);
    card->setObjectName(QStringLiteral("profileHeader"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(space::xxl, space::xlPlus, space::xxl, space::xlPlus);
    row->setSpacing(space::xl);
    m_logo = new WebPicture(m_context.api().mediaLoader(), card);
    m_logo->setAccessibleName(tr("Logo"));
    m_shopIcon = icons::label(QStringLiteral("storefront"), 44, AppTheme::surface, card);
    m_shopIcon->setAlignment(Qt::AlignCenter);
    m_shopIcon->setAccessibleName(tr("Logo"));
    // Logo and shop icon sit next to each other in the row and only one is shown. applyWidthClass
    // gives them the same size, so swapping them does not move the texts.
    row->addWidget(m_logo, 0, Qt::AlignVCenter);
    row->addWidget(m_shopIcon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(space::xxs);
    m_name = whiteLabel(QString(), card);
    m_name->setFont(AppTheme::font(TextSize::headingLarge, QFont::Bold));
    m_name->setWordWrap(true);
    m_code = whiteLabel(QString(), card);
    m_mobile = whiteLabel(QString(), card);
    texts->addStretch();
    texts->addWidget(m_name);
    texts->addWidget(m_code);
    texts->addWidget(m_mobile);
    texts->addStretch();
    row->addLayout(texts, 1);
    return card;
}

QWidget* FranchiseProfile::_buildDetailsCard() {
    QVBoxLayout* layout = nullptr;
    Card* card = titledCard(tr("Basic Information"), &layout);
    // Stays empty until fillDetails runs. The reset button below belongs to the card and survives
    // every refill.
    m_details = new ReflowGrid(card);
    m_details->setSpacing(24, 16);
    layout->addWidget(m_details);
    auto* reset =
        new QPushButton(icons::icon(QStringLiteral("lock"), AppTheme::brand, 18), tr("Reset Password"), card);
    reset->setProperty("outlined", true);
    reset->setAccessibleName(reset->text());
    reset->setCursor(Qt::PointingHandCursor);
    layout->addSpacing(4);
    layout->addWidget(reset, 0, Qt::AlignHCenter);
    connect(reset, &QPushButton::clicked, this,
            [this] { m_context.navigator().push(m_context.screens().changePassword()); });
    return card;
}

// m_walletList receives the card's column, whose first item is the heading. Rows are added below
// it, and since discard only touches m_rows, the heading stays.
QWidget* FranchiseProfile::_buildWalletCard() {
    Card* card = titledCard(tr("Wallet Balance"), &m_walletList);
    return card;
}

QWidget* FranchiseProfile::_buildDocumentsCard() {
    Card* card = titledCard(tr("Documents"), &m_documentList);
    return card;
}

// Loading is tested first, so a reload shows progress although the old record is still held. After
// a reload that failed, that record is an object still, and the page shows it again instead of the
// empty notice.
void FranchiseProfile::render() {
    if (m_state->loading()) {
        m_scaffold->showLoading();
        return;
    }
    if (!m_state->record().is_object()) {
        m_scaffold->showEmpty(tr("No Profile Data Available"));
        return;
    }
    // Must come before the fill methods, which append their new rows to the same list. Later it
    // would remove what was just built.
    discard(m_rows);
    fillHeader();
    fillDetails();
    fillWallet();
    fillDocuments();
    m_scaffold->showContent();
}

void FranchiseProfile::fillHeader() {
    const Json& record = m_state->record();
    m_name->setText(json::textOr(record, "franchise_name", tr("Franchise")));
    m_code->setText(tr("Code: %1").arg(json::textOr(record, "franchise_code", tr(notAvailable))));
    m_mobile->setText(tr("Mobile: %1").arg(json::textOr(record, "mobile", tr(notAvailable))));
    const QString logo = FranchiseProfileState::picturePath(record, "logo");
    // The source is emptied too, so that the picture of an earlier record does not stay behind the
    // icon.
    if (logo.isEmpty()) {
        m_logo->setSource(QString());
        showLogoFallback();
        return;
    }
    m_logo->setSource(logo);
    // The state is read right after setting the source, so a picture that already counts as failed
    // shows the icon at once. A later failure comes through stateChanged.
    m_logo->setVisible(m_logo->state() != WebPicture::State::Failed);
    m_shopIcon->setVisible(m_logo->state() == WebPicture::State::Failed);
}

void FranchiseProfile::showLogoFallback() {
    m_logo->hide();
    m_shopIcon->show();
}

void FranchiseProfile::fillDetails() {
    // The cells are not in m_rows, so discard does not reach them and the grid is emptied here.
    // Without this, each render would add the details once more.
    m_details->clear();
    for (const ProfileDetail& detail : FranchiseProfileState::details(m_state->record())) {
        auto* cell = new QWidget(m_details);
        auto* layout = new QVBoxLayout(cell);
        layout->setContentsMargins(QMargins());
        layout->setSpacing(space::xxs);
        QLabel* caption = figures::plainLabel(detail.caption, cell);
        caption->setProperty("role", QStringLiteral("caption"));
        QLabel* value = figures::plainLabel(detail.value, cell);
        value->setFont(AppTheme::font(TextSize::body, QFont::Bold));
        value->setWordWrap(true);
        // Lets the user select a value, such as the GST number, with the mouse and copy it.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(caption);
        layout->addWidget(value);
        // Keeps caption and value together at the top when the cell is higher than its text.
        layout->addStretch();
        m_details->addWidget(cell);
        // A child created after its parent has become visible stays hidden until it is shown.
        cell->show();
    }
}

void FranchiseProfile::fillWallet() {
    QWidget* card = m_walletList->parentWidget();
    if (m_state->wallet().isEmpty()) {
        QLabel* none = figures::plainLabel(tr("No records found"), card);
        none->setProperty("role", QStringLiteral("muted"));
        m_walletList->addWidget(none);
        // The notice is a row like the others, so the next render removes it once there are
        // entries.
        m_rows.append(none);
        return;
    }
    for (const Json& entry : m_state->wallet()) {
        auto* tile = new QFrame(card);
        tile->setObjectName(QStringLiteral("walletTile"));
        AppTheme::setRole(tile, AppTheme::Role::warningTile);
        const QString points = FranchiseProfileState::points(entry);
        const QString joined = FranchiseProfileState::joined(entry);
        iconTile(tile, QStringLiteral("star"), 28, AppTheme::accentOrange, points, TextSize::lead, joined);
        // The labels are read as one tile, for example "250 Points, Joined: -".
        tile->setAccessibleName(points + QStringLiteral(", ") + joined);
        m_walletList->addWidget(tile);
        m_rows.append(tile);
    }
}

void FranchiseProfile::fillDocuments() {
    QWidget* card = m_documentList->parentWidget();
    for (const ProfileDocument& document : FranchiseProfileState::documents(m_state->record())) {
        const bool opens = !document.picture.isEmpty();
        // A row with a picture is a button that opens it; one without is plain text.
        QWidget* row = opens ? static_cast<QWidget*>(new QPushButton(card)) : new QFrame(card);
        row->setObjectName(QStringLiteral("documentRow"));
        AppTheme::setRole(row, AppTheme::Role::listRow);
        QHBoxLayout* layout = iconTile(row, QStringLiteral("description"), 26, AppTheme::brand,
                                       document.title, TextSize::body, document.number);
        // The type chosen above decides the rest: only the button gets the eye icon, the pointer
        // cursor and a click handler.
        if (auto* button = qobject_cast<QPushButton*>(row)) {
            layout->addWidget(icons::label(QStringLiteral("visibility"), 22, AppTheme::brand, row), 0,
                              Qt::AlignVCenter);
            // Runs after the eye icon has been added, so that label is covered too. The mouse
            // passes through all of them, and a press anywhere on the row reaches the button.
            for (QLabel* label : row->findChildren<QLabel*>())
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Named with what it shows, so that the number on it is heard too.
            QString name = tr("View %1").arg(document.title);
            if (!document.number.isEmpty())
                name += QStringLiteral(", ") + document.number;
            button->setAccessibleName(name);
            button->setCursor(Qt::PointingHandCursor);
            // QPushButton works out its size from its own text and icon, and both are empty here.
            // Without this minimum the row could be lower than the two lines laid out inside it.
            button->setMinimumHeight(layout->sizeHint().height());
            // The document is captured by value, as the list it comes from ends with this loop.
            connect(button, &QPushButton::clicked, this,
                    [this, document] { _showFullScreenImage(document.picture, document.title); });
        } else {
            row->setAccessibleName(document.title + QStringLiteral(" ") + document.number);
        }
        m_documentList->addWidget(row);
        m_rows.append(row);
    }
}

// The arguments are copies for a reason: a render during the wait may discard the clicked row, and
// the document captured by its handler is destroyed with it. The window is the viewer's parent, so
// the viewer does not depend on the row or the page.
QCoro::Task<> FranchiseProfile::_showFullScreenImage(QString url, QString title) {
    auto* viewer = new PictureViewer(m_context.api().mediaLoader(), url, title, &m_context.window());
    co_await m_context.dialogs().ask(viewer);
}

// The argument is ignored: the scaffold's wide() is the one test for the desktop arrangement.
void FranchiseProfile::applyWidthClass(WidthClass) {
    const bool desktop = m_scaffold->wide();
    const int logoSize = desktop ? 120 : 80;
    m_logo->setFixedSize(logoSize, logoSize);
    // Half the side length turns the square into a circle: 60 for a logo of 120, 40 for one of 80.
    m_logo->setCornerRadius(logoSize / 2);
    m_shopIcon->setFixedSize(logoSize, logoSize);
    m_columns->setDirection(desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Two cells to a row on desktop, one elsewhere; a cell is three (desktop) or five times wider
    // than high, and higher only when its text needs the room.
    m_details->setColumns(desktop ? 2 : 1);
    // A cell 360 pixels wide is thus 120 high on desktop and 72 elsewhere, as long as its text
    // fits.
    m_details->setAspect(desktop ? 3 : 5);
}
