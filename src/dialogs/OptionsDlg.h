#pragma once
// TOptionsDlg ("Einstellungen"): the modal dialog in which the user edits the options on nine
// pages, chooses and manages menu configurations and, as administrator, reaches the rights dialog.
// It edits copies in its controls; nothing takes effect before "Neue Einstellungen übernehmen".
// The window it serves is reached only through TOptionsHost.
#include "platform/Settings.h"

#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace planora {

class TMyIniFile;

// What the options dialog and the dialogs it opens need of the main window.
class TOptionsHost {
public:
    virtual ~TOptionsHost() = default;
    [[nodiscard]] virtual TMyIniFile& OptionsIniFile() = 0;
    // Menu configurations: every menu item and tool button of cmd off; all back on.
    virtual void DisableCommand(int cmd) = 0;
    virtual void EnableAllCommands() = 0;
    virtual void ApplyFatCursors(bool fat) = 0;
    // The current drawing's start font, status of new loci and drag strategy.
    virtual void SetDrawingStartFont(const QFont& font) = 0;
    virtual void SetNewLocLineStatus(int status) = 0;
    [[nodiscard]] virtual int DrawingDragStrategy() = 0;
    virtual void SetDrawingDragStrategy(int strategy) = 0;
    // The glyph of a point shape (0-9) or a line style (0-5).
    enum class StylePicture { PointShape, LineStyle };
    [[nodiscard]] virtual QPixmap StylePictureOf(StylePicture kind, int index) = 0;
    // Shows a dialog modally and answers its QDialog::DialogCode (tests script it instead).
    virtual int RunModal(QDialog& dialog) = 0;
};

class TOptionsDlg : public QDialog {
public:
    explicit TOptionsDlg(TOptionsHost& host, QWidget* parent = nullptr);
    ~TOptionsDlg() override;

    // Prepares the dialog (rights, fonts, styles, settings -> controls) and shows it modally;
    // true when it closed with OK.
    bool Execute();
    // Applies the active menu configuration (MenuCfgKey) to the window; malformed data are
    // reported and stop it.
    void RealizeActualMenuCfg();

    // Help of the page shown (1221..1229; 20 without a page).
    [[nodiscard]] int HelpContext() const;
    // "Neue Einstellungen übernehmen".
    void ApplyClick();

    // The controls, for the tests that drive the dialog as a user would.
    struct Controls {
        QTabWidget* Pages = nullptr;
        QButtonGroup* StartMode = nullptr;
        QButtonGroup* CoordSysType = nullptr;
        std::array<QToolButton*, 3> PointStyle{};   // free base, fixed, constructed points
        QToolButton* NormalLineStyle = nullptr;
        QToolButton* LocLineStyle = nullptr;
        QSpinBox* PointRadius = nullptr;
        QToolButton* CoordSysColour = nullptr;
        QCheckBox* AutoNameColour = nullptr;
        QCheckBox* RightAngleDot = nullptr;
        QCheckBox* FilledAngles = nullptr;
        QCheckBox* FrameMeasures = nullptr;
        QCheckBox* PolygonAutoFill = nullptr;
        QSpinBox* LengthDecimals = nullptr;
        QSpinBox* AngleDecimals = nullptr;
        QSpinBox* AreaDecimals = nullptr;
        QLineEdit* LengthUnit = nullptr;
        QLineEdit* AngleUnit = nullptr;
        QLineEdit* AreaUnit = nullptr;
        QCheckBox* OrientedAngles = nullptr;
        QCheckBox* AllAreasSigned = nullptr;
        QSpinBox* MaxRiemannIntervals = nullptr;
        QLineEdit* CatchDistance = nullptr;
        QLineEdit* ZoomFactor = nullptr;
        QLineEdit* AngleEps = nullptr;
        QLineEdit* DistEps = nullptr;
        QButtonGroup* XmlFormat = nullptr;
        QCheckBox* SmartPointCmd = nullptr;
        QCheckBox* ShowOkCheckSim = nullptr;
        QCheckBox* UseFatCursors = nullptr;
        QPushButton* ExpertOptions = nullptr;
        QLineEdit* LRUCount = nullptr;
        QWidget* MenuCfgPanel = nullptr;
        QListWidget* MenuCfgList = nullptr;
        QPushButton* NewCfg = nullptr;
        QPushButton* EditCfg = nullptr;
        QPushButton* DeleteCfg = nullptr;
        QComboBox* FontName = nullptr;
        QSpinBox* FontSize = nullptr;
        QLabel* FontPreview = nullptr;
        QCheckBox* NoNamesInConstrText = nullptr;
        QButtonGroup* LineEquationType = nullptr;
        QCheckBox* IntLineStylePrn = nullptr;
        QCheckBox* IntCurveStylePrn = nullptr;
        QCheckBox* HatchedFillPrn = nullptr;
        QCheckBox* UserDefBrushPrn = nullptr;
        QCheckBox* IntLineStyleClipboard = nullptr;
        QCheckBox* IntCurveStyleClipboard = nullptr;
        QLineEdit* ClipboardScaleX = nullptr;
        QLineEdit* ClipboardYXAspect = nullptr;
        QComboBox* ExportDpi = nullptr;
        std::array<QCheckBox*, 5> AutoTrace{};   // axis, centre, move, rotate, stretch
        QLineEdit* LocusPointDist = nullptr;
        QCheckBox* LocLinesDynamic = nullptr;
        QCheckBox* LocLinesAsCurves = nullptr;
        QCheckBox* LocLinesToStdCurves = nullptr;
        QCheckBox* EnvelopesDynamic = nullptr;
        QCheckBox* EnvShowCurve = nullptr;
        QCheckBox* EnvShowLines = nullptr;
        QPushButton* Apply = nullptr;
        QPushButton* Cancel = nullptr;
        QAction* LoadStandard = nullptr;
        QAction* LoadUser = nullptr;
        QAction* SaveUser = nullptr;
        QAction* SaveAsStandard = nullptr;
        QAction* NetOptions = nullptr;
        QMenu* PointStyleMenu = nullptr;
        QMenu* LineStyleMenu = nullptr;
        QMenu* LocLineStyleMenu = nullptr;
    };
    [[nodiscard]] const Controls& Widgets() const noexcept { return m_ui; }

    // The scalable font families of this system, sorted (read once per process).
    [[nodiscard]] static const QStringList& FontFamilies();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A real-number edit with its range and the page it stands on.
    struct NumEdit {
        QLineEdit* Edit;
        int Page;
        double Low;
        double High;
        QString Shown;   // the text settings -> controls put there
        double Value;    // the value that text stands for
    };

    void BuildPages();
    void BuildMenus();
    QWidget* BuildStartPage();
    QWidget* BuildDisplayPage();
    QWidget* BuildMeasurePage();
    QWidget* BuildInternalPage();
    QWidget* BuildMenuCfgPage();
    QWidget* BuildTextPage();
    QWidget* BuildExportPage();
    QWidget* BuildMappingPage();
    QWidget* BuildLocusPage();
    QLineEdit* AddNumEdit(int page, TRealRange range);
    QMenu* BuildStyleMenu(std::initializer_list<int> texts, const std::function<QPixmap(int)>& picture,
                          const std::function<void(int)>& chosen);

    void PrepareShow();
    void SettingsToControls();
    void ShowNumber(QLineEdit* edit, double value, const QString& text);
    void FillMenuCfgList();
    void FillFontList();
    void RefreshStyleButtons();
    [[nodiscard]] QPixmap LocLinePicture(int style);
    // Checks every edit; the first bad one is shown on its page and focused (false).
    bool CheckEdits();
    [[nodiscard]] double EditValue(const NumEdit& e) const;
    [[nodiscard]] double EditValue(QLineEdit* edit) const;
    [[nodiscard]] bool Unchanged(QLineEdit* edit) const;
    bool ControlsToSettings();
    void ApplyMenuCfgChoice();
    void MenuCfgListChanged();
    [[nodiscard]] QString SelectedKey() const;
    [[nodiscard]] int ScreenDpi() const;

    void NewCfgClick();
    void EditCfgClick();
    void DeleteCfgClick();
    void LoadStandardClick();
    void LoadUserClick();
    void SaveUserClick();
    void SaveAsStandardClick();
    void NetOptionsClick();
    void ExpertClick();
    void ColourClick();
    void LocAsCurvesClick();
    void UpdateFontPreview();

    TOptionsHost& m_host;
    Controls m_ui;
    std::vector<NumEdit> m_numEdits;
    int m_globalCount = 1;
    std::uint32_t m_coordSysColour = 0;
    int Local_DefBasePointStyle = 0;
    int Local_DefCoordPointStyle = 0;
    int Local_DefConstrPointStyle = 0;
    int Local_DefNormalLineStyle = 0;
    int Local_DefLocLineStyle = 0;
    QToolButton* PointStyleEditor = nullptr;
};

} // namespace planora
