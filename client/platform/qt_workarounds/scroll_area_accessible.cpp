#include "platform/qt_workarounds/scroll_area_accessible.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
namespace {

class ScrollAreaAccessible : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area)
        : QAccessibleWidget(area, QAccessible::Client) {}

    bool isValid() const override { return QAccessibleWidget::isValid() && area()->viewport(); }

    int childCount() const override { return int(parts().size()); }

    QAccessibleInterface* child(int index) const override {
        const QWidgetList list = parts();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index))
                                                 : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        QObject* object = child ? child->object() : nullptr;
        return object && object->isWidgetType() ? int(parts().indexOf(static_cast<QWidget*>(object))) : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        if (!area()->isVisible())
            return nullptr;
        for (QWidget* part : parts())
            if (QRect(part->mapToGlobal(QPoint(0, 0)), part->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(part);
        return nullptr;
    }

private:
    QAbstractScrollArea* area() const { return static_cast<QAbstractScrollArea*>(widget()); }

    // As Qt lists them: the viewport, then each scroll bar's container and the corner widget while
    // they are shown.
    QWidgetList parts() const {
        QWidgetList list;
        if (QWidget* viewport = area()->viewport())
            list << viewport;
        for (const QScrollBar* bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()})
            if (bar && bar->isVisible())
                list << bar->parentWidget();
        if (QWidget* corner = area()->cornerWidget(); corner && corner->isVisible())
            list << corner;
        return list;
    }
};

// Asked with each class name of an object, most derived first: only a class that Qt would serve with
// its plain scroll-area interface reaches these two names unanswered (item views, text edits and
// the like are answered by Qt's own interfaces at their own names).
QAccessibleInterface* scrollAreaFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QAbstractScrollArea") && className != QLatin1String("QScrollArea"))
        return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    return area ? new ScrollAreaAccessible(area) : nullptr;
}

} // namespace
#endif

void accessibility::installGuards() {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    static const bool installed = [] {
        QAccessible::installFactory(&scrollAreaFactory);
        return true;
    }();
    Q_UNUSED(installed)
#endif
}
