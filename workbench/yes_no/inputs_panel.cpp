#include "workbench/yes_no/inputs_panel.h"

#include "analysis/two_by_two/entry_analysis.h"
#include "workbench/common/shown_page_stack.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varnelle::workbench {

using analysis::Field;

namespace {

// The order in which problems are told, as the entries stand on the screen.
const Field fieldOrder[] = {Field::Hits, Field::Misses, Field::FalseAlarms, Field::CorrectRejections, Field::HitRate,
    Field::FalseAlarmRate, Field::SignalTrials, Field::NoiseTrials, Field::BaseRate, Field::Correction,
    Field::Confidence, Field::IntervalMethod, Field::Whole};

} // namespace

InputsPanel::InputsPanel(QWidget* parent)
    : QWidget(parent)
    , entries_(new EntryBoxes<Field>(this))
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    kind_ = narrowList(this);
    kind_->addItems({tr("counts (2×2 table)"), tr("rates")});
    kind_->setObjectName(QStringLiteral("dataKind"));
    kind_->setAccessibleName(QStringLiteral("data given as"));
    explain(kind_,
        tr("Counts: the four cells of the table of outcomes. Rates: the hit and false alarm rates, with "
           "the numbers of trials behind them if known (they give the intervals)."));
    top->addRow(tr("Data gi&ven as"), kind_);
    layout->addLayout(top);

    pages_ = new ShownPageStack(this);
    pages_->addWidget(makeCounts());
    pages_->addWidget(makeRates());
    layout->addWidget(pages_);
    layout->addWidget(makeChoices());

    message_ = messageLine(QStringLiteral("message"), this);
    layout->addWidget(message_);
    layout->addStretch();

    connect(kind_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The page that comes back lost its marks with the other's entries.
        pages_->setCurrentIndex(index); // as tall as the page on show, not as the tallest
        emit changed();
    });
    connect(entries_, &EntryBoxesBase::changed, this, &InputsPanel::changed);
    connect(correction_, &QComboBox::currentIndexChanged, this, &InputsPanel::changed);
    connect(interval_, &QComboBox::currentIndexChanged, this, &InputsPanel::changed);
}

QWidget* InputsPanel::makeCounts()
{
    // As in the table of outcomes: a row for what was there, a column for
    // what the test said; each cell in both vocabularies.
    auto* page = new QWidget;
    const QString count = tr("count");
    layOutCounts(page,
        {tr("test positive"), tr("test negative"), tr("Signal (condition present)"), tr("Noise (condition absent)")},
        {{
            {tr("H&its\n(true positives)"), makeEntry(Field::Hits, count, page)},
            {tr("&Misses\n(false negatives)"), makeEntry(Field::Misses, count, page)},
            {tr("F&alse alarms\n(false positives)"), makeEntry(Field::FalseAlarms, count, page)},
            {tr("&Correct rejections\n(true negatives)"), makeEntry(Field::CorrectRejections, count, page)},
        }});
    return page;
}

QWidget* InputsPanel::makeRates()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    const struct {
        Field field;
        QString label;
        QString placeholder;
    } rows[] = {
        {Field::HitRate, tr("H&it rate"), tr("0 to 1")},
        {Field::FalseAlarmRate, tr("F&alse alarm rate"), tr("0 to 1")},
        {Field::SignalTrials, tr("&Signal trials"), tr("optional")},
        {Field::NoiseTrials, tr("&Noise trials"), tr("optional")},
    };
    for (const auto& row : rows) {
        QLineEdit* box = makeEntry(row.field, row.placeholder, page);
        auto* label = new QLabel(row.label, page);
        label->setBuddy(box);
        form->addRow(label, box);
    }
    return page;
}

QWidget* InputsPanel::makeChoices()
{
    auto* choices = new QWidget(this);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    const auto labelled = [choices](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, choices);
        label->setBuddy(buddy);
        return label;
    };

    QLineEdit* baseRate = makeEntry(Field::BaseRate, tr("optional"), choices);
    explain(baseRate,
        tr("How common the condition is among those tested, from 0 to 1 or as a percent. The "
           "predictive values and the 1,000 people need it; nothing else does."));
    form->addRow(labelled(tr("&Base rate"), baseRate), entries_->withReading(Field::BaseRate, baseRate, choices));

    correction_ = narrowList(choices);
    correction_->addItem(tr("none"), QStringLiteral("none"));
    correction_->addItem(tr("log-linear (Hautus 1995)"), QStringLiteral("loglinear"));
    correction_->addItem(tr("1/(2N) (Macmillan and Kaplan 1985)"), QStringLiteral("half"));
    correction_->setAccessibleName(QString::fromUtf8(analysis::fieldName(Field::Correction)));
    explain(correction_,
        tr("How rates of 0 and 1, which make d′ infinite, are moved for d′, c, β, A′ and B″. "
           "Log-linear adds 0.5 to each count and 1 to each number of trials; 1/(2N) moves only a "
           "rate of 0 or 1. Sensitivity, specificity and the rest always use the raw rates."));
    form->addRow(labelled(tr("Correc&tion"), correction_), correction_);

    QLineEdit* confidence = makeEntry(Field::Confidence, tr("0.95 or 95 %"), choices);
    confidence->setText(QStringLiteral("0.95"));
    explain(confidence, tr("The level of every interval, from 0 to 1 or as a percent: 0.95 or 95 %."));
    form->addRow(
        labelled(tr("Confi&dence"), confidence), entries_->withReading(Field::Confidence, confidence, choices));

    interval_ = narrowList(choices);
    interval_->addItem(tr("Wilson score"), QStringLiteral("wilson"));
    interval_->addItem(tr("exact (Clopper–Pearson)"), QStringLiteral("exact"));
    interval_->setAccessibleName(QString::fromUtf8(analysis::fieldName(Field::IntervalMethod)));
    explain(interval_,
        tr("How the intervals of sensitivity, specificity and accuracy are found: the Wilson score "
           "interval or the exact Clopper–Pearson interval (Newcombe 1998)."));
    form->addRow(labelled(tr("Interva&l method"), interval_), interval_);
    return choices;
}

QLineEdit* InputsPanel::makeEntry(Field field, const QString& placeholder, QWidget* parent)
{
    const QString name = QString::fromUtf8(analysis::fieldName(field));
    return entries_->make(field, name, QString(name).replace(QLatin1Char(' '), QLatin1Char('_')), placeholder, parent);
}

bool InputsPanel::showsCounts() const
{
    return kind_->currentIndex() == 0;
}

analysis::CaseTexts InputsPanel::caseTexts() const
{
    analysis::CaseTexts texts;
    if (showsCounts()) {
        texts.kind = analysis::CaseTexts::Kind::Counts;
        texts.hits = entries_->text(Field::Hits);
        texts.misses = entries_->text(Field::Misses);
        texts.falseAlarms = entries_->text(Field::FalseAlarms);
        texts.correctRejections = entries_->text(Field::CorrectRejections);
    } else {
        texts.kind = analysis::CaseTexts::Kind::Rates;
        texts.hitRate = entries_->text(Field::HitRate);
        texts.falseAlarmRate = entries_->text(Field::FalseAlarmRate);
        texts.signalTrials = entries_->text(Field::SignalTrials);
        texts.noiseTrials = entries_->text(Field::NoiseTrials);
    }
    texts.baseRate = entries_->text(Field::BaseRate);
    return texts;
}

analysis::OptionTexts InputsPanel::optionTexts() const
{
    analysis::OptionTexts options;
    options.correction = correction_->currentData().toString().toStdString();
    options.interval = interval_->currentData().toString().toStdString();
    options.confidence = entry(Field::Confidence)->text().toStdString();
    return options;
}

void InputsPanel::setCase(const analysis::CaseTexts& texts)
{
    const bool counts = texts.kind == analysis::CaseTexts::Kind::Counts ||
        (texts.kind == analysis::CaseTexts::Kind::Either && !texts.hitRate && !texts.falseAlarmRate);
    {
        const QSignalBlocker quiet(this); // one change for the whole case
        kind_->setCurrentIndex(counts ? 0 : 1);
        const auto put = [this](Field field, const std::optional<std::string>& text) {
            entry(field)->setText(QString::fromStdString(text.value_or(std::string())));
            entries_->setTouched(field, true); // a row's empty cell is missing, not yet to be typed
        };
        put(Field::Hits, texts.hits);
        put(Field::Misses, texts.misses);
        put(Field::FalseAlarms, texts.falseAlarms);
        put(Field::CorrectRejections, texts.correctRejections);
        put(Field::HitRate, texts.hitRate);
        put(Field::FalseAlarmRate, texts.falseAlarmRate);
        put(Field::SignalTrials, texts.signalTrials);
        put(Field::NoiseTrials, texts.noiseTrials);
        put(Field::BaseRate, texts.baseRate);
    }
    emit changed();
}

void InputsPanel::clearCase()
{
    {
        const QSignalBlocker quiet(this);
        entries_->forEach([this](Field field, QLineEdit* box) {
            if (field != Field::Confidence) {
                box->clear();
                entries_->setTouched(field, false);
            }
        });
    }
    emit changed();
}

void InputsPanel::setOptionTexts(const analysis::OptionTexts& options)
{
    {
        const QSignalBlocker quiet(this);
        const int correction = correction_->findData(QString::fromStdString(options.correction));
        correction_->setCurrentIndex(std::max(0, correction));
        const int interval = interval_->findData(QString::fromStdString(options.interval));
        interval_->setCurrentIndex(std::max(0, interval));
        entry(Field::Confidence)->setText(QString::fromStdString(options.confidence));
    }
    emit changed();
}

int InputsPanel::addKind(const QString& name, QWidget* page, const QString& explanation)
{
    const QSignalBlocker quiet(kind_);
    kind_->addItem(name);
    explain(kind_, kind_->toolTip() + QLatin1Char(' ') + explanation);
    page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    pages_->addWidget(page);
    return kind_->count() - 1;
}

void InputsPanel::setTableChoicesEnabled(bool enabled)
{
    correction_->setEnabled(enabled);
    interval_->setEnabled(enabled);
}

void InputsPanel::setTwoByTwoChoicesEnabled(bool enabled)
{
    entry(analysis::Field::BaseRate)->setEnabled(enabled);
    setTableChoicesEnabled(enabled);
}

void InputsPanel::setCorrectionEnabled(bool enabled)
{
    correction_->setEnabled(enabled);
}

std::optional<std::string> InputsPanel::baseRateText() const
{
    return entries_->text(Field::BaseRate);
}

void InputsPanel::markBaseRate(const QString& problem, const std::string& readAs)
{
    entries_->showField(Field::BaseRate, problem, readAs);
}

int InputsPanel::kind() const
{
    return kind_->currentIndex();
}

void InputsPanel::setKind(int kind)
{
    kind_->setCurrentIndex(kind);
}

QLineEdit* InputsPanel::entry(Field field) const
{
    return entries_->entry(field);
}

void InputsPanel::showEntries(const analysis::EntryAnalysis& entries)
{
    QStringList told = entries_->show(entries, fieldOrder);
    const bool problems = !told.isEmpty();

    if (told.isEmpty() && !entries.result && kind() <= 1) // a further kind says what to type on its own page
        told << (showsCounts() ? tr("Type the four counts of the table; every measure follows as you type. The "
                                    "base rate is optional.")
                               : tr("Type the hit rate and the false alarm rate; their numbers of trials give the "
                                    "intervals."));
    tell(message_, told, problems);
}

} // namespace varnelle::workbench
