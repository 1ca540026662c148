#include "workbench/paired/paired_inputs.h"

#include "workbench/common/table_cells.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varnelle::workbench {

using analysis::PairedField;

namespace {

constexpr PairedField withFields[] = {
    PairedField::WithBoth, PairedField::WithAOnly, PairedField::WithBOnly, PairedField::WithNeither};
constexpr PairedField withoutFields[] = {
    PairedField::WithoutBoth, PairedField::WithoutAOnly, PairedField::WithoutBOnly, PairedField::WithoutNeither};

// The order in which problems are told, as the entries stand on the screen;
// the base rate's entry is yes–no's, below, and the confidence is told there.
constexpr PairedField pairedFieldOrder[] = {PairedField::WithBoth, PairedField::WithAOnly, PairedField::WithBOnly,
    PairedField::WithNeither, PairedField::WithoutBoth, PairedField::WithoutAOnly, PairedField::WithoutBOnly,
    PairedField::WithoutNeither, PairedField::BaseRate, PairedField::Whole};

} // namespace

PairedInputs::PairedInputs(QWidget* parent)
    : QWidget(parent)
    , entries_(new EntryBoxes<PairedField>(this))
{
    setObjectName(QStringLiteral("pairedInputs"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first entry of each group takes its heading's access key: the
    // eight short labels have too few letters of their own to share out.
    layout->addWidget(makeGroup(tr("&With the condition"), withFields,
        tr("Among the people with the condition, a positive result is a true positive: these give each test's "
           "sensitivity.")));
    layout->addWidget(makeGroup(tr("With&out the condition"), withoutFields,
        tr("Among the people without the condition, a positive result is a false positive: these give each "
           "test's specificity.")));
    message_ = messageLine(QStringLiteral("pairedMessage"), this);
    layout->addWidget(message_);
    connect(entries_, &EntryBoxesBase::changed, this, &PairedInputs::changed);
}

QWidget* PairedInputs::makeGroup(const QString& heading, const PairedField (&fields)[4], const QString& groupAbout)
{
    // As the paired table is printed: A's result across, B's down.
    auto* group = new QWidget(this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* title = tableHeading(heading, Qt::AlignLeft, group);
    grid->addWidget(title, 0, 0, 1, 2);
    const struct {
        QString label;
        QString about;
    } cells[] = {
        {tr("Both positive"), tr("Positive on both tests.")},
        {tr("A only"), tr("Positive on test A and negative on test B.")},
        {tr("B only"), tr("Positive on test B and negative on test A.")},
        {tr("Neither"), tr("Negative on both tests.")},
    };
    for (int at = 0; at < 4; ++at) {
        const PairedField field = fields[at];
        const std::string_view fieldName = analysis::pairedFieldName(field);
        const QString name = fromLibrary(fieldName);
        QString objectName = QStringLiteral("paired_") + name;
        objectName.replace(QStringLiteral(", "), QStringLiteral("_")).replace(QLatin1Char(' '), QLatin1Char('_'));
        QLineEdit* box = entries_->make(field, name, objectName, tr("count"), group);
        explain(box,
            cells[at].about + QLatin1Char(' ') + groupAbout + QLatin1Char(' ') + tr("Give 0 where there is none."));
        auto* label = new QLabel(cells[at].label, group);
        label->setBuddy(box);
        if (at == 0)
            title->setBuddy(box);
        const int row = 1 + (at / 2) * 2;
        const int column = at % 2;
        grid->addWidget(label, row, column, Qt::AlignBottom);
        grid->addWidget(box, row + 1, column);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return group;
}

void PairedInputs::readCounts(analysis::PairedEntryTexts& texts) const
{
    for (std::size_t at = 0; at < 4; ++at) {
        texts.with[at] = entries_->text(withFields[at]);
        texts.without[at] = entries_->text(withoutFields[at]);
    }
}

QLineEdit* PairedInputs::entry(PairedField field) const
{
    return entries_->entry(field);
}

void PairedInputs::showEntries(const analysis::PairedEntryAnalysis& entries)
{
    QStringList told = entries_->show(entries, pairedFieldOrder);
    const bool problems = !told.isEmpty();
    if (told.isEmpty() && !entries.analysis)
        told << tr("Type the eight counts: how many were positive on both tests, on A only, on B only and on "
                   "neither, among those with the condition and those without; every measure follows as you type.");
    tell(message_, told, problems);
}

} // namespace varnelle::workbench
