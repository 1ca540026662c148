#include "workbench/window/help_page.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/planning/plan_request.h"
#include "analysis/roc/roc_measures.h"
#include "analysis/two_by_two/measure_catalogue.h"
#include "workbench/common/table_cells.h"

#include <QObject>

namespace varnelle::workbench {

namespace {

// One term of a list: its name, what it is, and in italics how its interval is found and where it comes from.
QString term(const QString& name, const QString& definition, const QString& details)
{
    return QStringLiteral("<dt><b>%1</b></dt><dd>%2<br><i>%3</i></dd>")
        .arg(name.toHtmlEscaped(), definition.toHtmlEscaped(), details.toHtmlEscaped());
}

QString details(const QString& interval, std::string_view source)
{
    QString said;
    if (!interval.isEmpty())
        said += QObject::tr("Interval: %1. ").arg(interval);
    if (!source.empty())
        said += QObject::tr("Source: %1.").arg(fromLibrary(source));
    return said;
}

QString measuresSection()
{
    QString page = QObject::tr(
        "<h2>What the measures mean</h2>"
        "<p>The counts are the four cells of the table of outcomes. Signal-detection research and screening "
        "name them differently: <b>hits</b> are true positives, <b>misses</b> false negatives, <b>false "
        "alarms</b> false positives and <b>correct rejections</b> true negatives. H is the hit rate, "
        "hits / (hits + misses); F the false alarm rate, false alarms / (false alarms + correct rejections); "
        "z the standard normal quantile.</p>"
        "<p>The <b>raw</b> rates are the rates as counted; the <b>corrected</b> ones are those d′, c, β, ln β, "
        "A′ and B″ use after the correction chosen, which moves rates of 0 and 1 so that d′ is finite. Every "
        "other measure uses the raw rates. The <b>base rate</b> is how common the condition is among those "
        "tested; only PPV, NPV, the accuracy at the base rate and the 1,000 people need it.</p>"
        "<p>Each interval is at the confidence chosen; its method is named below and in the tooltip of each "
        "interval in the table.</p><dl>");
    for (const analysis::MeasureEntry& measure : analysis::measureCatalogue()) {
        const QString wilson =
            QString::fromStdString(analysis::intervalMethodText(measure, analysis::IntervalMethod::Wilson));
        const QString exact =
            QString::fromStdString(analysis::intervalMethodText(measure, analysis::IntervalMethod::Exact));
        page += term(fromLibrary(measure.name), fromLibrary(measure.definition),
            details(wilson == exact ? wilson : QObject::tr("%1 or %2").arg(wilson, exact), measure.source));
    }
    return page + QStringLiteral("</dl>");
}

QString gradedSection()
{
    QString page = QObject::tr(
        "<h2 id=\"graded\">Rating tables and scores</h2>"
        "<p>A <b>rating table</b> counts how often each rating was given on signal trials (the condition "
        "present) and on noise trials, from the most “no” rating to the most “yes”. Each cut-off between two "
        "neighbouring ratings gives one point of the empirical ROC curve. The binormal model takes noise as "
        "N(0, 1) and signal as N(μ, σ), with a criterion between each pair of neighbouring ratings, and is "
        "fitted by maximum likelihood with σ free (unequal variance) and with σ = 1 (equal variance). The "
        "<b>zROC</b> plots z(H) against z(F): under the model its points lie on the line z(H) = a + b·z(F).</p>"
        "<p>A <b>scores file</b> holds one case a row: its truth and one or two scores. Every distinct score is "
        "a threshold, a case at or beyond it being called positive; the cut-off chosen makes the 2×2 table "
        "that every measure of the results table and the four pictures use, as if its counts were typed. With "
        "two score columns the two areas are compared on the same cases.</p><dl>");
    for (const analysis::RocMeasureText& measure : analysis::rocMeasureTexts())
        page += term(fromLibrary(measure.name), fromLibrary(measure.definition),
            details(fromLibrary(measure.intervalMethod), measure.source));
    return page + QStringLiteral("</dl>");
}

QString designsSection()
{
    QString page = QObject::tr(
        "<h2><a name=\"designs\"></a>d′ beyond yes–no</h2>"
        "<p>Choose a design in place of yes–no to find d′ from the proportion correct: type the number answered "
        "correctly and the number of trials, or the percent correct (“80 %”), for which the trials are optional; "
        "for same–different, the four counts, with different pairs as the signal. Its standard error is the "
        "delta method, √(Pc(1 − Pc)/N) / Pc′(d′), and for same–different the delta method on the two rates; "
        "its interval is Wald's, d′ ± z × standard error, and may reach below 0, where d′ cannot be: read that "
        "end as 0. A proportion at or below chance gives d′ = 0 without a standard error, and a proportion of "
        "1 gives no d′ until a correction is chosen.</p>"
        "<p>The picture draws every design's psychometric function Pc(d′), the chosen one thicker, with the "
        "case on it; for same–different, the best proportion correct an observer reaches with as many same as "
        "different trials.</p><dl>");
    for (const analysis::DesignEntry& design : analysis::designCatalogue())
        page += QStringLiteral("<dt><b>%1</b></dt><dd>%2 %3.<br><i>%4</i></dd>")
                    .arg(fromLibrary(design.listName).toHtmlEscaped(), fromLibrary(design.task).toHtmlEscaped(),
                        fromLibrary(design.function).toHtmlEscaped(),
                        QObject::tr("Source: %1.").arg(fromLibrary(design.source)).toHtmlEscaped());
    return page + QStringLiteral("</dl>");
}

QString pairedSection()
{
    return QObject::tr(
        "<h2 id=\"paired\">Paired tests</h2>"
        "<p>Two binary tests, A and B, done on the same people: among those with the condition and among those "
        "without, how many were positive on both, on A only, on B only and on neither. Each test's "
        "sensitivity and specificity have the Wilson or exact interval chosen. The differences A − B have "
        "Newcombe's (1998) interval for paired proportions, method 10, and McNemar's test of the discordant "
        "pairs: χ² without continuity correction, the exact binomial p and the mid-p (Fagerland, Lydersen and "
        "Laake 2013). The relative sensitivity and specificity, A / B, have the log interval of the paired "
        "design (Alonzo, Pepe and Moskowitz 2002); the relative PPV and NPV are at the base rate given, or the "
        "sample's, with the log interval of Moskowitz and Pepe (2006). Kappa is Cohen's (1960), between the two "
        "tests' results over everyone.</p>");
}

QString planSection()
{
    QString page = QObject::tr(
        "<h2 id=\"plan\">Planning a study</h2>"
        "<p>Choose “plan a study” as the task to find how many people or trials a study needs, or the power a "
        "number of them gives. An empty box takes the value its placeholder shows. Numbers of people and trials "
        "are rounded up; each answer gives its formula and its source below the table, and the picture draws "
        "the power (or the interval's half-width) against the number, with the answer marked and the target "
        "drawn across. The same plans are varnelle-cli plan's.</p><dl>");
    for (const analysis::PlanKindEntry& kind : analysis::planCatalogue())
        page += QStringLiteral("<dt><b>%1</b></dt><dd>%2.</dd>")
                    .arg(fromLibrary(kind.listName).toHtmlEscaped(), fromLibrary(kind.summary).toHtmlEscaped());
    return page + QStringLiteral("</dl>");
}

} // namespace

QString helpPage()
{
    return measuresSection() + gradedSection() + pairedSection() + designsSection() + planSection();
}

} // namespace varnelle::workbench
