/*
 * Builds the "About" dialog from top to bottom in one pass and hands it back unshown. The words
 * come from the program's own name and version, the running Qt, the settings' backend address and
 * licence texts compiled in as resources. Two small helpers serve the builder: one reads a
 * resource as text, the other makes a label whose text can be selected. The values are read once
 * while building, so a dialog that is already open does not follow a later change of settings.
 */
#include "shell/about_box.h"

#include "app_context.h"
#include "startup.h"
#include "theme/app_theme.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Decodes the whole file as UTF-8. A path that cannot be opened gives an empty string and no
// error, so in the licence box a missing resource shows as a heading with nothing beneath it.
QString resourceText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The format is fixed to plain text because QLabel otherwise guesses: a value holding something
// like "<b>" would be rendered as markup instead of being shown and copied as it stands. The
// parent owns the label.
QLabel* selectable(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

// The dialog is a child of the main window, which deletes it at the latest when the window itself
// goes. The widgets made below are in turn children of the dialog, so deleting the dialog is
// enough to free them.
QDialog* aboutBox(AppContext& context) {
    auto* dialog = new QDialog(&context.window());
    const QString name = programName();
    // The name goes in after the translation, so a translator can move %1 to wherever the language
    // needs it.
    dialog->setWindowTitle(QCoreApplication::translate("AboutBox", "About %1").arg(name));
    dialog->setAccessibleName(dialog->windowTitle());
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(space::xxl, space::xl, space::xxl, space::lg);
    layout->setSpacing(space::mdPlus);

    auto* header = new QHBoxLayout;
    header->setSpacing(space::lg);
    auto* logo = new QLabel(dialog);
    // KeepAspectRatio fits the picture inside 64 by 64 instead of stretching it: a 256 by 128
    // image would come out as 64 by 32.
    logo->setPixmap(QPixmap(QStringLiteral(":/images/applogo.png"))
                        .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAccessibleName(QCoreApplication::translate("AboutBox", "%1 logo").arg(name));
    header->addWidget(logo, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(space::hair);
    auto* title = selectable(name, dialog);
    title->setFont(AppTheme::font(TextSize::titleLarge, QFont::Bold));
    titles->addWidget(title);
    titles->addWidget(
        selectable(QCoreApplication::translate("AboutBox", "Version %1").arg(applicationVersion()), dialog));
    // Takes up the spare height below the two labels, which keeps the name and version level with
    // the top of the logo.
    titles->addStretch();
    header->addLayout(titles, 1);
    layout->addLayout(header);

    // Caption and value side by side; the value is read as itself, the caption is its buddy.
    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(12);
    facts->setVerticalSpacing(6);
    // Trimmed first, so an address made of blanks counts as not set and shows the hint instead of
    // an empty line.
    const QString backend = context.settings().baseUrl.trimmed();
    // One more fact is one more pair here: the loop below gives it its row number, its styling and
    // its buddy link.
    const std::pair<QString, QString> rows[] = {
        {QCoreApplication::translate("AboutBox", "Qt version:"), QString::fromLatin1(qVersion())},
        {QCoreApplication::translate("AboutBox", "Backend address:"),
         backend.isEmpty() ? QCoreApplication::translate("AboutBox", "not set (PARTY_BASE_URL or --base-url)")
                           : backend},
    };
    int row = 0;
    for (const auto& [caption, value] : rows) {
        auto* captionLabel = new QLabel(caption, dialog);
        captionLabel->setProperty("role", QStringLiteral("muted"));
        auto* valueLabel = selectable(value, dialog);
        captionLabel->setBuddy(valueLabel);
        facts->addWidget(captionLabel, row, 0, Qt::AlignLeft | Qt::AlignTop);
        facts->addWidget(valueLabel, row, 1);
        ++row;
    }
    // Spare width goes to the value column, so the captions stay narrow and a long address has
    // room before it wraps.
    facts->setColumnStretch(1, 1);
    layout->addLayout(facts);

    auto* licencesCaption =
        new QLabel(QCoreApplication::translate("AboutBox", "Licences and third-party notice"), dialog);
    licencesCaption->setFont(AppTheme::font(TextSize::body, QFont::Bold));
    layout->addWidget(licencesCaption);
    auto* licences = new QPlainTextEdit(dialog);
    licences->setReadOnly(true);
    licences->setAccessibleName(licencesCaption->text());
    licences->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // One string with a heading before each text but the first. The underlines of equals signs
    // line up because the box uses the system's fixed-width font.
    licences->setPlainText(resourceText(QStringLiteral(":/licenses/THIRD-PARTY-NOTICES.txt")) +
                           QStringLiteral("\n\nOutfit font licence\n===================\n\n") +
                           resourceText(QStringLiteral(":/licenses/OFL-Outfit.txt")) +
                           QStringLiteral("\n\nMaterial Icons\n==============\n\n") +
                           resourceText(QStringLiteral(":/licenses/MaterialIcons-COPYRIGHT.txt")) +
                           QStringLiteral("\n\nNoto Sans Devanagari\n====================\n\n") +
                           resourceText(QStringLiteral(":/licenses/NotoSansDevanagari-COPYRIGHT.txt")));
    // A floor for small dialogs. The stretch factor of 1 given when the box is added lets it take
    // the height left over by the rest.
    licences->setMinimumHeight(180);
    licencesCaption->setBuddy(licences);
    layout->addWidget(licences, 1);

    auto* buttons = new QDialogButtonBox(dialog);
    // The reject role makes a click emit the box's rejected signal, which is connected to the
    // dialog's reject below. Close therefore ends the dialog with the same result as the Escape
    // key.
    QPushButton* close =
        buttons->addButton(QCoreApplication::translate("AboutBox", "Close"), QDialogButtonBox::RejectRole);
    close->setAccessibleName(close->text());
    close->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // Fits a narrow window: never wider than the window it belongs to, less a margin.
    const int windowWidth = context.window().width();
    // With a window 500 wide the dialog gets 468, and with one 1000 wide it stops at 620. The
    // lower bound of 280 applies once the window is narrower than 312.
    dialog->resize(qBound(280, windowWidth - 32, 620), 520);
    // Starts the keyboard on Close, not in a text field or the licence box, so the dialog can be
    // dismissed at once.
    close->setFocus();
    return dialog;
}
