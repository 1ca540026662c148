#include "workbench/common/entry_boxes.h"

#include "workbench/common/entry_mark.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace varnelle::workbench {

void explain(QWidget* widget, const QString& text)
{
    widget->setToolTip(text);
    widget->setWhatsThis(text);
}

QComboBox* narrowList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(10);
    return list;
}

QLabel* tableHeading(const QString& text, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

void layOutCounts(QWidget* page, const std::array<QString, 4>& headings, const std::array<CountCell, 4>& cells)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(tableHeading(headings[0], Qt::AlignHCenter, page), 0, 0);
    grid->addWidget(tableHeading(headings[1], Qt::AlignHCenter, page), 0, 1);
    grid->addWidget(tableHeading(headings[2], Qt::AlignLeft, page), 1, 0, 1, 2);
    grid->addWidget(tableHeading(headings[3], Qt::AlignLeft, page), 4, 0, 1, 2);
    for (std::size_t at = 0; at < cells.size(); ++at) {
        const int row = at < 2 ? 2 : 5;
        const int column = static_cast<int>(at % 2);
        auto* label = new QLabel(cells[at].label, page);
        label->setBuddy(cells[at].entry);
        grid->addWidget(label, row, column, Qt::AlignBottom);
        grid->addWidget(cells[at].entry, row + 1, column);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

QLabel* messageLine(const QString& objectName, QWidget* parent)
{
    auto* line = new QLabel(parent);
    line->setObjectName(objectName);
    line->setWordWrap(true);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return line;
}

void tell(QLabel* line, const QStringList& told, bool problems)
{
    line->setText(told.join(QLatin1Char('\n')));
    line->setVisible(!told.isEmpty());
    line->setForegroundRole(problems ? QPalette::Link : QPalette::WindowText);
}

QLineEdit* EntryBoxesBase::makeBox(
    int key, const QString& name, const QString& objectName, const QString& placeholder, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setAccessibleName(name);
    box->setPlaceholderText(placeholder);
    box->setObjectName(objectName);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    boxes_[key] = box;
    connect(box, &QLineEdit::textEdited, this, [this, key] { touched_.insert(key); });
    connect(box, &QLineEdit::textChanged, this, &EntryBoxesBase::changed);
    box->installEventFilter(this); // to know when the person leaves it
    return box;
}

QHBoxLayout* EntryBoxesBase::withReadingOf(int key, QLineEdit* box, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    auto* reading = new QLabel(parent);
    reading->setMinimumWidth(reading->fontMetrics().horizontalAdvance(QStringLiteral("= 0.000")));
    row->addWidget(box, 1);
    row->addWidget(reading);
    readings_[key] = reading;
    return row;
}

QLineEdit* EntryBoxesBase::box(int key) const
{
    const auto found = boxes_.find(key);
    return found == boxes_.end() ? nullptr : found->second;
}

std::optional<std::string> EntryBoxesBase::textOf(int key) const
{
    const QLineEdit* found = box(key);
    if (!found || found->text().trimmed().isEmpty())
        return std::nullopt;
    return found->text().toStdString();
}

void EntryBoxesBase::show(const std::map<int, QString>& reasons, const std::map<int, std::string>& readAs)
{
    for (const auto& [key, box] : boxes_) {
        const auto found = reasons.find(key);
        markEntry(box, marks_[key], found == reasons.end() ? QString() : found->second);
    }
    for (const auto& [key, label] : readings_) {
        const auto found = readAs.find(key);
        label->setText(found == readAs.end() ? QString() : QString::fromStdString(found->second));
    }
}

void EntryBoxesBase::showOne(int key, const QString& reason, const std::string& readAs)
{
    if (QLineEdit* found = box(key))
        markEntry(found, marks_[key], reason);
    if (const auto reading = readings_.find(key); reading != readings_.end())
        reading->second->setText(QString::fromStdString(readAs));
}

bool EntryBoxesBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Left for another control of the window, not for another window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool left = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        for (const auto& [key, box] : boxes_)
            if (box == watched && left && touched_.insert(key).second)
                emit changed(); // left empty: now it may be marked
    }
    return QObject::eventFilter(watched, event);
}

} // namespace varnelle::workbench
