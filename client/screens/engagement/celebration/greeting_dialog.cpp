#include "screens/engagement/celebration/greeting_dialog.h"

#include "app_context.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/figures.h"
#include "widgets/form_field.h"
#include "widgets/picture_field.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QDialog* greetingDialog(AppContext& context, const QString& heading, const QString& sendLabel,
                        const std::shared_ptr<GreetingEntry>& entry) {
    auto* dialog = new QDialog(&context.window());
    dialog->setWindowTitle(heading);
    dialog->setAccessibleName(heading);
    dialog->setFixedWidth(400);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(space::xl, space::lgPlus, space::xl, space::mdPlus);
    layout->setSpacing(space::md);
    auto* title = figures::plainLabel(heading, dialog);
    title->setFont(AppTheme::font(TextSize::subtitle, QFont::Bold));
    layout->addWidget(title);

    auto* scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* fields = new QVBoxLayout(content);
    fields->setContentsMargins(QMargins());
    fields->setSpacing(space::smPlus);
    auto* titleField =
        new FormField(QCoreApplication::translate("GreetingDialog", "Title"), QString(), QString(), content);
    titleField->edit()->setText(entry->title);
    QObject::connect(titleField->edit(), &QLineEdit::textChanged, dialog,
                     [entry](const QString& text) { entry->title = text; });
    auto* message = new QPlainTextEdit(entry->body);
    message->setFixedHeight(message->fontMetrics().lineSpacing() * 4 + 20);
    message->setTabChangesFocus(true);
    QObject::connect(message, &QPlainTextEdit::textChanged, dialog,
                     [entry, message] { entry->body = message->toPlainText(); });
    auto* messageField =
        new FormField(QCoreApplication::translate("GreetingDialog", "Message"), message, content);
    auto* picture = new PictureField(QCoreApplication::translate("GreetingDialog", "Image (Optional)"),
                                     context.pickers(), Pickers::Kind::Image, content);
    picture->setPreviewHeight(120);
    const auto showEmptySlot = [picture](const QString& path) {
        if (path.isEmpty()) {
            picture->button()->setIcon(
                icons::icon(QStringLiteral("add_photo_alternate"), AppTheme::muted, 28));
            picture->button()->setText(QCoreApplication::translate("GreetingDialog", "Add Image (Optional)"));
        } else {
            picture->button()->setIcon({});
        }
    };
    showEmptySlot({});
    QObject::connect(picture, &PictureField::pathChanged, dialog,
                     [entry, showEmptySlot](const QString& path) {
                         entry->picture = path;
                         showEmptySlot(path);
                     });
    fields->addWidget(titleField);
    fields->addWidget(messageField);
    fields->addWidget(picture);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(QCoreApplication::translate("GreetingDialog", "Cancel"),
                                             QDialogButtonBox::RejectRole);
    QPushButton* send = buttons->addButton(sendLabel, QDialogButtonBox::AcceptRole);
    cancel->setProperty("link", true);
    cancel->setAccessibleName(cancel->text());
    send->setProperty("primary", true);
    send->setAccessibleName(sendLabel);
    send->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->resize(400, 520);
    return dialog;
}
