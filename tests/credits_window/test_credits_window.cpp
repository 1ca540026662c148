// The credits window: opened modally from the main window, its links, its texts.
#include "credits_window/frmCredits.h"
#include "main_window/frmMain.h"
#include "platform/desktop_key_rules.h"
#include "platform/message_box.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Receives the addresses the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

class TestCreditsWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensModallyOverTheMainWindow();
    void sameDialogEveryTime();
    void linkButtonsOpenTheirAddresses_data();
    void linkButtonsOpenTheirAddresses();
    void staysOpenWhenNothingOpensTheLink();
    void textsCannotBeChangedByTyping_data();
    void textsCannotBeChangedByTyping();
    void tabOrder();
    void design();
    void closesOnlyByItsCloseBox();
    void enterPressesOnlyTheFocusedLinkButton();

private:
    // Presses Credits and runs check while the dialog is open, then closes it.
    void withCreditsOpen(const std::function<void(frmCredits*)>& check);

    std::unique_ptr<frmMain> window;
};

void TestCreditsWindow::init()
{
    // Any message box would stall a test: record and dismiss it instead.
    varnelle::setMessageBoxPresenter([](const varnelle::MessageBoxRequest&) { return varnelle::messageBoxOk; });
    varnelle::installDesktopKeyRules(*qApp); // as the program does at start-up
    window = std::make_unique<frmMain>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestCreditsWindow::cleanup()
{
    window.reset();
    varnelle::setMessageBoxPresenter({});
}

void TestCreditsWindow::withCreditsOpen(const std::function<void(frmCredits*)>& check)
{
    auto* credits = window->findChild<QPushButton*>(QStringLiteral("cmdCredits"));
    QVERIFY(credits);
    bool ran = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<frmCredits*>(QApplication::activeModalWidget());
        ran = true;
        if (dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            check(dialog);
            dialog->close();
        }
    });
    QTest::mouseClick(credits, Qt::LeftButton); // returns when the dialog closes
    QVERIFY(ran);
    auto* dialog = window->findChild<frmCredits*>();
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
}

void TestCreditsWindow::opensModallyOverTheMainWindow()
{
    auto* doIt = window->findChild<QPushButton*>(QStringLiteral("cmdDoIt"));
    QVERIFY(doIt);
    QSignalSpy doItClicks(doIt, &QPushButton::clicked);
    frmCredits* seen = nullptr;
    withCreditsOpen([&](frmCredits* dialog) {
        seen = dialog;
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->parentWidget(), window.get());
        QCOMPARE(dialog->focusWidget(), dialog->findChild<QPlainTextEdit*>(QStringLiteral("Text1")));
        // The main window takes no input meanwhile: a click through the
        // window system, as a user's would come, is refused.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, doIt->mapTo(window.get(), doIt->rect().center()));
        QTest::keyClick(window->windowHandle(), Qt::Key_Space);
        QCOMPARE(doItClicks.count(), 0);
    });
    QVERIFY(seen);
    // and takes it again afterwards.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, doIt->mapTo(window.get(), doIt->rect().center()));
    QCOMPARE(doItClicks.count(), 1);
}

void TestCreditsWindow::sameDialogEveryTime()
{
    QVERIFY(!window->findChild<frmCredits*>()); // made on first use
    QList<frmCredits*> dialogs;
    for (int i = 0; i < 3; ++i)
        withCreditsOpen([&](frmCredits* dialog) { dialogs << dialog; });
    QCOMPARE(dialogs.size(), 3);
    QCOMPARE(dialogs[0], dialogs[1]);
    QCOMPARE(dialogs[1], dialogs[2]);
    QCOMPARE(window->findChildren<frmCredits*>().size(), 1);
}

// clang-format off
void TestCreditsWindow::linkButtonsOpenTheirAddresses_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QUrl>("address");
    QTest::newRow("author") << "cmdOrlix" << QUrl(QStringLiteral("https://tamsin-orlix.example/"));
    QTest::newRow("maker") << "cmdMorvathWebsite" << QUrl(QStringLiteral("https://www.morvath.example/"));
}
// clang-format on

void TestCreditsWindow::linkButtonsOpenTheirAddresses()
{
    QFETCH(QString, button);
    QFETCH(QUrl, address);
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    withCreditsOpen([&](frmCredits* dialog) {
        auto* link = dialog->findChild<QPushButton*>(button);
        QVERIFY(link);
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
    });
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(catcher.urls, QList<QUrl>{address});
}

void TestCreditsWindow::staysOpenWhenNothingOpensTheLink()
{
    // No handler and no browser here: the desktop cannot open the page.
    withCreditsOpen([&](frmCredits* dialog) {
        for (const char* name : {"cmdOrlix", "cmdMorvathWebsite"}) {
            auto* link = dialog->findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(link);
            QTest::mouseClick(link, Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), dialog); // no message box either
        }
    });
}

// clang-format off
void TestCreditsWindow::textsCannotBeChangedByTyping_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("terms of use") << "Text1";
    QTest::newRow("attribution") << "Text2";
    QTest::newRow("citation") << "Text3";
}
// clang-format on

void TestCreditsWindow::textsCannotBeChangedByTyping()
{
    QFETCH(QString, box);
    withCreditsOpen([&](frmCredits* dialog) {
        auto* text = dialog->findChild<QPlainTextEdit*>(box);
        QVERIFY(text);
        const QString before = text->toPlainText();
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("typed"));
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClick(text, Qt::Key_Delete);
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text->toPlainText(), before);
        QVERIFY(text->isReadOnly());
    });
}

void TestCreditsWindow::tabOrder()
{
    withCreditsOpen([&](frmCredits* dialog) {
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{"Text1", "cmdMorvathWebsite", "Text3", "Text2", "cmdOrlix", "Text1"}));
        QCOMPARE(dialog->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText().contains(QLatin1Char('\t')),
            false);
    });
}

void TestCreditsWindow::design()
{
    withCreditsOpen([&](frmCredits* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Programme Credits"));
        QCOMPARE(dialog->size(), QSize(598, 480));
        QCOMPARE(dialog->windowIcon().pixmap(16, 16).size(), QSize(16, 16));
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize()); // a fixed frame

        auto* terms = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        auto* attribution = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
        auto* citation = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
        auto* product = dialog->findChild<QLabel*>(QStringLiteral("Label4"));
        auto* author = dialog->findChild<QPushButton*>(QStringLiteral("cmdOrlix"));
        auto* maker = dialog->findChild<QPushButton*>(QStringLiteral("cmdMorvathWebsite"));
        QVERIFY(terms && attribution && citation && product && author && maker);

        QCOMPARE(product->text(), QStringLiteral("Varnelle"));
        QVERIFY(product->font().bold() && author->font().bold() && maker->font().bold());
        QCOMPARE(maker->text(), QStringLiteral("Visit Morvath Website For More Software"));
        QCOMPARE(author->text(), QStringLiteral("https://tamsin-orlix.example/"));
        QCOMPARE(attribution->toPlainText(), QStringLiteral("From the worrying mind of Professor Tamsin Orlix:\n"));

        const QStringList citationLines = citation->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(citationLines.size(), 3); // two lines, each ending in a line break
        QVERIFY(citationLines[2].isEmpty());
        QVERIFY(citationLines[0].contains(QStringLiteral("2012")));
        QVERIFY(citationLines[0].contains(QStringLiteral("Varnelle (Version 1.10)")));
        QVERIFY(citationLines[1].contains(QStringLiteral("https://www.morvath.example/")));

        const QString text = terms->toPlainText();
        QVERIFY(text.size() > 1200 && text.size() < 1400);
        const QStringList lines = text.split(QLatin1Char('\n'));
        const QStringList headings{"I. Summary", "II. Limitations", "II. a. Good Faith", "II. b. Warranty",
            "II.c. Liability", "II.d. Use of application in whole"};
        qsizetype previous = -1;
        for (const QString& heading : headings) {
            const qsizetype at = lines.indexOf(heading);
            QVERIFY2(at > previous, qPrintable(heading)); // on its own line, in order
            QVERIFY2(at == 0 || lines[at - 1].isEmpty(), qPrintable(heading));
            previous = at;
        }
        QVERIFY(lines.last().contains(QStringLiteral("property of Morvath Software")));
        QCOMPARE(terms->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(terms->document()->size().height() <= terms->viewport()->height());
        QCOMPARE(terms->frameShape() != QFrame::NoFrame, true);
        QCOMPARE(citation->frameShape(), QFrame::NoFrame);

        // The link captions and the citation fit their boxes.
        QVERIFY(attribution->document()->size().height() <= attribution->viewport()->height() + 1);
        QVERIFY(citation->document()->size().height() <= citation->viewport()->height() + 1);
        QVERIFY(author->fontMetrics().horizontalAdvance(author->text()) < author->width() - 8);

        for (const auto& [object, name] :
            {std::pair<QObject*, QString>{terms, "Terms of use"}, {citation, "Citation"}, {attribution, "Attribution"},
                {maker, "Visit Morvath Website For More Software"}, {author, "https://tamsin-orlix.example/"}}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
            QVERIFY(accessible);
            QCOMPARE(accessible->text(QAccessible::Name), name);
        }
    });
}

void TestCreditsWindow::closesOnlyByItsCloseBox()
{
    withCreditsOpen([&](frmCredits* dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
    });
}

void TestCreditsWindow::enterPressesOnlyTheFocusedLinkButton()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    withCreditsOpen([&](frmCredits* dialog) {
        auto* author = dialog->findChild<QPushButton*>(QStringLiteral("cmdOrlix"));
        auto* maker = dialog->findChild<QPushButton*>(QStringLiteral("cmdMorvathWebsite"));
        QVERIFY(author && maker);
        // A dialog makes its first auto-default button its default; this one has none.
        QVERIFY(!author->isDefault() && !maker->isDefault());
        QVERIFY(!author->autoDefault() && !maker->autoDefault());

        QWindow* handle = dialog->windowHandle();
        QTest::keyClick(handle, Qt::Key_Return); // in the terms of use: nothing
        QTest::keyClick(handle, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(catcher.urls, QList<QUrl>{});
        author->setFocus();
        QTest::keyClick(handle, Qt::Key_Return);
        maker->setFocus();
        QTest::keyClick(handle, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(dialog->isVisible());
    });
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(catcher.urls,
        (QList<QUrl>{QUrl(QStringLiteral("https://tamsin-orlix.example/")),
            QUrl(QStringLiteral("https://www.morvath.example/"))}));
}

QTEST_MAIN(TestCreditsWindow)
#include "test_credits_window.moc"
