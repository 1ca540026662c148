// The workbench at 800 × 600 as a user edits it: every count and the base
// rate changed with each picture on show, chosen by its shortcut. A window
// that freezes never returns to fail the test itself, so a watchdog of its
// own fails it from another thread. Run on Qt's offscreen platform and, by
// check_under_window_manager.sh, on an X display with a window manager.
#include "workbench/pictures/picture.h"
#include "workbench/window/workbench_window.h"
#include "workbench/yes_no/inputs_panel.h"
#include "workbench/yes_no/predictive_values_picture.h"
#include "workbench_test.h"

#include <QLineEdit>
#include <QLogValueAxis>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

using namespace varnelle;
using namespace varnelle::workbench;
using analysis::Field;
using workbench_test::settle;

namespace {

// Ends the test as failed when one step takes longer than the limit.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : limit_(limit)
        , thread_([this] { watch(); })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // The clock starts again for this step.
    void step(const QString& what)
    {
        const std::lock_guard lock(mutex_);
        what_ = what.toStdString();
        since_ = std::chrono::steady_clock::now();
    }

private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        while (!done_) {
            const auto deadline = since_ + limit_;
            if (woken_.wait_until(lock, deadline, [this] { return done_; }))
                return;
            if (std::chrono::steady_clock::now() >= since_ + limit_) {
                std::fprintf(stderr, "FAIL!  : the workbench froze for %lld s at: %s\n",
                    static_cast<long long>(limit_.count()), what_.c_str());
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
        }
    }

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable woken_;
    std::string what_ = "starting";
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
    bool done_ = false;
    std::thread thread_;
};

} // namespace

class TestWorkbenchEdits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyEditWithEveryPictureOnShow_data();
    void everyEditWithEveryPictureOnShow();

private:
    QTemporaryDir settingsDir;
};

void TestWorkbenchEdits::initTestCase()
{
    QVERIFY(settingsDir.isValid());
    workbench_test::startLikeTheProgram(settingsDir.path(), QStringLiteral("WorkbenchEdits"));
}

void TestWorkbenchEdits::everyEditWithEveryPictureOnShow_data()
{
    QTest::addColumn<QString>("baseRate");
    QTest::newRow("clinical base rate, a logarithmic axis") << QStringLiteral("0.01");
    QTest::newRow("a base rate of one in a million") << QStringLiteral("0.000001");
    QTest::newRow("a base rate on the linear axis") << QStringLiteral("0.32");
}

void TestWorkbenchEdits::everyEditWithEveryPictureOnShow()
{
    QFETCH(QString, baseRate);
    Watchdog watchdog(std::chrono::seconds(30));
    QSettings().clear();
    WorkbenchWindow window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto type = [&window](Field field, const QString& text) {
        QLineEdit* entry = window.inputs()->entry(field);
        QVERIFY(entry);
        entry->setFocus();
        entry->selectAll();
        QTest::keyClick(entry, Qt::Key_Backspace);
        QTest::keyClicks(entry, text);
    };
    const Field counts[] = {Field::Hits, Field::Misses, Field::FalseAlarms, Field::CorrectRejections};
    const QString start[] = {QStringLiteral("95"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("40")};
    watchdog.step(QStringLiteral("typing the case"));
    for (int i = 0; i < 4; ++i)
        type(counts[i], start[i]);
    type(Field::BaseRate, baseRate);
    settle();

    for (int index = 0; index < WorkbenchWindow::PictureCount; ++index) {
        const auto picture = static_cast<WorkbenchWindow::PictureIndex>(index);
        watchdog.step(QStringLiteral("Ctrl+%1").arg(index + 1));
        // From an entry, as the user would after typing.
        QTest::keyClick(
            window.inputs()->entry(Field::Hits), static_cast<Qt::Key>(Qt::Key_1 + index), Qt::ControlModifier);
        settle();
        QCOMPARE(window.pictureTabs()->currentIndex(), index);
        for (int i = 0; i < 4; ++i)
            for (const QString& text : {QStringLiteral("4"), QStringLiteral("41"), start[i]}) {
                watchdog.step(QStringLiteral("picture %1, count %2 made %3").arg(index + 1).arg(i + 1).arg(text));
                type(counts[i], text);
                settle();
            }
        for (const QString& text :
            {QStringLiteral("0.5"), QStringLiteral("0.001"), QStringLiteral("1e-9"), QStringLiteral("0"), baseRate}) {
            watchdog.step(QStringLiteral("picture %1, base rate made %2").arg(index + 1).arg(text));
            type(Field::BaseRate, text);
            settle();
        }
        // What is on show is drawn for the case as it now is.
        QVERIFY(window.current());
        QVERIFY(!window.picture(picture)->caption().isEmpty());
    }

    // The logarithmic axis shows a range that is positive and finite.
    watchdog.step(QStringLiteral("the predictive values' axis read back"));
    auto* values = qobject_cast<PredictiveValuesPicture*>(window.picture(WorkbenchWindow::PredictiveValues));
    QVERIFY(values);
    for (QAbstractAxis* shown : values->chart()->axes(Qt::Horizontal))
        if (auto* axis = qobject_cast<QLogValueAxis*>(shown); axis && axis->isVisible())
            QVERIFY2(axis->min() > 0 && std::isfinite(axis->max()) && axis->min() < axis->max(),
                qPrintable(QStringLiteral("%1 to %2").arg(axis->min()).arg(axis->max())));
}

QTEST_MAIN(TestWorkbenchEdits)
#include "test_workbench_edits.moc"
