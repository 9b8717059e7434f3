#pragma once
// The two HTML export dialogs, THTMLPlanoraXDataForm (a page with the viewer control) and
// THTMLPlanoraJDataForm (a page with the applet), twins of one layout: the target page, the viewer
// path, the viewer window's size, the text above it, the author and the viewer's commands. An
// existing page is scanned for viewer tags; the tag to replace is chosen, and the old text block
// and author are read from it. PageSettings() hands the result to the page writer.
#include "files/HtmlPage.h"
#include "files/HtmlPageScan.h"
#include "platform/Rect.h"

#include <QDialog>
#include <QSize>
#include <functional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace planora {

class THtmlExportHost;
class TIntEdit;

class THTMLDataForm : public QDialog {
public:
    // Shows the dialog modally; true after Save.
    bool Execute();
    [[nodiscard]] THtmlPageKind Kind() const noexcept { return m_kind; }
    // The writer's view of the dialog after it was confirmed.
    [[nodiscard]] THtmlPageSettings PageSettings() const;

    // Steps of the dialog, public for the commands and tests.
    void FormShow();
    void EditTargetPathChange();
    void BtnBrowseHTMLClick();
    void BtnBrowseViewerClick();
    void BtnResetViewerPathClick();
    void BtnViewerCmdsClick();
    void HeightChanged();
    void HeightEditExit();
    // True when the dialog may close with Save.
    [[nodiscard]] bool FormCloseQuery();

    QString CmdStr;
    int ActCmdCount = 0;
    int MaxCmdCount = 0;
    TRect OutRect{0, 0, 499, 349};
    int TagStartLine = -1;
    int TextFirstLine = 0;
    int TextLastLine = -1;
    bool IsNewTag = false;
    QString GEOFilePath;
    QString HTMLFilePath;

    QLineEdit* EditTargetPath = nullptr;
    QPushButton* BtnBrowseHTML = nullptr;
    QLineEdit* EditViewerPath = nullptr;
    QPushButton* BtnBrowseViewer = nullptr;
    QGroupBox* RG_ViewerPathMode = nullptr;
    QRadioButton* ViewerPathInternet = nullptr;
    QRadioButton* ViewerPathLocal = nullptr;
    QPushButton* BtnResetViewerPath = nullptr;
    QPlainTextEdit* PreText = nullptr;
    TIntEdit* IEditWinWidth = nullptr;
    TIntEdit* IEditWinHeight = nullptr;
    QLineEdit* EditAuthorName = nullptr;
    QPushButton* BtnViewerCmds = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnCancel = nullptr;

    // Where the program's "Viewer" folder is looked for; the program's folder unless a test sets it.
    QString ProgramDir;
    // The sub-dialogs and the screen, replaceable by tests.
    std::function<int(const QStringList& files, int preselected)> ChooseTag;
    std::function<bool(QString& cmdStr)> PickCommands;
    std::function<QSize()> ScreenSize;
    // Runs the dialog modally and answers its result (default: exec).
    std::function<int(QDialog&)> RunModal;

protected:
    THTMLDataForm(THtmlPageKind kind, THtmlExportHost& host, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    THtmlPageKind m_kind;
    THtmlExportHost& m_host;
    std::vector<TTagData> m_tags;

    [[nodiscard]] QString LocalViewerFile() const;
    [[nodiscard]] QString DownloadAddress() const;
    [[nodiscard]] QString DrawingFileName() const;
    void BuildLayout();
    void ScanPage();
    void ChooseScannedTag(const QStringList& lines, int& chosen);
    void TakeTag(const TTagData& tag, bool withSize);
    void SaveClick();
    [[nodiscard]] bool ConfirmReplacingPage();
    void WarnTooManyCommands(bool asError);
};

class THTMLPlanoraXDataForm : public THTMLDataForm {
public:
    THTMLPlanoraXDataForm(THtmlExportHost& host, QWidget* parent);
};

class THTMLPlanoraJDataForm : public THTMLDataForm {
public:
    THTMLPlanoraJDataForm(THtmlExportHost& host, QWidget* parent);
};

// The addresses on the product's web site from which a page loads the viewer.
inline constexpr char ControlDownloadAddress[] = "https://planora.example.org/viewer/planorax3.tar.gz";
inline constexpr char AppletDownloadAddress[] = "https://planora.example.org/viewer/planoraj.jar";

} // namespace planora
