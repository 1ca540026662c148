#include "workbench/graded/graded_roc_picture.h"

#include "analysis/numbers/number_format.h"
#include "analysis/roc/rating_analysis.h"
#include "workbench/common/table_cells.h"
#include "workbench/graded/score_loader.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

namespace varnelle::workbench {

QList<QPointF> binormalCurve(double intercept, double slope)
{
    QList<QPointF> points{{0, 0}};
    constexpr int samples = 161;
    for (int i = 0; i < samples; ++i) {
        const double z = -8 + 16.0 * i / (samples - 1);
        points.append({normalCdf(z), normalCdf(intercept + slope * z)});
    }
    points.append({1, 1});
    return points;
}

GradedRocPicture::GradedRocPicture(QWidget* parent)
    : Picture(tr("ROC curve"), parent)
{
    chance_ = makeLine(tr("chance"), palette_colours::grey, Qt::DotLine);
    chance_->append({{0, 0}, {1, 1}});
    empirical_ = makeLine(tr("empirical ROC"), palette_colours::vermillion);
    empirical_->setObjectName(QStringLiteral("empirical"));
    second_ = makeLine(tr("second score"), palette_colours::purple, Qt::DashDotLine);
    second_->setObjectName(QStringLiteral("second"));
    unequal_ = makeLine(tr("unequal-variance fit"), palette_colours::blue);
    equal_ = makeLine(tr("equal-variance fit"), palette_colours::green, Qt::DashLine);
    points_ =
        markerSeries(tr("rating cut-offs"), palette_colours::vermillion, QScatterSeries::MarkerShapeCircle, markerSize);
    youden_ =
        markerSeries(tr("largest Youden's J"), palette_colours::green, QScatterSeries::MarkerShapeRotatedRectangle, 16);
    cutoff_ = markerSeries(tr("cut-off"), palette_colours::orange, QScatterSeries::MarkerShapeCircle, 9);
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{
             chance_, unequal_, equal_, second_, empirical_, points_, youden_, cutoff_})
        add(series);
    for (QValueAxis* axis : {xAxis, yAxis}) {
        setTickSteps(axis, {0.2, 0.5, 1});
        axis->setLabelFormat(QStringLiteral("%.1f"));
        padAxis(axis, 0, 1, 16);
    }
    setAspect(1); // ROC space is a square
}

void GradedRocPicture::draw(const analysis::AnalysisResult& /*result*/) { }

void GradedRocPicture::clear()
{
    for (QXYSeries* series :
        std::initializer_list<QXYSeries*>{empirical_, second_, unequal_, equal_, points_, youden_, cutoff_})
        series->clear();
}

void GradedRocPicture::showRatings(const analysis::RatingAnalysis* analysis, const QString& whyNot)
{
    showDrawing(analysis ? std::function<void()>([this, analysis] { drawRatings(*analysis); }) : nullptr, whyNot);
}

void GradedRocPicture::showScores(
    const LoadedScores* scores, const std::optional<analysis::Cutoff>& cutoff, const QString& whyNot)
{
    showDrawing(
        scores ? std::function<void()>([this, scores, cutoff] { drawScores(*scores, cutoff); }) : nullptr, whyNot);
}

void GradedRocPicture::drawRatings(const analysis::RatingAnalysis& analysis)
{
    clear();
    xAxis->setTitleText(tr("false alarm rate (F)"));
    yAxis->setTitleText(tr("hit rate (H)"));
    empirical_->setName(tr("empirical ROC"));
    QList<QPointF> points;
    for (const analysis::RocPoint& at : analysis.points)
        points.append({at.falseAlarmRate, at.hitRate});
    points_->replace(points);
    points.prepend({0, 0});
    points.append({1, 1});
    empirical_->replace(points);
    QStringList caption{tr("AUC = %1").arg(displayNumber(analysis.empirical.auc))};
    if (const auto& fit = analysis.unequalVariance) {
        unequal_->replace(binormalCurve(fit->a, fit->b));
        caption << tr("A_z = %1 (a = %2, b = %3)")
                       .arg(displayNumber(fit->az), displayNumber(fit->a), displayNumber(fit->b));
    }
    if (const auto& fit = analysis.equalVariance) {
        equal_->replace(binormalCurve(fit->dPrime, 1));
        caption << tr("d′ = %1 (equal variance)").arg(displayNumber(fit->dPrime));
    }
    setCaption(caption.join(QStringLiteral("; ")));
    setDescription(
        tr("The empirical ROC curve of the rating table through its %n cut-off point(s), area %1%2%3. "
           "The diagonal is chance.",
            nullptr, static_cast<int>(analysis.points.size()))
            .arg(displayNumber(analysis.empirical.auc))
            .arg(analysis.unequalVariance ? tr(", with the unequal-variance binormal fit (A_z %1)")
                                                .arg(displayNumber(analysis.unequalVariance->az))
                                          : QString())
            .arg(analysis.equalVariance
                    ? tr(" and the equal-variance fit (d′ %1)").arg(displayNumber(analysis.equalVariance->dPrime))
                    : QString()));
}

void GradedRocPicture::drawScores(const LoadedScores& scores, const std::optional<analysis::Cutoff>& cutoff)
{
    clear();
    xAxis->setTitleText(tr("1 − specificity"));
    yAxis->setTitleText(tr("sensitivity"));
    const auto& columns = scores.analysis.columns;
    empirical_->setName(QString::fromStdString(columns.front().column));
    empirical_->replace(scores.curves.front());
    if (scores.curves.size() > 1) {
        second_->setName(QString::fromStdString(columns[1].column));
        second_->replace(scores.curves[1]);
    }
    const auto& best = columns.front().youden; // none for an area of 0.5 or below
    if (best)
        youden_->replace({{1 - best->specificity, best->sensitivity}});
    QString caption =
        tr("%1: AUC = %2").arg(QString::fromStdString(columns.front().column), displayNumber(columns.front().auc.auc));
    if (best)
        caption += tr("; largest J = %1 at %2")
                       .arg(displayNumber(best->youdenJ),
                           QString::fromStdString(analysis::shortestText(best->cutoff.threshold)));
    if (cutoff) {
        cutoff_->replace({{cutoff->falsePositiveRate(), cutoff->sensitivity()}});
        caption += tr("; cut-off %1: sensitivity %2, specificity %3")
                       .arg(QString::fromStdString(analysis::shortestText(cutoff->threshold)),
                           displayNumber(cutoff->sensitivity()), displayNumber(cutoff->specificity()));
    }
    if (columns.size() > 1)
        caption +=
            tr("; %1: AUC = %2").arg(QString::fromStdString(columns[1].column), displayNumber(columns[1].auc.auc));
    setCaption(caption);
    setDescription(tr("The empirical ROC curve of %1, area %2%3%4. The diagonal is chance.")
                       .arg(QString::fromStdString(columns.front().column), displayNumber(columns.front().auc.auc),
                           best ? tr(", with the threshold of largest Youden's J at sensitivity %1 and specificity %2")
                                      .arg(displayNumber(best->sensitivity), displayNumber(best->specificity))
                                : QString(),
                           cutoff ? tr(", and the cut-off chosen at sensitivity %1 and specificity %2")
                                        .arg(displayNumber(cutoff->sensitivity()), displayNumber(cutoff->specificity()))
                                  : QString()));
}

} // namespace varnelle::workbench
