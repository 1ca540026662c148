// The mouse wheel over the workbench's left panel, as a desktop delivers it:
// over a list, a spin box or a slider that does not have the focus it
// scrolls the panel and changes nothing; with the focus it changes the value.
// The wheel goes in through Qt's window-system interface, as a real mouse's
// does, so that Qt's own rules for it (the focus it gives, where it passes
// an event on) all apply.
#include "workbench/designs/design_inputs.h"
#include "workbench/designs/design_mode.h"
#include "workbench/graded/graded_mode.h"
#include "workbench/graded/scores_source.h"
#include "workbench/window/workbench_window.h"
#include "workbench/yes_no/inputs_panel.h"
#include "workbench_test.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

using namespace varnelle;
using namespace varnelle::workbench;
using analysis::Field;
using workbench_test::settle;

namespace {

// A list, a spin box or a slider: a widget whose value the wheel can change.
bool takesTheWheel(const QWidget* widget)
{
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
        (qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget));
}

int valueOf(const QWidget* widget)
{
    if (const auto* list = qobject_cast<const QComboBox*>(widget))
        return list->currentIndex();
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(widget))
        return slider->value();
    return qobject_cast<const QAbstractSpinBox*>(widget)->text().toInt();
}

QScrollArea* panelOf(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up))
            return area;
    return nullptr;
}

// What the window says of its results: every table's cells and every label.
QStringList resultsOf(const QWidget* window)
{
    QStringList texts;
    for (const QTableWidget* table : window->findChildren<QTableWidget*>())
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Counts the wheel events that reach an object.
class WheelCount : public QObject {
public:
    using QObject::QObject;
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestWorkbenchWheel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wheelScrollsThePanelPastEveryList_data();
    void wheelScrollsThePanelPastEveryList();
    void wheelChangesTheListThatHasTheFocus();

private:
    void showPage(const QString& page);
    // One notch of the wheel over the middle of the widget, down or up.
    void wheel(QWidget* over, bool down);

    std::unique_ptr<WorkbenchWindow> window;
    QTemporaryDir settingsDir;
};

void TestWorkbenchWheel::initTestCase()
{
    QVERIFY(settingsDir.isValid());
    workbench_test::startLikeTheProgram(settingsDir.path(), QStringLiteral("WorkbenchWheel"));
}

void TestWorkbenchWheel::init()
{
    QSettings().clear();
    window = std::make_unique<WorkbenchWindow>();
    window->resize(800, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestWorkbenchWheel::cleanup()
{
    window.reset();
}

void TestWorkbenchWheel::wheel(QWidget* over, bool down)
{
    const QPoint middle = over->rect().center();
    QWindowSystemInterface::handleWheelEvent(window->windowHandle(), over->mapTo(window.get(), middle),
        over->mapToGlobal(middle), QPoint(), QPoint(0, down ? -120 : 120));
    QWindowSystemInterface::flushWindowSystemEvents();
    settle();
}

void TestWorkbenchWheel::showPage(const QString& page)
{
    const auto type = [this](Field field, const QString& text) {
        QLineEdit* entry = window->inputs()->entry(field);
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, text);
    };
    if (page == QLatin1String("design")) {
        window->design()->chooseDesign();
    } else if (page == QLatin1String("same-different")) {
        QComboBox* choice = window->design()->choice();
        choice->setCurrentIndex(choice->findData(QStringLiteral("same-different")));
        QVERIFY(window->design()->inputs()->model()->isVisible());
    } else if (page == QLatin1String("rating table")) {
        window->graded()->choose(GradedMode::Kind::Ratings);
    } else if (page == QLatin1String("scores file")) {
        window->graded()->choose(GradedMode::Kind::Scores);
        QString problem;
        QVERIFY2(window->graded()->scores()->open(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/asah.csv", &problem),
            qPrintable(problem));
        QTRY_VERIFY_WITH_TIMEOUT(!window->graded()->scores()->loading(), 20000);
        QVERIFY(window->graded()->scores()->cutoffSlider()->isEnabled());
    } else {
        const QString counts[] = {QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("7")};
        const Field fields[] = {Field::Hits, Field::Misses, Field::FalseAlarms, Field::CorrectRejections};
        for (int i = 0; i < 4; ++i)
            type(fields[i], counts[i]);
        type(Field::BaseRate, QStringLiteral("0.32"));
    }
    settle();
}

void TestWorkbenchWheel::wheelScrollsThePanelPastEveryList_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("scrolls"); // in the smallest window; a forced-choice design's few inputs fit in it
    QTest::newRow("counts") << QStringLiteral("counts") << true;
    QTest::newRow("rating table") << QStringLiteral("rating table") << true;
    QTest::newRow("scores file") << QStringLiteral("scores file") << true;
    QTest::newRow("design") << QStringLiteral("design") << false;
    QTest::newRow("same-different, with its model") << QStringLiteral("same-different") << true;
}

void TestWorkbenchWheel::wheelScrollsThePanelPastEveryList()
{
    QFETCH(QString, page);
    QFETCH(bool, scrolls);
    showPage(page);
    // The smallest the window can be, so that the panel is as short as it gets.
    window->resize(800, window->minimumSizeHint().height());
    settle();
    QList<QWidget*> lists;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (takesTheWheel(widget) && widget->isVisible() && widget->isEnabled() && panelOf(widget))
            lists << widget;
    QVERIFY(lists.size() >= 2);

    for (QWidget* list : std::as_const(lists)) {
        const QString name = list->accessibleName().isEmpty() ? list->objectName() : list->accessibleName();
        QScrollArea* panel = panelOf(list);
        QScrollBar* bar = panel->verticalScrollBar();
        QCOMPARE(bar->maximum() > 0, scrolls);
        panel->ensureWidgetVisible(list);
        settle();
        // The focus elsewhere, as when the user has been typing.
        window->inputs()->entry(Field::Confidence)->setFocus();
        QVERIFY(!list->hasFocus());
        const int value = valueOf(list);
        const QStringList results = resultsOf(window.get());
        const int scrolled = bar->value();
        const bool down = scrolled < bar->maximum();
        WheelCount reached;
        panel->viewport()->installEventFilter(&reached);
        wheel(list, down);
        QVERIFY2(!list->hasFocus(), qPrintable(name + " took the focus from the wheel"));
        QVERIFY2(valueOf(list) == value, qPrintable(name + " changed with the wheel"));
        QVERIFY2(resultsOf(window.get()) == results, qPrintable(name + ": the results changed"));
        QVERIFY2(reached.count == 1, qPrintable(name + ": the wheel did not pass on to the panel"));
        if (scrolls)
            QVERIFY2(down ? bar->value() > scrolled : bar->value() < scrolled,
                qPrintable(name + QStringLiteral(": the panel stayed at %1").arg(scrolled)));
    }
}

void TestWorkbenchWheel::wheelChangesTheListThatHasTheFocus()
{
    // Clicked or tabbed to, a list answers the wheel as it always has.
    showPage(QStringLiteral("counts"));
    auto* correction = window->inputs()->findChild<QComboBox*>(QStringLiteral("correction"));
    if (!correction)
        for (auto* box : window->inputs()->findChildren<QComboBox*>())
            if (box->accessibleName() == QLatin1String("correction"))
                correction = box;
    QVERIFY(correction);
    QCOMPARE(correction->currentIndex(), 0);
    correction->setFocus();
    wheel(correction, true);
    QCOMPARE(correction->currentIndex(), 1);
    QVERIFY(window->current());
    QCOMPARE(window->current()->options.correction, analysis::Correction::LogLinear);
}

QTEST_MAIN(TestWorkbenchWheel)
#include "test_workbench_wheel.moc"
