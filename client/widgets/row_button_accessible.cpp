// Accessibility for buttons painted by delegates. Qt's own interface for item views knows nothing of
// what a delegate paints: a painted button is no object on the bus, and a cell answers only "Toggle"
// (select). A view marked by rowbutton::exposeButtons gets the interface below instead: the items
// are laid out as Qt lays them out (the same child numbers, so the view's own focus events still
// point at the right item), and an item with a painted button holds it as a push button child.

#include "widgets/row_button.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QTreeView>

#include <memory>
#include <utility>

namespace {

// Set by exposeButtons and read by viewFactory. Qt asks a factory about objects of many kinds, and
// this mark is what keeps the interface below off views that did not ask for it.
const char exposedProperty[] = "party.rowButtonsExposed";

enum class Kind { Corner, ColumnHeader, RowHeader, Cell };

// The items' layout, as Qt's item view interfaces number them: a table has a header row and a
// header column (shown or not), a tree a header row, a list neither; a list has one column.
struct Layout {
    int headerRows = 0;
    int headerColumns = 0;
    int rows = 0;
    int columns = 0;

    // Built anew for each question, so the counts are the model's present ones. Rows and columns
    // are counted under the view's root index. Without a model a table would still count its
    // corner, (0 + 1) * (0 + 1) = 1, which is why ViewAccessible checks the model before it trusts
    // the count.
    explicit Layout(const QAbstractItemView* view) {
        const QAbstractItemModel* model = view->model();
        const bool list = qobject_cast<const QListView*>(view) != nullptr;
        headerRows = list ? 0 : 1;
        headerColumns = qobject_cast<const QTableView*>(view) ? 1 : 0;
        rows = model ? model->rowCount(view->rootIndex()) : 0;
        columns = !model ? 0 : list ? 1 : model->columnCount(view->rootIndex());
    }
    int count() const { return (rows + headerRows) * (columns + headerColumns); }
    // Numbers run row by row, headers included. In a table of 3 rows and 4 columns each line is 5
    // wide, so item (0, 0) is 1 * 5 + 0 + 1 = 6 and the last is 19. Column -1 gives the row's
    // header: 5 for row 0. In a list the number is simply the row.
    int indexOf(int row, int column) const {
        return (row + headerRows) * (columns + headerColumns) + column + headerColumns;
    }
};

// A list counts as one column here but may show another column of its model, so the given column
// is replaced by the list's modelColumn. The view must have a model.
QModelIndex modelIndex(const QAbstractItemView* view, int row, int column) {
    const auto* list = qobject_cast<const QListView*>(view);
    return view->model()->index(row, list ? list->modelColumn() : column, view->rootIndex());
}

// Null when the item's delegate is of another kind, as in the plain columns of a table, so callers
// must check the result.
ButtonDelegate* buttonsOf(const QAbstractItemView* view, const QModelIndex& index) {
    return qobject_cast<ButtonDelegate*>(view->itemDelegateForIndex(index));
}

// Delegates and views measure in viewport coordinates, while accessibility clients expect screen
// coordinates.
QRect onScreen(const QAbstractItemView* view, const QRect& inViewport) {
    return QRect(view->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

// Hidden when the view is, or when the rectangle lies outside what the view shows.
void setVisibility(QAccessible::State& state, const QAbstractItemView* view, const QRect& inViewport) {
    if (!view->isVisible() || !view->viewport()->rect().intersects(inViewport)) {
        state.invisible = true;
        state.offscreen = true;
    }
}

class ViewAccessible;

// An item's painted button: a push button whose press action is the delegate's press, the same
// call a click makes.
class ButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ButtonAccessible(QAbstractItemView* view, const QModelIndex& index)
        : m_view(view)
        , m_index(index) {}

    // Turns false when the view is gone, the row is removed or the item's delegate is no longer a
    // ButtonDelegate.
    bool isValid() const override { return m_view && m_index.isValid() && delegate(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text t) const override {
        ButtonDelegate* buttons = delegate();
        // Only the name is answered; a description or value comes back empty.
        if (t != QAccessible::Name || !buttons)
            return {};
        return buttons->buttonName(m_index);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? onScreen(m_view, inViewport()) : QRect(); }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        setVisibility(state, m_view, inViewport());
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        ButtonDelegate* buttons = delegate();
        // The interface can outlast the moment when the item showed its button, so hasButton is
        // asked again before pressing.
        if (name == pressAction() && m_index.isValid() && buttons && buttons->hasButton(m_index))
            buttons->press(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QModelIndex index() const { return m_index; }

private:
    // Looked up at each call rather than stored, so a delegate replaced on the view is noticed and
    // no pointer to the old one is kept.
    ButtonDelegate* delegate() const {
        return m_view && m_index.isValid() ? buttonsOf(m_view, m_index) : nullptr;
    }
    // Uses the delegate without a check: call it only once isValid has answered true, as rect and
    // state do.
    QRect inViewport() const { return delegate()->buttonRect(m_view->visualRect(m_index)); }

    QPointer<QAbstractItemView> m_view;
    // Persistent, so it follows its item when rows are inserted or moved and turns invalid when
    // the row is removed.
    QPersistentModelIndex m_index;
};

// A header cell, or the corner of a table; there for the numbering, as in Qt's own interface.
class HeaderAccessible : public QAccessibleInterface {
public:
    HeaderAccessible(QAbstractItemView* view, Kind kind, int section)
        : m_view(view)
        , m_kind(kind)
        , m_section(section) {}

    bool isValid() const override { return m_view && m_view->model(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    // Qt keeps one interface per object, so this finds the view's existing one rather than making
    // another for each child.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override {
        switch (m_kind) {
        case Kind::ColumnHeader:
            return QAccessible::ColumnHeader;
        case Kind::RowHeader:
            return QAccessible::RowHeader;
        // The corner, which has neither a name nor a rectangle of its own.
        default:
            return QAccessible::Pane;
        }
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid() || m_kind == Kind::Corner)
            return {};
        const Qt::Orientation orientation = m_kind == Kind::ColumnHeader ? Qt::Horizontal : Qt::Vertical;
        // The accessible text wins over the shown title, so a column with an empty or terse title
        // can still be given a spoken name.
        QString name = m_view->model()->headerData(m_section, orientation, Qt::AccessibleTextRole).toString();
        return name.isEmpty() ? m_view->model()->headerData(m_section, orientation).toString() : name;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QHeaderView* bar = header();
        if (!bar || !bar->isVisible() || m_kind == Kind::Corner)
            return {};
        // The position counts the scrolling: with columns 100 wide and the view scrolled by 50,
        // section 2 starts at 200 - 50 = 150.
        const int at = bar->sectionViewportPosition(m_section);
        const int size = bar->sectionSize(m_section);
        const QRect local = bar->orientation() == Qt::Horizontal ? QRect(at, 0, size, bar->height())
                                                                 : QRect(0, at, bar->width(), size);
        return QRect(bar->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        QHeaderView* bar = header();
        // A hidden header keeps its place in the numbering and is only marked invisible; leaving
        // it out would shift the numbers of all items after it.
        if (!bar || !bar->isVisible() || m_kind == Kind::Corner) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

    Kind kind() const { return m_kind; }
    int section() const { return m_section; }

private:
    // Null for a list, which has no header. The corner of a table would get the horizontal header
    // here, so rect and state rule it out themselves.
    QHeaderView* header() const {
        if (auto* table = qobject_cast<QTableView*>(m_view.data()))
            return m_kind == Kind::RowHeader ? table->verticalHeader() : table->horizontalHeader();
        if (auto* tree = qobject_cast<QTreeView*>(m_view.data()))
            return tree->header();
        return nullptr;
    }

    QPointer<QAbstractItemView> m_view;
    Kind m_kind;
    int m_section;
};

// These names are both what a client is shown and what doAction compares with, so actionNames and
// doAction must take them from the same place.
QString expandAction() {
    return QStringLiteral("Expand");
}
QString collapseAction() {
    return QStringLiteral("Collapse");
}

// A table cell or list item, holding the painted button when its delegate shows one; an item that
// opens and closes says which it is and offers the action that changes it.
class ItemAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
public:
    ItemAccessible(QAbstractItemView* view, const QModelIndex& index)
        : m_view(view)
        , m_index(index) {}

    bool isValid() const override { return m_view && m_index.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface* child(int index) const override;
    // Asks the delegate each time, since whether an item shows its button can change while this
    // interface lives on.
    int childCount() const override {
        ButtonDelegate* buttons = isValid() ? buttonsOf(m_view, m_index) : nullptr;
        return buttons && buttons->hasButton(m_index) ? 1 : 0;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* button = dynamic_cast<const ButtonAccessible*>(child);
        // Compares model indexes rather than pointers, so a button counts as this item's child by
        // the item it stands for.
        return button && childCount() == 1 && button->index() == QModelIndex(m_index) ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Null when the item shows no button, because child checks childCount first.
        QAccessibleInterface* button = child(0);
        return button && button->rect().contains(x, y) ? button : nullptr;
    }
    QAccessible::Role role() const override {
        // Items of a tree answer as cells too, matching the Table role that ViewAccessible gives
        // to a tree view.
        return qobject_cast<QListView*>(m_view.data()) ? QAccessible::ListItem : QAccessible::Cell;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            // The accessible text comes first and the displayed text is the fallback. In an item
            // with a button, the default buttonName reads the same role, so both then carry the
            // same name.
            const QString name = m_index.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
        }
        case QAccessible::Description:
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        return isValid() ? onScreen(m_view, m_view->visualRect(m_index)) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        setVisibility(state, m_view, m_view->visualRect(m_index));
        // Expandable, expanded and collapsed are set only for items that open and close; a plain
        // item reported as collapsed would seem to have something to open.
        if (ButtonDelegate* delegate = buttonsOf(m_view, m_index);
            delegate && delegate->expandable(m_index)) {
            state.expandable = true;
            state.expanded = delegate->isExpanded(m_index);
            state.collapsed = !state.expanded;
        }
        state.focusable = true;
        // The view holds the keyboard focus for all its items, so an item is focused only when the
        // view has it and the item is current.
        if (m_view->hasFocus() && m_view->currentIndex() == m_index)
            state.focused = true;
        if (m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index))
            state.selected = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        // Offered only to items that open and close. For other items a client finds no action
        // here, and pressing belongs to the button child.
        if (type == QAccessible::ActionInterface && expandable())
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        if (!expandable())
            return {};
        // Offers just the action that changes the present state: Collapse for an open item, Expand
        // for a closed one. The delegate needs no check, since expandable has found it.
        return {buttonsOf(m_view, m_index)->isExpanded(m_index) ? collapseAction() : expandAction()};
    }
    void doAction(const QString& name) override {
        // A name that no longer fits is refused: a late Expand on an item that is already open
        // would otherwise close it, as toggleExpanded only flips the state.
        if (!expandable() || !actionNames().contains(name))
            return;
        buttonsOf(m_view, m_index)->toggleExpanded(m_index);
        QAccessible::State changed;
        // In a state change event the flags say which states changed, not their new values. Both
        // change together, so both are set, whether the item opened or closed; clients then read
        // the new values from state.
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return actionNames().contains(name) ? QStringList{QStringLiteral("Return")} : QStringList();
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Zero for a list whatever its modelColumn, because the numbering gives a list a single
    // column. ViewAccessible::indexOfChild relies on this.
    int columnIndex() const override {
        return !isValid() || qobject_cast<QListView*>(m_view.data()) ? 0 : m_index.column();
    }
    int rowIndex() const override { return isValid() ? m_index.row() : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QModelIndex index() const { return m_index; }

private:
    // True only when the view, the index and a ButtonDelegate are all there, so callers may use
    // buttonsOf without a null check after it.
    bool expandable() const {
        ButtonDelegate* delegate = isValid() ? buttonsOf(m_view, m_index) : nullptr;
        return delegate && delegate->expandable(m_index);
    }

    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
};

// The view: Qt's numbering of items, table navigation, and children made on demand and kept until
// the model changes.
class ViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ViewAccessible(QAbstractItemView* view)
        : QAccessibleWidget(view, qobject_cast<QListView*>(view) ? QAccessible::List : QAccessible::Table) {}

    // The children are registered with Qt and would outlive the view's interface if they were not
    // deleted here.
    ~ViewAccessible() override { forget(); }

    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    int childCount() const override { return view()->model() ? Layout(view()).count() : 0; }

    QAccessibleInterface* child(int index) const override {
        if (!view()->model())
            return nullptr;
        // Must come before m_children is read: on a new model it empties the hash, whose numbers
        // belong to the old one.
        sync();
        const Layout layout(view());
        if (index < 0 || index >= layout.count())
            return nullptr;
        // A missing key gives 0, which is no valid id. An id whose interface Qt has deleted finds
        // nothing either, and the child is then made anew.
        if (const QAccessible::Id id = m_children.value(index))
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(id))
                return known;
        // Not zero here, since an index below the count needs at least one column.
        const int width = layout.columns + layout.headerColumns;
        // Undoes Layout::indexOf. In a table 5 wide, 7 gives row 7 / 5 - 1 = 0 and column 7 % 5 -
        // 1 = 1, an item; 3 gives row -1 and column 2, a column header; 10 gives row 1 and column
        // -1, a row header; 0 gives -1 for both, the corner.
        int row = index / width - layout.headerRows;
        int column = index % width - layout.headerColumns;
        QAccessibleInterface* made = nullptr;
        if (row < 0 && column < 0)
            made = new HeaderAccessible(view(), Kind::Corner, 0);
        else if (row < 0)
            made = new HeaderAccessible(view(), Kind::ColumnHeader, column);
        else if (column < 0)
            made = new HeaderAccessible(view(), Kind::RowHeader, row);
        else
            made = new ItemAccessible(view(), modelIndex(view(), row, column));
        // Registering hands the object to Qt, which owns it from here on. Only the id is kept, and
        // forget deletes through it.
        m_children.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    // The reverse of child: for a child made there, it must give back the number that child was
    // asked for.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !view()->model())
            return -1;
        const Layout layout(view());
        if (const auto* item = dynamic_cast<const ItemAccessible*>(child)) {
            const QModelIndex index = item->index();
            // An item whose row has gone, or that belongs to a model the view no longer shows, has
            // no number.
            if (!index.isValid() || index.model() != view()->model())
                return -1;
            return layout.indexOf(index.row(), item->columnIndex());
        }
        if (const auto* header = dynamic_cast<const HeaderAccessible*>(child)) {
            switch (header->kind()) {
            case Kind::Corner:
                return 0;
            case Kind::ColumnHeader:
                // The header line is the first one, so only the header column, if there is one,
                // comes before the section: column 2 of a table is child 3.
                return header->section() + layout.headerColumns;
            case Kind::RowHeader:
                // Column -1 is the place before a row's first item, where its header stands.
                return layout.indexOf(header->section(), -1);
            case Kind::Cell:
                break;
            }
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view()->indexAt(local);
        // Empty space below or beside the items has no child.
        if (!index.isValid())
            return nullptr;
        const auto* list = qobject_cast<const QListView*>(view());
        // For a list the index carries modelColumn, which would push the number past the item's
        // own, so 0 is used instead. The same choice is made wherever a number is worked out from
        // a model index.
        return child(Layout(view()).indexOf(index.row(), list ? 0 : index.column()));
    }

    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view()->currentIndex();
        // The current index stays when the view loses the keyboard focus, so both are asked.
        if (!view()->hasFocus() || !current.isValid())
            return nullptr;
        const auto* list = qobject_cast<const QListView*>(view());
        return child(Layout(view()).indexOf(current.row(), list ? 0 : current.column()));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The button of the item at `index`, made once per item.
    QAccessibleInterface* buttonOf(const QModelIndex& index) const {
        sync();
        const auto* list = qobject_cast<const QListView*>(view());
        // The item's own child number serves as the key. Items and buttons live in separate
        // hashes, so the same number can stand for an item in one and its button in the other.
        const int key = Layout(view()).indexOf(index.row(), list ? 0 : index.column());
        if (const QAccessible::Id id = m_buttons.value(key))
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(id))
                return known;
        auto* made = new ButtonAccessible(view(), index);
        m_buttons.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    // Table navigation.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        const Layout layout(view());
        // Row and column count items only, without headers, so cellAt(0, 0) of a table 5 wide is
        // child 6.
        if (row < 0 || column < 0 || row >= layout.rows || column >= layout.columns)
            return nullptr;
        return child(layout.indexOf(row, column));
    }
    int selectedCellCount() const override { return int(selectedIndexes().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& index : selectedIndexes())
            cells << cellAt(index.row(), qobject_cast<QListView*>(view()) ? 0 : index.column());
        return cells;
    }
    QString columnDescription(int column) const override {
        const QAbstractItemModel* model = view()->model();
        return model ? model->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int row) const override {
        const QAbstractItemModel* model = view()->model();
        return model ? model->headerData(row, Qt::Vertical).toString() : QString();
    }
    // Selection is told cell by cell: whole rows and columns are reported as never selected, and
    // requests to select or unselect them answer false and change nothing.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Layout(view()).columns; }
    int rowCount() const override { return Layout(view()).rows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Drops every child, whatever the change was, rather than renumbering those that remain; they
    // are made again when asked for.
    void modelChange(QAccessibleTableModelChangeEvent*) override { forget(); }

private:
    QModelIndexList selectedIndexes() const {
        return view()->selectionModel() ? view()->selectionModel()->selectedIndexes() : QModelIndexList();
    }

    // Rows and columns that come or go renumber the items: the children made so far are dropped
    // (the view reports such changes only while a bridge listens, so the model is watched too).
    void sync() const {
        QAbstractItemModel* model = view()->model();
        // The connections to this model stand already, so the children made so far are still kept
        // up to date by them.
        if (model == m_model)
            return;
        forget();
        // Deleting the old context object cuts all connections to the previous model at once, so
        // that its later changes no longer drop children of the new one.
        m_watch.reset();
        m_model = model;
        if (!model)
            return;
        m_watch = std::make_unique<QObject>();
        QObject* context = m_watch.get();
        // Captures this, which is sound because the context belongs to this object: the
        // connections end with it. Changes of data alone need no signal here, as the children read
        // the model at each question.
        auto drop = [this] { forget(); };
        QObject::connect(model, &QAbstractItemModel::modelReset, context, drop);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, context, drop);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, context, drop);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, drop);
        QObject::connect(model, &QAbstractItemModel::rowsMoved, context, drop);
        QObject::connect(model, &QAbstractItemModel::columnsInserted, context, drop);
        QObject::connect(model, &QAbstractItemModel::columnsRemoved, context, drop);
        QObject::connect(model, &QAbstractItemModel::columnsMoved, context, drop);
    }

    void forget() const {
        // The hashes are emptied before anything is deleted, so a question asked meanwhile finds
        // no id that is about to go, and the loops run over copies that nothing else changes.
        const auto children = std::exchange(m_children, {});
        const auto buttons = std::exchange(m_buttons, {});
        // Deletes the objects themselves, so a pointer got from child or buttonOf must not be kept
        // across a change of the model; ask again by number instead.
        for (const QAccessible::Id id : buttons)
            QAccessible::deleteAccessibleInterface(id);
        for (const QAccessible::Id id : children)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Mutable, since Qt's const questions, such as child, make and drop children as they go.
    mutable QPointer<QAbstractItemModel> m_model;
    mutable std::unique_ptr<QObject> m_watch; // the model connections' context
    mutable QHash<int, QAccessible::Id> m_children;
    mutable QHash<int, QAccessible::Id> m_buttons; // by the child number of their item
};

// Defined down here because it needs the whole of ViewAccessible. It asks the view for the item's
// child, so the button's parent is the same object that a client reaches from above.
QAccessibleInterface* ButtonAccessible::parent() const {
    if (!m_view || !m_index.isValid())
        return nullptr;
    auto* view = dynamic_cast<ViewAccessible*>(QAccessible::queryAccessibleInterface(m_view));
    if (!view)
        return nullptr;
    const auto* list = qobject_cast<const QListView*>(m_view.data());
    return view->child(Layout(m_view).indexOf(m_index.row(), list ? 0 : m_index.column()));
}

QAccessibleInterface* ItemAccessible::child(int index) const {
    if (index != 0 || childCount() != 1)
        return nullptr;
    // The cast fails when the view's interface is not the one made here, and the item then has no
    // button to give.
    auto* view = dynamic_cast<ViewAccessible*>(QAccessible::queryAccessibleInterface(m_view));
    return view ? view->buttonOf(m_index) : nullptr;
}

// Called by Qt when an object has no interface yet. Null means the object is not ours and leaves
// it to Qt's other factories; a returned interface passes to Qt.
QAccessibleInterface* viewFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<QAbstractItemView*>(object);
    if (!view || !view->property(exposedProperty).toBool())
        return nullptr;
    // Layout knows the numbering of these three kinds only, so any other item view keeps Qt's own
    // interface even when marked.
    if (!qobject_cast<QListView*>(view) && !qobject_cast<QTableView*>(view) &&
        !qobject_cast<QTreeView*>(view))
        return nullptr;
    return new ViewAccessible(view);
}

} // namespace

void rowbutton::exposeButtons(QAbstractItemView* view) {
    // The initialiser of a static runs once, at the first call, so the factory is installed a
    // single time; later calls only mark their view and see to its interface.
    static const bool installed = [] {
        QAccessible::installFactory(&viewFactory);
        return true;
    }();
    Q_UNUSED(installed)
    view->setProperty(exposedProperty, true);
    // Any accessibility event about the view (its construction sends some, bridge or not) has
    // already made Qt's interface for it: drop that one, so that the next question makes ours.
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(view);
    // One of ours stays, with the children it has made: it may be there from an earlier call for
    // the same view, or the query above may have just made it, as the mark is already set.
    if (known && !dynamic_cast<ViewAccessible*>(known))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}
