#pragma once

#include <QWidget>

#include <functional>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QLabel;
class QListView;
class QStackedWidget;
class QTableView;
class QVBoxLayout;
class SearchField;

// The body of a list page: its search field, then the records as a table in the wide layout and as
// a column of cards in the compact one, or a line in their place ("No Users Found", a hint to search
// first). Both views stay built and only one is in view, so a search filters the models and never
// rebuilds a widget; what was typed survives every switch of layout.
class RecordListBody : public QWidget {
    Q_OBJECT
public:
    // What the wide layout shows when no record is shown: the table with its headings alone, or the
    // nothing-found line as the compact layout does.
    enum class EmptyTable { Headings, GivesWay };

    explicit RecordListBody(const QString& searchHint, QWidget* parent = nullptr);

    SearchField* searchField() const { return m_search; }
    // The wide layout's table, for setUpRecordView.
    QTableView* table() const { return m_table; }
    QListView* cards() const { return m_cards; }

    // The compact layout's cards: `delegate` paints each record of `model` as a card, and the list
    // is read as `name`. Cards that open and grow (`uniformHeights` false) are measured one by one.
    void setUpCards(QAbstractItemModel* model, QAbstractItemDelegate* delegate, const QString& name,
                    bool uniformHeights = true);
    // The line shown while no record is shown, and whether the wide table gives way to it too.
    void setNothingFound(const QString& text, EmptyTable emptyTable);
    // The label of that line and of `showText`, for a page whose line reads in another style.
    QLabel* line() const { return m_line; }
    // In the wide layout the search field stands in the page's header, where `place` puts it, and is
    // `width` wide; without it the field heads the body in both layouts.
    void setWideSearchPlace(std::function<void(QWidget* search)> place, int width);
    void setSpacing(int spacing);

    // Switches between the table and the cards, moving the search field to its place.
    void setWide(bool wide);
    bool wide() const { return m_wide; }
    // The records, or the nothing-found line when `any` is false.
    void showRecords(bool any);
    // `text` in place of the records in both layouts.
    void showText(const QString& text);

private:
    void render();

    QVBoxLayout* m_layout;
    SearchField* m_search;
    QStackedWidget* m_stack;
    QTableView* m_table;
    QListView* m_cards;
    QLabel* m_line;
    std::function<void(QWidget*)> m_wideSearchPlace;
    int m_wideSearchWidth = 0;
    QString m_nothingFound;
    EmptyTable m_emptyTable = EmptyTable::Headings;
    QString m_text; // shown instead of the records while not empty
    bool m_any = true;
    bool m_wide = false;
};
