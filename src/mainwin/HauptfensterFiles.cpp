// The main window's drawing files: New, Open, a recent file, loading with its messages, Save and
// Save as of construction files.
#include "constructions/GImage.h"
#include "dialogs/FunkTableWin.h"
#include "files/FileIO.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/Hauptfenster.h"
#include "constructions/Makro.h"
#include "files/IntergeoFile.h"
#include "files/IntergeoImport.h"
#include "mainwin/MainWinTexts.h"
#include "mainwin/shared/CommonTexts.h"
#include "mainwin/ToolPages.h"
#include "figures/CoordSys.h"
#include "model/GeoObjListe.h"
#include "platform/Errors.h"
#include "platform/LongWork.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/DebugLog.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"
#include "support/FileHelpers.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <QFileInfo>

namespace planora {

namespace {

constexpr int HelpOpen = 102;
constexpr int HelpSave = 103;

// The message of a positive reader code (a sum of several kinds is no single kind).
QString LoadMessage(int code, const QString& fileName)
{
    switch (code) {
    case 1: return MainWinText(MW_LoadNoResize);
    case 2: return MainWinText(MW_LoadBadLinks);
    case 4: return Format(MainWinText(MW_LoadUnknownFormat), {fileName});
    case 8: return Format(MainWinText(MW_LoadNotFound), {fileName});
    case 16: return Format(MainWinText(MW_LoadBadHeader), {fileName});
    case 32: return Format(MainWinText(MW_LoadUnknownOrigin), {fileName});
    case 64: return Format(MainWinText(MW_LoadXmlSyntax), {fileName});
    case 128: return Format(MainWinText(MW_LoadReadError), {fileName});
    case 256: return MainWinText(MW_LoadMysterious);
    default: return MainWinText(MW_LoadSeveral);
    }
}

// The entries of a save filter that write the drawing itself (its own file and Intergeo).
QString DrawingFileFilter(const QString& filter)
{
    QStringList parts;
    for (const FileFilterEntry& entry : ParseFileFilter(filter)) {
        const bool drawing = std::any_of(entry.patterns.begin(), entry.patterns.end(), [](const QString& p) {
            return p.compare(QStringLiteral("*.geo"), Qt::CaseInsensitive) == 0 ||
                   p.compare(QStringLiteral("*.i2g"), Qt::CaseInsensitive) == 0;
        });
        if (drawing)
            parts << entry.description << entry.patterns.join(QLatin1Char(';'));
    }
    return parts.join(QLatin1Char('|'));
}

} // namespace

QString THauptfenster::FolderOfActFile() const { return QFileInfo(m_actGeoFileName).absolutePath(); }

void THauptfenster::Neu1Click()
{
    if (m_mode.MayLeaveActCommand(CMD_FILE_NEW) && m_mode.QuerySaveChanges()) {
        GlobalSettings& set = Settings();
        m_mode.EnterPlainMode(CMD_FILE_NEW);
        int oldType = -1;
        if (m_drawing && m_drawing->Count() > 0)
            if (const auto* origin = dynamic_cast<const TGOrigin*>(m_drawing->Items(0)))
                oldType = origin->CSType();
        DropValueTable();
        m_paintBox->SetDrawing(nullptr);
        ForgetRememberedObjects();
        m_drawing.reset();
        m_actGeoFileName = MainWinText(MW_NoName) + QStringLiteral(".GEO");
        // The first save proposes the new drawing's own name, in the folder of the last proposal:
        // never the name of the drawing saved before, which a Return would replace.
        const QString lastFolder =
            m_saveGeoFile.fileName.isEmpty() ? QString() : QFileInfo(m_saveGeoFile.fileName).absolutePath();
        m_saveGeoFile.fileName = lastFolder.isEmpty() ? m_actGeoFileName : QDir(lastFolder).filePath(m_actGeoFileName);
        UpdateCaption();
        set.DrawingProgVersion = QString::fromUtf16(CurrentFileHeader).mid(7, 3);
        m_drawing = std::make_unique<TGeoObjListe>(m_host.get(), &m_paintBox->Canvas(), m_paintBox->ClientRect());
        int type = 0;
        bool visible = true;
        switch (set.CoordSysType) {
        case 0:
            type = -1;
            visible = false;
            break;
        case 1:
            type = 0;
            break;
        default:
            type = oldType >= 1 ? oldType : 1;
            break;
        }
        set.PixPerCmX = set.ScreenPixPerCmX;
        set.PixPerCmY = set.ScreenPixPerCmY;
        m_drawing->InitCoordSys(m_paintBox->width() / 2, m_paintBox->height() / 2, m_paintBox->ClientRect(), type,
                                visible);
        m_drawing->BackgroundColor = clWhite;
        BindDrawing();
        MakroListOf(*m_drawing).Clear();
        RefreshMakroMenu();
        RefreshMappingMenus();
        RefreshAnimationButtons();
        RefreshCheckButtons();
        RefreshSetsquareButtons();
        StatusBar1Resize();
        RepaintDrawing();
    }
    m_mode.Reset2DragMode();
}

void THauptfenster::Laden1Click()
{
    if (m_mode.MayLeaveActCommand(CMD_FILE_OPEN) && m_mode.QuerySaveChanges()) {
        m_loadGeoFile.title = MainWinText(MW_OpenTitle);
        m_loadGeoFile.filter = MainWinText(MW_OpenFilter);
        m_loadGeoFile.options = FileDialogOption::HideReadOnly | FileDialogOption::PathMustExist |
                                FileDialogOption::FileMustExist | FileDialogOption::EnableSizing;
        m_loadGeoFile.helpContext = HelpOpen;
        const bool confirmed = Ui().OpenFileDialog(m_loadGeoFile);
        m_loadGeoFile.initialDir.clear();
        if (confirmed) {
            m_mode.EnterPlainMode(CMD_FILE_OPEN);
            DoLoadGeoFile(m_loadGeoFile.fileName);
        }
    }
    m_loadGeoFile.initialDir = m_saveGeoFile.initialDir = FolderOfActFile();
    m_mode.Reset2DragMode();
}

void THauptfenster::LoadLRUFile(const QString& path)
{
    if (m_mode.MayLeaveActCommand(0) && m_mode.QuerySaveChanges()) {
        if (QFileInfo(path).isFile())
            DoLoadGeoFile(path);
        else
            Ui().ShowError(Format(MainWinText(MW_LoadNotFound), {path}));
    }
    ShowMyHint(0);
    m_loadGeoFile.initialDir = m_saveGeoFile.initialDir = FolderOfActFile();
    SetButtonDown(TSpBtn::SB_FileLoad, false);
}

void THauptfenster::DoLoadGeoFile(const QString& fileName)
{
    DebugLog("DoLoadGeoFile starts loading %s", fileName);
    QElapsedTimer clock;
    clock.start();
    QString message;
    QString pictureNote;   // pictures whose data could not be decoded, told after loading
    QString stoppedNote;   // the user stopped the read
    const QString ext = UpperFileExt(fileName);
    // The value table of the drawing before would cover what the read has to tell: it is out of
    // the way while the file loads, and back only when that drawing stays.
    const QPointer<TFunkTableWin> tableBefore = m_funkTabelle;
    const bool tableWasShown = tableBefore && tableBefore->isVisible();
    if (tableWasShown)
        tableBefore->hide();
    {
        BusyCursor busy;
        ShowStatusText(Format(MainWinText(MW_Loading), {fileName}));
        try {
            // The reader builds a fresh drawing; the window takes it only when the read succeeded,
            // so a failed load keeps the old drawing together with its file name.
            QString readerMessage;   // the reader's own word on a file it could not read
            std::unique_ptr<TGeoObjListe> loaded;
            std::unique_ptr<TValTabData> valTab;
            const int code = ReadForWindow(fileName, ext, loaded, valTab, readerMessage);
            if (code <= 0 && loaded) {
                DropValueTable();
                m_paintBox->SetDrawing(nullptr);
                ForgetRememberedObjects();
                m_drawing = std::move(loaded);
                BindDrawing();
                m_actGeoFileName = fileName;
                m_saveGeoFile.fileName = fileName;
                // However it came (command line, recent list, a drop), the file dialogs start in
                // the drawing's folder.
                m_loadGeoFile.initialDir = m_saveGeoFile.initialDir = FolderOfActFile();
                UpdateCaption();
                AddRecentFile(fileName);
                FitObjectsIntoWindow();
                RestoreValueTable(valTab.get());
                m_drawing->IsDirty = ext == QStringLiteral(".I2G") || m_drawing->OldAngleTermCount > 0;
                if (code < 0)
                    message = LoadDroppedMessage(-code);
                else if (!readerMessage.isEmpty())
                    message = readerMessage;   // read whole after a repair
                pictureNote = DamagedPicturesMessage(*m_drawing);
            } else if (code == kReadStopped) {
                stoppedNote = CommonText(CT_LoadStopped);   // the drawing before stays, untouched
            } else {
                message = readerMessage.isEmpty() ? LoadMessage(code, fileName) : readerMessage;
            }
        } catch (const PlanoraError& error) {
            message = error.message();
        }
        if (m_drawing)
            BindDrawing();
        RefreshAnimationButtons();
        RefreshCheckButtons();
        RefreshSetsquareButtons();
        RepaintDrawing();
    }
    if (!message.isEmpty())
        Ui().ShowError(message);
    if (!stoppedNote.isEmpty())
        Ui().ShowInfo(stoppedNote);
    if (!pictureNote.isEmpty())
        Ui().ShowInfo(pictureNote);
    DebugLog("DoLoadGeoFile is ready after %s sec.", FloatToStrF(clock.elapsed() / 1000.0, FloatFormat::Fixed, 6, 3));
    if (m_drawing && m_drawing->OldAngleTermCount > 0)
        Ui().ShowInfo(MainWinText(MW_OldAngleTerms));
    if (tableWasShown && tableBefore && tableBefore == m_funkTabelle)
        tableBefore->show();
}

// Reading and any recomputation for the window are one piece of work: stopped, the drawing before
// stays (kReadStopped).
int THauptfenster::ReadForWindow(const QString& fileName, const QString& ext, std::unique_ptr<TGeoObjListe>& loaded,
                                 std::unique_ptr<TValTabData>& valTab, QString& readerMessage)
{
    const TLongWorkScope work(LongWorkKind::Load);
    int code = 4;
    if (ext == QStringLiteral(".GEO") || ext == QStringLiteral(".GEOX") || QFileInfo(fileName).isDir()) {
        loaded = std::make_unique<TGeoObjListe>(m_host.get(), &m_paintBox->Canvas(), m_paintBox->ClientRect());
        const TGeoReadResult result = ReadGeoFileResult(fileName, loaded, valTab);
        code = result.Code();
        readerMessage = ReadFaultMessage(result, fileName);
    } else if (ext == QStringLiteral(".I2G") || ext == QStringLiteral(".ZIP")) {
        loaded = std::make_unique<TGeoObjListe>(m_host.get(), &m_paintBox->Canvas(), m_paintBox->ClientRect());
        // Another program's construction carries no view: it is shown in the view, font and
        // colour of the drawing it replaces (a fresh drawing's origin is the window's corner).
        loaded->InitScale(m_drawing->e1x(), m_drawing->e2y(), m_drawing->WindowOrigin(), m_paintBox->ClientRect());
        loaded->StartFont = m_drawing->StartFont;
        loaded->BackgroundColor = m_drawing->BackgroundColor;
        code = LoadI2GFile(fileName, loaded, valTab);
    }
    // The reader computed the drawing for the window as it was; only a window that changed size
    // meanwhile asks for it anew.
    if (code <= 0 && loaded && loaded->ShowInWindow(m_paintBox->ClientRect())) {
        loaded->UpdateAllObjects();
        (void)loaded->Terms().TakeCutObjectNames();   // the reader told them
    }
    return code <= 0 && LongWorkStopped() ? kReadStopped : code;
}

// Number objects and text boxes are placed by window pixels: a file made on a larger screen may
// carry some beyond the largest drawing area this screen allows.
void THauptfenster::FitObjectsIntoWindow()
{
    if (!testAttribute(Qt::WA_WState_Created) || !screen())
        return;
    const QRect work = screen()->availableGeometry();
    const int largestWidth = work.width() - (frameGeometry().width() - m_paintBox->width());
    const int largestHeight = work.height() - (frameGeometry().height() - m_paintBox->height());
    TRect window, screenArea;
    ShrinkRect(m_paintBox->ClientRect(), 10, window);
    ShrinkRect(TRect(0, 0, largestWidth - 1, largestHeight - 1), 10, screenArea);
    const int n = m_drawing->CountWinObjsOutside(window, screenArea);
    if (n > 0) {
        Ui().ShowInfo(MainWinText(MW_LoadObjectsMoved));
        m_drawing->MoveWinObjsInside(screenArea);
        RepaintDrawing();
    } else if (n < 0) {
        Ui().ShowInfo(MainWinText(MW_LoadObjectsOutside));
    }
}

int THauptfenster::DoSaveGeoFile(const QString& fileName)
{
    RepaintDrawing();
    const QString ext = UpperFileExt(fileName);
    if (ext == QStringLiteral(".GEO"))
        return WriteGeoFile(fileName, *m_drawing, ValueTableState().get(), false, Settings().XMLOutputFormat);
    if (ext != QStringLiteral(".I2G") && ext != QStringLiteral(".ZIP"))
        return 4;   // never a drawing in some other format under a name that promises one
    QStringList leftOut;
    const int code = SaveI2GFile(fileName, *m_drawing, nullptr, DrawingPreviewPng(), leftOut);
    if (!leftOut.isEmpty()) {
        DebugLog("Intergeo export left out %s", leftOut.join(QLatin1Char(' ')));
        if (code == i2gWritten)
            Ui().ShowInfo(I2GLeftOutMessage(leftOut));
    }
    return code;
}

QByteArray THauptfenster::DrawingPreviewPng() const
{
    const QRect area(0, 0, std::max(1, m_paintBox->width() - 1), std::max(1, m_paintBox->height() - 1));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    m_paintBox->grab(area).toImage().save(&buffer, "PNG");
    return png;
}

// The writer's codes 1-4 are the executor's file results 201-204.
void THauptfenster::ReportSaveError(int code, const QString& fileName)
{
    m_executor.ReportError(code == 0 ? 0 : 200 + code, fileName);
}

void THauptfenster::Speichern1Click()
{
    if (!m_mode.MayLeaveActCommand(CMD_FILE_SAVE))
        return;
    const QString ext = UpperFileExt(m_actGeoFileName);
    if (ext == QStringLiteral(".GEOX")) {
        if (Ui().MessageDlg(MainWinText(MW_GeoxReadOnly), MsgDlgType::Information, MbOKCancel) == ModalResult::OK)
            Speichernunter1Click(true);
        else
            m_mode.Reset2DragMode();
        return;
    }
    if (m_actGeoFileName.toUpper() == (MainWinText(MW_NoName) + ext).toUpper()) {
        Speichernunter1Click(true);
        return;
    }
    m_mode.EnterPlainMode(CMD_FILE_SAVE);
    {
        BusyCursor busy;
        m_saveGeoFile.fileName = m_actGeoFileName;
        ShowStatusText(Format(MainWinText(MW_Saving), {m_actGeoFileName}));
        const int code = DoSaveGeoFile(m_actGeoFileName);
        if (code == 0)
            m_drawing->IsDirty = false;
        else
            ReportSaveError(code, m_actGeoFileName);
    }
    m_mode.Reset2DragMode();
}

void THauptfenster::Speichernunter1Click(bool drawingOnly)
{
    if (!m_mode.MayLeaveActCommand(104))
        return;
    m_saveGeoFile.title = MainWinText(MW_SaveTitle);
    m_saveGeoFile.filter = MainWinText(MW_SaveFilter);
    m_saveGeoFile.options = FileDialogOption::OverwritePrompt | FileDialogOption::HideReadOnly |
                            FileDialogOption::EnableSizing;
    m_saveGeoFile.helpContext = HelpSave;
    // The drawing-only dialog is a copy: the filter the last Save as chose stays for the next one.
    FileDialogRequest drawingDialog;
    if (drawingOnly) {
        drawingDialog = m_saveGeoFile;
        drawingDialog.filter = DrawingFileFilter(m_saveGeoFile.filter);
        drawingDialog.filterIndex = UpperFileExt(m_actGeoFileName) == QStringLiteral(".I2G") ? 2 : 1;
    }
    FileDialogRequest& dialog = drawingOnly ? drawingDialog : m_saveGeoFile;
    const bool confirmed = Ui().SaveFileDialog(dialog);
    m_saveGeoFile.initialDir.clear();
    if (!confirmed)
        return;
    m_saveGeoFile.fileName = dialog.fileName;
    m_mode.EnterPlainMode(104);
    QString name = dialog.fileName;
    int code = 0;
    {
        BusyCursor busy;
        ShowStatusText(Format(MainWinText(MW_Saving), {name}));
        const QString filterExt = FilterExtension(dialog.filter, dialog.filterIndex, QStringLiteral(".geo"));
        QString nameExt = QFileInfo(name).suffix().isEmpty() ? QString() : QLatin1Char('.') + QFileInfo(name).suffix();
        bool go = true;
        if (nameExt.isEmpty()) {
            name += filterExt;
        } else if (nameExt.toLower() != filterExt.toLower()) {
            MessageBoxRequest ask;
            ask.type = MsgDlgType::Confirmation;
            ask.caption = MainWinText(MW_ExtensionTitle);
            ask.buttons = MbYesNoCancel;
            ask.text = Format(MainWinText(MW_ExtensionMismatch), {nameExt, filterExt, filterExt.mid(1).toUpper()});
            switch (Ui().ShowMessage(ask)) {
            case ModalResult::Yes:
                name = name.left(name.size() - nameExt.size()) + filterExt;
                break;
            case ModalResult::No:
                break;
            default:
                go = false;
                break;
            }
        }
        if (go) {
            const QString suffix = QFileInfo(name).suffix();
            name = name.left(name.size() - suffix.size()) + suffix.toLower();
            const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
            const bool drawingFile = ext == QStringLiteral(".geo") || ext == QStringLiteral(".i2g");
            // A picture or metafile changes neither the file name nor the changed flag; saving the
            // drawing never writes one (a picture's name is a type it cannot write).
            const bool written = drawingFile || (!drawingOnly && IsPictureType(ext));
            // Asked here, on the name as it is written: the dialog saw it without the extension.
            const bool replace = written && MayReplaceFile(name);
            if (!written)
                code = 4;
            else if (!replace)
                go = false;
            else if (drawingFile)
                code = DoSaveGeoFile(name);
            else
                code = SaveAsPicture(name, ext);
            if (go && code == 0 && drawingFile) {
                m_drawing->IsDirty = false;
                m_actGeoFileName = name;
                AddRecentFile(name);
                UpdateCaption();
                m_loadGeoFile.initialDir = m_saveGeoFile.initialDir = QFileInfo(name).absolutePath();
            }
        }
    }
    ReportSaveError(code, name);
    m_mode.Reset2DragMode();
}

} // namespace planora
