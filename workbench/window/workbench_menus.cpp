// The workbench's menus and the dialogs they open.
#include "workbench/common/mode.h"
#include "workbench/pictures/picture.h"
#include "workbench/pictures/png_size_dialog.h"
#include "workbench/window/help_page.h"
#include "workbench/window/workbench_window.h"
#include "workbench/yes_no/batch_navigator.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QMultiMap>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <algorithm>

namespace varnelle::workbench {

namespace {

const char* const folderKey = "export/folder";
const char* const pngKey = "export/png";

PngSize rememberedPngSize()
{
    const QSettings settings;
    PngSize size;
    const QStringList saved = settings.value(pngKey).toString().split(QLatin1Char(' '));
    if (saved.size() >= 4) {
        size.inPixels = saved[0] == QLatin1String("pixels");
        size.widthCm = std::clamp(saved[1].toDouble(), 1.0, 100.0);
        size.dotsPerInch = std::clamp(saved[2].toInt(), 72, 1200);
        size.widthPixels = std::clamp(saved[3].toInt(), 100, 20000);
    }
    if (saved.size() >= 5) // before the height was asked for, it followed the pane
        size.heightCm = std::clamp(saved[4].toDouble(), 1.0, 100.0);
    return size;
}

void rememberPngSize(const PngSize& size)
{
    QSettings().setValue(pngKey,
        QStringLiteral("%1 %2 %3 %4 %5")
            .arg(size.inPixels ? QStringLiteral("pixels") : QStringLiteral("paper"))
            .arg(size.widthCm)
            .arg(size.dotsPerInch)
            .arg(size.widthPixels)
            .arg(size.heightCm));
}

} // namespace

void WorkbenchWindow::makeMenus()
{
    // Each mode's entries, in its places; yes–no's pictures first, then the
    // design's and the graded data's, as their tabs come.
    QMultiMap<MenuPlace, QAction*> offered;
    for (Mode* mode : shownOrder_)
        for (const ModeAction& entry : mode->menuEntries())
            offered.insert(entry.place, entry.action);
    const auto place = [&offered](QMenu* menu, MenuPlace where) {
        // QMultiMap gives the last inserted first.
        QList<QAction*> actions = offered.values(where);
        std::reverse(actions.begin(), actions.end());
        for (QAction* action : std::as_const(actions)) {
            action->setParent(menu); // the menu bar's own, as the window's entries are
            menu->addAction(action);
        }
    };

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open batch file…"), QKeySequence::Open, this, &WorkbenchWindow::askToOpenBatch);
    place(file, MenuPlace::Open);
    file->addSeparator();
    QMenu* results = file->addMenu(tr("&Export results"));
    results->addAction(tr("As &text…"), this, [this] { askToExportResults(ResultFormat::Text); });
    results->addAction(tr("As &CSV…"), this, [this] { askToExportResults(ResultFormat::Csv); });
    results->addAction(tr("As &JSON…"), this, [this] { askToExportResults(ResultFormat::Json); });
    place(file, MenuPlace::Export);
    QAction* exportPicture = file->addAction(
        tr("Export the &picture…"), QKeySequence(tr("Ctrl+E")), this, &WorkbenchWindow::askToExportPicture);
    exportPicture->setObjectName(QStringLiteral("exportPicture"));
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(tr("&Copy the results"), QKeySequence(tr("Ctrl+Shift+C")), this, &WorkbenchWindow::copyResults);
    edit->addAction(tr("Copy the &table"), this, &WorkbenchWindow::copyTable);

    QMenu* pictures = menuBar()->addMenu(tr("&Pictures"));
    place(pictures, MenuPlace::Pictures);
    pictures->addSeparator();
    place(pictures, MenuPlace::PictureOptions);

    QMenu* rows = menuBar()->addMenu(tr("&Rows"));
    rowActions_ << rows->addAction(
        tr("&Previous row"), QKeySequence(tr("Ctrl+PgUp")), this, [this] { showRow(batch_->row() - 1); });
    rowActions_ << rows->addAction(
        tr("&Next row"), QKeySequence(tr("Ctrl+PgDown")), this, [this] { showRow(batch_->row() + 1); });

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    QAction* measures =
        help->addAction(tr("&What the measures mean"), QKeySequence::HelpContents, this, &WorkbenchWindow::showHelp);
    measures->setObjectName(QStringLiteral("help"));
    QAction* whatsThis = QWhatsThis::createAction(help);
    whatsThis->setText(tr("What's &This?"));
    help->addAction(whatsThis);
    help->addSeparator();
    help->addAction(tr("&About Varnelle Workbench"), this, [this] {
        QMessageBox::about(this, tr("About Varnelle Workbench"),
            tr("<p><b>Varnelle Workbench</b> %1</p><p>Every measure of signal detection and screening for one "
               "data set, with its interval and its pictures.</p>")
                .arg(QApplication::applicationVersion()));
    });

    for (const QAction* action : menuBar()->findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts())
            windowKeys_ << key;
}

void WorkbenchWindow::updateMenus()
{
    for (Mode* mode : modes_)
        mode->updateMenuEntries();
    for (QAction* action : std::as_const(rowActions_))
        action->setEnabled(batch_ && batch_->rowCount() > 0);
}

QString WorkbenchWindow::exportFolder() const
{
    QString saved = QSettings().value(folderKey).toString();
    if (!saved.isEmpty() && QDir(saved).exists())
        return saved;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

void WorkbenchWindow::rememberFolder(const QString& path) const
{
    QSettings().setValue(folderKey, QFileInfo(path).absolutePath());
}

void WorkbenchWindow::askToExportResults(ResultFormat format)
{
    const QString suffix = format == ResultFormat::Csv ? QStringLiteral("csv")
        : format == ResultFormat::Json                 ? QStringLiteral("json")
                                                       : QStringLiteral("txt");
    const QString filter = format == ResultFormat::Csv ? tr("CSV files (*.csv)")
        : format == ResultFormat::Json                 ? tr("JSON files (*.json)")
                                                       : tr("Text files (*.txt)");
    const Mode* mode = leading();
    QFileDialog dialog(this, mode->exportTitle(format),
        QDir(exportFolder()).filePath(suggestedName(mode->exportStem(format)) + QLatin1Char('.') + suffix), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    rememberFolder(path);
    QString problem;
    if (!exportResults(path, format, &problem))
        QMessageBox::warning(this, mode->exportTitle(format), problem);
}

void WorkbenchWindow::askToExportPicture()
{
    Mode* owner = nullptr; // the mode whose picture is on show
    Picture* shown = nullptr;
    for (Mode* mode : modes_)
        if (mode->isSeen() && (shown = mode->shownPicture())) {
            owner = mode;
            break;
        }
    if (!owner)
        return;
    const QString png = tr("PNG pictures (*.png)");
    const QString svg = tr("SVG drawings (*.svg)");
    const QString name = suggestedName(owner->shownPictureName());
    QFileDialog dialog(this, tr("Export the picture"), QDir(exportFolder()).filePath(name + QStringLiteral(".png")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({png, svg});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // The name and its suffix follow the kind of file chosen.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, svg, name](const QString& filter) {
        const QString suffix = filter == svg ? QStringLiteral("svg") : QStringLiteral("png");
        dialog.setDefaultSuffix(suffix);
        dialog.selectFile(name + QLatin1Char('.') + suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const PictureFormat chosen = dialog.selectedNameFilter() == svg ? PictureFormat::Svg : PictureFormat::Png;
    const QString path = picturePath(dialog.selectedFiles().constFirst(), chosen);
    rememberFolder(path);
    PngSize size = rememberedPngSize();
    if (pictureFormat(path) == PictureFormat::Png) {
        PngSizeDialog ask(size, this);
        if (ask.exec() != QDialog::Accepted)
            return;
        size = ask.size();
        rememberPngSize(size);
    }
    QString problem;
    if (!owner->exportShownPicture(path, &problem, size))
        QMessageBox::warning(this, tr("Export the picture"), problem);
}

void WorkbenchWindow::askToOpenBatch()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open a batch file"), exportFolder(), tr("CSV files (*.csv *.tsv *.txt);;All files (*)"));
    QString problem;
    if (!path.isEmpty() && !openBatch(path, &problem))
        QMessageBox::warning(this, tr("Open a batch file"), problem);
}

void WorkbenchWindow::showHelp()
{
    if (!help_) {
        help_ = new QDialog(this);
        help_->setObjectName(QStringLiteral("helpPage"));
        help_->setWindowTitle(tr("What the measures mean"));
        auto* layout = new QVBoxLayout(help_);
        auto* page = new QTextBrowser(help_);
        page->setObjectName(QStringLiteral("helpText"));
        page->setHtml(helpPage());
        layout->addWidget(page);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, help_);
        connect(buttons, &QDialogButtonBox::rejected, help_, &QDialog::close);
        layout->addWidget(buttons);
        help_->resize(560, 520);
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
    if (const QString anchor = leading()->helpAnchor(); !anchor.isEmpty())
        help_->findChild<QTextBrowser*>()->scrollToAnchor(anchor);
}

} // namespace varnelle::workbench
