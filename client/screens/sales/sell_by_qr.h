#pragma once

#include "core/notice.h"
#include "core/width_class.h"
#include "screens/sales/scan_reader.h"

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class AppContext;
class SessionStore;
class Api;
class Card;
class FormField;
class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class Scaffold;

class SellByQRState : public QObject {
    Q_OBJECT
public:
    SellByQRState(Api& api, SessionStore& session, QObject* parent = nullptr);

    const QString& franchiseId() const { return m_franchiseId; }
    bool busy() const { return m_busy; }
    bool scanning() const { return m_scanning; }
    const SaleForm& form() const { return m_form; }

    void setContact(const QString& text);
    void setAmount(const QString& text);
    void setBillno(const QString& text);
    void setPartyCode(const QString& text);
    void setBuyingItem(const QString& text);

    // Reads one scan (a JSON object, labelled text or a bare party code) into the form.
    void processScannedData(const QString& text);
    void _resetScan();
    // Checks the form in order, then sends the sale; closes the page on success.
    QCoro::Task<> submitSale();

Q_SIGNALS:
    // What the user is told.
    void told(const Notice& notice);
    void changed();
    void finished();

private:
    void _loadFranchiseId();
    void setBusy(bool busy);

    Api& m_api;
    SessionStore& m_session;
    QString m_franchiseId;
    bool m_busy = false;
    bool m_scanning = true;
    SaleForm m_form;
};

// The scan field. A hardware scanner types the QR text like a keyboard, at machine speed, and turns
// every line break of a labelled text into an Enter key; the last Enter ends the scan. So Enter
// inserts a line break and only a quiet period after it, with no further keys, ends the scan: a
// multi-line scan arrives whole and a hand-typed code with Enter is read a moment later. Pasted
// text keeps its line breaks and is read on the next Enter.
class ScanField : public QLineEdit {
    Q_OBJECT
public:
    explicit ScanField(QWidget* parent = nullptr);

    // How long after an Enter no key may come for the scan to count as complete.
    static constexpr int quietMilliseconds = 250;

Q_SIGNALS:
    void scanned(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish();

    QTimer* m_quiet;
};

// Sale by QR code: a scan fills the sale form, which goes to the backend as a sale.
class SellByQR : public QWidget {
    Q_OBJECT
public:
    explicit SellByQR(AppContext& context, QWidget* parent = nullptr);

    SellByQRState& state() { return *m_state; }
    ScanField* scanField() const { return m_scanField; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildDesktopManualScanner();
    QWidget* _buildSuccessPanel();
    QWidget* _buildCompactSuccessPanel();
    QWidget* _buildForm(QWidget* parent);
    void applyWidthClass(WidthClass widthClass);
    void render();
    void close();

    AppContext& m_context;
    SellByQRState* m_state;
    Scaffold* m_scaffold;
    WidthClass m_widthClass = WidthClass::Mobile;
    QWidget* m_heading;
    QBoxLayout* m_cards;
    QVBoxLayout* m_column;
    Card* m_scannerCard;
    Card* m_formCard;
    QLabel* m_scannerTitle;
    QLabel* m_formTitle;
    QStackedWidget* m_panel;
    QWidget* m_scanPanel;
    QWidget* m_successPanel;
    QWidget* m_compactSuccessPanel;
    ScanField* m_scanField = nullptr;
    QPushButton* m_scanAgain;
    FormField* m_contact = nullptr;
    FormField* m_amount = nullptr;
    FormField* m_billno = nullptr;
    FormField* m_partyCode = nullptr;
    FormField* m_buyingItem = nullptr;
    QPushButton* m_submit = nullptr;
};
