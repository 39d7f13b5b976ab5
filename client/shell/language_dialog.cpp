/*
 * Builds the dialog in which the user picks the program's language. The stored choice decides
 * which radio button starts out checked, and each button carries its language code with it. Save
 * reads the code back from the checked button and stores it, while Cancel leaves the stored choice
 * alone. Nothing here changes the texts of the running program.
 */
#include "shell/language_dialog.h"

#include "app_context.h"
#include "core/language.h"
#include "theme/app_theme.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Returns the dialog unshown, as a child of the main window. The choice is written from inside the
// dialog, so the caller has nothing to store afterwards.
QDialog* languageDialog(AppContext& context) {
    auto* dialog = new QDialog(&context.window());
    const QString title = QCoreApplication::translate("LanguageDialog", "Language");
    dialog->setWindowTitle(title);
    dialog->setAccessibleName(title);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(space::xxl, space::xl, space::xxl, space::lg);
    layout->setSpacing(space::md);

    auto* heading = new QLabel(title, dialog);
    heading->setFont(AppTheme::font(TextSize::title, QFont::Bold));
    layout->addWidget(heading);

    // Each language's name in its own script, never translated: it is how its readers know it.
    const QString current = language::chosen();
    // A button group is exclusive by default, so checking one language unchecks the other. It also
    // lets Save ask for the checked button without knowing the list.
    auto* choices = new QButtonGroup(dialog);
    // A further language needs just another pair here, since the rest of the dialog works from the
    // group.
    for (const auto& [code, name] : {std::pair{language::english, QStringLiteral("English")},
                                     std::pair{language::hindi, QStringLiteral("हिन्दी")}}) {
        auto* choice = new QRadioButton(name, dialog);
        choice->setAccessibleName(name);
        // The code travels with the button as a dynamic property, so Save does not depend on the
        // button's position or its visible name.
        choice->setProperty("languageCode", code);
        // If the stored code matches neither language, no button starts out checked.
        choice->setChecked(code == current);
        choices->addButton(choice);
        layout->addWidget(choice);
    }

    auto* note =
        new QLabel(QCoreApplication::translate(
                       "LanguageDialog", "The chosen language applies the next time the program starts."),
                   dialog);
    note->setWordWrap(true);
    note->setProperty("role", QStringLiteral("caption"));
    layout->addWidget(note);

    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(QCoreApplication::translate("LanguageDialog", "Cancel"),
                                             QDialogButtonBox::RejectRole);
    cancel->setAccessibleName(cancel->text());
    cancel->setProperty("link", true);
    QPushButton* save = buttons->addButton(QCoreApplication::translate("LanguageDialog", "Save"),
                                           QDialogButtonBox::AcceptRole);
    save->setAccessibleName(save->text());
    save->setProperty("primary", true);
    save->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Saving comes before accept, so the choice is already written when the dialog reports that it
    // was accepted. With no button checked, nothing is saved and the dialog still closes. The
    // dialog is the connection's context and the group is its child, so both captured pointers
    // live as long as the connection.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, choices] {
        if (QAbstractButton* chosen = choices->checkedButton())
            language::save(chosen->property("languageCode").toString());
        dialog->accept();
    });
    layout->addWidget(buttons);

    // A window 400 wide gives a dialog of 368, and one 600 wide gives the full 420. The height
    // follows the content.
    dialog->resize(qBound(260, context.window().width() - 32, 420), dialog->sizeHint().height());
    // Starts the keyboard on the current language, so the arrow keys move on from there.
    if (QAbstractButton* chosen = choices->checkedButton())
        chosen->setFocus();
    return dialog;
}
