#pragma once

#include <QWidget>

class QStackedLayout;

namespace varnelle::workbench {

// Pages in one place, one on show at a time, as in a QStackedWidget; but the
// height it asks for at a given width is the shown page's alone, so that a
// hidden page with wrapped text never makes the shown one scroll; nor does a
// hidden page's height.
class ShownPageStack : public QWidget {
public:
    explicit ShownPageStack(QWidget* parent = nullptr);

    int addWidget(QWidget* page);
    // Shows the page; the others, hidden, no longer count towards its height.
    void setCurrentIndex(int index);
    int count() const;
    QWidget* widget(int index) const;

private:
    QStackedLayout* pages_;
};

} // namespace varnelle::workbench
