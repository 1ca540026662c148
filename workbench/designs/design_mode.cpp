#include "workbench/designs/design_mode.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/design_exports.h"
#include "analysis/numbers/number_format.h"
#include "workbench/common/export_files.h"
#include "workbench/common/shown_page_stack.h"
#include "workbench/common/table_cells.h"
#include "workbench/designs/design_inputs.h"
#include "workbench/designs/design_results.h"
#include "workbench/designs/psychometric_picture.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace varnelle::workbench {

using analysis::Design;

namespace {

const QString yesNo = QStringLiteral("yes-no");
const char* const choiceKey = "design/choice";
const char* const lastKey = "design/last";
const char* const alternativesKey = "design/alternatives";
const char* const modelKey = "design/model";
const char* const designCorrectionKey = "design/correction";
const char* const designConfidenceKey = "design/confidence";

} // namespace

DesignMode::DesignMode(QWidget* window)
    : Mode(window)
{
    choiceRow_ = new QWidget(window); // a child from the start, so that its margins are a child's
    auto* rowLayout = new QVBoxLayout(choiceRow_);
    QMargins margins = rowLayout->contentsMargins();
    margins.setBottom(0);
    rowLayout->setContentsMargins(margins);
    auto* form = new QFormLayout;
    rowLayout->addLayout(form);
    choice_ = new QComboBox(choiceRow_);
    choice_->setObjectName(QStringLiteral("design"));
    choice_->setAccessibleName(QStringLiteral("design"));
    choice_->addItem(tr("yes–no"), yesNo);
    choice_->setItemData(
        0, tr("Yes–no: hits, misses, false alarms and correct rejections, or the two rates."), Qt::ToolTipRole);
    for (const analysis::DesignEntry& design : analysis::designCatalogue()) {
        choice_->addItem(fromLibrary(design.listName), fromLibrary(design.id));
        choice_->setItemData(choice_->count() - 1, fromLibrary(design.task), Qt::ToolTipRole);
    }
    const QString about = tr("Yes–no, with every measure of the table of outcomes; or a forced-choice or "
                             "discrimination design, whose proportion correct gives d′.");
    choice_->setToolTip(about);
    choice_->setWhatsThis(about);
    choiceLabel_ = new QLabel(tr("Desi&gn"), choiceRow_);
    choiceLabel_->setBuddy(choice_);
    form->addRow(choiceLabel_, choice_);

    inputs_ = new DesignInputs;
    results_ = new DesignResults(window);
    inputsSide_ = makeInputsSide();
    resultsSide_ = makeResultsSide();
    alignLabels(0);

    connect(choice_, &QComboBox::currentIndexChanged, this, &DesignMode::follow);
    connect(inputs_, &DesignInputs::changed, this, &DesignMode::recompute);
}

QWidget* DesignMode::makeInputsSide()
{
    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inputs_);
    layout->addWidget(results_->labelledNotes());
    layout->addStretch(1);
    return side;
}

QWidget* DesignMode::makeResultsSide()
{
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("designPictures"));
    tabs_->setAccessibleName(tr("Pictures"));
    tabs_->addTab(new QWidget, tr("Psychometric functions")); // the picture is made when first shown
    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(results_->labelledTable());
    layout->addWidget(tabs_, 1);
    return side;
}

void DesignMode::alignLabels(int atLeast)
{
    const int width = std::max({atLeast, inputs_->labelWidth(), choiceLabel_->sizeHint().width()});
    choiceLabel_->setMinimumWidth(width);
    inputs_->setLabelWidth(width);
}

QWidget* DesignMode::withYesNo(QWidget* yesNoSide, Side side)
{
    // The list of designs lines up with the first row of yes–no's inputs below it.
    if (const auto* form = yesNoSide->findChild<QFormLayout*>(); form && side == Side::Inputs)
        if (const QLayoutItem* label = form->itemAt(0, QFormLayout::LabelRole); label && label->widget())
            alignLabels(label->widget()->sizeHint().width());
    auto* stack = new ShownPageStack;
    stack->addWidget(yesNoSide);
    stack->addWidget(side == Side::Inputs ? inputsSide_ : resultsSide_);
    sides_.push_back(stack);
    follow();
    return stack;
}

std::optional<Design> DesignMode::design() const
{
    const QString name = choice_->currentData().toString();
    if (name == yesNo)
        return std::nullopt;
    const auto named = analysis::designFromName(name.toStdString());
    return named ? std::optional(named->design) : std::nullopt;
}

void DesignMode::chooseYesNo()
{
    choice_->setCurrentIndex(0);
}

void DesignMode::chooseDesign()
{
    if (!isChosen())
        choice_->setCurrentIndex(std::max(0, choice_->findData(QString::fromLatin1(analysis::designName(last_)))));
}

void DesignMode::follow()
{
    const auto chosen = design();
    // The page on show alone sets the height, so that neither side scrolls
    // or is cut for the other.
    for (ShownPageStack* stack : sides_)
        stack->setCurrentIndex(chosen ? 1 : 0);
    if (chosen) {
        last_ = *chosen;
        inputs_->setDesign(*chosen); // and so the case is analysed again
        if (!picture_)
            QTimer::singleShot(0, this, [this] {
                if (isChosen())
                    picture();
            });
    }
    emit modeChanged(chosen.has_value());
    emit shownChanged();
}

void DesignMode::giveWay(const Mode&)
{
    chooseYesNo();
}

QList<QTableWidget*> DesignMode::tablesOnShow() const
{
    if (!isChosen())
        return {};
    return {results_->table()};
}

Picture* DesignMode::shownPicture()
{
    return isChosen() ? picture() : nullptr;
}

QString DesignMode::shownPictureName() const
{
    return tabs_->tabText(0);
}

bool DesignMode::exportShownPicture(const QString& path, QString* problem, const PngSize& size)
{
    return exportPicture(path, problem, size);
}

QList<ModeAction> DesignMode::menuEntries()
{
    auto* functions = new QAction(tr("Psychometric &functions"), this);
    connect(functions, &QAction::triggered, this, [this] { bringOnShow(); });
    return {{MenuPlace::Pictures, functions}};
}

void DesignMode::recompute()
{
    if (!isChosen()) {
        pictureOutOfDate_ = true;
        return;
    }
    entries_ = analysis::analyseDesignEntries(inputs_->texts());
    inputs_->showEntries(entries_);
    results_->show(entries_);
    pictureOutOfDate_ = true;
    if (picture_)
        drawPicture();
}

PsychometricPicture* DesignMode::picture()
{
    if (!picture_) {
        picture_ = new PsychometricPicture;
        auto* layout = new QVBoxLayout(tabs_->widget(0));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(picture_);
    }
    if (pictureOutOfDate_)
        drawPicture();
    return picture_;
}

void DesignMode::drawPicture()
{
    picture_->showDesign(entries_, inputs_->message()->text());
    pictureOutOfDate_ = false;
}

std::optional<std::string> DesignMode::resultText(ResultFormat format, QString* whyNot) const
{
    if (!isChosen()) {
        if (whyNot)
            *whyNot = tr("There are no design results: yes–no is chosen.");
        return std::nullopt;
    }
    if (cannotWrite(entries_.result && entries_.input, entries_.hasProblems(), inputs_->message()->text(), whyNot))
        return std::nullopt;
    return analysis::designExport(*entries_.input, *entries_.result, format);
}

bool DesignMode::exportPicture(const QString& path, QString* problem, const PngSize& size)
{
    const PsychometricPicture* view = picture();
    PsychometricPicture fresh;
    fresh.showDesign(entries_, inputs_->message()->text());
    return writePicture(path, pictureFile(path, *view, fresh, size), problem);
}

QString DesignMode::suggestedName(const QString& what) const
{
    QStringList parts{what};
    const auto chosen = design();
    const auto& input = entries_.input;
    if (!chosen)
        return fileNamePart(what);
    const auto number = [](double value) { return QString::fromStdString(analysis::shortestText(value)); };
    parts << (input && input->alternatives ? QStringLiteral("%1afc").arg(number(*input->alternatives))
                                           : QString::fromLatin1(analysis::designName(*chosen)));
    if (input) {
        if (input->model)
            parts << QString::fromLatin1(analysis::modelName(*input->model));
        if (input->proportionCorrect)
            parts << QStringLiteral("pc%1").arg(number(*input->proportionCorrect));
        for (const auto& value :
            {input->correct, input->trials, input->hits, input->misses, input->falseAlarms, input->correctRejections})
            if (value)
                parts << number(*value);
    }
    return fileNamePart(parts.join(QLatin1Char('-')));
}

void DesignMode::restoreSettings()
{
    const QSettings settings;
    DesignInputs::Choices choices;
    choices.alternatives = settings.value(alternativesKey).toString();
    choices.model = settings.value(modelKey, QStringLiteral("independent")).toString();
    choices.correction = settings.value(designCorrectionKey, QStringLiteral("none")).toString();
    choices.confidence = settings.value(designConfidenceKey, QStringLiteral("0.95")).toString();
    inputs_->setChoices(choices);
    const auto last = analysis::designFromName(settings.value(lastKey).toString().toStdString());
    if (last)
        last_ = last->design;
    choice_->setCurrentIndex(std::max(0, choice_->findData(settings.value(choiceKey, yesNo).toString())));
}

void DesignMode::saveSettings() const
{
    QSettings settings;
    settings.setValue(choiceKey, choice_->currentData().toString());
    settings.setValue(lastKey, QString::fromLatin1(analysis::designName(last_)));
    const DesignInputs::Choices choices = inputs_->choices();
    settings.setValue(alternativesKey, choices.alternatives);
    settings.setValue(modelKey, choices.model);
    settings.setValue(designCorrectionKey, choices.correction);
    settings.setValue(designConfidenceKey, choices.confidence);
}

} // namespace varnelle::workbench
