#include "workbench/yes_no/icon_array_picture.h"

#include "analysis/two_by_two/analysis_result.h"
#include "analysis/two_by_two/picture_series.h"

#include <QGraphicsTextItem>
#include <QScatterSeries>
#include <QValueAxis>

namespace varnelle::workbench {

namespace {

constexpr int columns = IconArrayPicture::blocksAcross * (IconArrayPicture::blockSide + 1) - 1;
constexpr int rows = IconArrayPicture::blocksDown * (IconArrayPicture::blockSide + 1) - 1;
constexpr qreal smallestCell = 4; // pixels: below this no one could count the icons

const QString groupKeys[] = {QStringLiteral("true positives"), QStringLiteral("false positives"),
    QStringLiteral("false negatives"), QStringLiteral("true negatives")};

} // namespace

IconArrayPicture::IconArrayPicture(QWidget* parent)
    : Picture(tr("1,000 people"), parent)
{
    const struct {
        QRgb colour;
        QScatterSeries::MarkerShape shape;
    } looks[] = {
        {palette_colours::vermillion, QScatterSeries::MarkerShapeCircle},
        {palette_colours::blue, QScatterSeries::MarkerShapeRectangle},
        {palette_colours::orange, QScatterSeries::MarkerShapeTriangle},
        {palette_colours::skyBlue, QScatterSeries::MarkerShapeRotatedRectangle},
    };
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        auto* series = new QScatterSeries;
        series->setObjectName(groupKeys[i]);
        series->setColor(QColor(looks[i].colour));
        series->setBorderColor(QColor(looks[i].colour));
        series->setMarkerShape(looks[i].shape);
        groups_[i] = series;
        add(series);
    }
    xAxis->setRange(-0.5, columns - 0.5);
    yAxis->setRange(-0.5, rows - 0.5);
    xAxis->setVisible(false);
    yAxis->setVisible(false);
    table_ = new QGraphicsTextItem(chart());
    table_->setVisible(false);
    setAspect(static_cast<qreal>(rows) / columns); // square cells
    connect(chart(), &QChart::plotAreaChanged, this, &IconArrayPicture::fitIcons);
}

QPointF IconArrayPicture::place(int person)
{
    const analysis::PicturePoint place = analysis::iconPlace(person);
    return {place.x, rows - 1 - place.y};
}

void IconArrayPicture::clear()
{
    for (QScatterSeries* series : groups_) {
        series->clear();
        series->setName(QString());
    }
    table_->setVisible(false);
    sentence_.clear();
}

void IconArrayPicture::draw(const analysis::AnalysisResult& result)
{
    const auto icons = analysis::peopleIcons(result);
    if (!icons) {
        showResult(nullptr, tr("Give a base rate to see 1,000 people."));
        return;
    }
    const analysis::NaturalFrequencies& people = icons->people;
    // Those who test positive first, as one block: found, then falsely
    // alarmed; then those who test negative: missed, then rightly cleared.
    const long counts[] = {people.truePositives, people.falsePositives, people.falseNegatives, people.trueNegatives};
    const QString names[] = {counts[0] == 1 ? tr("1 true positive") : tr("%1 true positives").arg(counts[0]),
        counts[1] == 1 ? tr("1 false positive") : tr("%1 false positives").arg(counts[1]),
        counts[2] == 1 ? tr("1 false negative") : tr("%1 false negatives").arg(counts[2]),
        counts[3] == 1 ? tr("1 true negative") : tr("%1 true negatives").arg(counts[3])};
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        QList<QPointF> places;
        places.reserve(static_cast<qsizetype>(icons->groups[group].size()));
        for (const analysis::PicturePoint& place : icons->groups[group])
            places.append({place.x, rows - 1 - place.y});
        groups_[group]->replace(places);
        groups_[group]->setName(names[group]);
    }
    table_->setHtml(tr("<table cellpadding=\"4\"><tr><td></td><th>condition</th><th>no condition</th></tr>"
                       "<tr><th>test positive</th><td align=\"right\">%1</td><td align=\"right\">%2</td></tr>"
                       "<tr><th>test negative</th><td align=\"right\">%3</td><td align=\"right\">%4</td></tr>"
                       "</table>")
                        .arg(people.truePositives)
                        .arg(people.falsePositives)
                        .arg(people.falseNegatives)
                        .arg(people.trueNegatives));

    const long positives = people.truePositives + people.falsePositives;
    sentence_ = positives == 0
        ? tr("Of the 1,000 people, no one tests positive.")
        : tr("Of the %1 people who test positive, %2 have the condition.").arg(positives).arg(people.truePositives);
    setCaption(sentence_);
    setDescription(tr("1,000 people at a base rate of %1: %2 true positives, %3 false negatives, %4 false positives "
                      "and %5 true negatives. %6")
                       .arg(result.input.baseRate.value_or(0), 0, 'f', 4)
                       .arg(people.truePositives)
                       .arg(people.falseNegatives)
                       .arg(people.falsePositives)
                       .arg(people.trueNegatives)
                       .arg(sentence_));
    fitIcons(chart()->plotArea());
}

void IconArrayPicture::fitIcons(const QRectF& plotArea)
{
    if (plotArea.isEmpty())
        return; // not laid out yet
    // Icons as large as their cells allow, with a little room between.
    const qreal cell = std::min(plotArea.width() / columns, plotArea.height() / rows);
    // A little room either side of the limit, so that the key, which
    // changes with it, cannot make the picture flick between the two.
    const bool icons = showsIcons_ ? cell >= smallestCell : cell >= smallestCell + 0.5;
    for (QScatterSeries* series : groups_) {
        series->setMarkerSize(std::max<qreal>(3, cell * 0.8));
        series->setVisible(icons);
    }
    if (icons != showsIcons_) {
        showsIcons_ = icons;
        updateLegend(); // the key names only what is drawn
    }
    const bool table = !showsIcons_ && !sentence_.isEmpty();
    table_->setVisible(table);
    if (table) {
        table_->setDefaultTextColor(palette().color(QPalette::Text));
        const QRectF bounds = table_->boundingRect();
        table_->setPos(plotArea.center() - QPointF(bounds.width() / 2, bounds.height() / 2));
    }
}

} // namespace varnelle::workbench
