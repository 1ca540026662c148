#include "workbench/paired/paired_mode.h"

#include "analysis/numbers/number_format.h"
#include "analysis/paired/paired_exports.h"
#include "workbench/common/data_kinds.h"
#include "workbench/common/export_files.h"
#include "workbench/paired/paired_inputs.h"
#include "workbench/paired/paired_results.h"
#include "workbench/paired/paired_roc_picture.h"

#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace varnelle::workbench {

PairedMode::PairedMode(DataKinds* kinds, QWidget* yesNoRates, QWidget* window)
    : Mode(window)
    , kinds_(kinds)
    , yesNoRates_(yesNoRates)
    , window_(window)
{
    inputs_ = new PairedInputs;
    kind_ = kinds_->addKind(tr("paired tests"), inputs_,
        tr("Paired tests: two binary tests done on the same people, counted by which of them were positive, "
           "among those with the condition and those without."));
    results_ = new PairedResults(window);
    results_->labelledTables()->setVisible(false);
    tabs_ = new QTabWidget(window); // the window's until it takes its place beside the other pictures
    tabs_->setObjectName(QStringLiteral("pairedPictures"));
    tabs_->setAccessibleName(tr("Pictures of the paired tests"));
    tabs_->addTab(new QWidget, tr("Tests in ROC space")); // the picture is made when first shown
    connect(inputs_, &PairedInputs::changed, this, &PairedMode::changed);
}

bool PairedMode::isChosen() const
{
    return kinds_->kind() == kind_;
}

void PairedMode::choose()
{
    kinds_->setKind(kind_);
}

QWidget* PairedMode::withTables(QWidget* others)
{
    otherTables_ = others;
    tables_ = new QWidget;
    tables_->setObjectName(QStringLiteral("pairedOrOtherTables"));
    auto* layout = new QVBoxLayout(tables_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(results_->labelledTables());
    layout->addWidget(others);
    tables_->setMaximumHeight(others->maximumHeight());
    return tables_;
}

QWidget* PairedMode::withPictures(QWidget* others)
{
    auto* pictures = new QStackedWidget;
    pictures->addWidget(others);
    pictures->addWidget(tabs_);
    pictures_ = pictures;
    return pictures;
}

int PairedMode::tablesHeight() const
{
    return tables_ ? tables_->maximumHeight() : 0;
}

PairedRocPicture* PairedMode::picture()
{
    if (!tabs_)
        return nullptr;
    if (!picture_) {
        picture_ = new PairedRocPicture;
        auto* layout = new QVBoxLayout(tabs_->widget(0));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(picture_);
        pictureOutOfDate_ = true;
    }
    if (pictureOutOfDate_)
        drawPicture();
    return picture_;
}

void PairedMode::drawPicture()
{
    picture_->showPaired(entries_.analysis ? &*entries_.analysis : nullptr, whyNoResults());
    pictureOutOfDate_ = false;
}

QString PairedMode::whyNoResults() const
{
    // What its own line says, as the person sees it; the confidence is told beside its entry.
    return inputs_->message()->text();
}

void PairedMode::follow(const analysis::OptionTexts& options)
{
    if (isChosen()) {
        analysis::PairedEntryTexts texts;
        inputs_->readCounts(texts);
        texts.baseRate = kinds_->baseRateText();
        texts.confidence = options.confidence;
        texts.interval = options.interval;
        entries_ = analysis::analysePairedEntries(texts);
        inputs_->showEntries(entries_);
        const auto baseRate = entries_.problems.find(analysis::PairedField::BaseRate);
        const auto readAs = entries_.readAs.find(analysis::PairedField::BaseRate);
        kinds_->markBaseRate(
            baseRate == entries_.problems.end() ? QString() : QString::fromStdString(baseRate->second.message),
            readAs == entries_.readAs.end() ? std::string() : readAs->second);
        results_->show(entries_.analysis ? &*entries_.analysis : nullptr, entries_.intervals, whyNoResults());
        pictureOutOfDate_ = true;
        if (picture_ && isOnShow())
            drawPicture();
    }
    showParts();
}

void PairedMode::showParts()
{
    const bool chosen = isChosen();
    if (chosen) {
        // Counts and rates set these as their own; here the others have had their say.
        yesNoRates_->setVisible(false);
        kinds_->setCorrectionEnabled(false);
    }
    results_->labelledTables()->setVisible(chosen);
    if (!chosen)
        results_->labelledNotes()->setVisible(false);
    else
        results_->labelledNotes()->setVisible(!results_->notes()->text().isEmpty());
    if (otherTables_)
        otherTables_->setVisible(!chosen);
    if (pictures_)
        pictures_->setCurrentIndex(chosen ? 1 : 0);
    if (tables_) {
        const int height = chosen ? results_->tablesHeight() : otherTables_->maximumHeight();
        if (tables_->maximumHeight() != height) {
            tables_->setMaximumHeight(height);
            emit tablesResized();
        }
    }
    updateMenuEntries();
    if (chosen == shown_)
        return;
    shown_ = chosen;
    emit shownChanged();
}

bool PairedMode::isOnShow() const
{
    return results_->labelledTables()->isVisibleTo(window_);
}

void PairedMode::comeOnShow()
{
    if (!isChosen())
        choose();
}

QList<QTableWidget*> PairedMode::tablesOnShow() const
{
    if (!isOnShow())
        return {};
    return {results_->measures(), results_->tests()};
}

std::optional<std::string> PairedMode::resultText(ResultFormat format, QString* whyNot) const
{
    QString told = whyNoResults();
    if (const auto confidence = entries_.problems.find(analysis::PairedField::Confidence);
        confidence != entries_.problems.end())
        told += (told.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromStdString(confidence->second.message);
    if (cannotWrite(entries_.analysis.has_value(), entries_.hasProblems(), told, whyNot))
        return std::nullopt;
    return analysis::pairedExport(*entries_.analysis, format);
}

QString PairedMode::exportTitle(ResultFormat) const
{
    return tr("Export the paired results");
}

QString PairedMode::exportStem(ResultFormat) const
{
    return QStringLiteral("paired");
}

QString PairedMode::suggestedName(const QString& what) const
{
    QString data;
    if (const auto& analysis = entries_.analysis) {
        QStringList counts{QStringLiteral("paired")};
        for (const analysis::PairedOutcomes& o : {analysis->study.with, analysis->study.without})
            for (const double count : {o.both, o.firstOnly, o.secondOnly, o.neither})
                counts << QString::fromStdString(analysis::shortestText(count));
        data = counts.join(QLatin1Char('-'));
        if (analysis->options.baseRate)
            data += QStringLiteral("-br%1").arg(
                QString::fromStdString(analysis::shortestText(*analysis->options.baseRate)));
    }
    return fileNamePart(data.isEmpty() ? what : what + QLatin1Char('-') + data);
}

Picture* PairedMode::shownPicture()
{
    return isOnShow() ? picture() : nullptr;
}

QString PairedMode::shownPictureName() const
{
    return tabs_ ? tabs_->tabText(tabs_->currentIndex()) : QString();
}

bool PairedMode::exportShownPicture(const QString& path, QString* problem, const PngSize& size)
{
    if (!shownPicture()) {
        if (problem)
            *problem = tr("There is no picture of paired tests on show.");
        return false;
    }
    PairedRocPicture fresh;
    fresh.showPaired(entries_.analysis ? &*entries_.analysis : nullptr, whyNoResults());
    return writePicture(path, pictureFile(path, *picture_, fresh, size), problem);
}

QList<ModeAction> PairedMode::menuEntries()
{
    auto* action = new QAction(tr("&Tests in ROC space"), this);
    action->setObjectName(QStringLiteral("pairedPicture"));
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+7")));
    connect(action, &QAction::triggered, this, [this] {
        bringOnShow();
        tabs_->setCurrentIndex(0);
    });
    return {{MenuPlace::Pictures, action}};
}

} // namespace varnelle::workbench
