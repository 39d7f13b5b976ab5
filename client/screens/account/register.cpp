/*
 * Builds the registration page and runs its single upload. Widgets write each edit into
 * AddFranchiseState, keyed by English label; the state checks and sends the form, then answers
 * with signals: changed makes the page redraw itself, told goes to the messenger, finished pops
 * the page. Pictures arrive through two awaited steps, a source sheet and then the file picker.
 * The page owns the state and either can vanish during a wait, so the coroutines here hold a
 * QPointer to themselves and look at it before they touch a member again.
 */
#include "screens/account/register.h"

#include "app_context.h"
#include "core/log.h"
#include "platform/dialogs.h"
#include "platform/pickers.h"
#include "requests/account_requests.h"
#include "shell/messenger.h"
#include "shell/navigator.h"
#include "shell/screens.h"
#include "shell/title_bar.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/figures.h"
#include "widgets/picture_field.h"
#include "widgets/spinner.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>

// The label is translated at each call, not when the static list is built, so the text follows the
// translator installed at that moment. The context "Register" has to match the one in the
// QT_TRANSLATE_NOOP marks of fields() and pictures(), or the lookup finds nothing and returns the
// English label.
QString RegisterField::text() const {
    return QCoreApplication::translate("Register", label.toUtf8().constData());
}

QString RegisterPicture::text() const {
    return QCoreApplication::translate("Register", label.toUtf8().constData());
}

namespace {

// The camera/gallery choice as a sheet along the bottom edge of the window.
class SourceSheet : public QDialog {
public:
    // Ends with Register::Gallery from either the gallery or the file button, or with QDialog's
    // Rejected when dismissed. The camera button does not close the sheet: it reveals the note and
    // the file button, which are created hidden for that purpose.
    SourceSheet(const QString& label, QWidget* window)
        : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint) {
        setWindowTitle(QCoreApplication::translate("Register", "Upload %1").arg(label));
        setAccessibleName(windowTitle());
        setObjectName(QStringLiteral("sourceSheet"));
        AppTheme::setRole(this, AppTheme::Role::bottomSheet);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(space::xxl, space::xl, space::xxl, space::xxl);
        layout->setSpacing(space::lg);
        auto* title = new QLabel(windowTitle(), this);
        title->setFont(AppTheme::font(TextSize::title, QFont::Bold));
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
        auto* choices = new QHBoxLayout;
        choices->setSpacing(space::lg);
        auto* camera =
            choice(QStringLiteral("photo_camera"), QCoreApplication::translate("Register", "Camera"));
        auto* gallery =
            choice(QStringLiteral("photo_library"), QCoreApplication::translate("Register", "Gallery"));
        choices->addWidget(camera);
        choices->addWidget(gallery);
        layout->addLayout(choices);
        // The application cannot drive a camera on a desktop; it says so here and offers a file.
        auto* note = new QLabel(
            QCoreApplication::translate(
                "Register", "No camera can be used on this computer. Choose a picture file instead."),
            this);
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        note->setProperty("role", QStringLiteral("muted"));
        note->hide();
        auto* chooseFile = new QPushButton(QCoreApplication::translate("Register", "Choose File"), this);
        chooseFile->setProperty("primary", true);
        chooseFile->setAccessibleName(chooseFile->text());
        chooseFile->hide();
        layout->addWidget(note);
        layout->addWidget(chooseFile, 0, Qt::AlignHCenter);
        connect(camera, &QPushButton::clicked, this, [note, chooseFile] {
            note->show();
            chooseFile->show();
            // Keyboard users land on the button that has just appeared, so Enter or Space carries
            // on from there.
            chooseFile->setFocus();
        });
        connect(gallery, &QPushButton::clicked, this, [this] { done(Register::Gallery); });
        connect(chooseFile, &QPushButton::clicked, this, [this] { done(Register::Gallery); });
    }

protected:
    // Places the sheet each time it is shown, because the window may have moved or changed size
    // since. With the window at (100, 50), 1280 wide and 800 high, and a sheet 200 high, the top
    // edge is 50 + 800 - 200 = 650 and the sheet spans x 100 with width 1280.
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (QWidget* window = parentWidget()) {
            const QRect area = window->geometry();
            adjustSize();
            const int height = sizeHint().height();
            setGeometry(area.x(), area.y() + area.height() - height, area.width(), height);
        }
    }

private:
    // The button belongs to the sheet from the start; the constructor puts it into the row of
    // choices and connects it.
    QPushButton* choice(const QString& icon, const QString& text) {
        auto* button = new QPushButton(icons::icon(icon, AppTheme::brand, 28), text, this);
        button->setProperty("outlined", true);
        button->setIconSize(QSize(28, 28));
        button->setMinimumHeight(64);
        button->setAccessibleName(text);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    }
};

} // namespace

AddFranchiseState::AddFranchiseState(Api& api, QObject* parent)
    : QObject(parent)
    , m_api(api) {}

// The list is built once, on first use, and then shared. Each label is also the key in m_texts,
// m_errors and the page's m_fieldsByName, and _buildForm looks fields up by the same literal, so a
// label changed here must be changed there too. The first entry is the one that receives the
// page's focus.
const QList<RegisterField>& AddFranchiseState::fields() {
    using R = requests::account::Registration;
    static const QList<RegisterField> list = {
        {&R::partyName, QStringLiteral(QT_TRANSLATE_NOOP("Register", "Party Name")),
         QStringLiteral("storefront")},
        {&R::partyCode, QStringLiteral(QT_TRANSLATE_NOOP("Register", "Party Code")),
         QStringLiteral("qr_code")},
        {&R::contactPerson, QStringLiteral(QT_TRANSLATE_NOOP("Register", "Name")), QStringLiteral("person")},
        {&R::mobile, QStringLiteral(QT_TRANSLATE_NOOP("Register", "Mobile Number")), QStringLiteral("phone")},
        {&R::address, QStringLiteral(QT_TRANSLATE_NOOP("Register", "Full Address")), QStringLiteral("home")},
        {&R::city, QStringLiteral(QT_TRANSLATE_NOOP("Register", "City")), QStringLiteral("location_city")},
        {&R::state, QStringLiteral(QT_TRANSLATE_NOOP("Register", "State")), QStringLiteral("map")},
        {&R::pincode, QStringLiteral(QT_TRANSLATE_NOOP("Register", "Pincode")), QStringLiteral("pin_drop")},
        {&R::gstNumber, QStringLiteral(QT_TRANSLATE_NOOP("Register", "GST Number")),
         QStringLiteral("receipt_long")},
        {&R::panNumber, QStringLiteral(QT_TRANSLATE_NOOP("Register", "PAN Number")),
         QStringLiteral("credit_card")},
        {&R::aadharNumber, QStringLiteral(QT_TRANSLATE_NOOP("Register", "Aadhar Number")),
         QStringLiteral("badge")},
        {&R::password, QStringLiteral(QT_TRANSLATE_NOOP("Register", "Password")), QStringLiteral("lock")},
    };
    return list;
}

// The page picks slots by position: 0 is the logo, 1 the PAN card and 2 the Aadhar card. A new
// order here would put the pictures under other sections of the form.
const QList<RegisterPicture>& AddFranchiseState::pictures() {
    using R = requests::account::Registration;
    static const QList<RegisterPicture> list = {
        {&R::logo, QStringLiteral(QT_TRANSLATE_NOOP("Register", "Party Logo"))},
        {&R::panImage, QStringLiteral(QT_TRANSLATE_NOOP("Register", "PAN Card Image"))},
        {&R::aadharImage, QStringLiteral(QT_TRANSLATE_NOOP("Register", "Aadhar Card Image"))},
    };
    return list;
}

// A label with no entry in the hash yields an empty string, so a field that was never touched is
// reported just like one that was cleared. The result is keyed by the English label while the
// message carries the translated one; an empty result means the texts pass.
FormErrors AddFranchiseState::validate(const QHash<QString, QString>& texts) {
    FormErrors errors;
    for (const RegisterField& each : fields())
        if (texts.value(each.label).isEmpty())
            errors.insert(each.label,
                          QCoreApplication::translate("Register", "Please enter %1").arg(each.text()));
    return errors;
}

void AddFranchiseState::setTermsAccepted(bool accepted) {
    // An unchanged value emits nothing, which spares the page a redraw.
    if (accepted == m_termsAccepted)
        return;
    m_termsAccepted = accepted;
    Q_EMIT changed();
}

// Flips its own flag instead of taking a value from the field, so it stays in step only when
// called once for each change of the eye. Both sides begin with the password hidden.
void AddFranchiseState::togglePasswordHidden() {
    m_passwordHidden = !m_passwordHidden;
    Q_EMIT changed();
}

void AddFranchiseState::setLoading(bool loading) {
    m_loading = loading;
    Q_EMIT changed();
}

// Checks run from cheap to costly: guard, texts, pictures, then the upload. Problems with texts
// appear at the fields, a missing picture and the server's answer as notices. Each path that
// switches loading on switches it off again, unless the state was destroyed during the wait.
QCoro::Task<> AddFranchiseState::_addFranchise() {
    // A second call during an upload ends here, so one form cannot be sent twice at the same time.
    // Unaccepted terms stop it without a message.
    if (m_loading || !m_termsAccepted)
        co_return;
    m_errors = validate(m_texts);
    // Emitted before the early return and also when there are no errors, so marks left from an
    // earlier attempt disappear.
    Q_EMIT changed();
    if (!m_errors.isEmpty())
        co_return;
    // Stops at the first empty slot: with two pictures missing the user still gets one notice.
    for (const RegisterPicture& picture : pictures()) {
        if (m_pictures.value(picture.label).isEmpty()) {
            Q_EMIT told(
                {.text = tr("⚠️ Please select all required images"), .tone = Notice::Tone::Failure});
            co_return;
        }
    }

    // Must come before the wait, since m_loading is what turns a repeated submit away.
    setLoading(true);
    // The form is copied into a local that lives in the coroutine frame until the answer comes, so
    // typing during the upload does not alter what is sent. The member pointers of the two lists
    // say where each value goes. Texts lose their outer blanks here, after validate has judged
    // them as typed: " Pune " is sent as "Pune".
    requests::account::Registration party;
    for (const RegisterField& each : fields())
        party.*each.member = m_texts.value(each.label).trimmed();
    for (const RegisterPicture& picture : pictures())
        party.*picture.member = m_pictures.value(picture.label);
    // Closing the page deletes this state with it; the guard is what tells a resumed coroutine so.
    QPointer self(this);
    const ApiReply reply = co_await requests::account::addFranchise(m_api, party);
    if (!self)
        co_return;

    if (reply.failed()) {
        // Also a picture that vanished or became unreadable after it was chosen.
        Q_EMIT told({.text = tr("Error: %1").arg(reply.error), .tone = Notice::Tone::Failure});
    } else if (reply.success()) {
        Q_EMIT told({.text = tr("✅ Party registered successfully"), .tone = Notice::Tone::Success});
        // Loading ends before finished is emitted because finished pops the page that owns this
        // object. Nothing of the object is used after that signal, hence the return of its own
        // instead of the shared setLoading below.
        setLoading(false);
        Q_EMIT finished();
        co_return;
    } else {
        // A null message takes the path of a text one, where "Registration failed" is the
        // fallback. A number, list or object is reported as an error of the answer instead of
        // being shown.
        const Json& message = json::at(reply.json, "message");
        if (!message.is_null() && !message.is_string())
            Q_EMIT told(
                {.text = tr("Error: the answer's message is not text"), .tone = Notice::Tone::Failure});
        else
            Q_EMIT told({.text = reply.message(tr("Registration failed")), .tone = Notice::Tone::Failure});
    }
    setLoading(false);
}

// The widgets come first, the connections next and render() after both: render() reads the button,
// the busy indicator and the password field without null checks, so it cannot run before
// _buildForm().
Register::Register(AppContext& context, QWidget* parent)
    : ResponsivePage(parent)
    , m_context(context)
    , m_state(new AddFranchiseState(context.api(), this)) {
    setAccessibleName(tr("Register Your Party"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    column->setSpacing(space::none);
    m_titleBar = new TitleBar(tr("Register Your Party"), {.centred = true}, this);
    connect(m_titleBar, &TitleBar::backRequested, &context.navigator(), &Navigator::goBack);
    column->addWidget(m_titleBar);
    auto* split = new QHBoxLayout;
    split->setSpacing(space::none);
    m_brandPanel = _buildBrandPanel();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Scrolled by the focus moving through the form, not a nameless stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(_buildForm());
    // Stretch 4 to 6 gives the panel about 400 of 1000 pixels and the form 600. When the panel is
    // hidden the layout hands its share to the form.
    split->addWidget(m_brandPanel, 4);
    split->addWidget(scroll, 6);
    column->addLayout(split, 1);

    connect(m_state, &AddFranchiseState::changed, this, &Register::render);
    connect(m_state, &AddFranchiseState::told, &m_context.messenger(), &Messenger::tell);
    connect(m_state, &AddFranchiseState::finished, this, [this] { m_context.navigator().pop(); });
    // No signal has been emitted yet, so the first drawing is asked for by hand; it disables the
    // submit button, as the terms start unaccepted.
    render();
    // Focus given to the page goes on to the edit of the first field, Party Name.
    setFocusProxy(m_fieldsByName.value(AddFranchiseState::fields().constFirst().label)->edit());
}

QWidget* Register::_buildBrandPanel() {
    auto* panel = new QWidget(this);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // brand colour set below would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, AppTheme::brand);
    panel->setPalette(palette);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(space::pane, space::pane, space::pane, space::pane);
    layout->setSpacing(space::lgPlus);
    layout->addStretch();
    auto* card = new QFrame(panel);
    card->setObjectName(QStringLiteral("logoCard"));
    AppTheme::setRole(card, AppTheme::Role::logoCard);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(space::lg, space::lg, space::lg, space::lg);
    auto* logo = new QLabel(card);
    logo->setPixmap(AppTheme::logo(140));
    logo->setAlignment(Qt::AlignCenter);
    logo->setAccessibleName(tr("Application logo"));
    cardLayout->addWidget(logo);
    layout->addWidget(card, 0, Qt::AlignHCenter);
    auto* title = new QLabel(tr("Join the Party"), panel);
    title->setFont(AppTheme::font(TextSize::hero, QFont::Bold));
    title->setProperty("role", QStringLiteral("onBrand"));
    title->setAlignment(Qt::AlignCenter);
    auto* line = new QLabel(tr("Enter your details to create a franchise account"), panel);
    line->setFont(AppTheme::font(TextSize::lead));
    line->setProperty("role", QStringLiteral("onBrandSoft"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(line);
    layout->addStretch();
    return panel;
}

// Makes the field without a parent; the layout it is placed in adopts it. It is registered twice
// under the same label: in m_formFields, through which render() shows errors, and in
// m_fieldsByName for direct access.
FormField* Register::_buildTextField(const RegisterField& each) {
    auto* field = new FormField(each.text(), tr("Enter %1").arg(each.text()), each.icon);
    QLineEdit* edit = field->edit();
    using R = requests::account::Registration;
    // Hints choose the layout of an on-screen keyboard. They do not filter what a hardware
    // keyboard types, so letters can still reach the state.
    if (each.member == &R::mobile)
        edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    else if (each.member == &R::pincode || each.member == &R::aadharNumber)
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
    // Each edit is stored at once and without a changed signal, so typing causes no redraw and
    // _addFranchise() finds the current texts. The label is captured by value because the lambda
    // outlives this call.
    connect(edit, &QLineEdit::textChanged, m_state,
            [this, label = each.label](const QString& text) { m_state->setText(label, text); });
    connect(edit, &QLineEdit::returnPressed, this, &Register::submit);
    m_formFields.add(each.label, field);
    m_fieldsByName.insert(each.label, field);
    return field;
}

QWidget* Register::_buildPictureSlot(const RegisterPicture& picture) {
    auto* slot = new PictureField(picture.text(), m_context.pickers(), Pickers::Kind::Image);
    slot->setPreviewHeight(120);
    slot->setLook(PictureField::Look::Upload);
    slot->setHint(tr("JPG, PNG or JPEG"));
    // Whatever the picker answers goes into the slot: cancelling it empties the slot.
    slot->setCancelClears(true);
    // The path is read when the chooser runs, not when the slot is built, so a dismissed sheet can
    // hand back the picture held at that time.
    slot->setChooser(
        [this, slot, label = picture.text()]() { return _showImagePickerDialog(label, slot->path()); });
    // Two labels are in play: the chooser above takes the translated one for the sheet's title,
    // while this one is the English key under which pictures() looks the path up later.
    connect(slot, &PictureField::pathChanged, m_state,
            [this, label = picture.label](const QString& path) { m_state->setPicture(label, path); });
    return new FormField(picture.text(), slot);
}

// Rows start stacked and are remembered in m_rows; applyWidthClass() later turns their direction.
// A control in a row shares the width equally with its neighbours and is aligned to the top, so
// that one made taller, by an error text for instance, does not shift the others.
QWidget* Register::_responsiveRow(const QList<QWidget*>& controls) {
    auto* row = new QWidget;
    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, row);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(space::lg);
    for (QWidget* control : controls) {
        control->setParent(row);
        layout->addWidget(control, 1, Qt::AlignTop);
    }
    m_rows.append(layout);
    return row;
}

QWidget* Register::_buildSectionHeader(const QString& icon, const QString& title) {
    auto* header = new QWidget;
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(space::none, space::sm, space::none, space::none);
    layout->setSpacing(space::smPlus);
    auto* tile = figures::filledIcon(icon, 20, AppTheme::brand, AppTheme::brandTint, 36, 8, header);
    // The icon gets no spoken name, since the title beside it already names the section.
    tile->setAccessibleName({});
    auto* text = new QLabel(title, header);
    text->setFont(AppTheme::font(TextSize::subtitle, QFont::Bold));
    text->setProperty("role", QStringLiteral("ink"));
    layout->addWidget(tile);
    layout->addWidget(text, 1);
    return header;
}

QWidget* Register::_buildTermsCheckbox() {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("termsBox"));
    AppTheme::setRole(box, AppTheme::Role::tintPanel);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(space::md, space::smPlus, space::md, space::smPlus);
    layout->setSpacing(space::none);
    m_terms = new QCheckBox(box);
    m_terms->setAccessibleName(tr("I agree to the Terms & Conditions and Privacy Policy"));
    // Ticking the box reaches the submit button by way of the state: setTermsAccepted() emits
    // changed, and render() enables the button.
    connect(m_terms, &QCheckBox::toggled, m_state, &AddFranchiseState::setTermsAccepted);
    auto* agree = new QLabel(tr("I agree to the "), box);
    agree->setBuddy(m_terms);
    // The link is a real button, so keyboard and screen reader users reach the agreement too.
    // "&&": a single "&" would be taken for a keyboard mnemonic and drawn as an underline.
    auto* link = new QPushButton(tr("Terms && Conditions"), box);
    link->setProperty("link", true);
    link->setAccessibleName(tr("Terms & Conditions"));
    link->setCursor(Qt::PointingHandCursor);
    link->setProperty("tone", QStringLiteral("brand"));
    connect(link, &QPushButton::clicked, this,
            [this] { m_context.navigator().push(m_context.screens().termsAndConditions()); });
    auto* conjunction = new QLabel(tr(" and "), box);
    auto* privacy = new QLabel(tr("Privacy Policy"), box);
    privacy->setProperty("role", QStringLiteral("brandStrong"));
    layout->addWidget(m_terms);
    layout->addSpacing(8);
    layout->addWidget(agree);
    layout->addWidget(link);
    layout->addWidget(conjunction);
    layout->addWidget(privacy);
    layout->addStretch();
    return box;
}

QWidget* Register::_buildForm() {
    auto* holder = new QWidget;
    auto* outer = new QHBoxLayout(holder);
    outer->setContentsMargins(space::xxl, space::xxl, space::xxl, space::huge);
    auto* form = new QWidget(holder);
    form->setMaximumWidth(760);
    // The stretches on both sides take what the form cannot use beyond its maximum of 760, which
    // centres it: 1000 pixels of room leave 120 on each side. In less room the form gets the full
    // width.
    outer->addStretch(0);
    outer->addWidget(form, 1);
    outer->addStretch(0);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(space::lg);

    m_heading = new QLabel(tr("Create Account"), form);
    m_heading->setFont(AppTheme::font(TextSize::display, QFont::Bold));
    m_heading->setProperty("role", QStringLiteral("pageTitle"));
    layout->addWidget(m_heading);

    // All text fields are made first and placed afterwards by name. A field added to fields() also
    // needs a place below, or it stays without a parent and unseen while validate() still demands
    // it.
    QHash<QString, FormField*> fields;
    for (const RegisterField& each : AddFranchiseState::fields())
        fields.insert(each.label, _buildTextField(each));
    const auto slot = [this](int index) {
        return _buildPictureSlot(AddFranchiseState::pictures().at(index));
    };
    // The name must equal a label of fields() to the letter. An unknown one yields null, which
    // _responsiveRow() would dereference.
    const auto at = [&fields](const char* name) -> QWidget* {
        return fields.value(QString::fromLatin1(name));
    };

    layout->addWidget(_buildSectionHeader(QStringLiteral("store"), tr("Party Details")));
    layout->addWidget(_responsiveRow({at("Party Name"), at("Party Code")}));
    layout->addWidget(slot(0));
    layout->addWidget(_buildSectionHeader(QStringLiteral("person"), tr("Contact Person")));
    layout->addWidget(_responsiveRow({at("Name"), at("Mobile Number")}));
    layout->addWidget(_buildSectionHeader(QStringLiteral("location_on"), tr("Address Details")));
    layout->addWidget(at("Full Address"));
    layout->addWidget(_responsiveRow({at("City"), at("State"), at("Pincode")}));
    layout->addWidget(_buildSectionHeader(QStringLiteral("description"), tr("Business Documents")));
    layout->addWidget(_responsiveRow({at("GST Number"), at("PAN Number")}));
    layout->addWidget(_responsiveRow({slot(1), slot(2)}));
    layout->addWidget(at("Aadhar Number"));
    layout->addWidget(_buildSectionHeader(QStringLiteral("security"), tr("Account Security")));
    FormField* password = fields.value(QStringLiteral("Password"));
    password->setPassword(FormField::Eye::OpenWhileHidden);
    // The eye changes the state, and render() then sets the field from the state, so the flag
    // there decides what is shown.
    connect(password, &FormField::passwordShownChanged, m_state, &AddFranchiseState::togglePasswordHidden);
    layout->addWidget(password);
    layout->addWidget(_buildTermsCheckbox());

    m_submit = new QPushButton(tr("Complete Registration"), form);
    m_submit->setProperty("primary", true);
    m_submit->setAccessibleName(m_submit->text());
    m_submit->setFixedHeight(56);
    m_submit->setCursor(Qt::PointingHandCursor);
    connect(m_submit, &QPushButton::clicked, this, &Register::submit);
    m_busyIndicator = new QWidget(form);
    // As high as the submit button it takes turns with, so the form does not jump when an upload
    // starts or ends.
    m_busyIndicator->setFixedHeight(56);
    auto* busyLayout = new QHBoxLayout(m_busyIndicator);
    busyLayout->addWidget(new Spinner(m_busyIndicator), 0, Qt::AlignCenter);
    layout->addWidget(m_submit);
    layout->addWidget(m_busyIndicator);
    layout->addStretch();
    return holder;
}

// An empty path from the picker becomes nullopt, and so does a page that closed while the file
// dialog was open.
QCoro::Task<std::optional<QString>> Register::_pickImage(Source source) {
    // Both sources end in the file dialog: the sheet has already told the user about the camera.
    Q_UNUSED(source);
    QPointer self(this);
    const QString path = co_await m_context.pickers().pickFile(Pickers::Kind::Image);
    if (!self || path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

// Has three results for a living page: the old path when the sheet is dismissed, the new path when
// a file is chosen, and an empty string when the file dialog is cancelled. Nullopt is left for a
// page that is gone. The texts are taken by value because they are needed across waits, after the
// caller's own strings may have ended.
QCoro::Task<std::optional<QString>> Register::_showImagePickerDialog(QString label, QString current) {
    QPointer self(this);
    auto* sheet = new SourceSheet(label, &m_context.window());
    const int answer = co_await m_context.dialogs().ask(sheet);
    if (!self)
        co_return std::nullopt;
    // QDialog's own results are 0 and 1, so they cannot be mistaken for Camera (2) or Gallery (3).
    // Escape gives 0 and ends here.
    if (answer != Camera && answer != Gallery)
        co_return current; // dismissed: the slot keeps what it held
    const std::optional<QString> chosen = co_await _pickImage(Source(answer));
    if (!self)
        co_return std::nullopt;
    // The empty string, unlike nullopt, is an answer to the slot: with setCancelClears(true) it
    // empties it, and pathChanged passes that on to the state.
    co_return chosen.value_or(QString());
}

// Return in a text field arrives here whatever the button looks like, so the button's condition is
// checked again: disabled means the terms are not accepted, hidden means an upload is running. The
// returned task is dropped on purpose; a QCoro task starts at once and runs on without its handle.
void Register::submit() {
    if (m_submit->isEnabled() && m_submit->isVisible())
        m_state->_addFranchise();
}

// Brings the widgets in line with the state and may run any number of times. Errors are shown from
// the whole set at once. Accepted terms decide whether the button is enabled, loading decides
// whether it or the busy indicator is visible.
void Register::render() {
    m_formFields.showErrors(m_state->errors());
    m_fieldsByName.value(QStringLiteral("Password"))->setPasswordShown(!m_state->passwordHidden());
    const bool loading = m_state->loading();
    const bool hadFocus = m_submit->hasFocus();
    m_submit->setEnabled(m_state->termsAccepted());
    m_submit->setVisible(!loading);
    m_busyIndicator->setVisible(loading);
    if (!loading && hadFocus)
        m_submit->setFocus();
}

// The brand panel takes the place of the title bar and the heading, so exactly one of the two
// arrangements is visible. City, State and Pincode, for example, stand side by side in the desktop
// class and below each other elsewhere.
void Register::applyWidthClass(WidthClass widthClass) {
    const bool desktop = widthClass == WidthClass::Desktop;
    m_brandPanel->setVisible(desktop);
    m_titleBar->setVisible(!desktop);
    m_heading->setVisible(!desktop);
    for (QBoxLayout* row : std::as_const(m_rows))
        row->setDirection(desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}
