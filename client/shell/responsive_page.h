#pragma once

#include "core/width_class.h"
#include "shell/page.h"

#include <QWidget>

// A page that lays itself out for its width class and switches live when a resize crosses a class edge.
// Only for the pages drawn without the page frame (login, registration): a framed page follows the
// frame's own `widthClassChanged`. It is its own page contract, with no refresh, action or search.
class ResponsivePage : public QWidget, public Page {
    Q_OBJECT
public:
    explicit ResponsivePage(QWidget* parent = nullptr);

    WidthClass widthClass() const { return m_class; }
    bool wide() const { return m_class == WidthClass::Desktop; }

protected:
    // Called once the page first gets a size, and again whenever the class changes.
    virtual void applyWidthClass(WidthClass widthClass) = 0;
    void resizeEvent(QResizeEvent* event) override;

private:
    WidthClass m_class = WidthClass::Mobile;
    bool m_applied = false;
};
