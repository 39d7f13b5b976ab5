#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <initializer_list>

class QWidget;
class Screens;

// Every page a user can open, as the tests that go over all of them open it against the stand-in
// backend's demo party: the forms reached by name and each destination of the menu.
namespace pagecases {

struct Page {
    QByteArray name;
    std::function<QWidget*(Screens&)> make;
    bool search = false; // the page shows a search field
};

const QList<Page>& all();

// A data table of every page at each of `widths`: columns "page" (an index into all()) and "width",
// rows named "<page> at <width>".
void addRows(std::initializer_list<int> widths);

} // namespace pagecases
