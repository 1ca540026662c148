#include "workbench/plan/plan_inputs.h"

#include "workbench/common/entry_boxes.h"
#include "workbench/common/entry_mark.h"
#include "workbench/common/table_cells.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varnelle::workbench {

using analysis::PlanInputRole;

namespace {

// The plan's own inputs come after the list of plans and what to find.
constexpr int firstInputRow = 2;

const analysis::PlanKindEntry& kindOf(const std::string& id)
{
    const analysis::PlanKindEntry* kind = analysis::planKind(id);
    return kind ? *kind : analysis::planCatalogue().front();
}

} // namespace

PlanInputs::PlanInputs(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout;
    layout->addLayout(form_);

    kind_ = narrowList(this);
    kind_->setObjectName(QStringLiteral("planKind"));
    kind_->setAccessibleName(tr("What to plan"));
    for (const analysis::PlanKindEntry& kind : analysis::planCatalogue()) {
        kind_->addItem(fromLibrary(kind.listName), fromLibrary(kind.id));
        kind_->setItemData(kind_->count() - 1, fromLibrary(kind.summary), Qt::ToolTipRole);
    }
    explain(kind_,
        tr("What the study is to estimate or show: a sensitivity or specificity to within ± W, an area under the "
           "ROC curve, d′ of a yes–no task to within ± W, a forced-choice or discrimination design against "
           "chance, or two tests on the same people."));
    auto* kindLabel = new QLabel(tr("What to pla&n"), this);
    kindLabel->setBuddy(kind_);
    form_->addRow(kindLabel, kind_);

    find_ = narrowList(this);
    find_->setObjectName(QStringLiteral("planFind"));
    find_->setAccessibleName(tr("Find"));
    find_->addItem(tr("the number needed for a power"), QStringLiteral("count"));
    find_->addItem(tr("the power of a number"), QStringLiteral("power"));
    explain(find_,
        tr("Give the power wanted and find the fewest people or trials that reach it, or give a number and find "
           "the power it has."));
    findLabel_ = new QLabel(tr("F&ind"), this);
    findLabel_->setBuddy(find_);
    form_->addRow(findLabel_, find_);

    message_ = messageLine(QStringLiteral("planMessage"), this);
    layout->addWidget(message_);

    build();
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] {
        build();
        emit changed();
    });
    connect(find_, &QComboBox::currentIndexChanged, this, [this] {
        showRows();
        emit changed();
    });
}

std::string PlanInputs::kindId() const
{
    return kind_->currentData().toString().toStdString();
}

void PlanInputs::setKindId(const QString& id)
{
    kind_->setCurrentIndex(std::max(0, kind_->findData(id)));
}

bool PlanInputs::findsPower() const
{
    return find_->currentData().toString() == QLatin1String("power");
}

void PlanInputs::setFindsPower(bool power)
{
    find_->setCurrentIndex(power ? 1 : 0);
}

void PlanInputs::build()
{
    // The boxes of the plan before keep what was typed for when it comes back.
    inputs_.clear();
    marks_.clear();
    while (form_->rowCount() > firstInputRow)
        form_->removeRow(firstInputRow);

    const analysis::PlanKindEntry& kind = kindOf(kindId());
    const QString prefix = fromLibrary(kind.id) + QLatin1Char('/');
    QWidget* before = find_; // Tab goes on from the lists to the plan's boxes, made after the rest of the window
    for (const analysis::PlanInputEntry& entry : kind.inputs) {
        const QString option = fromLibrary(entry.option);
        const QString key = prefix + option;
        QWidget* control = nullptr;
        if (entry.role == PlanInputRole::Choice) {
            auto* list = narrowList(this);
            for (const std::string_view choice : entry.choices)
                list->addItem(fromLibrary(choice), fromLibrary(choice));
            list->setCurrentIndex(std::max(0, list->findData(kept_.value(key, fromLibrary(entry.preset)))));
            connect(list, &QComboBox::currentIndexChanged, this, [this, list, key, option] {
                kept_[key] = list->currentData().toString();
                if (option == QLatin1String("--design"))
                    showRows(); // m-AFC's alternatives and same–different's model
                emit changed();
            });
            control = list;
        } else {
            auto* box = new QLineEdit(kept_.value(key), this);
            if (entryFilter_)
                box->installEventFilter(entryFilter_);
            box->setPlaceholderText(
                entry.preset.empty() ? (entry.proportion ? tr("0 to 1 or %") : QString()) : fromLibrary(entry.preset));
            connect(box, &QLineEdit::textChanged, this, [this, key](const QString& text) {
                kept_[key] = text;
                emit changed();
            });
            control = box;
        }
        control->setObjectName(QStringLiteral("plan") + option.mid(2));
        control->setAccessibleName(fromLibrary(entry.label));
        explain(control, fromLibrary(entry.help) + QLatin1Char('.'));
        auto* label = new QLabel(fromLibrary(entry.label), this);
        label->setBuddy(control);
        form_->addRow(label, control);
        inputs_.insert(option, control);
        setTabOrder(before, control);
        before = control;
    }
    showRows();
    form_->setRowVisible(find_, kind.hasPower());
    tell(message_, {}, false);
}

void PlanInputs::showRows()
{
    const auto* design = qobject_cast<QComboBox*>(inputs_.value(QStringLiteral("--design")));
    const QString designName = design ? design->currentData().toString() : QString();
    for (const analysis::PlanInputEntry& entry : kindOf(kindId()).inputs) {
        QWidget* control = inputs_.value(fromLibrary(entry.option));
        bool shown = true;
        if (entry.role == PlanInputRole::Power)
            shown = !findsPower();
        else if (entry.role == PlanInputRole::Count)
            shown = findsPower();
        else if (entry.option == "--alternatives")
            shown = designName == QLatin1String("mafc");
        else if (entry.option == "--model")
            shown = designName == QLatin1String("same-different");
        form_->setRowVisible(control, shown);
    }
}

analysis::PlanTexts PlanInputs::texts() const
{
    analysis::PlanTexts texts;
    for (auto each = inputs_.cbegin(); each != inputs_.cend(); ++each) {
        if (!form_->isRowVisible(each.value()))
            continue; // hidden for the choices made: no input
        QString text;
        if (const auto* list = qobject_cast<QComboBox*>(each.value()))
            text = list->currentData().toString();
        else
            text = qobject_cast<QLineEdit*>(each.value())->text();
        if (!text.trimmed().isEmpty())
            texts[each.key().toStdString()] = text.toStdString();
    }
    return texts;
}

void PlanInputs::setEntryFilter(QObject* filter)
{
    entryFilter_ = filter;
    for (QWidget* control : std::as_const(inputs_))
        if (qobject_cast<QLineEdit*>(control))
            control->installEventFilter(filter);
}

QWidget* PlanInputs::input(const QString& option) const
{
    return inputs_.value(option);
}

void PlanInputs::showProblem(const QString& option, const QString& reason)
{
    for (auto each = inputs_.cbegin(); each != inputs_.cend(); ++each)
        if (auto* box = qobject_cast<QLineEdit*>(each.value())) {
            QAction*& mark = marks_[each.key()];
            markEntry(box, mark, each.key() == option ? reason : QString());
        }
    tell(message_, reason.isEmpty() ? QStringList() : QStringList{reason}, !reason.isEmpty());
}

} // namespace varnelle::workbench
