#include "workbench/yes_no/yes_no_mode.h"

#include "analysis/numbers/number_format.h"
#include "analysis/two_by_two/result_exports.h"
#include "workbench/yes_no/batch_navigator.h"
#include "workbench/yes_no/distributions_picture.h"
#include "workbench/yes_no/icon_array_picture.h"
#include "workbench/yes_no/inputs_panel.h"
#include "workbench/yes_no/predictive_values_picture.h"
#include "workbench/yes_no/results_panel.h"
#include "workbench/yes_no/roc_picture.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace varnelle::workbench {

namespace {

const char* const correctionKey = "analysis/correction";
const char* const confidenceKey = "analysis/confidence";
const char* const intervalKey = "analysis/interval";
constexpr int ownKinds = 2; // counts and rates come first in the inputs' list

} // namespace

YesNoMode::YesNoMode(InputsPanel* inputs, ResultsPanel* results, QWidget* window)
    : Mode(window)
    , inputs_(inputs)
    , results_(results)
    , window_(window)
{
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("pictures"));
    tabs_->setAccessibleName(tr("Pictures"));
    // Ctrl+Tab moves between the tabs; their names keep the window's access keys free.
    const QString names[] = {tr("Distributions"), tr("ROC space"), tr("Predictive values"), tr("1,000 people")};
    for (const QString& name : names)
        tabs_->addTab(new QWidget, name); // each picture is made when its tab is first shown
    connect(tabs_, &QTabWidget::currentChanged, this, &YesNoMode::redrawShownPicture);
    connect(inputs_, &InputsPanel::changed, this, [this] {
        if (inputs_->kind() < ownKinds)
            ownKind_ = inputs_->kind();
    });
}

void YesNoMode::setCaseSource(std::function<std::optional<analysis::CaseTexts>(const analysis::CaseTexts&)> source)
{
    caseSource_ = std::move(source);
}

std::unique_ptr<Picture> YesNoMode::makePicture(PictureIndex index) const
{
    switch (index) {
    case Distributions:
        return std::make_unique<DistributionsPicture>();
    case Roc:
        return std::make_unique<RocPicture>();
    case PredictiveValues: {
        auto made = std::make_unique<PredictiveValuesPicture>();
        if (logarithmicChosen_)
            made->setScale(logarithmic_->isChecked() ? PredictiveValuesPicture::Scale::Logarithmic
                                                     : PredictiveValuesPicture::Scale::Linear);
        return made;
    }
    default:
        return std::make_unique<IconArrayPicture>();
    }
}

Picture* YesNoMode::picture(PictureIndex index)
{
    const auto at = static_cast<std::size_t>(index);
    Picture*& made = pictures_.at(at);
    if (!made) {
        made = makePicture(index).release();
        auto* layout = new QVBoxLayout(tabs_->widget(index));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(made);
        outOfDate_.at(at) = true;
    }
    if (outOfDate_.at(at)) {
        made->showResult(current() ? &*current() : nullptr, inputs_->message()->text());
        outOfDate_.at(at) = false;
    }
    return made;
}

void YesNoMode::redrawShownPicture()
{
    const int index = tabs_->currentIndex();
    if (index >= 0 && index < PictureCount)
        picture(static_cast<PictureIndex>(index));
}

void YesNoMode::recompute()
{
    const analysis::CaseTexts typed = inputs_->caseTexts();
    const analysis::OptionTexts options = inputs_->optionTexts();
    const auto texts = caseSource_ ? caseSource_(typed) : std::optional(typed);
    entries_ = texts ? analysis::analyseEntries(*texts, options) : analysis::analyseOptionEntries(options);
    inputs_->showEntries(entries_);
    results_->show(entries_);
    emit analysed();
    if (!logarithmicChosen_ && logarithmic_)
        logarithmic_->setChecked(
            PredictiveValuesPicture::logarithmicFor(current() ? current()->input.baseRate : std::nullopt));
    // Only the picture on show is drawn at each keystroke; the others when
    // they are next shown or asked for.
    for (std::size_t index = 0; index < pictures_.size(); ++index)
        outOfDate_.at(index) = true;
    if (tabs_->currentIndex() < PictureCount && pictures_.at(static_cast<std::size_t>(tabs_->currentIndex())))
        redrawShownPicture();
}

bool YesNoMode::isOnShow() const
{
    return results_->labelledMeasures()->isVisibleTo(window_);
}

void YesNoMode::comeOnShow()
{
    // Still hidden once the others gave way: graded data are chosen in the
    // inputs' list, and the kind of yes–no data chosen last takes their place.
    if (!isOnShow())
        inputs_->setKind(ownKind_);
    redrawShownPicture();
}

QList<QTableWidget*> YesNoMode::tablesOnShow() const
{
    if (!isOnShow())
        return {};
    return {results_->measures()};
}

std::optional<std::string> YesNoMode::resultText(ResultFormat format, QString* whyNot) const
{
    if (cannotWrite(current().has_value(), entries_.hasProblems(), inputs_->message()->text(), whyNot))
        return std::nullopt;
    return analysis::caseExport(*current(), format);
}

QString YesNoMode::suggestedName(const QString& what) const
{
    QString data;
    if (batch_ && batch_->row() >= 0 && !batch_->edited()) {
        data = QStringLiteral("%1-row%2").arg(QFileInfo(batch_->fileName()).completeBaseName()).arg(batch_->row() + 1);
    } else if (const auto& result = current()) {
        const auto number = [](double value) { return QString::fromStdString(analysis::shortestText(value)); };
        if (const auto* counts = std::get_if<analysis::Counts>(&result->input.observations))
            data = QStringLiteral("%1-%2-%3-%4")
                       .arg(number(counts->hits), number(counts->misses), number(counts->falseAlarms),
                           number(counts->correctRejections));
        else if (const auto* rates = std::get_if<analysis::Rates>(&result->input.observations))
            data = QStringLiteral("h%1-f%2").arg(number(rates->hitRate), number(rates->falseAlarmRate));
        if (result->input.baseRate)
            data += QStringLiteral("-br%1").arg(number(*result->input.baseRate));
    }
    return fileNamePart(data.isEmpty() ? what : what + QLatin1Char('-') + data);
}

Picture* YesNoMode::shownPicture()
{
    const int index = tabs_->currentIndex();
    if (!isOnShow() || index < 0 || index >= PictureCount)
        return nullptr;
    return picture(static_cast<PictureIndex>(index));
}

QString YesNoMode::shownPictureName() const
{
    return tabs_->tabText(tabs_->currentIndex());
}

bool YesNoMode::exportShownPicture(const QString& path, QString* problem, const PngSize& size)
{
    const int index = tabs_->currentIndex();
    if (index < 0 || index >= PictureCount) {
        if (problem)
            *problem = tr("There is no picture of yes–no on show.");
        return false;
    }
    return exportPicture(static_cast<PictureIndex>(index), path, problem, size);
}

bool YesNoMode::exportPicture(PictureIndex index, const QString& path, QString* problem, const PngSize& size)
{
    const Picture* view = picture(index);
    const std::unique_ptr<Picture> fresh = makePicture(index);
    fresh->showResult(current() ? &*current() : nullptr, inputs_->message()->text());
    return writePicture(path, pictureFile(path, *view, *fresh, size), problem);
}

QList<ModeAction> YesNoMode::menuEntries()
{
    QList<ModeAction> entries;
    const QString items[] = {tr("&Distributions"), tr("&ROC space"), tr("Predictive &values"), tr("&1,000 people")};
    for (int index = 0; index < PictureCount; ++index) {
        auto* action = new QAction(items[index], this);
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(index + 1)));
        connect(action, &QAction::triggered, this, [this, index] {
            bringOnShow();
            tabs_->setCurrentIndex(index);
        });
        entries.append({MenuPlace::Pictures, action});
    }
    logarithmic_ = new QAction(tr("&Logarithmic base-rate axis"), this);
    logarithmic_->setObjectName(QStringLiteral("logarithmic"));
    logarithmic_->setCheckable(true);
    logarithmic_->setChecked(
        PredictiveValuesPicture::logarithmicFor(current() ? current()->input.baseRate : std::nullopt));
    connect(logarithmic_, &QAction::triggered, this, [this](bool checked) {
        logarithmicChosen_ = true; // the person's choice holds from now on
        if (auto* values = qobject_cast<PredictiveValuesPicture*>(pictures_.at(PredictiveValues)))
            values->setScale(
                checked ? PredictiveValuesPicture::Scale::Logarithmic : PredictiveValuesPicture::Scale::Linear);
        bringOnShow();
        tabs_->setCurrentIndex(PredictiveValues);
    });
    entries.append({MenuPlace::PictureOptions, logarithmic_});
    return entries;
}

void YesNoMode::restoreSettings()
{
    const QSettings settings;
    analysis::OptionTexts options;
    options.correction = settings.value(correctionKey, QStringLiteral("none")).toString().toStdString();
    options.confidence = settings.value(confidenceKey, QStringLiteral("0.95")).toString().toStdString();
    options.interval = settings.value(intervalKey, QStringLiteral("wilson")).toString().toStdString();
    inputs_->setOptionTexts(options);
}

void YesNoMode::saveSettings() const
{
    QSettings settings;
    const analysis::OptionTexts options = inputs_->optionTexts();
    settings.setValue(correctionKey, QString::fromStdString(options.correction));
    settings.setValue(confidenceKey, QString::fromStdString(options.confidence));
    settings.setValue(intervalKey, QString::fromStdString(options.interval));
}

} // namespace varnelle::workbench
