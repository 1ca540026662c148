#include "workbench/common/shown_page_stack.h"

#include <QStackedLayout>

namespace varnelle::workbench {

namespace {

// QStackedLayout takes the tallest page's height for width, shown or not.
class ShownPageLayout : public QStackedLayout {
public:
    using QStackedLayout::QStackedLayout;

    bool hasHeightForWidth() const override
    {
        const QWidget* shown = currentWidget();
        return shown && shown->hasHeightForWidth();
    }

    int heightForWidth(int width) const override
    {
        const QWidget* shown = currentWidget();
        return shown ? shown->heightForWidth(width) : -1;
    }
};

} // namespace

ShownPageStack::ShownPageStack(QWidget* parent)
    : QWidget(parent)
    , pages_(new ShownPageLayout(this))
{
}

int ShownPageStack::addWidget(QWidget* page)
{
    return pages_->addWidget(page);
}

void ShownPageStack::setCurrentIndex(int index)
{
    pages_->setCurrentIndex(index);
    for (int page = 0; page < pages_->count(); ++page)
        pages_->widget(page)->setSizePolicy(
            QSizePolicy::Preferred, page == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    pages_->invalidate(); // another page, another height for the width
    updateGeometry();
}

int ShownPageStack::count() const
{
    return pages_->count();
}

QWidget* ShownPageStack::widget(int index) const
{
    return pages_->widget(index);
}

} // namespace varnelle::workbench
