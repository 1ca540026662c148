#include "workbench/graded/rating_table_editor.h"

#include "analysis/numbers/number_format.h"
#include "analysis/numbers/number_reading.h"
#include "workbench/common/entry_mark.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace varnelle::workbench {

namespace {

QString cellName(analysis::RatingCell at, int categories)
{
    return QString::fromStdString(analysis::ratingCellName(at, categories));
}

} // namespace

RatingTableEditor::RatingTableEditor(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* intro = new QLabel(tr("How often each rating was given, the lowest (the most “no”) first."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    grid_ = new QGridLayout;
    layout->addLayout(grid_);
    const auto header = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        return label;
    };
    grid_->addWidget(header(tr("Rating")), 0, 0);
    signalHeader_ = header(tr("&Signal\n(present)"));
    noiseHeader_ = header(tr("&Noise\n(absent)"));
    grid_->addWidget(signalHeader_, 0, 1);
    grid_->addWidget(noiseHeader_, 0, 2);
    grid_->setColumnStretch(1, 1);
    grid_->setColumnStretch(2, 1);

    add_ = new QPushButton(tr("&Add category"), this);
    add_->setObjectName(QStringLiteral("addCategory"));
    add_->setToolTip(tr("A category after the one being typed into, or at the end (Ctrl++)."));
    remove_ = new QPushButton(tr("Re&move category"), this);
    remove_->setObjectName(QStringLiteral("removeCategory"));
    remove_->setToolTip(tr("The category being typed into, or the last (Ctrl+−)."));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(add_, &QPushButton::clicked, this, &RatingTableEditor::addCategory);
    connect(remove_, &QPushButton::clicked, this, &RatingTableEditor::removeCategory);

    // From any cell: the keys act on the category being typed into.
    const auto key = [this](const QList<QKeySequence>& keys, void (RatingTableEditor::*act)()) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, act);
        addAction(action);
    };
    key({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        &RatingTableEditor::addCategory);
    key({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &RatingTableEditor::removeCategory);
    setCategories(5);
}

QLineEdit* RatingTableEditor::makeCell(bool signal)
{
    auto* box = new QLineEdit(this);
    box->setPlaceholderText(tr("count"));
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    box->setObjectName(signal ? QStringLiteral("signalCount") : QStringLiteral("noiseCount"));
    box->installEventFilter(this);
    if (entryFilter_)
        box->installEventFilter(entryFilter_);
    connect(box, &QLineEdit::textEdited, this, [this, box] { touched_.insert(box); });
    connect(box, &QLineEdit::textChanged, this, &RatingTableEditor::changed);
    return box;
}

void RatingTableEditor::setCategories(int count)
{
    count = std::clamp(count, fewestCategories, mostCategories);
    if (count == categories())
        return;
    while (categories() < count) {
        signal_.push_back(makeCell(true));
        noise_.push_back(makeCell(false));
        ratings_.push_back(new QLabel(this));
        // Shown now, not once the layout gets round to it, so that a new cell can take the focus at once.
        for (QWidget* made : std::initializer_list<QWidget*>{signal_.back(), noise_.back(), ratings_.back()})
            made->setVisible(true);
    }
    while (categories() > count) {
        for (const QLineEdit* gone : {signal_.back(), noise_.back()}) {
            touched_.erase(gone);
            marks_.erase(gone); // the mark goes with its cell
        }
        delete signal_.back();
        delete noise_.back();
        delete ratings_.back();
        signal_.pop_back();
        noise_.pop_back();
        ratings_.pop_back();
    }
    layOut();
    emit changed();
}

void RatingTableEditor::layOut()
{
    const int count = categories();
    for (int category = 0; category < count; ++category) {
        const auto at = static_cast<std::size_t>(category);
        QString label = QString::number(category + 1);
        if (category == 0)
            label += tr(" (most “no”)");
        else if (category == count - 1)
            label += tr(" (most “yes”)");
        ratings_[at]->setText(label);
        grid_->addWidget(ratings_[at], category + 1, 0);
        grid_->addWidget(signal_[at], category + 1, 1);
        grid_->addWidget(noise_[at], category + 1, 2);
        signal_[at]->setAccessibleName(cellName({true, category}, count));
        noise_[at]->setAccessibleName(cellName({false, category}, count));
    }
    signalHeader_->setBuddy(signal_.front());
    noiseHeader_->setBuddy(noise_.front());
    // Down the signal counts, then down the noise counts.
    QWidget* previous = signal_.front();
    for (QLineEdit* next : signal_)
        if (next != previous) {
            setTabOrder(previous, next);
            previous = next;
        }
    for (QLineEdit* next : noise_) {
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, add_);
    setTabOrder(add_, remove_);
    add_->setEnabled(count < mostCategories);
    remove_->setEnabled(count > fewestCategories);
}

QLineEdit* RatingTableEditor::cell(analysis::RatingCell at) const
{
    const std::vector<QLineEdit*>& column = at.signal ? signal_ : noise_;
    if (at.category < 0 || at.category >= static_cast<int>(column.size()))
        return nullptr;
    return column[static_cast<std::size_t>(at.category)];
}

std::optional<analysis::RatingCell> RatingTableEditor::where(const QObject* box) const
{
    for (int category = 0; category < categories(); ++category)
        for (const bool signal : {true, false})
            if (cell({signal, category}) == box)
                return analysis::RatingCell{signal, category};
    return std::nullopt;
}

std::optional<analysis::RatingCell> RatingTableEditor::focused() const
{
    return where(QApplication::focusWidget());
}

void RatingTableEditor::addCategory()
{
    if (categories() >= mostCategories)
        return;
    const std::optional<analysis::RatingCell> at = focused();
    const int after = at ? at->category : categories() - 1;
    // The texts move down one place below the new category, which starts empty.
    std::vector<QString> signal;
    std::vector<QString> noise;
    for (int category = 0; category < categories(); ++category) {
        signal.push_back(cell({true, category})->text());
        noise.push_back(cell({false, category})->text());
    }
    signal.insert(signal.begin() + after + 1, QString());
    noise.insert(noise.begin() + after + 1, QString());
    {
        const QSignalBlocker quiet(this);
        setCategories(categories() + 1);
        for (int category = 0; category < categories(); ++category) {
            cell({true, category})->setText(signal[static_cast<std::size_t>(category)]);
            cell({false, category})->setText(noise[static_cast<std::size_t>(category)]);
        }
    }
    cell({at ? at->signal : true, after + 1})->setFocus(Qt::OtherFocusReason);
    emit changed();
}

void RatingTableEditor::removeCategory()
{
    if (categories() <= fewestCategories)
        return;
    const std::optional<analysis::RatingCell> at = focused();
    const int gone = at ? at->category : categories() - 1;
    std::vector<QString> signal;
    std::vector<QString> noise;
    for (int category = 0; category < categories(); ++category)
        if (category != gone) {
            signal.push_back(cell({true, category})->text());
            noise.push_back(cell({false, category})->text());
        }
    {
        const QSignalBlocker quiet(this);
        // The cells keep their texts, not their own marks or visits.
        setCategories(categories() - 1);
        for (int category = 0; category < categories(); ++category) {
            cell({true, category})->setText(signal[static_cast<std::size_t>(category)]);
            cell({false, category})->setText(noise[static_cast<std::size_t>(category)]);
        }
    }
    if (at)
        cell({at->signal, std::min(gone, categories() - 1)})->setFocus(Qt::OtherFocusReason);
    emit changed();
}

void RatingTableEditor::setCounts(const QStringList& signal, const QStringList& noise)
{
    {
        const QSignalBlocker quiet(this);
        setCategories(static_cast<int>(std::max(signal.size(), noise.size())));
        for (int category = 0; category < categories(); ++category) {
            cell({true, category})->setText(signal.value(category));
            cell({false, category})->setText(noise.value(category));
            touched_.insert(cell({true, category}));
            touched_.insert(cell({false, category}));
        }
    }
    emit changed();
}

void RatingTableEditor::setEntryFilter(QObject* filter)
{
    entryFilter_ = filter;
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->installEventFilter(filter);
}

analysis::RatingCells RatingTableEditor::read() const
{
    std::vector<std::string> signal;
    std::vector<std::string> noise;
    for (int category = 0; category < categories(); ++category) {
        signal.push_back(cell({true, category})->text().toStdString());
        noise.push_back(cell({false, category})->text().toStdString());
    }
    return analysis::readRatingCells(signal, noise);
}

QStringList RatingTableEditor::showProblems(const analysis::RatingCells& cells)
{
    QStringList told;
    for (const bool signal : {true, false})
        for (int category = 0; category < categories(); ++category) {
            QLineEdit* box = cell({signal, category});
            const auto found = cells.problems.find({signal, category});
            const bool shown = found != cells.problems.end() && (!found->second.missing || touched_.count(box) > 0);
            const QString message = shown ? QString::fromStdString(found->second.message) : QString();
            markEntry(box, marks_[box], message);
            if (shown)
                told << message;
        }
    return told;
}

bool RatingTableEditor::paste(QLineEdit* into)
{
    // Several numbers at once: a list, a spreadsheet's column, or its block of two columns.
    const QString text = QApplication::clipboard()->text().trimmed();
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")));
    const std::optional<analysis::RatingCell> at = where(into);
    if (!at)
        return false;
    std::vector<QStringList> rows;
    for (const QString& line : lines)
        rows.push_back(line.split(QRegularExpression(QStringLiteral("[\\t;,]|\\s+")), Qt::SkipEmptyParts));
    const bool twoColumns = rows.size() > 1 &&
        std::all_of(rows.begin(), rows.end(), [](const QStringList& row) { return row.size() == 2; });
    QStringList down;
    if (rows.size() == 1)
        down = rows.front();
    else if (!twoColumns)
        for (const QStringList& row : rows)
            down << row;
    if (!twoColumns && down.size() < 2)
        return false; // one number: an ordinary paste
    const int needed = at->category + static_cast<int>(twoColumns ? rows.size() : down.size());
    {
        const QSignalBlocker quiet(this);
        if (needed > categories())
            setCategories(needed);
        for (int i = 0; i + at->category < categories(); ++i) {
            const int category = at->category + i;
            if (twoColumns && i < static_cast<int>(rows.size())) {
                const bool signalFirst = at->signal;
                cell({signalFirst, category})->setText(rows[static_cast<std::size_t>(i)].value(0));
                cell({!signalFirst, category})->setText(rows[static_cast<std::size_t>(i)].value(1));
                touched_.insert(cell({!signalFirst, category}));
            } else if (!twoColumns && i < down.size()) {
                cell({at->signal, category})->setText(down.value(i));
            } else {
                continue;
            }
            touched_.insert(cell({at->signal, category}));
        }
    }
    emit changed();
    return true;
}

bool RatingTableEditor::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool left = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        if (left && touched_.insert(box).second)
            emit changed(); // left empty: now it may be marked
    }
    if (box && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste))
            return paste(box) || QWidget::eventFilter(watched, event);
        if (const auto at = where(box);
            at && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::NoModifier) {
            if (QLineEdit* next = cell({at->signal, at->category + (key->key() == Qt::Key_Up ? -1 : 1)})) {
                next->setFocus(Qt::OtherFocusReason);
                next->selectAll();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace varnelle::workbench
