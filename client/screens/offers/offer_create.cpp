/*
 * Builds the form for a new offer, asks for confirmation and sends what was entered. The widgets
 * hold the input until the user confirms; takeTexts then copies it into AdminOfferState, which
 * makes the request. The state's busy flag blocks a second send and, through changed, swaps the
 * button for a spinner. On success the state leaves the page, shows a message and emits cleared,
 * which empties the widgets; after a failure the input stays for another try.
 */
#include "screens/offers/offer_create.h"

#include "app_context.h"
#include "platform/dialogs.h"
#include "platform/pickers.h"
#include "shell/destinations.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/date_field.h"
#include "widgets/form_field.h"
#include "widgets/picture_field.h"
#include "widgets/spinner.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Both date fields share this range, 1 January 2000 to 1 January 2100.
const QDate firstDay(2000, 1, 1);
const QDate lastDay(2100, 1, 1);

} // namespace

AdminOfferState::AdminOfferState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {}

void AdminOfferState::getUserId() {
    m_partyId = m_context.session().partyId().value_or(QStringLiteral("N/A"));
}

// Drops the input but keeps m_partyId, which is read once when the form is built. The signal comes
// last, with the state already empty, and makes the form empty its widgets to match.
void AdminOfferState::clear() {
    m_texts = {};
    m_picture.clear();
    m_video.clear();
    Q_EMIT cleared();
}

QCoro::Task<> AdminOfferState::submitOffer() {
    // A second call while a request is out ends here, so the same offer is not sent twice.
    if (m_busy)
        co_return;
    m_busy = true;
    Q_EMIT changed();
    // Texts go as typed, untrimmed; the server decides what it accepts.
    requests::offers::NewOffer offer{
        .texts = m_texts, .partyId = m_partyId, .picture = m_picture, .video = m_video};
    // The form may be closed before the reply comes; self is then null and the members are gone.
    QPointer self(this);
    const ApiReply reply = co_await requests::offers::insertOffer(m_context.api(), offer);
    if (!self)
        co_return;
    m_busy = false;
    // Brings the button back before the outcome is handled, for success and failure alike.
    Q_EMIT changed();
    if (reply.success()) {
        m_context.navigator().goBack();
        m_context.messenger().showSnack(reply.message(tr("Offer added successfully")));
        clear();
    } else if (reply.failed() && reply.status == 0) {
        // Nothing came back (no connection, a file that cannot be read): say why, keep the form.
        m_context.messenger().showSnack(tr("Error: %1").arg(reply.error));
    } else {
        // The other refusals end here, with the general text as the fallback for the reply's
        // message.
        m_context.messenger().showSnack(reply.message(tr("Something went wrong")));
    }
}

FranchiseOfferCreate::FranchiseOfferCreate(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_state(new AdminOfferState(context, this))
    , m_scaffold(new Scaffold(context, destinations::none,
                              {.text = tr("Create Offer"), .look = Scaffold::TitleLook::Rounded}, this))
    , m_title(new FormField(tr("Offer Title"), QString()))
    , m_description(new QPlainTextEdit)
    , m_discount(new FormField(tr("Discount Value"), QString()))
    , m_minPurchase(new FormField(tr("Minimum Purchase"), QString()))
    , m_start(new DateField(context.pickers(), context.clock(), firstDay, lastDay))
    , m_end(new DateField(context.pickers(), context.clock(), firstDay, lastDay))
    , m_picture(new PictureField(tr("Image"), context.pickers(), Pickers::Kind::Image))
    , m_video(new PictureField(tr("Video"), context.pickers(), Pickers::Kind::Video))
    , m_submit(new QStackedWidget)
    , m_submitButton(new QPushButton(tr("Add Offer"))) {
    setAccessibleName(tr("Create Offer"));
    // A form opened on top of the offers list: the title bar with its way back at every width, and no
    // side menu, even in the desktop class; on a wide window the form keeps a readable width.
    m_scaffold->keepCompact();
    QVBoxLayout* body = m_scaffold->body({.maxWidth = 760});
    body->setSpacing(space::mdPlus);

    // Tab moves on to the next field, as in the single-line ones, instead of being typed into the
    // text.
    m_description->setTabChangesFocus(true);
    // Room for three lines of the current font plus 20 pixels: a line spacing of 16 gives 68.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 3 + 20);
    // A hint for on-screen keyboards only: it does not keep other characters out.
    m_discount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_minPurchase->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_start->setCaption(tr("Start Date"));
    m_end->setCaption(tr("End Date"));
    m_start->setOpensOnToday(true);
    m_end->setOpensOnToday(true);
    for (PictureField* box : {m_picture, m_video}) {
        box->setPreviewHeight(150);
        box->button()->setMinimumHeight(150);
    }
    // A picked video is not previewed: the green video-file icon over the bold "Video selected".
    m_videoMark = new QWidget(m_video->button());
    // Lets clicks on the mark go to the button beneath it, so the box still reacts over its whole
    // area.
    m_videoMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* markLayout = new QVBoxLayout(m_videoMark);
    markLayout->setSpacing(space::xs);
    markLayout->addWidget(icons::label(QStringLiteral("video_file"), 40, AppTheme::success, m_videoMark), 0,
                          Qt::AlignHCenter);
    auto* markText = new QLabel(tr("Video selected"), m_videoMark);
    markText->setFont(AppTheme::font(TextSize::subtitle, QFont::Bold));
    markLayout->addWidget(markText, 0, Qt::AlignHCenter);
    auto* videoLayout = new QVBoxLayout(m_video->button());
    videoLayout->addWidget(m_videoMark, 0, Qt::AlignCenter);
    body->addWidget(m_title);
    body->addWidget(new FormField(tr("Description"), m_description));
    body->addWidget(m_discount);
    body->addWidget(m_minPurchase);
    body->addWidget(new FormField(tr("Start Date"), m_start));
    body->addWidget(new FormField(tr("End Date"), m_end));
    body->addWidget(m_picture);
    body->addWidget(m_video);

    m_submitButton->setProperty("primary", true);
    m_submitButton->setAccessibleName(m_submitButton->text());
    m_submitButton->setFixedHeight(50);
    m_submitButton->setCursor(Qt::PointingHandCursor);
    auto* spinnerBox = new QWidget;
    auto* spinnerLayout = new QHBoxLayout(spinnerBox);
    spinnerLayout->addWidget(new Spinner(spinnerBox), 0, Qt::AlignCenter);
    // The order fixes the indexes that render uses: 0 for the button, 1 for the spinner.
    m_submit->addWidget(m_submitButton);
    m_submit->addWidget(spinnerBox);
    m_submit->setFixedHeight(56);
    body->addWidget(m_submit);
    body->addStretch();

    connect(m_submitButton, &QPushButton::clicked, this, &FranchiseOfferCreate::submitOffer);
    // Enter in a single-line field submits as well. The description is left out, because there
    // Enter starts a new line.
    for (FormField* field : {m_title, m_discount, m_minPurchase})
        connect(field->edit(), &QLineEdit::returnPressed, this, &FranchiseOfferCreate::submitOffer);
    connect(m_picture, &PictureField::pathChanged, this, &FranchiseOfferCreate::showBoxes);
    connect(m_video, &PictureField::pathChanged, this, &FranchiseOfferCreate::showBoxes);
    connect(m_state, &AdminOfferState::changed, this, &FranchiseOfferCreate::render);
    // The state does not know the widgets, so it signals and the form empties them here. The
    // braces passed to setDate make a null QDate, which stands for no date.
    connect(m_state, &AdminOfferState::cleared, this, [this] {
        for (FormField* field : {m_title, m_discount, m_minPurchase})
            field->edit()->clear();
        m_description->clear();
        m_start->setDate({});
        m_end->setDate({});
        m_picture->clear();
        m_video->clear();
    });
    // No signal has reached the form yet, so the first texts and the hidden video mark are set by
    // direct calls.
    showBoxes();
    render();
    m_state->getUserId();
}

void FranchiseOfferCreate::showBoxes() {
    // The boxes speak the form's own words rather than the slot's generic ones.
    if (m_picture->isEmpty())
        m_picture->button()->setText(tr("Tap to select image"));
    m_videoMark->setVisible(!m_video->isEmpty());
    if (m_video->isEmpty()) {
        m_video->button()->setText(tr("Tap to select Video"));
    } else {
        // The mark takes the place of the button's own icon and text, so both are removed. With no
        // text left, the accessible name has to be given explicitly.
        m_video->button()->setIcon({});
        m_video->button()->setText({});
        m_video->button()->setAccessibleName(tr("Video selected"));
    }
}

// Runs after the confirmation, so the offer carries what the widgets hold at that moment. Texts,
// picture and video all replace the state's former values, so nothing from an earlier attempt is
// left over.
void FranchiseOfferCreate::takeTexts() {
    AdminOfferState::Texts texts;
    texts.title = m_title->text();
    texts.description = m_description->toPlainText();
    texts.discountValue = m_discount->text();
    texts.minPurchase = m_minPurchase->text();
    texts.startDate = m_start->text();
    texts.endDate = m_end->text();
    m_state->setTexts(texts);
    m_state->setPicture(m_picture->path());
    m_state->setVideo(m_video->path());
}

QCoro::Task<> FranchiseOfferCreate::submitOffer() {
    // No question is asked while a request is out. The state checks again for itself, since the
    // flag is not yet set while the dialog is open.
    if (m_state->busy())
        co_return;
    auto* dialog = new QDialog(&m_context.window());
    dialog->setWindowTitle(tr("Confirm Offer"));
    dialog->setMinimumWidth(340);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(space::xxl, space::xl, space::xxl, space::lg);
    layout->setSpacing(space::mdPlus);
    auto* heading = new QHBoxLayout;
    heading->addWidget(icons::label(QStringLiteral("warning"), 28, AppTheme::warning, dialog));
    auto* title = new QLabel(tr("Confirm Offer"), dialog);
    title->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    heading->addWidget(title, 1);
    layout->addLayout(heading);
    auto* text = new QLabel(tr("Once you confirm, this offer cannot be edited."), dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"), dialog);
    cancel->setProperty("link", true);
    cancel->setAccessibleName(cancel->text());
    auto* confirm = new QPushButton(tr("Confirm"), dialog);
    confirm->setProperty("primary", true);
    confirm->setAccessibleName(confirm->text());
    // Makes Enter in the dialog confirm the offer.
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    QPointer self(this);
    const int answer = co_await m_context.dialogs().ask(dialog);
    // Cancel or Escape leaves the form as it was. The page may also have gone while the dialog was
    // open, so self is tested before the widgets are read.
    if (!self || answer != QDialog::Accepted)
        co_return;
    takeTexts();
    co_await m_state->submitOffer();
}

// Only the submit area depends on the busy flag; the fields are neither filled nor locked here.
void FranchiseOfferCreate::render() {
    m_submit->setCurrentIndex(m_state->busy() ? 1 : 0);
}
