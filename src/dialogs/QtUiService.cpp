#include "dialogs/QtUiService.h"

#include "dialogs/DialogTitle.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/ProgressWin.h"
#include "dialogs/SelectDlg.h"
#include "platform/PlatformTexts.h"
#include "platform/ProgramFolders.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace planora {

namespace {

struct ButtonInfo {
    MsgDlgBtn button;
    PlatformTextId caption;
    ModalResult result;
    QMessageBox::ButtonRole role;
};

// In the order the buttons stand in the box, left to right.
constexpr ButtonInfo buttonTable[] = {
    {MsgDlgBtn::Yes, PT_BUTTON_YES, ModalResult::Yes, QMessageBox::YesRole},
    {MsgDlgBtn::No, PT_BUTTON_NO, ModalResult::No, QMessageBox::NoRole},
    {MsgDlgBtn::OK, PT_BUTTON_OK, ModalResult::OK, QMessageBox::AcceptRole},
    {MsgDlgBtn::Cancel, PT_BUTTON_CANCEL, ModalResult::Cancel, QMessageBox::RejectRole},
    {MsgDlgBtn::Abort, PT_BUTTON_ABORT, ModalResult::Abort, QMessageBox::RejectRole},
    {MsgDlgBtn::Retry, PT_BUTTON_RETRY, ModalResult::Retry, QMessageBox::AcceptRole},
    {MsgDlgBtn::Ignore, PT_BUTTON_IGNORE, ModalResult::Ignore, QMessageBox::AcceptRole},
    {MsgDlgBtn::All, PT_BUTTON_ALL, ModalResult::All, QMessageBox::YesRole},
    {MsgDlgBtn::NoToAll, PT_BUTTON_NO_TO_ALL, ModalResult::NoToAll, QMessageBox::NoRole},
    {MsgDlgBtn::YesToAll, PT_BUTTON_YES_TO_ALL, ModalResult::YesToAll, QMessageBox::YesRole},
};

QMessageBox::Icon IconOf(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning: return QMessageBox::Warning;
    case MsgDlgType::Error: return QMessageBox::Critical;
    case MsgDlgType::Information: return QMessageBox::Information;
    case MsgDlgType::Confirmation: return QMessageBox::Question;
    case MsgDlgType::Custom: break;
    }
    return QMessageBox::NoIcon;
}

QString CaptionOf(const MessageBoxRequest& request)
{
    if (!request.caption.isEmpty())
        return request.caption;
    switch (request.type) {
    case MsgDlgType::Warning: return PlatformText(PT_CAPTION_WARNING);
    case MsgDlgType::Error: return PlatformText(PT_CAPTION_ERROR);
    case MsgDlgType::Information: return PlatformText(PT_CAPTION_INFORMATION);
    case MsgDlgType::Confirmation: return PlatformText(PT_CAPTION_CONFIRMATION);
    case MsgDlgType::Custom: break;
    }
    return QGuiApplication::applicationDisplayName();
}

// The texts carry Windows line breaks.
QString PlainText(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); }

// Escape answers Cancel when there is such a button, else No, else the only OK.
ModalResult EscapeResult(MsgDlgButtons buttons)
{
    if (buttons.testFlag(MsgDlgBtn::Cancel))
        return ModalResult::Cancel;
    if (buttons.testFlag(MsgDlgBtn::No))
        return ModalResult::No;
    if (buttons.testFlag(MsgDlgBtn::OK))
        return ModalResult::OK;
    return ModalResult::Cancel;
}

QColor ColourFromBgr(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::uint32_t BgrFromColour(const QColor& c)
{
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// Qt's dialog opens too narrow for German column titles, type names and dates: room for about
// 130 characters, a name column of 40 and the other columns as wide as what they show.
void FitFileDialog(QFileDialog& dialog)
{
    const QFontMetrics fm(dialog.font());
    const int ch = fm.averageCharWidth();
    dialog.resize(std::max(dialog.width(), 130 * ch), std::max(dialog.height(), 30 * fm.lineSpacing()));
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return;
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    header->resizeSection(0, std::max(header->sectionSize(0), 40 * ch));
}

} // namespace

class THelpKeyFilter : public QObject {
public:
    explicit THelpKeyFilter(QtUiService& ui) : m_ui(ui) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        const QVariant context = widget ? widget->window()->property("helpContext") : QVariant();
        if (!context.isValid())
            return false;
        m_ui.ShowHelp(context.toInt());
        return true;
    }

private:
    QtUiService& m_ui;
};

QString ShippedHelpFolder(const QString& programDir)
{
    return FindShippedFile(programDir, QStringLiteral("help"));
}

QtUiService::QtUiService(QWidget* parent, QString helpFolder)
    : m_parent(parent), m_helpFolder(std::move(helpFolder)), m_helpKeys(std::make_unique<THelpKeyFilter>(*this))
{
    if (m_helpFolder.isEmpty())
        m_helpFolder = ShippedHelpFolder(QCoreApplication::applicationDirPath());
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(m_helpKeys.get());
    m_titleKeeper = KeepEveryTitleVisible();
}

QtUiService::~QtUiService() { delete m_helpWindow.data(); }

THelpWindow* QtUiService::HelpWindow() const { return m_helpWindow.data(); }

QWidget* QtUiService::OwnerWindow() const
{
    // A box belongs to the window the user works in (a modeless dialog with its field), so that
    // closing it gives the keyboard back there and not to the main window.
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && !active->windowFlags().testFlag(Qt::Popup) &&
        active->windowType() != Qt::ToolTip)
        return active;
    return m_parent;
}

namespace {
// A window shown that stays on top (the recording's done button) would cover a box below it.
bool AWindowStaysOnTop()
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}
} // namespace

ModalResult QtUiService::ShowMessage(const MessageBoxRequest& request)
{
    const QPointer<QWidget> owner = OwnerWindow();
    QMessageBox box(IconOf(request.type), CaptionOf(request), PlainText(request.text), QMessageBox::NoButton,
                    owner);
    if (AWindowStaysOnTop())
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    std::vector<std::pair<QAbstractButton*, ModalResult>> results;
    MsgDlgButtons buttons = request.buttons;
    if (!(buttons & ~MsgDlgButtons(MsgDlgBtn::Help)))
        buttons |= MsgDlgBtn::OK;   // a box needs a way out
    for (const ButtonInfo& info : buttonTable) {
        if (!buttons.testFlag(info.button))
            continue;
        QPushButton* b = box.addButton(PlatformText(info.caption), info.role);
        results.emplace_back(b, info.result);
        if (info.result == request.defaultButton)
            box.setDefaultButton(b);
        if (info.result == EscapeResult(buttons))
            box.setEscapeButton(b);
    }
    if (buttons.testFlag(MsgDlgBtn::Help)) {
        // The help button opens the help and leaves the box open, so the user can read and then answer.
        QPushButton* help = box.addButton(PlatformText(PT_BUTTON_HELP), QMessageBox::HelpRole);
        help->disconnect();
        const int context = request.helpContext;
        QObject::connect(help, &QPushButton::clicked, &box, [this, context] { ShowHelp(context); });
    }
    if (!box.defaultButton() && !results.empty())
        box.setDefaultButton(qobject_cast<QPushButton*>(results.front().first));
    box.exec();
    if (owner && owner->isVisible())
        owner->activateWindow();
    for (const auto& [button, result] : results)
        if (button == box.clickedButton())
            return result;
    return EscapeResult(buttons);
}

namespace {

// The type names of the program's own files. The system's type database knows none of them and
// names them by their content or by other programs' files of the same extension (an XML drawing
// as an HTML document, a macro as a makefile).
QString OwnFileTypeName(const QString& suffix)
{
    static const std::pair<const char*, const char*> names[] = {
        {"geo", "Geo-Datei"},
        {"geox", "GEOX-Datei"},
        {"i2g", "InterGeo-Datei"},
        {"mak", "Makro-Datei"},
    };
    for (const auto& [ext, name] : names)
        if (suffix.compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(name);
    return {};
}

// The file list's dates in German, whatever locale the system gives the process, and the program's
// own files under their own type names.
class TFileListModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        constexpr int TypeColumn = 2;
        constexpr int DateColumn = 3;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        if (index.column() == DateColumn)
            return QLocale(QLocale::German, QLocale::Germany)
                .toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        if (index.column() == TypeColumn) {
            const QFileInfo file = files->fileInfo(mapToSource(index));
            if (const QString own = file.isDir() ? QString() : OwnFileTypeName(file.suffix()); !own.isEmpty())
                return own;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

bool QtUiService::RunFileDialog(FileDialogRequest& request, bool save)
{
    QFileDialog dialog(m_parent, request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new TFileListModel(&dialog));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const bool several = !save && request.options.testFlag(FileDialogOption::AllowMultiSelect);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles
                       : save || !request.options.testFlag(FileDialogOption::FileMustExist) ? QFileDialog::AnyFile
                                                                                             : QFileDialog::ExistingFile);
    // The command asks before replacing a file (MayReplaceFile), on the name it writes: here the
    // name may still lack the extension the command gives it.
    dialog.setOptions(QFileDialog::HideNameFilterDetails | QFileDialog::DontConfirmOverwrite);
    const QStringList filters = FileFilterToQtFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(std::clamp(request.filterIndex, 1, int(filters.size())) - 1));
    }
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    const QFileInfo current(request.fileName);
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    else if (!request.fileName.isEmpty() && current.isAbsolute())
        dialog.setDirectory(current.absolutePath());
    if (!request.fileName.isEmpty())
        dialog.selectFile(current.fileName());
    FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QStringList chosenFiles;
    for (const QString& file : several ? dialog.selectedFiles() : dialog.selectedFiles().mid(0, 1))
        chosenFiles << QDir::toNativeSeparators(file);
    request.fileName = chosenFiles.join(QLatin1Char('\n'));
    // With the details hidden Qt answers the description alone.
    const QString chosen = dialog.selectedNameFilter();
    const std::vector<FileFilterEntry> entries = ParseFileFilter(request.filter);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (chosen == entries[i].description || chosen == filters.value(qsizetype(i)))
            request.filterIndex = int(i) + 1;
    return true;
}

bool QtUiService::OpenFileDialog(FileDialogRequest& request) { return RunFileDialog(request, false); }

bool QtUiService::SaveFileDialog(FileDialogRequest& request) { return RunFileDialog(request, true); }

bool QtUiService::ChooseColour(std::uint32_t& colour)
{
    const QColor chosen = QColorDialog::getColor(ColourFromBgr(colour), m_parent);
    if (!chosen.isValid())
        return false;
    colour = BgrFromColour(chosen);
    return true;
}

void QtUiService::Beep() { QApplication::beep(); }

void QtUiService::BeginBusy()
{
    if (m_busyDepth++ == 0)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUiService::EndBusy()
{
    if (m_busyDepth == 0)
        return;
    if (--m_busyDepth == 0)
        QGuiApplication::restoreOverrideCursor();
}

void QtUiService::BeginProgress(const QString& label)
{
    EndProgress();
    m_progressLabel = label;
    m_progressClock.start();
}

bool QtUiService::ProgressStep(long long done, long long total)
{
    if (!m_progressClock.isValid())
        return true;
    const qint64 now = m_progressClock.elapsed();
    if (!m_progressWin) {
        if (now < ProgressWindowDelayMs)
            return true;
        // No other window takes input while the work runs (the progress window drops it, so
        // that it is not replayed after the work), but a box the work opens does.
        m_progressWin = new TProgressWin(m_progressLabel, OwnerWindow());
        m_progressWin->show();
        m_progressWin->activateWindow();
        m_progressWin->CancelBtn->setFocus();
        // The hourglass of the work would stand over the button that stops it.
        if (m_busyDepth > 0) {
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
            m_progressCursor = true;
        }
        m_progressEventsAt = now - ProgressEventsEveryMs;
    }
    if (now - m_progressEventsAt >= ProgressEventsEveryMs) {
        m_progressEventsAt = now;
        m_progressWin->SetProgress(done, total);
        QCoreApplication::processEvents(QEventLoop::AllEvents, ProgressEventsEveryMs / 2);
    }
    return m_progressWin && !m_progressWin->Stopped();
}

void QtUiService::EndProgress()
{
    m_progressClock.invalidate();
    if (m_progressCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_progressCursor = false;
    }
    if (m_progressWin) {
        // A window whose close was asked meanwhile closes once the work has ended, as if asked
        // then (a box the end of the work opens does not hold it back).
        for (const QPointer<QWindow>& window : m_progressWin->CloseRequests())
            for (QWidget* top : QApplication::topLevelWidgets())
                if (window && top->windowHandle() == window)
                    WhenNoLongWork(top, [top = QPointer<QWidget>(top)] {
                        if (top)
                            top->close();
                    });
        m_progressWin->hide();
        m_progressWin->deleteLater();
        m_progressWin = nullptr;
    }
}

TProgressWin* QtUiService::ProgressWindow() const { return m_progressWin; }

QString QtUiService::HelpPagePath(int helpContext) const
{
    const QDir folder(m_helpFolder);
    for (const QString& name : {QStringLiteral("%1.html").arg(helpContext), QStringLiteral("index.html")})
        if (QFileInfo(folder.filePath(name)).isFile())
            return folder.filePath(name);
    return {};
}

void QtUiService::ShowHelp(int helpContext)
{
    // The message names no file: a user cannot mend the help's folder, and the path would only
    // tell where the program was built.
    const QString page = HelpPagePath(helpContext);
    if (page.isEmpty()) {
        ShowError(PlatformText(PT_HELP_MISSING));
        return;
    }
    if (!m_helpWindow)
        m_helpWindow = new THelpWindow(m_parent);
    const bool topicMissing = helpContext != HelpContentsContext &&
                              QFileInfo(page).fileName() != QStringLiteral("%1.html").arg(helpContext);
    m_helpWindow->ShowPage(page, topicMissing);
    // Asked from a modal dialog or message, the help is modal over it: the dialog would block it.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality modality = modal && modal != m_helpWindow ? Qt::ApplicationModal : Qt::NonModal;
    if (m_helpWindow->windowModality() != modality) {
        m_helpWindow->hide();
        m_helpWindow->setWindowModality(modality);
    }
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
}

void QtUiService::SetSelectDialog(TSelectDlg* dialog) { m_selectDlg = dialog; }

int QtUiService::PickFromList(const PickListRequest& request)
{
    std::unique_ptr<TSelectDlg> own;
    if (!m_selectDlg)
        own = std::make_unique<TSelectDlg>(m_parent);
    TSelectDlg& dialog = m_selectDlg ? *m_selectDlg : *own;
    if (request.kind == PickListKind::Macros)
        dialog.LoadMakList(request.items);
    else
        dialog.LoadObjList(request.position.x(), request.position.y(), request.items);
    return dialog.exec() == QDialog::Accepted ? dialog.SelectedItem : -1;
}

bool QtUiService::PrinterSetup(PrinterSetupRequest& request)
{
    QPrinter printer;
    if (request.printerIndex >= 0 && request.printerIndex < request.printers.size())
        printer.setPrinterName(request.printers[request.printerIndex]);
    else
        printer.setOutputFormat(QPrinter::PdfFormat);
    if (printer.outputFormat() == QPrinter::PdfFormat && !request.outputFile.isEmpty())
        printer.setOutputFileName(request.outputFile);
    printer.setPageOrientation(request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.printerIndex = printer.outputFormat() == QPrinter::PdfFormat
                               ? -1
                               : static_cast<int>(request.printers.indexOf(printer.printerName()));
    request.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        request.outputFile = printer.outputFileName();
    return true;
}

} // namespace planora
