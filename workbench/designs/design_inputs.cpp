#include "workbench/designs/design_inputs.h"

#include "workbench/common/entry_mark.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varnelle::workbench {

using analysis::Design;
using analysis::DesignField;

namespace {

std::optional<std::string> textOf(const QLineEdit* entry)
{
    if (!entry || entry->text().trimmed().isEmpty())
        return std::nullopt;
    return entry->text().toStdString();
}

// The order in which problems are told, as the entries stand on the screen.
const DesignField shownOrder[] = {DesignField::Alternatives, DesignField::Model, DesignField::Correct,
    DesignField::Trials, DesignField::Hits, DesignField::Misses, DesignField::FalseAlarms,
    DesignField::CorrectRejections, DesignField::Correction, DesignField::Confidence, DesignField::Whole};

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

} // namespace

DesignInputs::DesignInputs(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout;
    layout->addLayout(form_);

    QLineEdit* alternatives = makeEntry(DesignField::Alternatives, tr("2 or more"), this);
    explain(alternatives, tr("The number of alternatives of m-AFC, one of which holds the signal: 2 to 1000."));
    form_->addRow(labelFor(tr("&Alternatives"), alternatives), alternatives);

    model_ = narrowList(this);
    model_->addItem(tr("independent observations"),
        QString::fromLatin1(analysis::modelName(analysis::SameDifferentModel::IndependentObservation)));
    model_->addItem(
        tr("differencing"), QString::fromLatin1(analysis::modelName(analysis::SameDifferentModel::Differencing)));
    model_->setAccessibleName(QString::fromUtf8(analysis::designFieldName(DesignField::Model)));
    model_->setObjectName(QStringLiteral("design_model"));
    explain(model_,
        tr("How the same–different observer decides: on each of the two observations apart (independent "
           "observations, Macmillan, Kaplan and Creelman 1977) or on their difference (differencing, Macmillan "
           "and Creelman 2005)."));
    form_->addRow(labelFor(tr("M&odel"), model_), model_);

    const auto withReading = [this](DesignField field, QLineEdit* box) {
        auto* row = new QHBoxLayout;
        auto* readAs = new QLabel(this);
        readAs->setMinimumWidth(readAs->fontMetrics().horizontalAdvance(QStringLiteral("= 0.000")));
        row->addWidget(box, 1);
        row->addWidget(readAs);
        readAs_[field] = readAs;
        return row;
    };
    QLineEdit* correct = makeEntry(DesignField::Correct, tr("count or %"), this);
    explain(correct,
        tr("The number of trials answered correctly, or the percent correct (“80 %”), for which the number of "
           "trials is optional."));
    correctRow_ = withReading(DesignField::Correct, correct);
    form_->addRow(labelFor(tr("&Correct"), correct), correctRow_);
    QLineEdit* trials = makeEntry(DesignField::Trials, tr("count"), this);
    explain(trials,
        tr("The number of trials in all. Beside a percent correct they give the standard error and the "
           "interval."));
    form_->addRow(labelFor(tr("Tr&ials"), trials), trials);

    counts_ = makeCounts();
    form_->addRow(counts_);

    correction_ = narrowList(this);
    correction_->addItem(tr("none"), QStringLiteral("none"));
    correction_->addItem(tr("log-linear (Hautus 1995)"), QStringLiteral("loglinear"));
    correction_->addItem(tr("1/(2N) (Macmillan and Kaplan 1985)"), QStringLiteral("half"));
    correction_->setAccessibleName(QString::fromUtf8(analysis::designFieldName(DesignField::Correction)));
    correction_->setObjectName(QStringLiteral("design_correction"));
    explain(correction_,
        tr("How a proportion correct of 1, or a rate of 0 or 1 in same–different, which makes d′ infinite, is "
           "moved. Log-linear adds 0.5 to the count and 1 to the trials; 1/(2N) moves only a proportion of 0 or "
           "1. Both need the number of trials."));
    form_->addRow(labelFor(tr("Correc&tion"), correction_), correction_);

    QLineEdit* confidence = makeEntry(DesignField::Confidence, tr("0.95 or 95 %"), this);
    confidence->setText(QStringLiteral("0.95"));
    explain(confidence, tr("The level of the interval of d′, from 0 to 1 or as a percent: 0.95 or 95 %."));
    form_->addRow(labelFor(tr("Confi&dence"), confidence), withReading(DesignField::Confidence, confidence));

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("designMessage"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(message_);
    layout->addStretch();

    connect(model_, &QComboBox::currentIndexChanged, this, &DesignInputs::changed);
    connect(correction_, &QComboBox::currentIndexChanged, this, &DesignInputs::changed);
    setDesign(design_);
}

QWidget* DesignInputs::makeCounts()
{
    // As the table of outcomes: a row for the pair shown, a column for the answer.
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto header = [page](const QString& text, Qt::Alignment alignment) {
        auto* label = new QLabel(text, page);
        label->setAlignment(alignment);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        return label;
    };
    grid->addWidget(header(tr("said “different”"), Qt::AlignHCenter), 0, 0);
    grid->addWidget(header(tr("said “same”"), Qt::AlignHCenter), 0, 1);
    grid->addWidget(header(tr("Different pairs (signal)"), Qt::AlignLeft), 1, 0, 1, 2);
    grid->addWidget(header(tr("Same pairs (noise)"), Qt::AlignLeft), 4, 0, 1, 2);
    const struct {
        DesignField field;
        QString label;
        QString about;
        int row;
        int column;
    } cells[] = {
        {DesignField::Hits, tr("H&its"), tr("“Different” answered to a different pair."), 2, 0},
        {DesignField::Misses, tr("&Misses"), tr("“Same” answered to a different pair."), 2, 1},
        {DesignField::FalseAlarms, tr("F&alse alarms"), tr("“Different” answered to a same pair."), 5, 0},
        {DesignField::CorrectRejections, tr("&Correct rejections"), tr("“Same” answered to a same pair."), 5, 1},
    };
    for (const auto& cell : cells) {
        auto* label = new QLabel(cell.label, page);
        QLineEdit* box = makeEntry(cell.field, tr("count"), page);
        explain(box, cell.about);
        label->setBuddy(box);
        grid->addWidget(label, cell.row, cell.column, Qt::AlignBottom);
        grid->addWidget(box, cell.row + 1, cell.column);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QSize DesignInputs::minimumSizeHint() const
{
    // As wide as the table of counts while another design hides it, so that
    // choosing same–different never needs a wider column than there is.
    QSize size = QWidget::minimumSizeHint();
    const QMargins margins = layout()->contentsMargins();
    size.setWidth(std::max(size.width(), counts_->minimumSizeHint().width() + margins.left() + margins.right()));
    return size;
}

QLabel* DesignInputs::labelFor(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, this);
    label->setBuddy(buddy);
    labels_.push_back(label);
    return label;
}

QLineEdit* DesignInputs::makeEntry(DesignField field, const QString& placeholder, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    const QString name = QString::fromUtf8(analysis::designFieldName(field));
    box->setAccessibleName(name);
    box->setPlaceholderText(placeholder);
    box->setObjectName(QStringLiteral("design_") + QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    entries_[field] = box;
    connect(box, &QLineEdit::textEdited, this, [this, field] { touched_.insert(field); });
    connect(box, &QLineEdit::textChanged, this, &DesignInputs::changed);
    box->installEventFilter(this); // to know when the person leaves it
    return box;
}

bool DesignInputs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Left for another control of the window, not for another window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool left = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        for (const auto& [field, box] : entries_)
            if (box == watched && left && touched_.insert(field).second)
                emit changed(); // left empty: now it may be marked
    }
    return QWidget::eventFilter(watched, event);
}

void DesignInputs::setDesign(Design design)
{
    design_ = design;
    const bool sameDifferent = design == Design::SameDifferent;
    form_->setRowVisible(entry(DesignField::Alternatives), design == Design::MultipleAfc);
    form_->setRowVisible(model_, sameDifferent);
    form_->setRowVisible(correctRow_, !sameDifferent);
    form_->setRowVisible(entry(DesignField::Trials), !sameDifferent);
    form_->setRowVisible(counts_, sameDifferent);
    emit changed();
}

analysis::DesignEntryTexts DesignInputs::texts() const
{
    analysis::DesignEntryTexts texts;
    texts.design = design_;
    texts.model = analysis::modelFromName(model_->currentData().toString().toStdString())
                      .value_or(analysis::SameDifferentModel::IndependentObservation);
    texts.alternatives = textOf(entry(DesignField::Alternatives));
    texts.correct = textOf(entry(DesignField::Correct));
    texts.trials = textOf(entry(DesignField::Trials));
    texts.hits = textOf(entry(DesignField::Hits));
    texts.misses = textOf(entry(DesignField::Misses));
    texts.falseAlarms = textOf(entry(DesignField::FalseAlarms));
    texts.correctRejections = textOf(entry(DesignField::CorrectRejections));
    texts.correction = correction_->currentData().toString().toStdString();
    texts.confidence = entry(DesignField::Confidence)->text().toStdString();
    return texts;
}

DesignInputs::Choices DesignInputs::choices() const
{
    return {entry(DesignField::Alternatives)->text(), model_->currentData().toString(),
        correction_->currentData().toString(), entry(DesignField::Confidence)->text()};
}

void DesignInputs::setChoices(const Choices& choices)
{
    {
        const QSignalBlocker quiet(this); // one change for them all
        entry(DesignField::Alternatives)->setText(choices.alternatives);
        model_->setCurrentIndex(std::max(0, model_->findData(choices.model)));
        correction_->setCurrentIndex(std::max(0, correction_->findData(choices.correction)));
        entry(DesignField::Confidence)->setText(choices.confidence);
    }
    emit changed();
}

QLineEdit* DesignInputs::entry(DesignField field) const
{
    const auto found = entries_.find(field);
    return found == entries_.end() ? nullptr : found->second;
}

int DesignInputs::labelWidth() const
{
    int widest = 0;
    for (const QLabel* label : labels_)
        widest = std::max(widest, label->sizeHint().width());
    return widest;
}

void DesignInputs::setLabelWidth(int width)
{
    for (QLabel* label : labels_)
        label->setMinimumWidth(width);
}

void DesignInputs::setMark(DesignField field, const QString& reason)
{
    QLineEdit* box = entry(field);
    if (!box)
        return;
    markEntry(box, marks_[field], reason);
}

void DesignInputs::showEntries(const analysis::DesignEntryAnalysis& entries)
{
    QStringList told;
    std::map<DesignField, QString> reasons;
    for (const DesignField field : shownOrder) {
        const auto found = entries.problems.find(field);
        if (found == entries.problems.end())
            continue;
        // An empty entry waits until the person has been to it.
        if (found->second.missing && entry(field) && !touched_.count(field))
            continue;
        reasons[field] = QString::fromStdString(found->second.message);
        told << reasons[field];
    }
    for (const auto& [field, box] : entries_) {
        const auto found = reasons.find(field);
        setMark(field, found == reasons.end() ? QString() : found->second);
    }
    for (const auto& [field, label] : readAs_) {
        const auto found = entries.readAs.find(field);
        label->setText(found == entries.readAs.end() ? QString() : QString::fromStdString(found->second));
    }

    if (told.isEmpty() && !entries.result) {
        if (design_ == Design::SameDifferent)
            told << tr("Type the four counts, different pairs as the signal; d′ follows as you type.");
        else if (design_ == Design::MultipleAfc)
            told << tr("Type the number of alternatives, the number correct and the number of trials; d′ follows "
                       "as you type.");
        else
            told << tr("Type the number correct and the number of trials, or the percent correct; d′ follows as you "
                       "type.");
    }
    message_->setText(told.join(QLatin1Char('\n')));
    message_->setVisible(!told.isEmpty());
    message_->setForegroundRole(reasons.empty() ? QPalette::WindowText : QPalette::Link);
}

} // namespace varnelle::workbench
