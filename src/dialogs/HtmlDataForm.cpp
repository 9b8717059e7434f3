/*
 * Collects what an export of the drawing to an HTML page needs: target page, viewer path, size,
 * text, author and viewer commands. FormShow resets the fields on each opening and sets the
 * target; a changed target leads through EditTargetPathChange to ScanPage, which reads an existing
 * page and settles which viewer tag is replaced or where a new one goes. SaveClick checks size and
 * command count, hands the commands to the drawing and accepts, after which PageSettings is read.
 * The tag and command dialogs and the screen size are reached through replaceable function
 * members.
 */
#include "dialogs/HtmlDataForm.h"

#include "dialogs/DialogTitle.h"
#include "dialogs/HtmlExportHost.h"
#include "dialogs/NumEdit.h"
#include "dialogs/ScreenPlacement.h"
#include "dialogs/SelectXCmdForm.h"
#include "dialogs/TagSelectDlg.h"
#include "files/HtmlPageTexts.h"
#include "files/ToolbarData.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/UiService.h"
#include "support/FileHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

namespace planora {

namespace {

bool IsControl(THtmlPageKind kind) { return kind == THtmlPageKind::Control; }

// Only the last extension is exchanged: /tmp/a.b.geo with .html gives /tmp/a.b.html. A bare file
// name gets ./ in front, as path() is a dot then.
QString WithExtension(const QString& path, const QString& ext)
{
    const QFileInfo info(path);
    return info.path() + u'/' + info.completeBaseName() + ext;
}

int ViewerCommandCount(const QString& cmdStr) { return int(ParseViewerCommands(cmdStr).size()); }

} // namespace

THTMLDataForm::THTMLDataForm(THtmlPageKind kind, THtmlExportHost& host, QWidget* parent)
    : QDialog(parent), ProgramDir(QCoreApplication::applicationDirPath()), m_kind(kind), m_host(host)
{
    RegisterHtmlPageTexts();
    setWindowTitle(HtmlPageText(IsControl(kind) ? HT_XCaption : HT_JCaption));
    setProperty("helpContext", IsControl(kind) ? 39 : 38);
    BuildLayout();
    ChooseTag = [this](const QStringList& files, int preselected) { return RunTagSelectDlg(this, files, preselected); };
    PickCommands = [this](QString& cmdStr) { return RunSelectXCmdForm(this, cmdStr); };
    ScreenSize = [this] {
        const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
        return screen != nullptr ? screen->size() : QSize(1024, 768);
    };
    // textChanged also fires when the program sets the text, so FormShow and BtnBrowseHTMLClick
    // start the scan just by setting the path.
    connect(EditTargetPath, &QLineEdit::textChanged, this, [this] { EditTargetPathChange(); });
    connect(BtnBrowseHTML, &QPushButton::clicked, this, [this] { BtnBrowseHTMLClick(); });
    connect(BtnBrowseViewer, &QPushButton::clicked, this, [this] { BtnBrowseViewerClick(); });
    connect(BtnResetViewerPath, &QPushButton::clicked, this, [this] { BtnResetViewerPathClick(); });
    connect(BtnViewerCmds, &QPushButton::clicked, this, [this] { BtnViewerCmdsClick(); });
    connect(IEditWinHeight, &QLineEdit::textChanged, this, [this] { HeightChanged(); });
    connect(IEditWinHeight, &QLineEdit::editingFinished, this, [this] { HeightEditExit(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void THTMLDataForm::BuildLayout()
{
    const bool control = IsControl(m_kind);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(HtmlPageText(HT_TargetLabel), this), 0, 0, 1, 3);
    EditTargetPath = new QLineEdit(this);
    EditTargetPath->setObjectName(QStringLiteral("EditTargetPath"));
    grid->addWidget(EditTargetPath, 1, 0, 1, 2);
    BtnBrowseHTML = new QPushButton(HtmlPageText(HT_Browse), this);
    BtnBrowseHTML->setObjectName(QStringLiteral("BtnBrowseHTML"));
    grid->addWidget(BtnBrowseHTML, 1, 2);

    grid->addWidget(new QLabel(HtmlPageText(control ? HT_XViewerLabel : HT_JViewerLabel), this), 2, 0, 1, 3);
    EditViewerPath = new QLineEdit(this);
    EditViewerPath->setObjectName(QStringLiteral("EditViewerPath"));
    EditViewerPath->setReadOnly(true);
    grid->addWidget(EditViewerPath, 3, 0, 1, 2);
    BtnBrowseViewer = new QPushButton(HtmlPageText(HT_Browse), this);
    BtnBrowseViewer->setObjectName(QStringLiteral("BtnBrowseViewer"));
    grid->addWidget(BtnBrowseViewer, 3, 2);

    RG_ViewerPathMode = new QGroupBox(HtmlPageText(HT_ViewerPathMode), this);
    auto* modes = new QVBoxLayout(RG_ViewerPathMode);
    ViewerPathInternet = new QRadioButton(HtmlPageText(HT_ViewerPathInternet), RG_ViewerPathMode);
    ViewerPathLocal = new QRadioButton(HtmlPageText(HT_ViewerPathLocal), RG_ViewerPathMode);
    ViewerPathInternet->setChecked(true);
    modes->addWidget(ViewerPathInternet);
    modes->addWidget(ViewerPathLocal);
    grid->addWidget(RG_ViewerPathMode, 4, 0, 1, 2);
    BtnResetViewerPath = new QPushButton(HtmlPageText(HT_ResetViewerPath), this);
    BtnResetViewerPath->setObjectName(QStringLiteral("BtnResetViewerPath"));
    BtnResetViewerPath->setToolTip(HtmlPageText(HT_ResetViewerPathHint));
    grid->addWidget(BtnResetViewerPath, 4, 2, Qt::AlignBottom);

    grid->addWidget(new QLabel(HtmlPageText(control ? HT_XPreTextLabel : HT_JPreTextLabel), this), 5, 0, 1, 2);
    PreText = new QPlainTextEdit(this);
    PreText->setObjectName(QStringLiteral("PreText"));
    grid->addWidget(PreText, 6, 0, 3, 2);

    auto* dims = new QGroupBox(HtmlPageText(HT_ViewerDimensions), this);
    auto* dimsGrid = new QGridLayout(dims);
    IEditWinWidth = new TIntEdit(dims);
    IEditWinWidth->setObjectName(QStringLiteral("IEditWinWidth"));
    IEditWinHeight = new TIntEdit(dims);
    IEditWinHeight->setObjectName(QStringLiteral("IEditWinHeight"));
    dimsGrid->addWidget(new QLabel(HtmlPageText(HT_WidthLabel), dims), 0, 0);
    dimsGrid->addWidget(IEditWinWidth, 0, 1);
    dimsGrid->addWidget(new QLabel(HtmlPageText(HT_HeightLabel), dims), 1, 0);
    dimsGrid->addWidget(IEditWinHeight, 1, 1);
    grid->addWidget(dims, 6, 2);
    BtnViewerCmds = new QPushButton(HtmlPageText(HT_ViewerCmds), this);
    BtnViewerCmds->setObjectName(QStringLiteral("BtnViewerCmds"));
    BtnViewerCmds->setToolTip(HtmlPageText(HT_ViewerCmdsHint));
    grid->addWidget(BtnViewerCmds, 7, 2);

    grid->addWidget(new QLabel(HtmlPageText(HT_AuthorLabel), this), 9, 0);
    EditAuthorName = new QLineEdit(this);
    EditAuthorName->setObjectName(QStringLiteral("EditAuthorName"));
    grid->addWidget(EditAuthorName, 9, 1);

    auto* buttons = new QHBoxLayout;
    BtnSave = new QPushButton(HtmlPageText(HT_Save), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnSave->setDefault(true);
    BtnCancel = new QPushButton(HtmlPageText(HT_Cancel), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    grid->addLayout(buttons, 10, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    resize(control ? QSize(529, 382) : QSize(530, 384));
    KeepTitleVisible(*this);
    ReopenWhereItWas(*this);
}

bool THTMLDataForm::Execute() { return (RunModal ? RunModal(*this) : exec()) == QDialog::Accepted; }

// Spontaneous events, such as restoring a minimised window, must not run FormShow, which would
// throw away the user's entries.
void THTMLDataForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

QString THTMLDataForm::LocalViewerFile() const
{
    return ProgramDir + (IsControl(m_kind) ? QStringLiteral("/Viewer/libplanorax3.so")
                                           : QStringLiteral("/Viewer/planoraj.jar"));
}

QString THTMLDataForm::DownloadAddress() const
{
    return QString::fromLatin1(IsControl(m_kind) ? ControlDownloadAddress : AppletDownloadAddress);
}

QString THTMLDataForm::DrawingFileName() const { return ToNativePath(m_host.DrawingFileName()); }

void THTMLDataForm::FormShow()
{
    // Without the local viewer file the mode is forced to Internet and the box disabled;
    // BtnResetViewerPathClick tests both.
    const bool local = QFileInfo::exists(LocalViewerFile());
    if (!local)
        ViewerPathInternet->setChecked(true);
    RG_ViewerPathMode->setEnabled(local);
    TextFirstLine = 0;
    TextLastLine = -1;
    // The dialog is kept between exports: nothing of the last page stays. Its tags, text block and
    // author come again from the scan of the page now targeted, if it exists.
    TagStartLine = -1;
    m_tags.clear();
    PreText->clear();
    EditAuthorName->clear();
    EditAuthorName->setReadOnly(false);
    CmdStr = m_host.ExportDrawing().CmdString;
    ActCmdCount = ViewerCommandCount(CmdStr);
    // Comes after the mode is settled, which it reads, and before the target is set, since the
    // scan may put a tag's archive in place of this path.
    BtnResetViewerPathClick();

    // The size comes from the selection, else from the drawing area of a window in normal state.
    // Otherwise the applet form takes the fixed default, while the control form keeps its previous
    // rectangle if both sides are at least 10.
    if (m_host.HasSelectionRect())
        OutRect = m_host.SelectionRect();
    else if (m_host.IsWindowNormal())
        OutRect = m_host.DrawingAreaRect();
    else if (!IsControl(m_kind) || OutRect.Width() < 10 || OutRect.Height() < 10)
        OutRect = TRect(0, 0, 499, 349);
    IEditWinWidth->SetValue(OutRect.Width() + 1);
    IEditWinHeight->SetValue(OutRect.Height() + 1);

    IsNewTag = false;
    GEOFilePath = WithExtension(DrawingFileName(), QStringLiteral(".geo"));
    // Cleared so that EditTargetPathChange does not take the target for unchanged and skip the
    // scan.
    HTMLFilePath.clear();
    const QString target = WithExtension(DrawingFileName(), QStringLiteral(".html"));
    // setText with the same text emits no textChanged, so the handler is called by hand when the
    // dialog opens again for the same drawing.
    if (EditTargetPath->text() == target)
        EditTargetPathChange();
    else
        EditTargetPath->setText(target);
}

void THTMLDataForm::EditTargetPathChange()
{
    const QString target = EditTargetPath->text();
    if (target.isEmpty() || target == HTMLFilePath)
        return;
    HTMLFilePath = target;
    GEOFilePath = QFileInfo(HTMLFilePath).path() + u'/' + QFileInfo(GEOFilePath).fileName();
    TagStartLine = -1;
    IsNewTag = false;
    if (QFileInfo(HTMLFilePath).isFile())
        ScanPage();
}

void THTMLDataForm::TakeTag(const TTagData& tag, bool withSize)
{
    if (withSize) {
        IEditWinWidth->SetValue(tag.width);
        IEditWinHeight->SetValue(tag.height);
    }
    if (!IsControl(m_kind) && !tag.archive.isEmpty())
        EditViewerPath->setText(tag.archive);
}

// Sets TagStartLine and chosen in one of three ways. An existing tag gives its own line and index.
// A new tag beside others gives the line from FindNewTagLine and an index one past the last, so 3
// with three tags. A page without tags leaves chosen at the caller's -1.
void THTMLDataForm::ChooseScannedTag(const QStringList& lines, int& chosen)
{
    const QString geoName = QFileInfo(GEOFilePath).fileName();
    const auto useNewTagLine = [&] {
        TagStartLine = FindNewTagLine(lines);
        IsNewTag = TagStartLine >= 0;
    };
    // A single tag for the same drawing is taken without asking. File names are compared without
    // regard to case. A selection in the drawing outweighs the size in the tag.
    if (m_tags.size() == 1 && m_tags[0].filename.compare(geoName, Qt::CaseInsensitive) == 0) {
        chosen = 0;
        TagStartLine = m_tags[0].line;
        TakeTag(m_tags[0], !m_host.HasSelectionRect());
        return;
    }
    if (m_tags.empty()) {
        if (lines.isEmpty())
            TagStartLine = -1;
        else
            useNewTagLine();
        return;
    }
    QStringList files;
    int preselected = -1;
    // If several tags name this drawing, the last one is preselected, as each match overwrites the
    // one before; -1 means none.
    for (const TTagData& tag : m_tags) {
        if (tag.filename.compare(geoName, Qt::CaseInsensitive) == 0)
            preselected = int(files.size());
        files << tag.filename;
    }
    // An index outside the list, such as -1, leads to a new tag. A tag picked here brings its size
    // along even when there is a selection.
    const int index = ChooseTag(files, preselected);
    if (index >= 0 && index < int(m_tags.size())) {
        chosen = index;
        TagStartLine = m_tags[size_t(index)].line;
        TakeTag(m_tags[size_t(index)], true);
        return;
    }
    chosen = int(m_tags.size());
    useNewTagLine();
    int width = OutRect.Width() + 1;
    int height = OutRect.Height() + 1;
    // Without a selection the size is capped: an OutRect.Width() of 799 gives 800 and is cut to
    // 660. A selection keeps its full size.
    if (!m_host.HasSelectionRect()) {
        width = std::min(width, 660);
        height = std::min(height, 408);
    }
    IEditWinWidth->SetValue(width);
    IEditWinHeight->SetValue(height);
}

// A page that cannot be read is handled like an empty one. The order is fixed: the tags are needed
// to choose one, and the chosen line and index are needed to find the text block that belongs to
// it.
void THTMLDataForm::ScanPage()
{
    QStringList lines;
    if (!ReadHtmlPageLines(HTMLFilePath, lines))
        lines.clear();
    m_tags = ScanViewerTags(m_kind, lines, ViewerCommandsWidth(!CmdStr.isEmpty()));
    int chosen = -1;
    ChooseScannedTag(lines, chosen);

    PreText->clear();
    const TTextBlock block = FindTextBlock(m_kind, lines, TagStartLine, chosen, m_tags);
    TextFirstLine = block.first;
    TextLastLine = block.last;
    PreText->setPlainText(TextBlockText(lines, block));
    const QString author = FindAuthorName(lines);
    EditAuthorName->setText(author);
    // An author already named in the page cannot be edited here; with none the field is empty and
    // open for input.
    EditAuthorName->setReadOnly(!author.isEmpty());
}

void THTMLDataForm::BtnBrowseHTMLClick()
{
    FileDialogRequest request;
    request.title = HtmlPageText(HT_SaveHtmlTitle);
    request.filter = HtmlPageText(HT_HtmlFilter);
    request.initialDir = QFileInfo(DrawingFileName()).path();
    request.fileName = EditTargetPath->text();
    if (Ui().SaveFileDialog(request))
        EditTargetPath->setText(WithExtension(request.fileName, QStringLiteral(".html")));
}

void THTMLDataForm::BtnBrowseViewerClick()
{
    FileDialogRequest request;
    request.title = HtmlPageText(IsControl(m_kind) ? HT_XFindViewerTitle : HT_JFindViewerTitle);
    request.filter = HtmlPageText(IsControl(m_kind) ? HT_XViewerFilter : HT_JViewerFilter);
    request.initialDir = QFileInfo(LocalViewerFile()).path();
    request.options = FileDialogOption::FileMustExist | FileDialogOption::PathMustExist;
    if (!Ui().OpenFileDialog(request))
        return;
    const QString chosen = ToNativePath(request.fileName);
    if (IsControl(m_kind)) {
        EditViewerPath->setText(PathToFileURL(chosen));
        return;
    }
    // The path is worked out from the folder of the current target. A result that starts with a
    // dot, such as ../Viewer/a.jar, is used as it is; a file below the page's folder gives
    // sub/a.jar and goes in as a file URL.
    const QString relative = QDir(QFileInfo(EditTargetPath->text()).absolutePath()).relativeFilePath(chosen);
    if (relative.isEmpty())
        return;
    EditViewerPath->setText(relative.startsWith(u'.') ? relative : PathToFileURL(chosen));
}

void THTMLDataForm::BtnResetViewerPathClick()
{
    EditViewerPath->setText(ViewerPathLocal->isChecked() && RG_ViewerPathMode->isEnabled()
                                ? PathToFileURL(LocalViewerFile())
                                : DownloadAddress());
}

void THTMLDataForm::WarnTooManyCommands(bool asError)
{
    const QString text = Format(HtmlPageText(HT_TooManyCommands), {ActCmdCount, MaxCmdCount});
    if (asError)
        Ui().ShowError(text);
    else
        Ui().ShowWarning(text);
}

void THTMLDataForm::BtnViewerCmdsClick()
{
    // The picker works on a copy, so cancelling it leaves CmdStr alone. Too many commands only
    // bring a warning here; FormCloseQuery is what refuses them.
    QString commands = CmdStr;
    if (!PickCommands(commands))
        return;
    CmdStr = commands;
    ActCmdCount = ViewerCommandCount(CmdStr);
    if (MaxCmdCount < ActCmdCount)
        WarnTooManyCommands(false);
}

// Text that is no number, such as an empty field during typing, keeps the last limit.
void THTMLDataForm::HeightChanged()
{
    int height = 0;
    if (TryStrToInt(IEditWinHeight->text(), height))
        MaxCmdCount = MaxViewerCommandCount(height);
}

void THTMLDataForm::HeightEditExit()
{
    if (MaxCmdCount >= ActCmdCount)
        return;
    WarnTooManyCommands(false);
    BtnViewerCmds->setFocus();
}

bool THTMLDataForm::FormCloseQuery()
{
    const int width = IEditWinWidth->Value();
    const int height = IEditWinHeight->Value();
    const QSize screen = ScreenSize();
    // The question comes when the viewer covers more than a quarter of the screen. On 1920 by 1080
    // the limit is 518400 pixels: 1000 by 518 passes, 1000 by 519 asks. qint64 keeps the products
    // from overflowing int.
    if (qint64(width) * height > qint64(screen.width()) * screen.height() / 4 &&
        Ui().MessageDlg(HtmlPageText(HT_LargeViewer), MsgDlgType::Confirmation, MbYesNo) != ModalResult::Yes) {
        IEditWinWidth->setFocus();
        return false;
    }
    OutRect.Right = OutRect.Left + width;
    OutRect.Bottom = OutRect.Top + height;
    ActCmdCount = ViewerCommandCount(CmdStr);
    // The same rule as while editing: the buttons must fit below the viewer's logo.
    MaxCmdCount = MaxViewerCommandCount(height);
    if (MaxCmdCount < ActCmdCount) {
        WarnTooManyCommands(true);
        return false;
    }
    return true;
}

// There is no question for a missing file or when the scan found a line above 0 for the tag; 0 and
// -1 both ask.
bool THTMLDataForm::ConfirmReplacingPage()
{
    if (TagStartLine > 0 || !QFileInfo(HTMLFilePath).isFile())
        return true;
    return Ui().MessageDlg(Format(HtmlPageText(HT_PageWithoutEnd), {HTMLFilePath}), MsgDlgType::Confirmation,
                           MbYesNo) == ModalResult::Yes;
}

void THTMLDataForm::SaveClick()
{
    if (!FormCloseQuery())
        return;
    // A page that is no HTML page is not replaced without asking; No ends the export.
    if (!ConfirmReplacingPage()) {
        reject();
        return;
    }
    // The only place here that writes the commands to the drawing, so Cancel and the No above
    // leave its old ones.
    m_host.ExportDrawing().CmdString = CmdStr;
    accept();
}

// Call it after Execute has returned true: Width and Height come from OutRect, which
// FormCloseQuery fills, and not from the fields themselves.
THtmlPageSettings THTMLDataForm::PageSettings() const
{
    THtmlPageSettings s;
    s.TagStartLine = TagStartLine;
    s.IsNewTag = IsNewTag;
    s.TextFirstLine = TextFirstLine;
    s.TextLastLine = TextLastLine;
    s.GEOFilePath = GEOFilePath;
    s.HTMLFilePath = HTMLFilePath;
    // toPlainText separates lines with a bare line feed; the settings carry a carriage return and
    // a line feed instead.
    s.PreText = PreText->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    s.ViewerPath = EditViewerPath->text();
    s.Width = OutRect.Width();
    s.Height = OutRect.Height();
    s.AuthorName = EditAuthorName->text();
    return s;
}

THTMLPlanoraXDataForm::THTMLPlanoraXDataForm(THtmlExportHost& host, QWidget* parent)
    : THTMLDataForm(THtmlPageKind::Control, host, parent)
{
    setObjectName(QStringLiteral("HTMLPlanoraXDlg"));
}

THTMLPlanoraJDataForm::THTMLPlanoraJDataForm(THtmlExportHost& host, QWidget* parent)
    : THTMLDataForm(THtmlPageKind::Applet, host, parent)
{
    setObjectName(QStringLiteral("HTMLPlanoraJDlg"));
}

} // namespace planora
