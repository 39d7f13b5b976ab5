#pragma once

#include "core/notice.h"
#include "requests/account_requests.h"
#include "shell/responsive_page.h"
#include "widgets/form_field.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AppContext;
class Api;
class QAction;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class TitleBar;

// One text field of the registration form: what of the registration it fills, its label and its
// icon.
struct RegisterField {
    QString requests::account::Registration::*member;
    QString label; // in English: the field's key in code and tests; text() is what is shown
    QString icon;

    QString text() const; // shown above the field, and in its "Please enter ..." message
};

// One picture slot and the file of the registration it feeds.
struct RegisterPicture {
    QString requests::account::Registration::*member;
    QString label; // in English, the slot's key

    QString text() const;
};

// A new party's registration: the typed texts, the three chosen pictures and the terms box, and
// the one upload that creates the account. It needs no logged-in party.
class AddFranchiseState : public QObject {
    Q_OBJECT
public:
    explicit AddFranchiseState(Api& api, QObject* parent = nullptr);

    // The twelve text fields in the order they stand on the form.
    static const QList<RegisterField>& fields();
    // The three picture slots in the order their files are sent.
    static const QList<RegisterPicture>& pictures();

    // "Please enter <label>" for every empty field; a field of blanks only is not empty.
    static FormErrors validate(const QHash<QString, QString>& texts);

    // Texts and pictures by the English label of their field or slot.
    void setText(const QString& label, const QString& text) { m_texts.insert(label, text); }
    QString text(const QString& label) const { return m_texts.value(label); }
    void setPicture(const QString& label, const QString& path) { m_pictures.insert(label, path); }
    QString picture(const QString& label) const { return m_pictures.value(label); }

    bool loading() const { return m_loading; }
    bool termsAccepted() const { return m_termsAccepted; }
    bool passwordHidden() const { return m_passwordHidden; }
    const FormErrors& errors() const { return m_errors; }

    void setTermsAccepted(bool accepted);
    void togglePasswordHidden();

    // Checks the form, then sends it with the pictures; on success the page closes.
    QCoro::Task<> _addFranchise();

Q_SIGNALS:
    // What the user is told.
    void told(const Notice& notice);
    void changed();
    void finished();

private:
    void setLoading(bool loading);

    Api& m_api;
    QHash<QString, QString> m_texts;
    QHash<QString, QString> m_pictures;
    FormErrors m_errors;
    bool m_loading = false;
    bool m_termsAccepted = false;
    bool m_passwordHidden = true;
};

// The registration form: a brand panel beside the form in the desktop class, a title bar over it
// in every other class (4K included).
class Register : public ResponsivePage {
    Q_OBJECT
public:
    // Results of the source sheet, beside QDialog's Rejected (dismissed without a choice).
    enum Source { Camera = 2, Gallery = 3 };

    explicit Register(AppContext& context, QWidget* parent = nullptr);

    AddFranchiseState& state() { return *m_state; }

protected:
    void applyWidthClass(WidthClass widthClass) override;

private:
    QWidget* _buildBrandPanel();
    QWidget* _buildForm();
    QWidget* _buildSectionHeader(const QString& icon, const QString& title);
    QWidget* _buildTermsCheckbox();
    FormField* _buildTextField(const RegisterField& field);
    QWidget* _buildPictureSlot(const RegisterPicture& picture);
    QWidget* _responsiveRow(const QList<QWidget*>& controls);
    // The chosen picture, or nothing when the user cancelled the picker.
    QCoro::Task<std::optional<QString>> _pickImage(Source source);
    // Asks camera or gallery for one slot; dismissing the sheet keeps the slot's current picture.
    QCoro::Task<std::optional<QString>> _showImagePickerDialog(QString label, QString current);
    void submit();
    void render();

    AppContext& m_context;
    AddFranchiseState* m_state;
    TitleBar* m_titleBar = nullptr;
    QWidget* m_brandPanel = nullptr;
    QLabel* m_heading = nullptr;
    QList<QBoxLayout*> m_rows;
    FormFields m_formFields;
    QHash<QString, FormField*> m_fieldsByName;
    QCheckBox* m_terms = nullptr;
    QPushButton* m_submit = nullptr;
    QWidget* m_busyIndicator = nullptr;
};
