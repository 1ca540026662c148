#include "tools/screenshots/screenshots.h"

#include "credits_window/frmCredits.h"
#include "main_window/frmMain.h"
#include "workbench/designs/design_inputs.h"
#include "workbench/designs/design_mode.h"
#include "workbench/designs/psychometric_picture.h"
#include "workbench/graded/graded_mode.h"
#include "workbench/graded/rating_table_editor.h"
#include "workbench/graded/scores_source.h"
#include "workbench/paired/paired_inputs.h"
#include "workbench/paired/paired_mode.h"
#include "workbench/paired/paired_roc_picture.h"
#include "workbench/pictures/picture.h"
#include "workbench/plan/plan_inputs.h"
#include "workbench/plan/plan_mode.h"
#include "workbench/plan/plan_picture.h"
#include "workbench/window/workbench_window.h"
#include "workbench/yes_no/inputs_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>

namespace varnelle::screenshots {

namespace {

constexpr int drawingTimeLimitMs = 5000;

// Lets the posted events run: showing, layout, and what a window does as
// soon as it is up.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

QImage grabWindow(QWidget& window)
{
    settle();
    return window.grab().toImage();
}

// The workbench with a picture on show, once the picture is drawn, and
// where in the window the picture is.
Screenshot grabShownPicture(workbench::WorkbenchWindow& window, const std::function<const workbench::Picture*()>& shown,
    const QString& fileName)
{
    QElapsedTimer clock;
    clock.start();
    Screenshot shot{fileName, {}, {}};
    do {
        settle();
        const workbench::Picture* picture = shown();
        shot.image = window.grab().toImage();
        // In the image's pixels, which at twice the scale are twice as many.
        const qreal ratio = shot.image.devicePixelRatio();
        shot.pictureArea = QRect(picture->mapTo(&window, QPoint(0, 0)) * ratio, picture->size() * ratio);
        if (picture->isVisible() && holdsDrawnPicture(shot.image, shot.pictureArea))
            return shot;
    } while (clock.elapsed() < drawingTimeLimitMs);
    return shot;
}

// The same with the picture of this tab of yes–no.
Screenshot grabPicture(workbench::WorkbenchWindow& window, int index, const QString& fileName)
{
    window.pictureTabs()->setCurrentIndex(index);
    return grabShownPicture(
        window,
        [&window, index] { return window.picture(static_cast<workbench::WorkbenchWindow::PictureIndex>(index)); },
        fileName);
}

// The same for the ROC curve or zROC of graded data, once a scores file is read.
Screenshot grabGradedPicture(
    workbench::WorkbenchWindow& window, workbench::GradedMode::Tab tab, const QString& fileName)
{
    window.pictureTabs()->setCurrentIndex(window.graded()->tabIndex(tab));
    QElapsedTimer clock;
    clock.start();
    while (window.graded()->scores()->loading() && clock.elapsed() < drawingTimeLimitMs)
        settle();
    return grabShownPicture(
        window, [&window, tab] { return window.graded()->picture(tab); }, fileName);
}

// A study of 240 people, 80 with the condition, and two markers: one that
// tells them apart well, one less well, on the same people.
QString writeMarkerStudy(const QString& folder)
{
    QString path = folder + QStringLiteral("/marker-study.csv");
    std::ofstream out(path.toStdString());
    out << "patient,disease,marker,crp\n";
    std::mt19937 random(2026);
    std::normal_distribution<double> normal;
    for (int patient = 1; patient <= 240; ++patient) {
        const bool disease = patient % 3 == 0;
        const double marker = std::round((2.0 + (disease ? 1.5 : 0.0) + normal(random)) * 10) / 10;
        const double crp = std::round((5.0 + (disease ? 0.6 : 0.0) + normal(random)) * 10) / 10;
        out << patient << ',' << (disease ? "yes" : "no") << ',' << marker << ',' << crp << '\n';
    }
    return path;
}

} // namespace

std::vector<Screenshot> renderScreenshots()
{
    std::vector<Screenshot> shots;

    frmMain window;
    window.show();
    shots.push_back({QStringLiteral("main-window.png"), grabWindow(window), {}});

    auto* hitRate = window.findChild<QLineEdit*>(QStringLiteral("txtHitRate"));
    auto* falseAlarm = window.findChild<QLineEdit*>(QStringLiteral("txtFalseAlarm"));
    auto* doIt = window.findChild<QPushButton*>(QStringLiteral("cmdDoIt"));
    if (hitRate && falseAlarm && doIt) {
        hitRate->setText(QStringLiteral("0.42"));
        falseAlarm->setText(QStringLiteral("0.11"));
        doIt->click();
        shots.push_back({QStringLiteral("main-window-report.png"), grabWindow(window), {}});
    } else {
        shots.push_back({QStringLiteral("main-window-report.png"), {}, {}}); // no image: the controls are gone
    }

    frmCredits credits(&window);
    credits.show();
    shots.push_back({QStringLiteral("credits-window.png"), grabWindow(credits), {}});
    credits.hide();
    window.hide();

    // The workbench, with no remembered settings: as it opens; then for 9
    // hits, 2 misses, 1 false alarm and 7 correct rejections at a base rate
    // of 0.32 with each picture; at a screening base rate of 0.01; and at
    // the smallest screen it is made for, with a base rate typed as a
    // percent without its sign; and with the triangle design, 36 of 60 trials
    // correct.
    const QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    using analysis::Field;
    workbench::WorkbenchWindow workbench;
    workbench.resize(1100, 760);
    workbench.show();
    shots.push_back({QStringLiteral("workbench-first-view.png"), grabWindow(workbench), {}});
    const std::pair<Field, const char*> entries[] = {{Field::Hits, "9"}, {Field::Misses, "2"},
        {Field::FalseAlarms, "1"}, {Field::CorrectRejections, "7"}, {Field::BaseRate, "0.32"}};
    for (const auto& [field, text] : entries)
        workbench.inputs()->entry(field)->setText(QString::fromLatin1(text));
    const char* names[] = {
        "workbench-distributions.png", "workbench-roc.png", "workbench-predictive-values.png", "workbench-people.png"};
    for (int index = 0; index < workbench::WorkbenchWindow::PictureCount; ++index)
        shots.push_back(grabPicture(workbench, index, QString::fromLatin1(names[index])));
    workbench.inputs()->entry(Field::BaseRate)->setText(QStringLiteral("0.01"));
    shots.push_back(grabPicture(
        workbench, workbench::WorkbenchWindow::PredictiveValues, QStringLiteral("workbench-low-base-rate.png")));
    workbench.inputs()->entry(Field::BaseRate)->setText(QStringLiteral("32"));
    workbench.resize(800, 600);
    shots.push_back(grabPicture(workbench, workbench::WorkbenchWindow::Roc, QStringLiteral("workbench-800x600.png")));

    // Hanley and McNeil's rating table, with its fits; and a study's scores,
    // with a second marker and the cut-off a step above the largest J.
    using Tab = workbench::GradedMode::Tab;
    workbench.resize(1100, 900);
    workbench.inputs()->entry(Field::BaseRate)->setText(QStringLiteral("0.32"));
    workbench.graded()->choose(workbench::GradedMode::Kind::Ratings);
    workbench.graded()->ratings()->setCounts({"3", "2", "2", "11", "33"}, {"33", "6", "6", "11", "2"});
    shots.push_back(grabGradedPicture(workbench, Tab::RocCurve, QStringLiteral("workbench-rating-roc.png")));
    shots.push_back(grabGradedPicture(workbench, Tab::ZRoc, QStringLiteral("workbench-zroc.png")));
    const QTemporaryDir data;
    workbench.graded()->choose(workbench::GradedMode::Kind::Scores);
    workbench::ScoresSource* scores = workbench.graded()->scores();
    if (scores->open(writeMarkerStudy(data.path()))) {
        auto* second = scores->secondColumn();
        second->setCurrentIndex(second->findText(QStringLiteral("crp")));
        QElapsedTimer clock;
        clock.start();
        while (scores->loading() && clock.elapsed() < drawingTimeLimitMs)
            settle();
        scores->setCutoffIndex(scores->youdenIndex() + 6);
    }
    shots.push_back(grabGradedPicture(workbench, Tab::RocCurve, QStringLiteral("workbench-scores-roc.png")));
    workbench.resize(1100, 760);
    auto* design = workbench.findChild<QComboBox*>(QStringLiteral("design"));
    if (design) {
        design->setCurrentIndex(design->findData(QStringLiteral("triangle")));
        workbench.design()->inputs()->entry(analysis::DesignField::Correct)->setText(QStringLiteral("36"));
        workbench.design()->inputs()->entry(analysis::DesignField::Trials)->setText(QStringLiteral("60"));
        shots.push_back(grabShownPicture(
            workbench, [&workbench] { return workbench.design()->picture(); }, QStringLiteral("workbench-design.png")));
    } else {
        shots.push_back({QStringLiteral("workbench-design.png"), {}, {}}); // no image: the list is gone
    }
    return shots;
}

std::vector<Screenshot> renderModeScreenshots()
{
    using analysis::Field;
    using Tab = workbench::GradedMode::Tab;
    const bool twice = qApp->devicePixelRatio() >= 2;
    struct Size {
        QSize window;
        QString screen;
    };
    std::vector<Size> sizes{{QSize(760, 570), QStringLiteral("800x600")}};
    if (!twice)
        sizes.push_back({QSize(1280, 720), QStringLiteral("1280x720")});
    const QString suffix = twice ? QStringLiteral("-scale2.png") : QStringLiteral(".png");
    const QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    const QTemporaryDir data;
    const QString study = writeMarkerStudy(data.path());

    std::vector<Screenshot> shots;
    for (const Size& size : sizes) {
        const auto name = [&](const char* mode) {
            return QStringLiteral("workbench-%1-%2%3").arg(QLatin1String(mode), size.screen, suffix);
        };
        workbench::WorkbenchWindow workbench; // each size as the window first opens
        workbench.resize(size.window);
        workbench.show();
        const std::pair<Field, const char*> entries[] = {{Field::Hits, "9"}, {Field::Misses, "2"},
            {Field::FalseAlarms, "1"}, {Field::CorrectRejections, "7"}, {Field::BaseRate, "0.32"}};
        for (const auto& [field, text] : entries)
            workbench.inputs()->entry(field)->setText(QString::fromLatin1(text));
        shots.push_back(grabPicture(workbench, workbench::WorkbenchWindow::Roc, name("yes-no")));

        workbench.graded()->choose(workbench::GradedMode::Kind::Ratings);
        workbench.graded()->ratings()->setCounts({"3", "2", "2", "11", "33"}, {"33", "6", "6", "11", "2"});
        shots.push_back(grabGradedPicture(workbench, Tab::RocCurve, name("rating-table")));

        workbench.graded()->choose(workbench::GradedMode::Kind::Scores);
        workbench::ScoresSource* scores = workbench.graded()->scores();
        if (scores->open(study)) {
            auto* second = scores->secondColumn();
            second->setCurrentIndex(second->findText(QStringLiteral("crp")));
        }
        shots.push_back(grabGradedPicture(workbench, Tab::RocCurve, name("scores-file")));

        // Newcombe's (1998) paired example among those with the condition, and a group without it.
        workbench.paired()->choose();
        const char* const counts[] = {"36", "12", "2", "0", "1", "3", "6", "40"};
        for (int at = 0; at < 8; ++at)
            workbench.paired()
                ->inputs()
                ->entry(static_cast<analysis::PairedField>(at))
                ->setText(QString::fromLatin1(counts[at]));
        shots.push_back(grabShownPicture(
            workbench, [&workbench] { return workbench.paired()->picture(); }, name("paired-tests")));

        workbench.yesNo()->bringOnShow();
        workbench.graded()->choose(workbench::GradedMode::Kind::YesNo);
        auto* design = workbench.findChild<QComboBox*>(QStringLiteral("design"));
        if (!design) {
            shots.push_back({name("design"), {}, {}}); // no image: the list is gone
            continue;
        }
        design->setCurrentIndex(design->findData(QStringLiteral("triangle")));
        workbench.design()->inputs()->entry(analysis::DesignField::Correct)->setText(QStringLiteral("36"));
        workbench.design()->inputs()->entry(analysis::DesignField::Trials)->setText(QStringLiteral("60"));
        shots.push_back(grabShownPicture(
            workbench, [&workbench] { return workbench.design()->picture(); }, name("design")));

        // Planning: the cases an area of 0.8 needs for a power of 0.9.
        workbench::PlanMode* plan = workbench.plan();
        plan->bringOnShow();
        plan->inputs()->setKindId(QStringLiteral("auc"));
        plan->inputs()->setFindsPower(false);
        for (const auto& [option, text] : {std::pair{"--auc", "0.8"}, std::pair{"--power", "0.9"}})
            if (auto* box = qobject_cast<QLineEdit*>(plan->inputs()->input(QString::fromLatin1(option))))
                box->setText(QString::fromLatin1(text));
        shots.push_back(grabShownPicture(
            workbench, [plan] { return plan->picture(); }, name("plan")));
    }
    return shots;
}

bool holdsDrawnPicture(const QImage& image, const QRect& area, QString* why)
{
    const QRect inside = area & image.rect();
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (inside.width() < 16 || inside.height() < 16)
        return fail(QStringLiteral("the picture's area is %1 by %2 pixels").arg(inside.width()).arg(inside.height()));

    const QImage pixels = image.copy(inside).convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            ++counts[pixels.pixel(x, y)];
    const QRgb background =
        std::max_element(counts.constKeyValueBegin(), counts.constKeyValueEnd(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;

    // Unlike the background: more than faint anti-aliasing or noise. In
    // colour: far from grey, as text, axes and grid lines are not.
    long unlike = 0;
    long coloured = 0;
    for (auto it = counts.constKeyValueBegin(); it != counts.constKeyValueEnd(); ++it) {
        const QRgb colour = it->first;
        const int distance = std::abs(qRed(colour) - qRed(background)) + std::abs(qGreen(colour) - qGreen(background)) +
            std::abs(qBlue(colour) - qBlue(background));
        if (distance > 24)
            unlike += it->second;
        const int chroma = std::max({qRed(colour), qGreen(colour), qBlue(colour)}) -
            std::min({qRed(colour), qGreen(colour), qBlue(colour)});
        if (distance > 24 && chroma >= 60)
            coloured += it->second;
    }
    const long all = static_cast<long>(pixels.width()) * pixels.height();
    if (unlike * 100 < all)
        return fail(QStringLiteral("only %1 of its %2 pixels differ from the background").arg(unlike).arg(all));
    if (coloured * 500 < all)
        return fail(QStringLiteral("only %1 of its %2 pixels are in colour").arg(coloured).arg(all));
    return true;
}

} // namespace varnelle::screenshots
