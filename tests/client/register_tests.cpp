#include "app_fixture.h"
#include "backend_process.h"
#include "platform/dialogs.h"
#include "platform/pickers.h"
#include "screens/account/login.h"
#include "screens/account/register.h"
#include "screens/account/term_condition.h"
#include "screens/home/franchise_dashboard.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "theme/app_theme.h"
#include "widgets/picture_field.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Used both to script the server's answer and to look up what was sent, so the two cannot drift
// apart.
const QString addPath = QStringLiteral("/API/addfranchise.php");

// Three small pictures of different sizes, so their bytes tell them apart.
struct Pictures {
    // Declared first because the paths below are made inside it, and members are initialised in
    // this order. The folder and its files go when the object does, so it has to live until the
    // upload has read them.
    QTemporaryDir dir;
    QString logo = make(QStringLiteral("logo.png"), 4);
    QString pan = make(QStringLiteral("pan card.png"), 6);
    QString aadhar = make(QStringLiteral("aadhar.png"), 8);
    // Writes a square PNG and returns its full path. The names matter too: the upload test expects
    // the blank in "pan card.png" to reach the server.
    QString make(const QString& name, int size) {
        QImage image(size, size, QImage::Format_RGB32);
        // Size sets the colour as well: 4 gives a red of 80, 6 gives 120 and 8 gives 160. A size
        // above 12 would pass the channel's limit of 255.
        image.fill(QColor::fromRgb(size * 20, 100, 50));
        const QString path = dir.filePath(name);
        image.save(path, "PNG");
        return path;
    }
    // Gives the file's content to compare with an uploaded part, or an empty array when the file
    // cannot be opened.
    static QByteArray bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The label each text field shows, by its part name, with what a user might type.
QList<std::pair<QString, QString>> typedTexts() {
    // The values are chosen to strain the upload: quotes, Devanagari and an emoji for the
    // encoding, blanks around the party code and before the password for the trimming. Other tests
    // repeat the city, state, mobile number and password as literals, so a change here has to be
    // made there too.
    return {
        {QStringLiteral("Party Name"), QStringLiteral("Shree \"Ganesh\" Stores 🛒")},
        {QStringLiteral("Party Code"), QStringLiteral("  SG-01 ")},
        {QStringLiteral("Name"), QStringLiteral("रमेश कुमार")},
        {QStringLiteral("Mobile Number"), QStringLiteral("9811122233")},
        {QStringLiteral("Full Address"), QStringLiteral("12, M.G. Road; near O'Brien's")},
        {QStringLiteral("City"), QStringLiteral("Pune")},
        {QStringLiteral("State"), QStringLiteral("महाराष्ट्र")},
        {QStringLiteral("Pincode"), QStringLiteral("411001")},
        {QStringLiteral("GST Number"), QStringLiteral("27ABCDE1234F1Z5")},
        {QStringLiteral("PAN Number"), QStringLiteral("ABCDE1234F")},
        {QStringLiteral("Aadhar Number"), QStringLiteral("123412341234")},
        {QStringLiteral("Password"), QStringLiteral(" secret99")},
    };
}

// The widgets a test touches most, as plain pointers. They belong to the page and are valid only
// while it exists.
struct RegisterPage {
    Register* page;
    QAbstractButton* submit;
    QCheckBox* terms;
};

// The terms box is taken as the first check box found on the page, so a second one added to the
// page could be picked up in its place.
RegisterPage formOf(Register* page) {
    return {page, find::button(page, QStringLiteral("Complete Registration")), page->findChild<QCheckBox*>()};
}

// Starts at the form itself; registerFromLogin covers the way in from the login page.
RegisterPage openRegister(AppFixture& app) {
    return formOf(app.open<Register>());
}

// Each label must name a field on the page, as the result of the lookup is used directly.
void fill(QWidget* page, const QList<std::pair<QString, QString>>& texts) {
    for (const auto& [label, text] : texts)
        find::field(page, label)->setText(text); // setText: keyClicks cannot type Devanagari or emoji
}

// Compares the label exactly and gives null when no slot carries it.
PictureField* slotOf(QWidget* page, const QString& label) {
    for (auto* slot : page->findChildren<PictureField*>())
        if (slot->label() == label)
            return slot;
    return nullptr;
}

// Chooses a picture for a slot through the sheet's "Gallery" and the file dialog.
void choose(AppFixture& app, QWidget* page, const QString& label, const QString& path) {
    // Both answers are laid ready before the click, because the click is what opens the sheet and
    // then the picker. An empty path plays a user who cancels the picker.
    app.context().dialogs().setNextAnswer(Register::Gallery);
    app.context().pickers().setNextFile(path);
    // An empty slot reads "Tap to upload <label>"; a filled one is named after its label and file.
    QAbstractButton* button = find::button(page, QStringLiteral("Tap to upload ") + label);
    QTest::mouseClick(button ? button : slotOf(page, label)->button(), Qt::LeftButton);
}

// Leaves the form ready to submit. Ticking the terms box is part of that, since a click on the
// disabled button would do nothing.
void fillAll(AppFixture& app, const RegisterPage& form, const Pictures& pictures) {
    fill(form.page, typedTexts());
    choose(app, form.page, QStringLiteral("Party Logo"), pictures.logo);
    choose(app, form.page, QStringLiteral("PAN Card Image"), pictures.pan);
    choose(app, form.page, QStringLiteral("Aadhar Card Image"), pictures.aadhar);
    form.terms->setChecked(true);
}

// A form filled in completely, every picture chosen, before a server that answers its upload with
// `answer`.
struct FilledForm {
    explicit FilledForm(const QByteArray& answer,
                        const QByteArray& type = "application/json; charset=utf-8") {
        // Runs after the members below are built, so the page is already open, but before anything
        // is submitted. The answer is therefore in place for the first request.
        server.answer(addPath, ScriptedServer::Answer{answer, type});
        fillAll(app, form, pictures);
    }
    // The order of these members counts: the app needs the server's address and the form needs the
    // app. They are destroyed in reverse, so the server outlives the app that talks to it.
    ScriptedServer server;
    AppFixture app{server.baseUrl()};
    Pictures pictures;
    RegisterPage form = openRegister(app);
};

// Registers as a user does: "Register Now" on the login page, every field filled in, submitted; the
// form closes onto the login page with the success snack. The caller stops when this failed.
void registerFromLogin(AppFixture& app, Login* login, const Pictures& pictures) {
    QTest::mouseClick(find::button(login, QStringLiteral("Register Now")), Qt::LeftButton);
    auto* page = qobject_cast<Register*>(app.context().navigator().top());
    // A failed check returns from this helper only, not from the test that called it. That is why
    // callers ask QTest::currentTestFailed() straight afterwards.
    QVERIFY(page);
    const RegisterPage form = formOf(page);
    fillAll(app, form, pictures);
    QTest::mouseClick(form.submit, Qt::LeftButton);
    // Compares with the login page passed in, so a new login page opened on top would not pass.
    QVERIFY(app.waitFor([&] { return app.context().navigator().top() == login; }));
    // The whole list is compared, so a second snack would fail as well.
    QCOMPARE(app.snacks, QStringList{QStringLiteral("✅ Party registered successfully")});
}

// Reads the headings from the accessible names of the section frames, in the order findChildren
// meets them. The terms test compares that order too.
QStringList sectionHeadings(QWidget* page) {
    QStringList headings;
    for (auto* frame : page->findChildren<QFrame*>(QStringLiteral("termsSection")))
        headings << frame->accessibleName();
    return headings;
}
} // namespace

class RegisterTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void termsBoxGatesTheButton() {
        // Nothing is submitted in this test, so the address needs no server behind it.
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        RegisterPage form = openRegister(app);
        QVERIFY(!form.submit->isEnabled());
        form.terms->setChecked(true);
        QVERIFY(form.submit->isEnabled());
        form.terms->setChecked(false);
        QVERIFY(!form.submit->isEnabled());
    }

    void emptyFormMarksEveryField_data() {
        QTest::addColumn<QString>("label");
        // Rows come from the page's own field list, so a new field gets a row without a change
        // here.
        for (const RegisterField& field : AddFranchiseState::fields())
            QTest::newRow(qPrintable(field.label)) << field.label;
    }
    void emptyFormMarksEveryField() {
        QFETCH(QString, label);
        ScriptedServer server;
        // The server would accept the form, so a count of zero shows that the form held it back
        // itself.
        server.answer(addPath, R"({"success":true})");
        AppFixture app(server.baseUrl());
        RegisterPage form = openRegister(app);
        form.terms->setChecked(true);
        QTest::mouseClick(form.submit, Qt::LeftButton);
        // The mark is read from the field's accessible description, which is empty again once the
        // field passes.
        QCOMPARE(find::field(form.page, label)->accessibleDescription(),
                 QStringLiteral("Please enter ") + label);
        // No picture check before the fields pass, and nothing sent.
        QVERIFY(app.snacks.isEmpty());
        QCOMPARE(server.count(addPath), 0);
        // Blanks only are not empty.
        find::field(form.page, label)->setText(QStringLiteral("   "));
        // The other fields are still empty, so this submit tests just the one field: three blanks
        // must clear its mark although they are not a useful value.
        QTest::mouseClick(form.submit, Qt::LeftButton);
        QCOMPARE(find::field(form.page, label)->accessibleDescription(), QString());
    }

    void aMissingPictureStopsTheUpload() {
        FilledForm filled(R"({"success":true})");
        // One picture of three is enough to stop the upload. The texts and the terms box stay
        // filled, so the snack can come from the picture check alone.
        slotOf(filled.form.page, QStringLiteral("PAN Card Image"))->clear();
        QTest::mouseClick(filled.form.submit, Qt::LeftButton);
        QCOMPARE(filled.app.snacks, QStringList{QStringLiteral("⚠️ Please select all required images")});
        QCOMPARE(filled.server.count(addPath), 0);
    }

    void sheetChoices() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        Pictures pictures;
        RegisterPage form = openRegister(app);
        PictureField* logo = slotOf(form.page, QStringLiteral("Party Logo"));
        QString sheetTitle;
        connect(&app.context().dialogs(), &Dialogs::presented, this,
                [&sheetTitle](QDialog* dialog) { sheetTitle = dialog->windowTitle(); });
        choose(app, form.page, QStringLiteral("Party Logo"), pictures.logo);
        QCOMPARE(sheetTitle, QStringLiteral("Upload Party Logo"));
        QCOMPARE(logo->path(), pictures.logo);
        QCOMPARE(form.page->state().picture(QStringLiteral("Party Logo")), pictures.logo);
        // Dismissing the sheet keeps the picture.
        app.context().dialogs().setNextAnswer(QDialog::Rejected);
        QTest::mouseClick(logo->button(), Qt::LeftButton);
        QCOMPARE(logo->path(), pictures.logo);
        // Cancelling the picker after "Gallery" empties the slot.
        choose(app, form.page, QStringLiteral("Party Logo"), QString());
        QCOMPARE(logo->path(), QString());
        QCOMPARE(form.page->state().picture(QStringLiteral("Party Logo")), QString());
    }

    // An empty slot asks in words over the hint; a chosen picture fills the frame inside a brand
    // border, darker towards the bottom, with a white edit mark at the lower right.
    void pictureSlotLooks() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"), {600, 800});
        RegisterPage form = openRegister(app);
        for (const RegisterPicture& picture : AddFranchiseState::pictures()) {
            QAbstractButton* empty =
                find::button(form.page, QStringLiteral("Tap to upload ") + picture.label);
            QVERIFY2(empty, qPrintable(picture.label));
            QCOMPARE(empty->text(), QStringLiteral("Tap to upload ") + picture.label);
            QCOMPARE(empty->accessibleDescription(), QStringLiteral("JPG, PNG or JPEG"));
            QCOMPARE(empty->height(), 120);
        }
        QVERIFY(!find::shows(form.page, QStringLiteral("JPG, PNG or JPEG"))); // inside the slot, not beside

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("red logo.png"));
        // Plain red makes the later pixel checks simple: whatever differs from it was painted over
        // the picture.
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(path));
        choose(app, form.page, QStringLiteral("Party Logo"), path);
        QAbstractButton* filled = slotOf(form.page, QStringLiteral("Party Logo"))->button();
        QCOMPARE(filled->accessibleName(), QStringLiteral("Party Logo: red logo.png"));
        filled->clearFocus(); // the focus ring is not what is measured
        // The image is in device pixels, so the fixed offsets below hold at a device pixel ratio
        // of 1.
        const QImage shot = filled->grab().toImage();
        const int w = shot.width();
        const int h = shot.height();
        // The outermost column at half height lies in the border.
        QCOMPARE(shot.pixelColor(0, h / 2), AppTheme::brand);
        // A quarter of the way across keeps both samples clear of the edit mark on the right. One
        // lies just inside the top border and the other 6 pixels up from the bottom.
        const QColor top = shot.pixelColor(w / 4, 8);
        const QColor bottom = shot.pixelColor(w / 4, h - 6);
        QCOMPARE(top, QColor(Qt::red)); // the picture reaches the frame's edges
        // The top has a red of 255, so the bottom must be below 195. The limit on green makes sure
        // it turned darker and not merely paler or grey.
        QVERIFY(bottom.red() < top.red() - 60 && bottom.green() < 40);
        // Counted from the lower right corner, 23 pixels in and 35 up, so the slot's width does
        // not matter.
        QCOMPARE(shot.pixelColor(w - 8 - 15, h - 8 - 27), AppTheme::surface); // the mark's white disc
    }

    void cameraWithoutCameraOffersAFile() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        Pictures pictures;
        RegisterPage form = openRegister(app);
        // Turns null if the dialog is deleted, so the wait below can test it without touching a
        // dead object.
        QPointer<QDialog> sheet;
        connect(&app.context().dialogs(), &Dialogs::presented, this,
                [&sheet](QDialog* dialog) { sheet = dialog; });
        // Only the file is prepared, not the sheet's answer, so the sheet opens for real and its
        // buttons can be clicked one after another.
        app.context().pickers().setNextFile(pictures.pan);
        QTest::mouseClick(find::button(form.page, QStringLiteral("Tap to upload PAN Card Image")),
                          Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return sheet && sheet->isVisible(); }));
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Upload PAN Card Image"));
        // The file button must be absent at first, which shows that the failed camera attempt is
        // what brings it up.
        QVERIFY(!find::button(sheet, QStringLiteral("Choose File")));
        QTest::mouseClick(find::button(sheet, QStringLiteral("Camera")), Qt::LeftButton);
        // A camera that cannot be used must not close the sheet, or the user would lose the way to
        // the file button.
        QVERIFY(sheet->isVisible());
        QVERIFY(find::shows(
            sheet, QStringLiteral("No camera can be used on this computer. Choose a picture file instead.")));
        QTest::mouseClick(find::button(sheet, QStringLiteral("Choose File")), Qt::LeftButton);
        QVERIFY(app.waitFor(
            [&] { return slotOf(form.page, QStringLiteral("PAN Card Image"))->path() == pictures.pan; }));
    }

    void uploadSendsPartsInOrderAndClosesOnSuccess() {
        ScriptedServer server;
        server.answer(addPath, R"({"success":true,"message":"Party registered successfully"})");
        AppFixture app(server.baseUrl());
        Pictures pictures;
        auto* login = app.open<Login>();
        registerFromLogin(app, login, pictures);
        if (QTest::currentTestFailed())
            return;

        const auto sent = server.requests(addPath);
        QCOMPARE(sent.size(), 1);
        QStringList names;
        for (const auto& part : sent[0].parts)
            names << part.name;
        const QStringList expected = {
            "franchise_name", "franchise_code", "address",      "city",     "state",
            "pincode",        "gst_number",     "mobile",       "password", "contactpersonname",
            "role",           "pannumber",      "aadharnumber", "logo",     "panimage",
            "aadharimage"};
        QCOMPARE(names, expected);
        // Each typed text, trimmed, under the part of its field.
        const QHash<QString, QString> partOf = {{"Party Name", "franchise_name"},
                                                {"Party Code", "franchise_code"},
                                                {"Name", "contactpersonname"},
                                                {"Mobile Number", "mobile"},
                                                {"Full Address", "address"},
                                                {"City", "city"},
                                                {"State", "state"},
                                                {"Pincode", "pincode"},
                                                {"GST Number", "gst_number"},
                                                {"PAN Number", "pannumber"},
                                                {"Aadhar Number", "aadharnumber"},
                                                {"Password", "password"}};
        for (const auto& [label, text] : typedTexts()) {
            QVERIFY2(partOf.contains(label), qPrintable(label));
            const auto& part = sent[0].parts[expected.indexOf(partOf.value(label))];
            QCOMPARE(QString::fromUtf8(part.body), text.trimmed());
            QVERIFY(part.fileName.isEmpty());
        }
        QCOMPARE(QString::fromUtf8(sent[0].parts[10].body), QStringLiteral("franchise"));
        const QStringList paths{pictures.logo, pictures.pan, pictures.aadhar};
        for (int i = 0; i < 3; ++i) {
            const auto& part = sent[0].parts[13 + i];
            QCOMPARE(part.fileName, QFileInfo(paths[i]).fileName());
            QCOMPARE(part.contentType, QStringLiteral("application/octet-stream"));
            QCOMPARE(part.body, Pictures::bytes(paths[i]));
        }
    }

    void refusalsKeepTheForm_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("snack");
        // The snack goes through fromUtf8 because one row holds a rupee sign and a dash. Rows that
        // leave out the type are sent as JSON.
        const auto row = [](const char* tag, const QByteArray& answer, const char* snack,
                            const QByteArray& type = "application/json; charset=utf-8") {
            QTest::newRow(tag) << answer << type << QString::fromUtf8(snack);
        };
        row("no message", R"({"success":false})", "Registration failed");
        row("message", R"({"success":false,"message":"Party code already in use"})",
            "Party code already in use");
        // Only a JSON true counts as success. The text "true" is refused, and with no message
        // beside it the general wording appears.
        row("success as text", R"({"success":"true"})", "Registration failed");
        // The number 1 is refused too, yet its message is still shown, so the snack reads "ok"
        // while the form stays open.
        row("success as 1", R"({"success":1,"message":"ok"})", "ok");
        row("not JSON", "<html>oops</html>", "Error: ");
        row("message not text", R"({"success":false,"message":{"code":3}})", "Error: ");
        // The answer is read as UTF-8 whatever type the server names.
        row("UTF-8 named HTML", R"({"success":false,"message":"Deposit of ₹5,000 pending — call us"})",
            "Deposit of ₹5,000 pending — call us", "text/html");
    }
    void refusalsKeepTheForm() {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, type);
        QFETCH(QString, snack);
        FilledForm filled(answer, type);
        const RegisterPage& form = filled.form;
        AppFixture& app = filled.app;
        QTest::mouseClick(form.submit, Qt::LeftButton);
        // Waits for the end of loading as well as the snack, so the checks below see the form
        // after it has settled.
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty() && !form.page->state().loading(); }));
        // Compares the beginning only, because the rows for unreadable answers fix just "Error: "
        // and not the detail after it.
        QVERIFY2(app.snacks.constFirst().startsWith(snack), qPrintable(app.snacks.constFirst()));
        QCOMPARE(app.context().navigator().top(), form.page);
        QVERIFY(form.submit->isVisible());
        // One text and one picture stand for the whole form: a refusal must not make the user
        // enter anything again.
        QCOMPARE(find::field(form.page, QStringLiteral("City"))->text(), QStringLiteral("Pune"));
        QCOMPARE(slotOf(form.page, QStringLiteral("Party Logo"))->path(), filled.pictures.logo);
    }

    void aVanishedPictureEndsInAnError() {
        FilledForm filled(R"({"success":true})");
        const RegisterPage& form = filled.form;
        AppFixture& app = filled.app;
        // The file goes after it was chosen, so the slot still holds its path and the form's own
        // checks pass. The failure comes when the upload needs the content.
        QVERIFY(QFile::remove(filled.pictures.pan));
        QTest::mouseClick(form.submit, Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty() && !form.page->state().loading(); }));
        QVERIFY2(app.snacks.constFirst().startsWith(QStringLiteral("Error: ")),
                 qPrintable(app.snacks.constFirst()));
        // An unreadable picture ends the attempt before any request, so the server never gets a
        // form with a part missing.
        QCOMPARE(filled.server.count(addPath), 0);
        QCOMPARE(app.context().navigator().top(), form.page);
    }

    void layoutPerWidthClass_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("brandPanel");
        QTest::newRow("tablet") << 600 << false;
        QTest::newRow("desktop") << 1280 << true;
        QTest::newRow("4K") << 2200 << false;
    }
    // The brand panel and the form's own two headings exclude each other. The panel belongs to the
    // middle width here: 600 and 2200 both go without it.
    void layoutPerWidthClass() {
        QFETCH(int, width);
        QFETCH(bool, brandPanel);
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"), {width, 800});
        RegisterPage form = openRegister(app);
        QCOMPARE(find::shows(form.page, QStringLiteral("Join the Party")), brandPanel);
        QCOMPARE(find::shows(form.page, QStringLiteral("Create Account")), !brandPanel);
        QCOMPARE(find::shows(form.page, QStringLiteral("Register Your Party")), !brandPanel);
    }

    void termsPageShowsItsSections() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        auto* page = app.open<TermCondition>();
        const QStringList expected{
            QStringLiteral("DEFINITIONS"),
            QStringLiteral("1. Terms & Conditions in relation to Software Usage:"),
            QStringLiteral("2. Duration of Agreement"),
            QStringLiteral("3. Grant of Rights"),
            QStringLiteral("4. Reservation of Rights"),
            QStringLiteral("5. Rights not included in this Agreement"),
            QStringLiteral("6. Distribution of Reward Points through usage of Software"),
            QStringLiteral("7. Copyright Notice"),
            QStringLiteral("8. Declaration and IPR Release"),
            QStringLiteral("9. Terms and Conditions for Vendor"),
            QStringLiteral("10. Privacy Policy"),
            QStringLiteral("11. Jurisdiction"),
            QStringLiteral("12. Miscellaneous"),
        };
        QCOMPARE(sectionHeadings(page), expected);
        QVERIFY(find::shows(page, QStringLiteral("SOFTWARE USAGE AGREEMENT")));
        for (const QString& term :
             {QStringLiteral("Agreement"), QStringLiteral("Vendor"), QStringLiteral("Software")})
            QVERIFY(find::shows(page, term));
        // The kinds per section as the agreement bundles them.
        const TermsAgreement agreement = TermsAgreement::bundled();
        // The page shows thirteen headings with the definitions, while the agreement holds twelve
        // sections. The indexes below count from zero.
        QCOMPARE(agreement.sections.size(), 12);
        // Counts the items of one kind in a section by adding each comparison as 0 or 1. The
        // section index must be below the size checked above.
        const auto count = [&](int section, TermsItem::Kind kind) {
            int n = 0;
            for (const TermsItem& item : agreement.sections[section].items)
                n += item.kind == kind;
            return n;
        };
        QCOMPARE(count(0, TermsItem::Kind::Clause), 4);
        QCOMPARE(count(2, TermsItem::Kind::SubClause), 4);
        QCOMPARE(count(4, TermsItem::Kind::Numbered), 5);
        QCOMPARE(count(7, TermsItem::Kind::Paragraph), 4);
        QCOMPARE(count(8, TermsItem::Kind::Bullet), 9);
        QCOMPARE(count(9, TermsItem::Kind::Bullet), 6);
        QCOMPARE(agreement.sections[10].items.size(), 1);
        // The one item of this section is shown without a bullet, which its kind alone would not
        // tell.
        QVERIFY(!agreement.sections[10].items[0].showBullet);
    }

    void termsLinkOpensTheAgreementAndBackKeepsTheForm() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        Pictures pictures;
        RegisterPage form = openRegister(app);
        fillAll(app, form, pictures);
        QTest::mouseClick(find::button(form.page, QStringLiteral("Terms & Conditions")), Qt::LeftButton);
        QVERIFY(qobject_cast<TermCondition*>(app.context().navigator().top()));
        // Going back must uncover the same page object, not build a new one, or all the entries
        // would be gone. A text, the box and a picture are each checked below.
        QVERIFY(app.context().navigator().goBack());
        QCOMPARE(app.context().navigator().top(), form.page);
        QCOMPARE(find::field(form.page, QStringLiteral("State"))->text(), QStringLiteral("महाराष्ट्र"));
        QVERIFY(form.terms->isChecked());
        QCOMPARE(slotOf(form.page, QStringLiteral("Aadhar Card Image"))->path(), pictures.aadhar);
    }

    void registerThenLogIn() {
        // Declared before the app, which needs its address, and so also stopped after it.
        BackendProcess backend;
        AppFixture app(backend.baseUrl());
        Pictures pictures;
        auto* login = app.open<Login>();
        registerFromLogin(app, login, pictures);
        if (QTest::currentTestFailed())
            return;

        find::field(login, QStringLiteral("Mobile Number"))->setText(QStringLiteral("9811122233"));
        // Registration typed this password with a leading blank, which the form trims before
        // sending, so the login works without it.
        find::field(login, QStringLiteral("Password"))->setText(QStringLiteral("secret99"));
        QTest::mouseClick(find::button(login, QStringLiteral("Login")), Qt::LeftButton);
        // The login is answered by another process, so the dashboard is waited for and not
        // expected right after the click.
        QVERIFY(
            app.waitFor([&] { return qobject_cast<Franchisedashboard*>(app.context().navigator().top()); }));
        QCOMPARE(app.context().session().read(QStringLiteral("mobile")), QStringLiteral("9811122233"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(RegisterTests)
#include "register_tests.moc"
