#include "workbench/designs/design_inputs.h"

#include <QComboBox>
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

// The order in which problems are told, as the entries stand on the screen.
const DesignField designFieldOrder[] = {DesignField::Alternatives, DesignField::Model, DesignField::Correct,
    DesignField::Trials, DesignField::Hits, DesignField::Misses, DesignField::FalseAlarms,
    DesignField::CorrectRejections, DesignField::Correction, DesignField::Confidence, DesignField::Whole};

} // namespace

DesignInputs::DesignInputs(QWidget* parent)
    : QWidget(parent)
    , entries_(new EntryBoxes<DesignField>(this))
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

    QLineEdit* correct = makeEntry(DesignField::Correct, tr("count or %"), this);
    explain(correct,
        tr("The number of trials answered correctly, or the percent correct (“80 %”), for which the number of "
           "trials is optional."));
    correctRow_ = entries_->withReading(DesignField::Correct, correct, this);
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
    form_->addRow(
        labelFor(tr("Confi&dence"), confidence), entries_->withReading(DesignField::Confidence, confidence, this));

    message_ = messageLine(QStringLiteral("designMessage"), this);
    layout->addWidget(message_);
    layout->addStretch();

    connect(entries_, &EntryBoxesBase::changed, this, &DesignInputs::changed);
    connect(model_, &QComboBox::currentIndexChanged, this, &DesignInputs::changed);
    connect(correction_, &QComboBox::currentIndexChanged, this, &DesignInputs::changed);
    setDesign(design_);
}

QWidget* DesignInputs::makeCounts()
{
    // As the table of outcomes: a row for the pair shown, a column for the answer.
    auto* page = new QWidget(this);
    const struct {
        DesignField field;
        QString label;
        QString about;
    } counts[] = {
        {DesignField::Hits, tr("H&its"), tr("“Different” answered to a different pair.")},
        {DesignField::Misses, tr("&Misses"), tr("“Same” answered to a different pair.")},
        {DesignField::FalseAlarms, tr("F&alse alarms"), tr("“Different” answered to a same pair.")},
        {DesignField::CorrectRejections, tr("&Correct rejections"), tr("“Same” answered to a same pair.")},
    };
    std::array<CountCell, 4> cells;
    for (std::size_t at = 0; at < cells.size(); ++at) {
        QLineEdit* box = makeEntry(counts[at].field, tr("count"), page);
        explain(box, counts[at].about);
        cells[at] = {counts[at].label, box};
    }
    layOutCounts(page,
        {tr("said “different”"), tr("said “same”"), tr("Different pairs (signal)"), tr("Same pairs (noise)")}, cells);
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
    const QString name = QString::fromUtf8(analysis::designFieldName(field));
    return entries_->make(field, name,
        QStringLiteral("design_") + QString(name).replace(QLatin1Char(' '), QLatin1Char('_')), placeholder, parent);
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
    texts.alternatives = entries_->text(DesignField::Alternatives);
    texts.correct = entries_->text(DesignField::Correct);
    texts.trials = entries_->text(DesignField::Trials);
    texts.hits = entries_->text(DesignField::Hits);
    texts.misses = entries_->text(DesignField::Misses);
    texts.falseAlarms = entries_->text(DesignField::FalseAlarms);
    texts.correctRejections = entries_->text(DesignField::CorrectRejections);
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
    return entries_->entry(field);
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

void DesignInputs::showEntries(const analysis::DesignEntryAnalysis& entries)
{
    QStringList told = entries_->show(entries, designFieldOrder);
    const bool problems = !told.isEmpty();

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
    tell(message_, told, problems);
}

} // namespace varnelle::workbench
