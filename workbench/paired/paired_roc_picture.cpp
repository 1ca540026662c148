#include "workbench/paired/paired_roc_picture.h"

#include "analysis/numbers/number_format.h"
#include "analysis/paired/paired_analysis.h"
#include "workbench/common/table_cells.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

namespace varnelle::workbench {

namespace {

constexpr qreal testMarkerSize = 12;

} // namespace

PairedRocPicture::PairedRocPicture(QWidget* parent)
    : Picture(tr("Tests in ROC space"), parent)
{
    chance_ = makeLine(tr("chance"), palette_colours::grey, Qt::DotLine);
    chance_->append({{0, 0}, {1, 1}});
    add(chance_);
    const struct {
        TestSeries* series;
        QString name;
        QRgb colour;
        QScatterSeries::MarkerShape shape;
    } tests[] = {
        {&a_, tr("test A"), palette_colours::blue, QScatterSeries::MarkerShapeCircle},
        {&b_, tr("test B"), palette_colours::vermillion, QScatterSeries::MarkerShapeRectangle},
    };
    for (const auto& test : tests) {
        // Both bars share one name, so that the key shows them once.
        test.series->across = makeLine(tr("%1, intervals").arg(test.name), test.colour);
        test.series->across->setObjectName(test.name + QStringLiteral(", interval across"));
        test.series->down = makeLine(tr("%1, intervals").arg(test.name), test.colour);
        test.series->down->setObjectName(test.name + QStringLiteral(", interval down"));
        test.series->point = markerSeries(test.name, test.colour, test.shape, testMarkerSize);
        for (QAbstractSeries* series :
            std::initializer_list<QAbstractSeries*>{test.series->across, test.series->down, test.series->point})
            add(series);
    }
    xAxis->setTitleText(tr("1 − specificity"));
    yAxis->setTitleText(tr("sensitivity"));
    for (QValueAxis* axis : {xAxis, yAxis}) {
        setTickSteps(axis, {0.2, 0.5, 1});
        axis->setLabelFormat(QStringLiteral("%.1f"));
        padAxis(axis, 0, 1, testMarkerSize);
    }
    setAspect(1); // ROC space is a square
}

void PairedRocPicture::draw(const analysis::AnalysisResult& /*result*/) { }

void PairedRocPicture::clear()
{
    for (const TestSeries* test : {&a_, &b_})
        for (QXYSeries* series : std::initializer_list<QXYSeries*>{test->point, test->across, test->down})
            series->clear();
}

void PairedRocPicture::showPaired(const analysis::PairedAnalysis* analysis, const QString& whyNot)
{
    showDrawing(analysis ? std::function<void()>([this, analysis] { drawPaired(*analysis); }) : nullptr, whyNot);
}

void PairedRocPicture::drawPaired(const analysis::PairedAnalysis& analysis)
{
    clear();
    const struct {
        const TestSeries* series;
        QString name;
        const std::optional<double>& sensitivity;
        const std::optional<analysis::Interval>& sensitivityCi;
        const std::optional<double>& specificity;
        const std::optional<analysis::Interval>& specificityCi;
    } tests[] = {
        {&a_, tr("A"), analysis.sensitivityA, analysis.sensitivityACi, analysis.specificityA, analysis.specificityACi},
        {&b_, tr("B"), analysis.sensitivityB, analysis.sensitivityBCi, analysis.specificityB, analysis.specificityBCi},
    };
    QStringList caption;
    QStringList described;
    for (const auto& test : tests) {
        if (!test.sensitivity || !test.specificity) {
            caption << tr("%1: not drawn, its sensitivity or specificity being absent").arg(test.name);
            continue;
        }
        const double x = 1 - *test.specificity;
        const double y = *test.sensitivity;
        test.series->point->replace({{x, y}});
        if (test.specificityCi)
            test.series->across->replace({{1 - test.specificityCi->high, y}, {1 - test.specificityCi->low, y}});
        if (test.sensitivityCi)
            test.series->down->replace({{x, test.sensitivityCi->low}, {x, test.sensitivityCi->high}});
        caption << tr("%1: sensitivity %2, specificity %3")
                       .arg(test.name, displayNumber(*test.sensitivity), displayNumber(*test.specificity));
        described << tr("test %1 at sensitivity %2 and specificity %3")
                         .arg(test.name, displayNumber(*test.sensitivity), displayNumber(*test.specificity));
    }
    const bool bars =
        analysis.sensitivityACi || analysis.sensitivityBCi || analysis.specificityACi || analysis.specificityBCi;
    if (bars)
        caption << tr("bars: %1 % intervals").arg(percentOf(analysis.options.confidence));
    setCaption(caption.join(QStringLiteral("; ")));
    setDescription(described.isEmpty()
            ? tr("Neither test can be drawn in ROC space: each needs both its sensitivity and its specificity.")
            : tr("The two tests in ROC space: %1%2. The diagonal is chance.")
                  .arg(described.join(tr(", and ")),
                      bars ? tr(", each with the %1 % intervals of both").arg(percentOf(analysis.options.confidence))
                           : QString()));
}

} // namespace varnelle::workbench
