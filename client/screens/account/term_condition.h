#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class AppContext;
class QLabel;
class QVBoxLayout;

// The software usage agreement a new party accepts, as bundled with the application. Its wording
// lives in a resource file so that it can be revised without touching the page's code; the page
// fixes only its shape.
struct TermsItem {
    enum class Kind { Paragraph, Clause, SubClause, Numbered, Bullet, Gap };
    Kind kind = Kind::Paragraph;
    QString label; // clause and sub-clause label, or the number of a numbered item
    QString text;
    bool showBullet = true;
    int gap = 0; // height of a Gap
};

struct TermsSection {
    QString heading;
    QString icon; // Material icon name
    QList<TermsItem> items;
};

struct TermsDefinition {
    QString term;
    QString meaning;
};

struct TermsAgreement {
    QString subtitle;
    QList<TermsDefinition> definitions;
    QString recital;
    QString recitalNote;
    QList<TermsSection> sections;

    // Reads the agreement from the application's resources; an unreadable file gives an empty one.
    static TermsAgreement bundled();
};

// The static, read-only agreement page: header, definitions, recital and the numbered sections.
// It loads nothing and stores nothing; Back returns to the page below.
class TermCondition : public QWidget {
    Q_OBJECT
public:
    explicit TermCondition(AppContext& context, QWidget* parent = nullptr);

private:
    QWidget* _buildHeader(const QString& subtitle);
    QWidget* _buildRecital(const QString& recital, const QString& note);
    QWidget* _buildSection(const QList<QWidget*>& items, const QString& icon, const QString& heading);
    QWidget* _buildDefinitionItem(const QString& meaning, const QString& term);
    QWidget* _buildParagraph(const QString& text);
    QWidget* _buildClause(const QString& label, const QString& text);
    QWidget* _buildSubClause(const QString& label, const QString& text);
    QWidget* _buildNumberedItem(const QString& number, const QString& text);
    QWidget* _buildBulletPoint(const QString& text, bool showBullet = true);
    QWidget* _buildItem(const TermsItem& item);
};
