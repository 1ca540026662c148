// How long the workbench takes from a keystroke in an entry to the results
// and the picture on show redrawn: the key is sent, the analysis runs, and the
// table and the picture are painted before the clock stops. Prints the median
// the 95th percentile and the slowest of many keystrokes for each picture,
// and for the psychometric functions of two designs, against a frame of
// 16.7 ms at 60 Hz. Runs on Qt's offscreen platform: no display needed.
#include "platform/desktop_key_rules.h"
#include "workbench/designs/design_inputs.h"
#include "workbench/designs/design_mode.h"
#include "workbench/designs/design_results.h"
#include "workbench/designs/psychometric_picture.h"
#include "workbench/pictures/picture.h"
#include "workbench/window/workbench_window.h"
#include "workbench/yes_no/inputs_panel.h"
#include "workbench/yes_no/results_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace varnelle::workbench;
using varnelle::analysis::DesignField;
using varnelle::analysis::Field;

namespace {

constexpr int keystrokes = 400;

// Alternately a digit and Backspace into the entry, each until the table and the picture are painted.
void timeKeystrokes(const char* name, QLineEdit* entry, QTableWidget* table, Picture* picture)
{
    entry->setFocus();
    entry->end(false);
    QApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < keystrokes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(entry, i % 2 == 0 ? Qt::Key_1 : Qt::Key_Backspace);
        table->viewport()->repaint();
        picture->viewport()->repaint();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-24s median %.2f ms, 95th percentile %.2f ms, slowest %.2f ms\n", name, times[times.size() / 2],
        times[times.size() * 95 / 100], times.back());
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    WorkbenchWindow window;
    window.resize(1100, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const char* values[] = {"9", "2", "1", "7"};
    const Field counts[] = {Field::Hits, Field::Misses, Field::FalseAlarms, Field::CorrectRejections};
    for (int i = 0; i < 4; ++i)
        window.inputs()->entry(counts[i])->setText(QString::fromLatin1(values[i]));
    window.inputs()->entry(Field::BaseRate)->setText(QStringLiteral("0.32"));
    QLineEdit* hits = window.inputs()->entry(Field::Hits);
    const char* names[] = {"distributions", "ROC space", "predictive values", "1,000 people"};
    std::printf("keystroke to redrawn results and picture, %d keystrokes each (frame: 16.7 ms)\n", keystrokes);
    for (int index = 0; index < WorkbenchWindow::PictureCount; ++index) {
        window.pictureTabs()->setCurrentIndex(index);
        // Hits 9, 91, 9, 91, ...
        timeKeystrokes(names[index], hits, window.results()->measures(),
            window.picture(static_cast<WorkbenchWindow::PictureIndex>(index)));
    }

    // The number correct of a design, 3, 31, 3, ... of 40 trials: below chance, then a d′ with its interval.
    auto* design = window.findChild<QComboBox*>(QStringLiteral("design"));
    if (!design)
        return 1;
    DesignInputs* inputs = window.design()->inputs();
    for (const auto& [name, data] : {std::pair{"triangle", "triangle"}, {"4-AFC", "mafc"}}) {
        design->setCurrentIndex(design->findData(QString::fromLatin1(data)));
        inputs->entry(DesignField::Alternatives)->setText(QStringLiteral("4"));
        inputs->entry(DesignField::Correct)->setText(QStringLiteral("3"));
        inputs->entry(DesignField::Trials)->setText(QStringLiteral("40"));
        timeKeystrokes(
            name, inputs->entry(DesignField::Correct), window.design()->results()->table(), window.design()->picture());
    }
    return 0;
}
