#pragma once

#include "core/notice.h"
#include "widgets/form_field.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class Api;
class AppContext;
class FormField;
class QComboBox;
class QLabel;
class QPushButton;
class Scaffold;
class SessionStore;
class Spinner;

// The typed purchase form, as the Submit button checks it.
struct PurchaseForm {
    QString billAmount;
    QString billNo;
    QString partyCode;
    QString paidAmount;
    QString buyingItem; // a category name, empty for none
};

// The names of the form's fields in its error map.
namespace purchaseField {
inline const QString billAmount = QStringLiteral("billAmount");
inline const QString billNo = QStringLiteral("billNo");
inline const QString partyCode = QStringLiteral("partyCode");
inline const QString paidAmount = QStringLiteral("paidAmount");
inline const QString buyingItem = QStringLiteral("buyingItem");
} // namespace purchaseField

class UserPurchaseState : public QObject {
    Q_OBJECT
public:
    UserPurchaseState(Api& api, const SessionStore& session, QString userId, QString name, QString mobile,
                      QObject* parent = nullptr);

    const QString& userId() const { return m_userId; }
    const QString& name() const { return m_name; }
    const QString& mobile() const { return m_mobile; }
    const QString& franchiseCode() const { return m_franchiseCode; }
    const PurchaseForm& form() const { return m_form; }
    bool codeValid() const { return m_codeValid; }
    bool paidValid() const { return m_paidValid; }
    bool busy() const { return m_busy; }
    bool canSubmit() const { return m_codeValid && m_paidValid && !m_busy; }
    // The dark-red line under Submit; empty when none shows.
    QString warning() const;

    void setBillAmount(const QString& text);
    void setBillNo(const QString& text);
    void setPartyCode(const QString& text);
    void setPaidAmount(const QString& text);
    void setBuyingItem(const QString& category);

    // The message under each failing field, by the names in `purchaseField`; empty when all pass.
    static FormErrors validate(const PurchaseForm& form, bool codeValid);
    // Whole bill amounts in Indian digit grouping, anything else as typed.
    static QString formatAmount(const QString& amount);

    QCoro::Task<> _fetchFranchiseCode();
    // Sends the sale; on success starts the cron requests and asks the page to close.
    QCoro::Task<> _submitForm();

Q_SIGNALS:
    // What the user is told of the sale.
    void told(const Notice& notice);
    void changed();
    void finished();

private:
    void _validatePaidAmount();
    void setBusy(bool busy);
    // Settles what the new sale left pending: the three cron requests at once, answers only logged.
    // Static, as it runs on after the form has closed.
    static QCoro::Task<> _callCronJobs(Api& api);

    Api& m_api;
    QString m_userId;
    QString m_name;
    QString m_mobile;
    QString m_franchiseId;
    QString m_franchiseCode;
    PurchaseForm m_form;
    bool m_codeValid = false;
    bool m_paidValid = false;
    bool m_busy = false;
};

// The purchase form of a manual sale for one customer, the same in every width class.
class UserPurchase : public QWidget {
    Q_OBJECT
public:
    UserPurchase(AppContext& context, const QString& userId, const QString& name, const QString& mobile,
                 QWidget* parent = nullptr);

    UserPurchaseState& state() { return *m_state; }

private:
    void _buildForm();
    QCoro::Task<> submit();
    QCoro::Task<> _showConfirmDialog();
    void render();
    void close();

    AppContext& m_context;
    UserPurchaseState* m_state;
    Scaffold* m_scaffold;
    FormField* m_fullName = nullptr;
    FormField* m_contact = nullptr;
    FormField* m_billAmount = nullptr;
    FormField* m_billNo = nullptr;
    FormField* m_partyCode = nullptr;
    FormField* m_paidAmount = nullptr;
    QComboBox* m_buyingItem = nullptr;
    FormFields m_fields;
    QPushButton* m_submit = nullptr;
    Spinner* m_submitSpinner = nullptr;
    QLabel* m_warning = nullptr;
};
