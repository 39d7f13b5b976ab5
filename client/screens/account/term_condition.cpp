#include "screens/account/term_condition.h"

#include "shell/destinations.h"
#include "shell/scaffold.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/card.h"
#include "widgets/figures.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The ":/" prefix sends the lookup to Qt's resource system, so no file on disk is read. The path
// must match the entry compiled into the resources, or bundled() returns an empty agreement.
const QString resourcePath = QStringLiteral(":/content/terms.json");

// Maps the "kind" string of an item to its enum value by exact, case-sensitive comparison. A
// missing or unknown name becomes a Paragraph, so the item's text still shows, but without its
// label.
TermsItem::Kind kindOf(const QString& name) {
    if (name == QStringLiteral("clause"))
        return TermsItem::Kind::Clause;
    if (name == QStringLiteral("subClause"))
        return TermsItem::Kind::SubClause;
    if (name == QStringLiteral("numbered"))
        return TermsItem::Kind::Numbered;
    if (name == QStringLiteral("bullet"))
        return TermsItem::Kind::Bullet;
    if (name == QStringLiteral("gap"))
        return TermsItem::Kind::Gap;
    return TermsItem::Kind::Paragraph;
}

// Every item text shares one body style: 14 px, line height 1.5, dark grey, wrapping.
QLabel* bodyText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Rich text is needed for the line height, which is set through the paragraph's style.
    label->setTextFormat(Qt::RichText);
    // Escaping keeps the agreement's own characters from being read as markup: "A & B" goes in as
    // "A &amp; B" and shows as typed. Line breaks inside the text collapse to spaces, as in any
    // HTML paragraph.
    label->setText(QStringLiteral("<p style=\"line-height:150%\">") + text.toHtmlEscaped() +
                   QStringLiteral("</p>"));
    // Assistive tools get the bare wording, without the paragraph tag around it.
    label->setAccessibleName(text);
    label->setWordWrap(true);
    label->setProperty("role", QStringLiteral("termsBody"));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

// A marker at the left of its text, at the text's top; the text wraps in the remaining width.
QWidget* markedRow(QWidget* marker, QLabel* text, int indent, int spacingAfter, QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(indent, 0, 0, spacingAfter);
    layout->setSpacing(space::smPlus);
    if (marker)
        layout->addWidget(marker, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return row;
}

// A clause letter or item number on a disc; `role` picks its colours and size in the theme.
QLabel* circle(const QString& text, int diameter, const char* role, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    // A fixed square keeps the disc's shape whatever the length of the label; a longer label does
    // not widen it.
    label->setFixedSize(diameter, diameter);
    label->setProperty("role", QString::fromLatin1(role));
    return label;
}

} // namespace

TermsAgreement TermsAgreement::bundled() {
    TermsAgreement agreement;
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return agreement;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    agreement.subtitle = root.value(QLatin1String("subtitle")).toString();
    agreement.recital = root.value(QLatin1String("recital")).toString();
    agreement.recitalNote = root.value(QLatin1String("recitalNote")).toString();
    const QJsonArray definitions = root.value(QLatin1String("definitions")).toArray();
    for (const QJsonValue& value : definitions) {
        const QJsonObject definition = value.toObject();
        agreement.definitions.append({definition.value(QLatin1String("term")).toString(),
                                      definition.value(QLatin1String("meaning")).toString()});
    }
    const QJsonArray sections = root.value(QLatin1String("sections")).toArray();
    for (const QJsonValue& value : sections) {
        const QJsonObject object = value.toObject();
        TermsSection section;
        section.heading = object.value(QLatin1String("heading")).toString();
        section.icon = object.value(QLatin1String("icon")).toString();
        const QJsonArray items = object.value(QLatin1String("items")).toArray();
        for (const QJsonValue& itemValue : items) {
            const QJsonObject itemObject = itemValue.toObject();
            TermsItem item;
            item.kind = kindOf(itemObject.value(QLatin1String("kind")).toString());
            item.label = itemObject
                             .value(item.kind == TermsItem::Kind::Numbered ? QLatin1String("number")
                                                                           : QLatin1String("label"))
                             .toString();
            item.text = itemObject.value(QLatin1String("text")).toString();
            item.showBullet = itemObject.value(QLatin1String("showBullet")).toBool(true);
            item.gap = itemObject.value(QLatin1String("size")).toInt(10);
            section.items.append(item);
        }
        agreement.sections.append(section);
    }
    return agreement;
}

TermCondition::TermCondition(AppContext& context, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(tr("Terms & Conditions"));
    auto* scaffold =
        new Scaffold(context, destinations::none, {.text = tr("Terms & Conditions"), .centred = true}, this);
    // The agreement reads the same at every width.
    scaffold->keepCompact();
    scaffold->setBackground(AppTheme::page);
    QVBoxLayout* body = scaffold->body(Scaffold::BodyOptions::evenMargins({20, 20, 20, 20}));
    body->setSpacing(space::none);

    const TermsAgreement agreement = TermsAgreement::bundled();
    body->addWidget(_buildHeader(agreement.subtitle));
    body->addSpacing(30);

    QList<QWidget*> definitions;
    for (const TermsDefinition& definition : agreement.definitions)
        definitions.append(_buildDefinitionItem(definition.meaning, definition.term));
    body->addWidget(_buildSection(definitions, QStringLiteral("menu_book"), tr("DEFINITIONS")));
    // The section's own 25 below plus the page's gap before the recital.
    body->addWidget(_buildRecital(agreement.recital, agreement.recitalNote));
    body->addSpacing(30);

    for (const TermsSection& section : agreement.sections) {
        QList<QWidget*> items;
        for (const TermsItem& item : section.items)
            items.append(_buildItem(item));
        body->addWidget(_buildSection(items, section.icon, section.heading));
    }
    body->addStretch();
}

QWidget* TermCondition::_buildHeader(const QString& subtitle) {
    auto* header = new QWidget(this);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(space::md);
    auto* badge =
        figures::filledIcon(QStringLiteral("gavel"), 40, AppTheme::onColour, AppTheme::brand, 80, 40, header);
    badge->setAccessibleName({});
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    auto* heading = new QLabel(tr("SOFTWARE USAGE AGREEMENT"), header);
    QFont font = AppTheme::font(TextSize::figure, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    heading->setFont(font);
    heading->setProperty("role", QStringLiteral("termsHeading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto* line = new QLabel(subtitle, header);
    line->setTextFormat(Qt::PlainText);
    line->setProperty("role", QStringLiteral("muted"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    layout->addWidget(line);
    return header;
}

QWidget* TermCondition::_buildRecital(const QString& recital, const QString& note) {
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("recital"));
    AppTheme::setRole(box, AppTheme::Role::notice);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(space::lg, space::lg, space::lg, space::lg);
    layout->setSpacing(space::md);
    layout->addWidget(icons::label(QStringLiteral("info"), 24, AppTheme::accentBlue, box), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(space::smPlus);
    auto* main = new QLabel(recital, box);
    main->setTextFormat(Qt::PlainText);
    main->setWordWrap(true);
    main->setProperty("role", QStringLiteral("recitalText"));
    auto* sentence = new QLabel(note, box);
    sentence->setTextFormat(Qt::PlainText);
    sentence->setWordWrap(true);
    sentence->setProperty("role", QStringLiteral("recitalNote"));
    column->addWidget(main);
    column->addWidget(sentence);
    layout->addLayout(column, 1);
    return box;
}

QWidget* TermCondition::_buildSection(const QList<QWidget*>& items, const QString& icon,
                                      const QString& heading) {
    // The outer holder carries the 25 below the card; the card itself draws the shadow.
    auto* holder = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(space::none, space::none, space::none, space::sectionGap);
    auto* card = new QFrame(holder);
    card->setObjectName(QStringLiteral("termsSection"));
    AppTheme::setRole(card, AppTheme::Role::section);
    card->setAccessibleName(heading);
    cards::raise(card, cards::smallRadius, cards::pageElevation);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(space::lgPlus, space::lgPlus, space::lgPlus, space::sm);
    layout->setSpacing(space::none);
    auto* top = new QHBoxLayout;
    top->setSpacing(space::md);
    auto* badge = figures::filledIcon(icon, 20, AppTheme::onColour, AppTheme::brand, 36, 8, card);
    auto* title = new QLabel(heading, card);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setProperty("role", QStringLiteral("termsSectionTitle"));
    top->addWidget(badge, 0, Qt::AlignVCenter);
    top->addWidget(title, 1);
    layout->addLayout(top);
    layout->addSpacing(15);
    for (QWidget* item : items) {
        item->setParent(card);
        layout->addWidget(item);
    }
    holderLayout->addWidget(card);
    return holder;
}

QWidget* TermCondition::_buildDefinitionItem(const QString& meaning, const QString& term) {
    auto* item = new QWidget(this);
    auto* layout = new QVBoxLayout(item);
    layout->setContentsMargins(space::none, space::none, space::none, space::md);
    layout->setSpacing(space::xxs);
    auto* name = new QLabel(term, item);
    name->setTextFormat(Qt::PlainText);
    name->setProperty("role", QStringLiteral("termsTerm"));
    layout->addWidget(name);
    layout->addWidget(bodyText(meaning, item));
    return item;
}

QWidget* TermCondition::_buildParagraph(const QString& text) {
    auto* row = new QWidget(this);
    return markedRow(nullptr, bodyText(text, row), 0, 12, row);
}

QWidget* TermCondition::_buildClause(const QString& label, const QString& text) {
    auto* row = new QWidget(this);
    return markedRow(circle(label, 28, "termsClauseMark", row), bodyText(text, row), 0, 12, row);
}

QWidget* TermCondition::_buildSubClause(const QString& label, const QString& text) {
    auto* row = new QWidget(this);
    // Unlike the discs, this marker has no fixed width, so the text starts at 20 + the label's
    // width + 10 and shifts with longer labels.
    auto* marker = new QLabel(label, row);
    marker->setTextFormat(Qt::PlainText);
    marker->setProperty("role", QStringLiteral("termsSubMark"));
    return markedRow(marker, bodyText(text, row), 20, 10, row);
}

QWidget* TermCondition::_buildNumberedItem(const QString& number, const QString& text) {
    auto* row = new QWidget(this);
    return markedRow(circle(number, 24, "termsNumberMark", row), bodyText(text, row), 20, 8, row);
}

QWidget* TermCondition::_buildBulletPoint(const QString& text, bool showBullet) {
    auto* row = new QWidget(this);
    auto* marker = new QWidget(row);
    if (showBullet) {
        marker->setFixedSize(6, 6);
        marker->setProperty("role", QStringLiteral("termsDot"));
        // Centred on the first line of the text: half its height, less half the dot's.
        constexpr int firstLineMiddle = 9;
        auto* holder = new QWidget(row);
        holder->setFixedWidth(6);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(space::none, firstLineMiddle, space::none, space::none);
        holderLayout->addWidget(marker);
        holderLayout->addStretch();
        return markedRow(holder, bodyText(text, row), 0, 10, row);
    }
    // No dot: an empty gap of 16 where it would stand.
    marker->setFixedSize(16, 1);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(space::none, space::none, space::none, space::smPlus);
    layout->setSpacing(space::none);
    layout->addWidget(marker, 0, Qt::AlignTop);
    layout->addWidget(bodyText(text, row), 1);
    return row;
}

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// kind. Paragraph leaves the switch and shares the final return. A Gap uses its height alone and
// ignores label and text.
QWidget* TermCondition::_buildItem(const TermsItem& item) {
    switch (item.kind) {
    case TermsItem::Kind::Clause:
        return _buildClause(item.label, item.text);
    case TermsItem::Kind::SubClause:
        return _buildSubClause(item.label, item.text);
    case TermsItem::Kind::Numbered:
        return _buildNumberedItem(item.label, item.text);
    case TermsItem::Kind::Bullet:
        return _buildBulletPoint(item.text, item.showBullet);
    case TermsItem::Kind::Gap: {
        auto* gap = new QWidget(this);
        gap->setFixedHeight(item.gap);
        return gap;
    }
    case TermsItem::Kind::Paragraph:
        break;
    }
    return _buildParagraph(item.text);
}
