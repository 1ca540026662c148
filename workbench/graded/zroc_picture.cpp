#include "workbench/graded/zroc_picture.h"

#include "analysis/numbers/normal_distribution.h"
#include "analysis/roc/rating_analysis.h"
#include "workbench/common/table_cells.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <cmath>

namespace varnelle::workbench {

namespace {

QList<QPointF> line(double intercept, double slope, double from, double to)
{
    return {{from, intercept + slope * from}, {to, intercept + slope * to}};
}

} // namespace

ZRocPicture::ZRocPicture(QWidget* parent)
    : Picture(tr("zROC"), parent)
{
    chance_ = makeLine(tr("chance"), palette_colours::grey, Qt::DotLine);
    unequal_ = makeLine(tr("unequal-variance fit"), palette_colours::blue);
    unequal_->setObjectName(QStringLiteral("unequal-variance fit"));
    equal_ = makeLine(tr("equal-variance fit (slope 1)"), palette_colours::green, Qt::DashLine);
    equal_->setObjectName(QStringLiteral("equal-variance fit"));
    points_ = new QScatterSeries;
    points_->setName(tr("rating cut-offs"));
    points_->setObjectName(points_->name());
    points_->setColor(QColor(palette_colours::vermillion));
    points_->setBorderColor(QColor(palette_colours::vermillion).darker(140));
    points_->setMarkerSize(markerSize);
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{chance_, unequal_, equal_, points_})
        add(series);
    xAxis->setTitleText(tr("z(F), z of the false alarm rate"));
    yAxis->setTitleText(tr("z(H), z of the hit rate"));
    for (QValueAxis* axis : {xAxis, yAxis}) {
        setTickSteps(axis, {0.5, 1, 2});
        axis->setLabelFormat(QStringLiteral("%.1f"));
    }
    setAspect(1);
}

void ZRocPicture::draw(const analysis::AnalysisResult& /*result*/) { }

void ZRocPicture::clear()
{
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{chance_, unequal_, equal_, points_})
        series->clear();
}

void ZRocPicture::showRatings(const analysis::RatingAnalysis* analysis, const QString& whyNot)
{
    showDrawing(analysis ? std::function<void()>([this, analysis] { drawRatings(*analysis); }) : nullptr, whyNot);
}

void ZRocPicture::drawRatings(const analysis::RatingAnalysis& analysis)
{
    clear();
    QList<QPointF> points;
    int withoutZ = 0;
    double low = -2;
    double high = 2;
    for (const analysis::RocPoint& at : analysis.points) {
        if (at.falseAlarmRate <= 0 || at.falseAlarmRate >= 1 || at.hitRate <= 0 || at.hitRate >= 1) {
            ++withoutZ;
            continue;
        }
        const QPointF z(analysis::normalQuantile(at.falseAlarmRate), analysis::normalQuantile(at.hitRate));
        points.append(z);
        low = std::min({low, z.x(), z.y()});
        high = std::max({high, z.x(), z.y()});
    }
    low = std::floor(low * 2 - 1) / 2; // half a unit of room, on a half unit
    high = std::ceil(high * 2 + 1) / 2;
    for (QValueAxis* axis : {xAxis, yAxis})
        padAxis(axis, low, high, markerSize);
    points_->replace(points);
    chance_->replace(line(0, 1, low, high));
    QStringList caption;
    if (const auto& fit = analysis.unequalVariance) {
        unequal_->setName(tr("unequal-variance fit (slope b = %1)").arg(displayNumber(fit->b)));
        unequal_->replace(line(fit->a, fit->b, low, high));
        caption << tr("z(H) = %1 + %2·z(F)").arg(displayNumber(fit->a), displayNumber(fit->b));
    }
    if (const auto& fit = analysis.equalVariance) {
        equal_->replace(line(fit->dPrime, 1, low, high));
        caption << tr("equal variance: z(H) = %1 + z(F)").arg(displayNumber(fit->dPrime));
    }
    if (withoutZ > 0)
        caption << tr("%n point(s) at a rate of 0 or 1 cannot be drawn in z", nullptr, withoutZ);
    if (!analysis.unequalVariance && !analysis.equalVariance)
        caption << tr("no fit: the notes say why");
    setCaption(caption.join(QStringLiteral("; ")));
    setDescription(tr("The zROC of the rating table: %n point(s) in z%1. The diagonal is chance.", nullptr,
        static_cast<int>(points.size()))
                       .arg(analysis.unequalVariance ? tr(", with the fitted line of intercept %1 and slope %2")
                                                           .arg(displayNumber(analysis.unequalVariance->a),
                                                               displayNumber(analysis.unequalVariance->b))
                                                     : QString()));
}

} // namespace varnelle::workbench
