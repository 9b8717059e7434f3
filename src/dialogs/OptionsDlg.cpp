#include "dialogs/OptionsDlg.h"

#include "dialogs/EditMenuConfigWin.h"
#include "dialogs/ExpertOptWin.h"
#include "dialogs/MyIniFile.h"
#include "dialogs/NetOptionsDlg.h"
#include "dialogs/OptionsTexts.h"
#include "dialogs/ScreenPlacement.h"
#include "math/MathBasics.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace planora {

namespace {

constexpr int kFirstPageHelp = 1221;
constexpr int kSettingsHelp = 20;
constexpr int kMenuCfgPage = 4;
constexpr int kDpiItems[] = {200, 300, 400, 600, 800, 1000, 1200};
constexpr int kLocStatusCurves = 2;
constexpr int kLocStatusDynamic = 1;
constexpr int kLocStatusStdCurves = 32768;
constexpr int kKeyRole = Qt::UserRole;

QString T(TOptionsText id)
{
    return OptionsText(id);
}

QButtonGroup* AddRadioGroup(QWidget* owner, QVBoxLayout* into, TOptionsText title,
                            std::initializer_list<TOptionsText> items)
{
    auto* box = new QGroupBox(T(title), owner);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    int id = 0;
    for (TOptionsText item : items) {
        auto* radio = new QRadioButton(T(item), box);
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    into->addWidget(box);
    return group;
}

QCheckBox* AddCheck(QWidget* owner, QBoxLayout* into, TOptionsText text)
{
    auto* check = new QCheckBox(T(text), owner);
    into->addWidget(check);
    return check;
}

QSpinBox* AddSpin(QWidget* owner, QFormLayout* into, TOptionsText label, TIntRange range)
{
    auto* spin = new QSpinBox(owner);
    spin->setRange(range.Low, range.High);
    into->addRow(T(label), spin);
    return spin;
}

void Check(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

QPixmap ColourSwatch(std::uint32_t colour)
{
    QPixmap pix(32, 16);
    pix.fill(QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
    return pix;
}

} // namespace

TOptionsDlg::TOptionsDlg(TOptionsHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    RegisterOptionsTexts();
    setWindowTitle(T(OT_OptionsCaption));
    setModal(true);
    BuildPages();
    BuildMenus();
    ReopenWhereItWas(*this);
}

TOptionsDlg::~TOptionsDlg() = default;

const QStringList& TOptionsDlg::FontFamilies()
{
    static const QStringList families = [] {
        QStringList list;
        for (const QString& family : QFontDatabase::families())
            if (QFontDatabase::isScalable(family) && !list.contains(family))
                list << family;
        list.sort(Qt::CaseInsensitive);
        return list;
    }();
    return families;
}

// --- building ---

void TOptionsDlg::BuildPages()
{
    auto* layout = new QVBoxLayout(this);
    m_ui.Pages = new QTabWidget(this);
    m_ui.Pages->addTab(BuildStartPage(), T(OT_Page0));
    m_ui.Pages->addTab(BuildDisplayPage(), T(OT_Page1));
    m_ui.Pages->addTab(BuildMeasurePage(), T(OT_Page2));
    m_ui.Pages->addTab(BuildInternalPage(), T(OT_Page3));
    m_ui.Pages->addTab(BuildMenuCfgPage(), T(OT_Page4));
    m_ui.Pages->addTab(BuildTextPage(), T(OT_Page5));
    m_ui.Pages->addTab(BuildExportPage(), T(OT_Page6));
    m_ui.Pages->addTab(BuildMappingPage(), T(OT_Page7));
    m_ui.Pages->addTab(BuildLocusPage(), T(OT_Page8));
    // All nine page tabs stay in sight: the dialog is as wide as they are.
    m_ui.Pages->tabBar()->setUsesScrollButtons(false);
    layout->addWidget(m_ui.Pages, 1);
    auto* bottom = new QHBoxLayout;
    m_ui.Apply = new QPushButton(T(OT_Apply), this);
    m_ui.Apply->setDefault(true);
    m_ui.Cancel = new QPushButton(T(OT_Cancel), this);
    bottom->addStretch(1);
    bottom->addWidget(m_ui.Apply);
    bottom->addWidget(m_ui.Cancel);
    layout->addLayout(bottom);
    connect(m_ui.Apply, &QPushButton::clicked, this, [this] { ApplyClick(); });
    connect(m_ui.Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TOptionsDlg::BuildMenus()
{
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(T(OT_CfgFileMenu));
    m_ui.LoadStandard = file->addAction(T(OT_LoadStandard), this, [this] { LoadStandardClick(); });
    m_ui.LoadUser = file->addAction(T(OT_LoadUser), this, [this] { LoadUserClick(); });
    m_ui.SaveUser = file->addAction(T(OT_SaveUser), this, [this] { SaveUserClick(); });
    file->addSeparator();
    m_ui.SaveAsStandard = file->addAction(T(OT_SaveAsStandard), this, [this] { SaveAsStandardClick(); });
    m_ui.NetOptions = file->addAction(T(OT_NetOptions), this, [this] { NetOptionsClick(); });
    layout()->setMenuBar(bar);

    auto point = [this](int i) { return m_host.StylePictureOf(TOptionsHost::StylePicture::PointShape, i); };
    m_ui.PointStyleMenu = BuildStyleMenu({OT_PS0, OT_PS1, OT_PS2, OT_PS3, OT_PS4, OT_PS5, OT_PS6, OT_PS7, OT_PS8, OT_PS9},
                                         point, [this](int i) {
                                             if (PointStyleEditor == m_ui.PointStyle[0])
                                                 Local_DefBasePointStyle = i;
                                             else if (PointStyleEditor == m_ui.PointStyle[1])
                                                 Local_DefCoordPointStyle = i;
                                             else if (PointStyleEditor == m_ui.PointStyle[2])
                                                 Local_DefConstrPointStyle = i;
                                             RefreshStyleButtons();
                                         });
    auto line = [this](int i) { return m_host.StylePictureOf(TOptionsHost::StylePicture::LineStyle, i); };
    m_ui.LineStyleMenu = BuildStyleMenu({OT_LS0, OT_LS1, OT_LS2, OT_LS3, OT_LS4, OT_LS5}, line, [this](int i) {
        Local_DefNormalLineStyle = i;
        RefreshStyleButtons();
    });
    m_ui.LocLineStyleMenu = BuildStyleMenu({OT_LL0, OT_LL1, OT_LL2, OT_LL3},
                                           [this](int i) { return LocLinePicture(i); }, [this](int i) {
                                               Local_DefLocLineStyle = i;
                                               m_ui.LocLinesAsCurves->setChecked(i < 2);
                                               RefreshStyleButtons();
                                           });
    for (int i = 0; i < 3; ++i)
        connect(m_ui.PointStyle[i], &QToolButton::clicked, this, [this, i] {
            PointStyleEditor = m_ui.PointStyle[i];
            const int current[] = {Local_DefBasePointStyle, Local_DefCoordPointStyle, Local_DefConstrPointStyle};
            m_ui.PointStyleMenu->actions().value(current[i])->setChecked(true);
            m_ui.PointStyleMenu->popup(PointStyleEditor->mapToGlobal(PointStyleEditor->rect().center()));
        });
    connect(m_ui.NormalLineStyle, &QToolButton::clicked, this, [this] {
        QToolButton* b = m_ui.NormalLineStyle;
        m_ui.LineStyleMenu->actions().value(Local_DefNormalLineStyle)->setChecked(true);
        m_ui.LineStyleMenu->popup(b->mapToGlobal(QPoint(b->height(), b->height() / 2)));
    });
    connect(m_ui.LocLineStyle, &QToolButton::clicked, this, [this] {
        QToolButton* b = m_ui.LocLineStyle;
        m_ui.LocLineStyleMenu->actions().value(Local_DefLocLineStyle)->setChecked(true);
        m_ui.LocLineStyleMenu->popup(b->mapToGlobal(QPoint(b->height(), b->height() / 2)));
    });
}

QMenu* TOptionsDlg::BuildStyleMenu(std::initializer_list<int> texts, const std::function<QPixmap(int)>& picture,
                                   const std::function<void(int)>& chosen)
{
    // The pictures with a check on the chosen one stand for the owner-drawn items.
    auto* menu = new QMenu(this);
    auto* group = new QActionGroup(menu);
    int index = 0;
    for (int text : texts) {
        QAction* action = menu->addAction(QIcon(picture(index)), T(TOptionsText(text)));
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [chosen, index] { chosen(index); });
        ++index;
    }
    return menu;
}

QLineEdit* TOptionsDlg::AddNumEdit(int page, TRealRange range)
{
    auto* edit = new QLineEdit(this);
    m_numEdits.push_back({edit, page, range.Low, range.High, QString(), 0.0});
    return edit;
}

QWidget* TOptionsDlg::BuildStartPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_ui.StartMode = AddRadioGroup(page, layout, OT_AtStart, {OT_StartDefault, OT_StartMaximized, OT_StartLast});
    m_ui.CoordSysType = AddRadioGroup(page, layout, OT_NewDrawing, {OT_NoCoordSys, OT_AxesOnly, OT_AxesAndGrid});
    layout->addStretch(1);
    return page;
}

QWidget* TOptionsDlg::BuildDisplayPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    const TOptionsText points[] = {OT_FreeBasePoints, OT_FixedPoints, OT_ConstrPoints};
    for (int i = 0; i < 3; ++i) {
        m_ui.PointStyle[i] = new QToolButton(page);
        m_ui.PointStyle[i]->setIconSize(QSize(32, 32));
        form->addRow(T(points[i]), m_ui.PointStyle[i]);
    }
    m_ui.NormalLineStyle = new QToolButton(page);
    m_ui.NormalLineStyle->setIconSize(QSize(32, 32));
    form->addRow(T(OT_NormalLines), m_ui.NormalLineStyle);
    m_ui.LocLineStyle = new QToolButton(page);
    m_ui.LocLineStyle->setIconSize(QSize(32, 32));
    form->addRow(T(OT_LocLines), m_ui.LocLineStyle);
    m_ui.PointRadius = AddSpin(page, form, OT_PointSize, OptionRanges.PointRadius);
    m_ui.CoordSysColour = new QToolButton(page);
    m_ui.CoordSysColour->setIconSize(QSize(32, 16));
    connect(m_ui.CoordSysColour, &QToolButton::clicked, this, [this] { ColourClick(); });
    form->addRow(T(OT_CoordSysColour), m_ui.CoordSysColour);
    layout->addLayout(form);
    m_ui.AutoNameColour = AddCheck(page, layout, OT_AutoNameColour);
    m_ui.RightAngleDot = AddCheck(page, layout, OT_RightAngleDot);
    m_ui.FilledAngles = AddCheck(page, layout, OT_FilledAngles);
    m_ui.FrameMeasures = AddCheck(page, layout, OT_FrameMeasures);
    m_ui.PolygonAutoFill = AddCheck(page, layout, OT_PolygonAutoFill);
    layout->addStretch(1);
    return page;
}

QWidget* TOptionsDlg::BuildMeasurePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* decimals = new QGroupBox(T(OT_Decimals), page);
    auto* decForm = new QFormLayout(decimals);
    m_ui.LengthDecimals = AddSpin(decimals, decForm, OT_Lengths, OptionRanges.LengthDecimals);
    m_ui.AngleDecimals = AddSpin(decimals, decForm, OT_Angles, OptionRanges.AngleDecimals);
    m_ui.AreaDecimals = AddSpin(decimals, decForm, OT_Areas, OptionRanges.AreaDecimals);
    layout->addWidget(decimals);
    auto* units = new QGroupBox(T(OT_Units), page);
    auto* unitForm = new QFormLayout(units);
    m_ui.LengthUnit = new QLineEdit(units);
    m_ui.AngleUnit = new QLineEdit(units);
    m_ui.AreaUnit = new QLineEdit(units);
    unitForm->addRow(T(OT_Lengths), m_ui.LengthUnit);
    unitForm->addRow(T(OT_Angles), m_ui.AngleUnit);
    unitForm->addRow(T(OT_Areas), m_ui.AreaUnit);
    layout->addWidget(units);
    m_ui.OrientedAngles = AddCheck(page, layout, OT_OrientedAngles);
    m_ui.AllAreasSigned = AddCheck(page, layout, OT_AllAreasSigned);
    auto* form = new QFormLayout;
    m_ui.MaxRiemannIntervals = AddSpin(page, form, OT_MaxRiemann, OptionRanges.MaxRiemannIntervals);
    layout->addLayout(form);
    layout->addStretch(1);
    return page;
}

QWidget* TOptionsDlg::BuildInternalPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    m_ui.CatchDistance = AddNumEdit(3, OptionRanges.CatchDistance);
    m_ui.ZoomFactor = AddNumEdit(3, OptionRanges.ZoomFactor);
    m_ui.AngleEps = AddNumEdit(3, OptionRanges.AngleEpsDegrees);
    m_ui.DistEps = AddNumEdit(3, OptionRanges.DistEps);
    form->addRow(T(OT_CatchDistance), m_ui.CatchDistance);
    form->addRow(T(OT_ZoomFactor), m_ui.ZoomFactor);
    form->addRow(T(OT_AngleEps), m_ui.AngleEps);
    form->addRow(T(OT_DistEps), m_ui.DistEps);
    layout->addLayout(form);
    m_ui.XmlFormat = AddRadioGroup(page, layout, OT_XmlFormat, {OT_XmlCompressed, OT_XmlPlain, OT_XmlShortLines, OT_XmlPretty});
    m_ui.SmartPointCmd = AddCheck(page, layout, OT_SmartPoint);
    m_ui.ShowOkCheckSim = AddCheck(page, layout, OT_ShowOkCheckSim);
    m_ui.UseFatCursors = AddCheck(page, layout, OT_FatCursors);
    m_ui.ExpertOptions = new QPushButton(T(OT_ExpertButton), page);
    connect(m_ui.ExpertOptions, &QPushButton::clicked, this, [this] { ExpertClick(); });
    layout->addWidget(m_ui.ExpertOptions, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

QWidget* TOptionsDlg::BuildMenuCfgPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    m_ui.LRUCount = AddNumEdit(kMenuCfgPage, OptionRanges.LRUCount);
    form->addRow(T(OT_LRUCount), m_ui.LRUCount);
    layout->addLayout(form);
    auto* panel = new QGroupBox(T(OT_MenuCfgList), page);
    m_ui.MenuCfgPanel = panel;
    auto* panelLayout = new QHBoxLayout(panel);
    m_ui.MenuCfgList = new QListWidget(panel);
    panelLayout->addWidget(m_ui.MenuCfgList, 1);
    auto* buttons = new QVBoxLayout;
    m_ui.NewCfg = new QPushButton(T(OT_New), panel);
    m_ui.EditCfg = new QPushButton(T(OT_Edit), panel);
    m_ui.DeleteCfg = new QPushButton(T(OT_Delete), panel);
    for (QPushButton* b : {m_ui.NewCfg, m_ui.EditCfg, m_ui.DeleteCfg})
        buttons->addWidget(b);
    buttons->addStretch(1);
    panelLayout->addLayout(buttons);
    layout->addWidget(panel, 1);
    connect(m_ui.MenuCfgList, &QListWidget::currentRowChanged, this, [this] { MenuCfgListChanged(); });
    connect(m_ui.NewCfg, &QPushButton::clicked, this, [this] { NewCfgClick(); });
    connect(m_ui.EditCfg, &QPushButton::clicked, this, [this] { EditCfgClick(); });
    connect(m_ui.DeleteCfg, &QPushButton::clicked, this, [this] { DeleteCfgClick(); });
    return page;
}

QWidget* TOptionsDlg::BuildTextPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    m_ui.FontName = new QComboBox(page);
    m_ui.FontName->setEditable(true);
    form->addRow(T(OT_DefaultFont), m_ui.FontName);
    m_ui.FontSize = AddSpin(page, form, OT_FontSize, OptionRanges.FontSize);
    layout->addLayout(form);
    m_ui.FontPreview = new QLabel(T(OT_FontPreview), page);
    m_ui.FontPreview->setFrameShape(QFrame::StyledPanel);
    m_ui.FontPreview->setAlignment(Qt::AlignCenter);
    m_ui.FontPreview->setMinimumHeight(60);
    layout->addWidget(m_ui.FontPreview);
    connect(m_ui.FontName, &QComboBox::currentTextChanged, this, [this] { UpdateFontPreview(); });
    connect(m_ui.FontSize, &QSpinBox::valueChanged, this, [this] { UpdateFontPreview(); });
    m_ui.NoNamesInConstrText = AddCheck(page, layout, OT_NoNamesInConstrText);
    m_ui.LineEquationType = AddRadioGroup(page, layout, OT_LineEquationType, {OT_LineEqExplicit, OT_LineEqGeneral});
    layout->addStretch(1);
    return page;
}

QWidget* TOptionsDlg::BuildExportPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* print = new QGroupBox(T(OT_Printing), page);
    auto* printLayout = new QVBoxLayout(print);
    m_ui.IntLineStylePrn = AddCheck(print, printLayout, OT_IntLineStyle);
    m_ui.IntCurveStylePrn = AddCheck(print, printLayout, OT_IntCurveStyle);
    m_ui.HatchedFillPrn = AddCheck(print, printLayout, OT_HatchedFill);
    m_ui.UserDefBrushPrn = AddCheck(print, printLayout, OT_UserDefBrush);
    layout->addWidget(print);
    auto* clip = new QGroupBox(T(OT_Clipboard), page);
    auto* clipLayout = new QVBoxLayout(clip);
    m_ui.IntLineStyleClipboard = AddCheck(clip, clipLayout, OT_IntLineStyle);
    m_ui.IntCurveStyleClipboard = AddCheck(clip, clipLayout, OT_IntCurveStyle);
    auto* clipForm = new QFormLayout;
    m_ui.ClipboardScaleX = AddNumEdit(6, OptionRanges.ClipboardScale);
    m_ui.ClipboardYXAspect = AddNumEdit(6, OptionRanges.ClipboardScale);
    clipForm->addRow(T(OT_ScaleX), m_ui.ClipboardScaleX);
    clipForm->addRow(T(OT_YXAspect), m_ui.ClipboardYXAspect);
    clipLayout->addLayout(clipForm);
    layout->addWidget(clip);
    auto* form = new QFormLayout;
    m_ui.ExportDpi = new QComboBox(page);
    m_ui.ExportDpi->addItem(T(OT_ScreenRes));
    for (int dpi : kDpiItems)
        m_ui.ExportDpi->addItem(QString::number(dpi));
    form->addRow(T(OT_ExportDpi), m_ui.ExportDpi);
    layout->addLayout(form);
    layout->addStretch(1);
    return page;
}

QWidget* TOptionsDlg::BuildMappingPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* box = new QGroupBox(T(OT_AutoTrace), page);
    auto* boxLayout = new QVBoxLayout(box);
    const TOptionsText texts[] = {OT_TraceAxis, OT_TraceCentre, OT_TraceMove, OT_TraceRotate, OT_TraceStretch};
    for (int i = 0; i < 5; ++i)
        m_ui.AutoTrace[i] = AddCheck(box, boxLayout, texts[i]);
    layout->addWidget(box);
    layout->addStretch(1);
    return page;
}

QWidget* TOptionsDlg::BuildLocusPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    m_ui.LocusPointDist = AddNumEdit(8, OptionRanges.LocusPointDist);
    form->addRow(T(OT_LocusPointDist), m_ui.LocusPointDist);
    layout->addLayout(form);
    auto* loci = new QGroupBox(T(OT_NewLoci), page);
    auto* lociLayout = new QVBoxLayout(loci);
    m_ui.LocLinesDynamic = AddCheck(loci, lociLayout, OT_LocDynamic);
    m_ui.LocLinesAsCurves = AddCheck(loci, lociLayout, OT_AsCurves);
    m_ui.LocLinesToStdCurves = AddCheck(loci, lociLayout, OT_ToStdCurves);
    layout->addWidget(loci);
    connect(m_ui.LocLinesAsCurves, &QCheckBox::clicked, this, [this] { LocAsCurvesClick(); });
    auto* env = new QGroupBox(T(OT_NewEnvelopes), page);
    auto* envLayout = new QVBoxLayout(env);
    m_ui.EnvelopesDynamic = AddCheck(env, envLayout, OT_EnvDynamic);
    m_ui.EnvShowCurve = AddCheck(env, envLayout, OT_AsCurves);
    m_ui.EnvShowLines = AddCheck(env, envLayout, OT_EnvShowLines);
    layout->addWidget(env);
    layout->addStretch(1);
    return page;
}

// --- show ---

bool TOptionsDlg::Execute()
{
    PrepareShow();
    return m_host.RunModal(*this) == QDialog::Accepted;
}

void TOptionsDlg::PrepareShow()
{
    const GlobalSettings& set = Settings();
    m_ui.SaveUser->setEnabled(set.CanSaveOptions);
    m_ui.LoadUser->setEnabled(set.CanSaveOptions);
    m_ui.NetOptions->setEnabled(set.GlobalIniWritable);
    m_ui.SaveAsStandard->setEnabled(set.GlobalIniWritable);
    m_ui.NewCfg->setEnabled(set.CanEditMenues);
    m_ui.EditCfg->setEnabled(set.CanEditMenues);
    m_ui.DeleteCfg->setEnabled(set.CanEditMenues);
    m_ui.MenuCfgList->setEnabled(set.CanChooseMenu);
    m_ui.MenuCfgPanel->setVisible(set.CanChooseMenu);
    Local_DefBasePointStyle = set.DefBasePointStyle;
    Local_DefCoordPointStyle = set.DefCoordPointStyle;
    Local_DefConstrPointStyle = set.DefConstrPointStyle;
    Local_DefNormalLineStyle = set.DefNormalLineStyle;
    Local_DefLocLineStyle = set.DefLocLineStyle;
    FillFontList();
    SettingsToControls();
    m_ui.Apply->setFocus();
}

void TOptionsDlg::FillFontList()
{
    const QSignalBlocker block(m_ui.FontName);
    m_ui.FontName->clear();
    m_ui.FontName->addItems(FontFamilies());
}

void TOptionsDlg::ShowNumber(QLineEdit* edit, double value, const QString& text)
{
    edit->setText(text);
    for (NumEdit& e : m_numEdits)
        if (e.Edit == edit) {
            e.Shown = text;
            e.Value = value;
        }
}

int TOptionsDlg::ScreenDpi() const
{
    const double perCm = Settings().ScreenPixPerCmX;
    return perCm > 0 ? int(std::lround(perCm * 2.54)) : logicalDpiX();
}

void TOptionsDlg::SettingsToControls()
{
    GlobalSettings& set = Settings();
    FillMenuCfgList();
    set.LocLinesDynamic = (set.DefLocLineStatus & kLocStatusDynamic) != 0;
    set.LocLinesToStdCurves = set.DefLocLineStatus >= kLocStatusStdCurves;

    auto general = [](double v, int digits) { return FloatToStrF(v, FloatFormat::General, digits, 0); };
    ShowNumber(m_ui.ZoomFactor, set.ZoomFactor, general(set.ZoomFactor, 10));
    ShowNumber(m_ui.CatchDistance, set.CatchDistance, QString::number(set.CatchDistance));
    const double degrees = set.AngleEps * 180.0 / std::numbers::pi;
    ShowNumber(m_ui.AngleEps, degrees, general(degrees, 10));
    ShowNumber(m_ui.DistEps, set.DistEps, general(set.DistEps, 2));
    ShowNumber(m_ui.LocusPointDist, set.LocusPointDist, general(set.LocusPointDist, 2));
    const int lru = m_host.OptionsIniFile().LRUCount();
    ShowNumber(m_ui.LRUCount, lru, QString::number(lru));
    ShowNumber(m_ui.ClipboardScaleX, set.ClipboardScaleX, general(set.ClipboardScaleX, 10));
    ShowNumber(m_ui.ClipboardYXAspect, set.ClipboardYXAspect, general(set.ClipboardYXAspect, 10));

    const std::pair<QCheckBox*, bool> checks[] = {
        {m_ui.AutoNameColour, set.AutoNameColour}, {m_ui.RightAngleDot, set.RightAngleDot},
        {m_ui.FilledAngles, set.FilledAngles}, {m_ui.FrameMeasures, set.FrameMeasures},
        {m_ui.PolygonAutoFill, set.PolygonAutoFill}, {m_ui.OrientedAngles, set.OrientedAngles},
        {m_ui.AllAreasSigned, set.AllAreasSigned}, {m_ui.SmartPointCmd, set.SmartPointCmd},
        {m_ui.ShowOkCheckSim, set.ShowOkCheckSim}, {m_ui.UseFatCursors, set.UseFatCursors},
        {m_ui.NoNamesInConstrText, set.NoNamesInConstrText}, {m_ui.IntLineStylePrn, set.IntLineStylePrn},
        {m_ui.IntCurveStylePrn, set.IntCurveStylePrn}, {m_ui.HatchedFillPrn, set.HatchedFillPrn},
        {m_ui.UserDefBrushPrn, set.UserDefBrushPrn}, {m_ui.IntLineStyleClipboard, set.IntLineStyleClipboard},
        {m_ui.IntCurveStyleClipboard, set.IntCurveStyleClipboard}, {m_ui.AutoTrace[0], set.AutoTraceReflections},
        {m_ui.AutoTrace[1], set.AutoTracePointReflections}, {m_ui.AutoTrace[2], set.AutoTraceTranslations},
        {m_ui.AutoTrace[3], set.AutoTraceRotations}, {m_ui.AutoTrace[4], set.AutoTraceDilations},
        {m_ui.LocLinesDynamic, set.LocLinesDynamic}, {m_ui.LocLinesToStdCurves, set.LocLinesToStdCurves},
        {m_ui.EnvelopesDynamic, set.EnvelopesDynamic}, {m_ui.EnvShowCurve, set.EnvShowCurve},
        {m_ui.EnvShowLines, set.EnvShowLines},
    };
    for (const auto& [box, value] : checks)
        box->setChecked(value);
    Check(m_ui.StartMode, set.StartWindowMode);
    Check(m_ui.CoordSysType, set.CoordSysType);
    Check(m_ui.XmlFormat, XMLFormatToIni(set.XMLOutputFormat));
    Check(m_ui.LineEquationType, set.LineEquationType);
    m_ui.PointRadius->setValue(set.PointRadius);
    m_ui.LengthDecimals->setValue(set.LengthDecimals);
    m_ui.AngleDecimals->setValue(set.AngleDecimals);
    m_ui.AreaDecimals->setValue(set.AreaDecimals);
    m_ui.MaxRiemannIntervals->setValue(set.MaxRiemannIntervals);
    m_ui.LengthUnit->setText(set.DefLengthUnit.trimmed());
    m_ui.AngleUnit->setText(set.DefAngleUnit.trimmed());
    m_ui.AreaUnit->setText(set.DefAreaUnit.trimmed());
    m_coordSysColour = set.CoordSysColour;

    m_ui.ExportDpi->setItemText(0, QString::number(ScreenDpi()) + QStringLiteral(" [Screen]"));
    int dpiItem = 0;
    for (int i = 0; i < int(std::size(kDpiItems)); ++i)
        if (kDpiItems[i] == set.ExportBitmapDpi)
            dpiItem = i + 1;
    m_ui.ExportDpi->setCurrentIndex(dpiItem);
    m_ui.LocLinesAsCurves->setChecked(Local_DefLocLineStyle < 2);
    RefreshStyleButtons();

    const QFont& font = DefStartFont();
    const QString family = font.family();
    QString shown = QStringLiteral("Arial");
    if (m_ui.FontName->findText(family) >= 0)
        shown = family;
    if (const int i = m_ui.FontName->findText(shown); i >= 0)
        m_ui.FontName->setCurrentIndex(i);
    else
        m_ui.FontName->setEditText(shown);
    m_ui.FontSize->setValue(OptionRanges.FontSize.Clamp(font.pointSize()));
    UpdateFontPreview();
}

void TOptionsDlg::FillMenuCfgList()
{
    std::vector<TMenuCfgEntry> entries;
    int selected = 0;
    m_host.OptionsIniFile().LoadMenuConfigNames(entries, selected, m_globalCount);
    const QSignalBlocker block(m_ui.MenuCfgList);
    m_ui.MenuCfgList->clear();
    for (const TMenuCfgEntry& e : entries) {
        auto* item = new QListWidgetItem(e.Name, m_ui.MenuCfgList);
        item->setData(kKeyRole, e.Key);
    }
    m_ui.MenuCfgList->setCurrentRow(selected);
    MenuCfgListChanged();
}

QPixmap TOptionsDlg::LocLinePicture(int style)
{
    if (style < 2)
        return m_host.StylePictureOf(TOptionsHost::StylePicture::LineStyle, style);
    // A row of dots, thin or thick: the point-series styles.
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const double r = style == 2 ? 1.0 : 2.0;
    for (int x = 3; x < 32; x += 5)
        p.drawEllipse(QPointF(x, 16), r, r);
    return pix;
}

void TOptionsDlg::RefreshStyleButtons()
{
    const int points[] = {Local_DefBasePointStyle, Local_DefCoordPointStyle, Local_DefConstrPointStyle};
    for (int i = 0; i < 3; ++i)
        m_ui.PointStyle[i]->setIcon(QIcon(m_host.StylePictureOf(TOptionsHost::StylePicture::PointShape, points[i])));
    m_ui.NormalLineStyle->setIcon(
        QIcon(m_host.StylePictureOf(TOptionsHost::StylePicture::LineStyle, Local_DefNormalLineStyle)));
    m_ui.LocLineStyle->setIcon(QIcon(LocLinePicture(Local_DefLocLineStyle)));
    m_ui.CoordSysColour->setIcon(QIcon(ColourSwatch(m_coordSysColour)));
}

void TOptionsDlg::UpdateFontPreview()
{
    QFont font(m_ui.FontName->currentText());
    font.setPointSize(m_ui.FontSize->value());
    m_ui.FontPreview->setFont(font);
}

int TOptionsDlg::HelpContext() const
{
    const int page = m_ui.Pages->currentIndex();
    return page < 0 ? kSettingsHelp : kFirstPageHelp + page;
}

void TOptionsDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        planora::Ui().ShowHelp(HelpContext());
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- controls -> settings ---

double TOptionsDlg::EditValue(const NumEdit& e) const
{
    // An edit the user left alone keeps the exact value it shows, not its rounded text.
    if (e.Edit->text() == e.Shown)
        return e.Value;
    return StrToFloatAnySep(e.Edit->text().trimmed());
}

bool TOptionsDlg::Unchanged(QLineEdit* edit) const
{
    for (const NumEdit& e : m_numEdits)
        if (e.Edit == edit)
            return e.Edit->text() == e.Shown;
    return false;
}

double TOptionsDlg::EditValue(QLineEdit* edit) const
{
    for (const NumEdit& e : m_numEdits)
        if (e.Edit == edit)
            return EditValue(e);
    return 0.0;
}

bool TOptionsDlg::CheckEdits()
{
    for (const NumEdit& e : m_numEdits) {
        bool ok = false;
        try {
            const double v = EditValue(e);
            ok = std::isfinite(v) && v >= e.Low && v <= e.High;
        } catch (const PlanoraError&) {
            ok = false;
        }
        if (!ok) {
            m_ui.Pages->setCurrentIndex(e.Page);
            e.Edit->setFocus();
            e.Edit->selectAll();
            return false;
        }
    }
    return true;
}

bool TOptionsDlg::ControlsToSettings()
{
    if (!CheckEdits())
        return false;
    GlobalSettings& set = Settings();
    set.ZoomFactor = EditValue(m_ui.ZoomFactor);
    set.PointRadius = m_ui.PointRadius->value();
    set.CoordSysColour = m_coordSysColour;
    set.CatchDistance = int(std::lround(EditValue(m_ui.CatchDistance)));
    // Degrees there and back would not give the same bits for an edit left alone.
    if (!Unchanged(m_ui.AngleEps))
        set.AngleEps = EditValue(m_ui.AngleEps) * std::numbers::pi / 180.0;
    set.DistEps = EditValue(m_ui.DistEps);
    set.LocusPointDist = EditValue(m_ui.LocusPointDist);
    m_host.OptionsIniFile().SetLRUCount(int(std::lround(EditValue(m_ui.LRUCount))));
    set.UseFatCursors = m_ui.UseFatCursors->isChecked();
    m_host.ApplyFatCursors(set.UseFatCursors);
    set.SmartPointCmd = m_ui.SmartPointCmd->isChecked();
    set.ShowOkCheckSim = m_ui.ShowOkCheckSim->isChecked();
    set.XMLOutputFormat = std::uint8_t(XMLFormatFromIni(m_ui.XmlFormat->checkedId()));
    set.IntLineStylePrn = m_ui.IntLineStylePrn->isChecked();
    set.IntCurveStylePrn = m_ui.IntCurveStylePrn->isChecked();
    set.HatchedFillPrn = m_ui.HatchedFillPrn->isChecked();
    set.UserDefBrushPrn = m_ui.UserDefBrushPrn->isChecked();
    set.IntLineStyleClipboard = m_ui.IntLineStyleClipboard->isChecked();
    set.IntCurveStyleClipboard = m_ui.IntCurveStyleClipboard->isChecked();
    set.ClipboardScaleX = EditValue(m_ui.ClipboardScaleX);
    set.ClipboardYXAspect = EditValue(m_ui.ClipboardYXAspect);
    const int dpiItem = m_ui.ExportDpi->currentIndex();
    set.ExportBitmapDpi = dpiItem >= 1 && dpiItem <= int(std::size(kDpiItems)) ? kDpiItems[dpiItem - 1] : ScreenDpi();
    set.LocLinesDynamic = m_ui.LocLinesDynamic->isChecked();
    set.LocLinesToStdCurves = m_ui.LocLinesToStdCurves->isChecked();
    set.EnvelopesDynamic = m_ui.EnvelopesDynamic->isChecked();
    set.EnvShowCurve = m_ui.EnvShowCurve->isChecked();
    set.EnvShowLines = m_ui.EnvShowLines->isChecked();
    set.AutoNameColour = m_ui.AutoNameColour->isChecked();
    set.RightAngleDot = m_ui.RightAngleDot->isChecked();
    set.FilledAngles = m_ui.FilledAngles->isChecked();
    set.FrameMeasures = m_ui.FrameMeasures->isChecked();
    set.PolygonAutoFill = m_ui.PolygonAutoFill->isChecked();
    set.OrientedAngles = m_ui.OrientedAngles->isChecked();
    set.AllAreasSigned = m_ui.AllAreasSigned->isChecked();
    set.NoNamesInConstrText = m_ui.NoNamesInConstrText->isChecked();
    set.AutoTraceReflections = m_ui.AutoTrace[0]->isChecked();
    set.AutoTracePointReflections = m_ui.AutoTrace[1]->isChecked();
    set.AutoTraceTranslations = m_ui.AutoTrace[2]->isChecked();
    set.AutoTraceRotations = m_ui.AutoTrace[3]->isChecked();
    set.AutoTraceDilations = m_ui.AutoTrace[4]->isChecked();
    set.StartWindowMode = std::max(0, m_ui.StartMode->checkedId());
    set.CoordSysType = std::max(0, m_ui.CoordSysType->checkedId());
    set.DefLengthUnit = TrimUnit(m_ui.LengthUnit->text());
    set.DefAngleUnit = TrimUnit(m_ui.AngleUnit->text());
    set.DefAreaUnit = TrimUnit(m_ui.AreaUnit->text());
    set.LengthDecimals = m_ui.LengthDecimals->value();
    set.AngleDecimals = m_ui.AngleDecimals->value();
    set.AreaDecimals = m_ui.AreaDecimals->value();
    set.MaxRiemannIntervals = m_ui.MaxRiemannIntervals->value();
    set.LineEquationType = std::max(0, m_ui.LineEquationType->checkedId());
    set.DefBasePointStyle = Local_DefBasePointStyle;
    set.DefCoordPointStyle = Local_DefCoordPointStyle;
    set.DefConstrPointStyle = Local_DefConstrPointStyle;
    set.DefNormalLineStyle = Local_DefNormalLineStyle;
    set.DefLocLineStyle = Local_DefLocLineStyle;

    set.DefLocLineStatus = (set.DefLocLineStyle < 2 ? kLocStatusCurves : 0) +
                           (set.LocLinesDynamic ? kLocStatusDynamic : 0) +
                           (set.LocLinesToStdCurves ? kLocStatusStdCurves : 0);
    m_host.SetNewLocLineStatus(set.DefLocLineStatus);

    QFont& font = DefStartFont();
    font.setFamily(m_ui.FontName->currentText());
    font.setPointSize(m_ui.FontSize->value());
    m_host.SetDrawingStartFont(font);
    ApplyMenuCfgChoice();
    return true;
}

void TOptionsDlg::ApplyMenuCfgChoice()
{
    // Without the right to choose, the configuration in force stays.
    if (!Settings().CanChooseMenu || m_ui.MenuCfgList->currentRow() < 0)
        return;
    SetMenuCfgKey(SelectedKey());
    m_host.EnableAllCommands();
    RealizeActualMenuCfg();
    planora::Ui().Beep();
}

void TOptionsDlg::ApplyClick()
{
    if (!ControlsToSettings()) {
        planora::Ui().ShowError(T(OT_BadInput));
        return;
    }
    accept();
}

void TOptionsDlg::RealizeActualMenuCfg()
{
    const QString key = MenuCfgKey();
    if (key.isEmpty())
        return;
    const QString data = m_host.OptionsIniFile().LoadMenuConfigData(key);
    if (!ApplyMenuCfgData(data, [this](int cmd) { m_host.DisableCommand(cmd); }))
        planora::Ui().ShowError(T(OT_MenuCfgFormatError));
}

// --- page 4 ---

QString TOptionsDlg::SelectedKey() const
{
    const QListWidgetItem* item = m_ui.MenuCfgList->currentItem();
    return item ? item->data(kKeyRole).toString() : QString();
}

void TOptionsDlg::MenuCfgListChanged()
{
    const bool edit = Settings().CanEditMenues;
    const int row = m_ui.MenuCfgList->currentRow();
    const bool privat = row >= m_globalCount;
    m_ui.DeleteCfg->setEnabled(edit && privat && row == m_ui.MenuCfgList->count() - 1);
    m_ui.EditCfg->setEnabled(edit && privat);
}

void TOptionsDlg::NewCfgClick()
{
    TMyIniFile& ini = m_host.OptionsIniFile();
    const QString key = ini.GetNewKeyStr(true);
    if (key.isEmpty()) {
        planora::Ui().ShowError(T(OT_NoPrivateFile));
        return;
    }
    TEditMenuConfigWin editor(ini, this);
    editor.LoadCfgData(key);
    if (m_host.RunModal(editor) != QDialog::Accepted)
        return;
    auto* item = new QListWidgetItem(ini.LoadMenuConfigName(key), m_ui.MenuCfgList);
    item->setData(kKeyRole, key);
    m_ui.MenuCfgList->setCurrentItem(item);
}

void TOptionsDlg::EditCfgClick()
{
    if (m_ui.MenuCfgList->currentRow() < m_globalCount)
        return;
    TEditMenuConfigWin editor(m_host.OptionsIniFile(), this);
    editor.LoadCfgData(SelectedKey());
    if (m_host.RunModal(editor) == QDialog::Accepted)
        MenuCfgListChanged();
    m_ui.Pages->setCurrentIndex(kMenuCfgPage);
    m_ui.MenuCfgList->setFocus();
}

void TOptionsDlg::DeleteCfgClick()
{
    const int row = m_ui.MenuCfgList->currentRow();
    if (row < m_globalCount)
        return;
    if (!m_host.OptionsIniFile().KillMenuConfig(SelectedKey())) {
        planora::Ui().ShowError(T(OT_MenuCfgNotDeleted));
        return;
    }
    delete m_ui.MenuCfgList->takeItem(row);
    m_ui.MenuCfgList->setCurrentRow(0);
}

// --- the menu ---

void TOptionsDlg::LoadStandardClick()
{
    if (!m_host.OptionsIniFile().LoadOptions(QStringLiteral("STANDARD"))) {
        planora::Ui().ShowError(T(OT_StandardNotLoaded));
        return;
    }
    PrepareShow();
    planora::Ui().ShowInfo(T(OT_StandardLoaded));
}

void TOptionsDlg::LoadUserClick()
{
    TMyIniFile& ini = m_host.OptionsIniFile();
    const bool ok = ini.LoadOptions(QStringLiteral("USER"));
    if (!(ini.LoadUserCols() && ok)) {
        planora::Ui().ShowError(T(OT_UserNotLoaded));
        return;
    }
    PrepareShow();
    planora::Ui().ShowInfo(T(OT_UserLoaded));
}

void TOptionsDlg::SaveUserClick()
{
    if (!ControlsToSettings()) {
        planora::Ui().ShowError(T(OT_BadInput));
        return;
    }
    accept();
    TMyIniFile& ini = m_host.OptionsIniFile();
    const bool ok = ini.SaveOptions(QStringLiteral("USER"));
    if (ini.SaveUserCols() && ok)
        planora::Ui().ShowInfo(T(OT_UserSaved));
    else
        planora::Ui().ShowError(T(OT_UserNotSaved));
}

void TOptionsDlg::SaveAsStandardClick()
{
    if (!planora::Ui().Confirm(T(OT_SaveAsStandardQuestion)))
        return;
    if (m_host.OptionsIniFile().SaveOptions(QStringLiteral("STANDARD")))
        planora::Ui().ShowInfo(T(OT_WrittenToIni));
    else
        planora::Ui().ShowError(T(OT_NotSavedAsStandard));
}

void TOptionsDlg::NetOptionsClick()
{
    GlobalSettings& set = Settings();
    const bool oldPlace = set.UserOptFileInExeDir;
    {
        TNetOptionsDlg dialog(m_host, this);
        m_host.RunModal(dialog);
    }
    if (set.UserOptFileInExeDir == oldPlace) {
        PrepareShow();   // the rights may have changed
        return;
    }
    TMyIniFile& ini = m_host.OptionsIniFile();
    const QString path = ini.UserIniPathFor(set.UserOptFileInExeDir);
    if (!path.isEmpty() && ini.ReplaceUserFile(path))
        planora::Ui().ShowInfo(T(OT_NewUserFileDone));
    else
        planora::Ui().ShowError(T(OT_NewUserFileFailed));
    accept();
}

void TOptionsDlg::ExpertClick()
{
    if (planora::Ui().MessageDlg(T(OT_ExpertWarning), MsgDlgType::Warning, MbYesNo) != ModalResult::Yes)
        return;
    TExpertOptWin window(m_host, this);
    m_host.RunModal(window);
}

void TOptionsDlg::ColourClick()
{
    std::uint32_t colour = m_coordSysColour;
    if (planora::Ui().ChooseColour(colour)) {
        m_coordSysColour = colour;
        RefreshStyleButtons();
    }
}

void TOptionsDlg::LocAsCurvesClick()
{
    // Only the locus style moves between lines and point series; the other controls keep what
    // the user has typed.
    const bool curves = m_ui.LocLinesAsCurves->isChecked();
    if (curves && Local_DefLocLineStyle >= 2)
        Local_DefLocLineStyle -= 2;
    else if (!curves && Local_DefLocLineStyle < 2)
        Local_DefLocLineStyle += 2;
    RefreshStyleButtons();
}

} // namespace planora
