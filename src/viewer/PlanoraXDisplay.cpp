// The control's visible side: creation, layout, painting, tool bar, logo, mouse and keys.
#include "viewer/PlanoraXDisplay.h"

#include "files/ToolbarData.h"
#include "mainwin/shared/Icons.h"
#include "mainwin/shared/Messages.h"
#include "mainwin/shared/ToolButtonTable.h"
#include "model/GeoConstants.h"
#include "platform/LongWork.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"
#include "support/URLRoutines.h"
#include "viewer/PlanoraX.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStatusTipEvent>
#include <QToolButton>

#include <algorithm>

namespace planora {

// --- the widgets ------------------------------------------------------------------------------

TViewerDrawWin::TViewerDrawWin(QWidget* parent)
    : QWidget(parent), m_canvas(1, 1, [this] {
          if (!m_painting)
              update();
      })
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TViewerDrawWin::Invalidate()
{
    m_invalid = true;
    update();
}

void TViewerDrawWin::RunPaintHandler()
{
    m_invalid = false;
    if (!OnPaint || Tag == -1)
        return;
    m_painting = true;
    try {
        OnPaint();
    } catch (...) {
        m_painting = false;
        throw;
    }
    m_painting = false;
}

void TViewerDrawWin::PaintNow()
{
    RunPaintHandler();
    repaint();
}

void TViewerDrawWin::paintEvent(QPaintEvent*)
{
    // An expose or an invalidation paints anew; a change of the canvas is only shown. While long
    // work runs the drawing is half computed: the last picture is shown, the new one follows.
    if (m_invalid && !DeferWhileLongWork(this, [this] { update(); }))
        RunPaintHandler();
    QPainter painter(this);
    painter.drawImage(0, 0, m_canvas.Image());
}

void TViewerDrawWin::resizeEvent(QResizeEvent*)
{
    // A new size clears the canvas: while long work runs it waits, and the last picture stays.
    m_canvas.ResizeWhenNoLongWork(*this, [this] {
        m_canvas.Resize(width(), height());
        Invalidate();
    });
}

void TViewerDrawWin::mousePressEvent(QMouseEvent* e)
{
    if (OnMouseDown)
        OnMouseDown(e);
}

void TViewerDrawWin::mouseMoveEvent(QMouseEvent* e)
{
    if (OnMouseMove)
        OnMouseMove(e);
}

void TViewerDrawWin::mouseReleaseEvent(QMouseEvent* e)
{
    if (OnMouseUp)
        OnMouseUp(e);
}

void TViewerDrawWin::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (OnDblClick)
        OnDblClick();
    if (OnMouseDown)
        OnMouseDown(e);
}

TViewerToolBar::TViewerToolBar(QWidget* parent) : QWidget(parent) {}

void TViewerToolBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // The border at the right edge.
    painter.fillRect(QRect(width() - ToolBarBorder, 0, ToolBarBorder, height()), palette().color(QPalette::Mid));
    if (OnCustomDraw)
        OnCustomDraw(painter);
}

void TViewerToolBar::mouseReleaseEvent(QMouseEvent* e)
{
    if (OnMouseUp)
        OnMouseUp(e);
}

TViewerImage::TViewerImage(QWidget* parent) : QWidget(parent) {}

void TViewerImage::SetPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void TViewerImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void TViewerImage::mouseReleaseEvent(QMouseEvent* e)
{
    if (OnMouseUp)
        OnMouseUp(e);
}

// --- pictures ---------------------------------------------------------------------------------

namespace {

// The mark of both logos: a compass circle with a triangle through three of its points.
void DrawMark(QPainter& p, const QRectF& box)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.setBrush(QColor(220, 232, 255));
    p.drawEllipse(box);
    const QPointF c = box.center();
    const double r = box.width() / 2;
    const QPointF a(c.x(), c.y() - r);
    const QPointF b(c.x() - r * 0.866, c.y() + r * 0.5);
    const QPointF d(c.x() + r * 0.866, c.y() + r * 0.5);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF{a, b, d});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    for (const QPointF& q : {a, b, d})
        p.drawEllipse(q, 2.2, 2.2);
}

TSpBtn EditorButtonOfCommand(int cmd)
{
    switch (cmd) {
    case CMD_FILE_SAVE_AS: return TSpBtn::SB_FileSave;
    case CMD_ANI_FORWARD: return TSpBtn::SB_AniGoFD;
    case CMD_RUN_MACRO: return TSpBtn::SB_Action;
    default: break;
    }
    for (const TSpBtnData& e : SpBtnEntries)
        if (e.CmdId == cmd)
            return e.SpBtn;
    return TSpBtn::None;
}

} // namespace

QImage PlanoraXLogoPicture()
{
    QImage img(LogoWidth, LogoHeight, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 0));
    QPainter p(&img);
    DrawMark(p, QRectF(10.5, 8.5, 28, 28));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 160));
    p.drawText(QRect(0, 42, LogoWidth, 16), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Planora"));
    return img;
}

QImage PlanoraXSmallIcon()
{
    QImage img(SmallIconSize, SmallIconSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    DrawMark(p, QRectF(3.5, 3.5, 25, 25));
    return img;
}

QIcon ViewerButtonImage(int imageIndex)
{
    TSpBtn button = TSpBtn::None;
    if (imageIndex == AnimStopImage) {
        button = TSpBtn::SB_AniStop;
    } else {
        for (const tTBDataLine& row : ToolbarDataTable)
            if (row.img_id == imageIndex) {
                button = EditorButtonOfCommand(row.cmd_id);
                break;
            }
    }
    if (button == TSpBtn::None)
        return {};
    return QIcon(ToolButtonIcon(button).pixmap(32, 32));
}

QImage LineStyleItemPicture(int index, bool selected)
{
    QImage img(80, 20, QImage::Format_RGB32);
    const QPalette pal = QApplication::palette();
    img.fill(pal.color(QPalette::Window));
    QPainter p(&img);
    const QRect r(0, 0, 80, 20);
    p.fillRect(r.adjusted(3, 0, -3, 0), selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button));
    static constexpr int widths[] = {1, 3, 5, 1, 1, 1};
    static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::SolidLine, Qt::SolidLine,
                                              Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
    const int k = std::clamp(index, 0, 5);
    QPen pen(selected ? pal.color(QPalette::HighlightedText) : QColor(Qt::black), widths[k], styles[k]);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const int y = r.top() - 1 + r.height() / 2;
    p.drawLine(r.left() + 8, y, r.right() + 1 - 6, y);
    return img;
}

// --- the tool bar -----------------------------------------------------------------------------

QToolButton* SetupViewerToolBar(const std::vector<QToolButton*>& buttons, const QString& cmdString)
{
    QToolButton* anim = nullptr;
    for (QToolButton* b : buttons)
        b->hide();
    if (cmdString.isEmpty())
        return anim;
    // The string is cut to two characters per button; the shared reader skips what is not hex.
    const QString used = cmdString.left(2 * qsizetype(buttons.size()));
    std::size_t K = 0;
    for (int row : ParseViewerCommands(used, int(buttons.size()))) {
        if (K >= buttons.size())
            break;
        const tTBDataLine& line = ToolbarDataTable[std::size_t(row)];
        QToolButton* b = buttons[K++];
        b->setIcon(ViewerButtonImage(line.img_id));
        b->setProperty("ImageIndex", line.img_id);
        b->setProperty("Tag", line.cmd_id);
        b->setCheckable(line.btn_style == TToolButtonStyle::tbsCheck);
        b->setChecked(false);
        b->setToolTip(QString::fromUtf16(line.hint_str));
        b->show();
        if (line.cmd_id == CMD_ANI_FORWARD)
            anim = b;
    }
    // Visible buttons stand in one column, each on its own row.
    int y = ToolBarBorder;
    for (QToolButton* b : buttons)
        if (!b->isHidden()) {
            b->move(ToolBarBorder, y);
            y += ToolButtonHeight;
        }
    return anim;
}

void SetAnimButtonState(QToolButton* b, int imageIndex, int command)
{
    if (!b)
        return;
    b->setIcon(ViewerButtonImage(imageIndex));
    b->setProperty("ImageIndex", imageIndex);
    b->setProperty("Tag", command);
}

// --- creation and layout ----------------------------------------------------------------------

void TPlanoraX::ActiveFormCreate()
{
    RegisterPlanoraXTexts();
    InitTitleAndVersion();
    Set_Color(clWhite);
    QFont formFont(QStringLiteral("Liberation Sans"));
    formFont.setPixelSize(13);
    setFont(formFont);
    setFocusPolicy(Qt::StrongFocus);

    FDrawWin = new TViewerDrawWin(this);
    FDrawWin->OnPaint = [this] { DrawWinFirstPaint(); };
    FDrawWin->OnMouseDown = [this](QMouseEvent* e) { DrawWinMouseDown(e); };
    FDrawWin->OnMouseMove = [this](QMouseEvent* e) { DrawWinMouseMove(e); };
    FDrawWin->OnMouseUp = [this](QMouseEvent* e) { DrawWinMouseUp(e); };
    FDrawWin->OnDblClick = [this] { DrawWinDblClick(); };
    CreateToolBar();
    Sized = false;

    DefStartFont() = QFont(formFont.family(), 10);
    // The screen scale from the drawing area's horizontal resolution alone.
    const double D = FDrawWin->logicalDpiX();
    Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = D / 2.54;
    Settings().PixPerCmX = Settings().PixPerCmY = D / 2.54;

    // The logo's yellow ground takes the tool bar's colour.
    FLogoPicture = PlanoraXLogoPicture();
    ReplaceBitmapColor(FLogoPicture, TColor(0x00FFFF), FromQColor(FToolBar->palette().color(QPalette::Button)));
    FLogo->SetPicture(FLogoPicture);
    FImgIcon = PlanoraXSmallIcon();

    InsideIE = false;
    FShowLogo = true;
    FShowToolbar = true;
    ErrorMsg.clear();
    CreateMenus();
    CmdEx = std::make_unique<TCmdExecuter>(*this, &FHostWin);
    CmdEx->GeoTimer().Reset(this);

    FRetryTimer.setSingleShot(true);
    connect(&FRetryTimer, &QTimer::timeout, this, [this] { WMLoadDataFile(); });
    FOwnDownload = new TViewerDownload(this);
}

void TPlanoraX::CreateToolBar()
{
    FToolBar = new TViewerToolBar(this);
    FToolBar->setGeometry(0, 0, ToolBarWidth, height());
    FToolBar->OnCustomDraw = [this](QPainter& p) { ToolBar1CustomDraw(p); };
    FToolBar->OnMouseUp = [this](QMouseEvent* e) { ToolBar1MouseUp(e); };
    for (int i = 0; i < ViewerButtonCount; ++i) {
        auto* b = new QToolButton(FToolBar);
        b->setObjectName(QStringLiteral("ToolButton%1").arg(i + 1));
        b->setFixedSize(ToolButtonWidth, ToolButtonHeight);
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        b->move(ToolBarBorder, ToolBarBorder + i * ToolButtonHeight);
        b->hide();
        connect(b, &QToolButton::clicked, this, [this, b] { ToolButtonClick(b); });
        FToolButtons.push_back(b);
    }
    FLogo = new TViewerImage(this);
    FLogo->setFixedSize(LogoWidth, LogoHeight);
    FLogo->hide();
    FLogo->OnMouseUp = [this](QMouseEvent* e) { LogoMouseUp(e); };
}

void TPlanoraX::ResizeEvent()
{
    if (!FDrawWin)
        return;
    LayOut();
    TakeNewSize();
}

void TPlanoraX::TakeNewSize()
{
    if (CmdEx && CmdEx->GeoListe())
        CmdEx->GeoListe()->WriteWindowRect(FDrawWin->ClientRect());
    if (FEvents)
        Q_EMIT OnResize();
}

void TPlanoraX::PostNewSize()
{
    // The drawing's new size recomputes it, which may run long and show the progress window:
    // never inside the resize event, whose layout that window's events would resize again, and
    // not while long work runs; the resizes that come meanwhile are taken as one.
    if (FNewSizePosted)
        return;
    FNewSizePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FNewSizePosted = false;
            if (!DeferWhileLongWork(this, [this] { TakeNewSize(); }))
                TakeNewSize();
        },
        Qt::QueuedConnection);
}

void TPlanoraX::LayOut()
{
    const int w = width();
    const int h = height();
    const int tb = FToolBar->isHidden() ? 0 : FToolBar->width();
    FDrawWin->setGeometry(tb, 0, std::max(0, w - tb), h);
    int logoTop = h;
    if (tb > 0) {
        logoTop = h - LogoHeight;
        FLogo->move(0, logoTop);
        FLogo->show();
        FLogo->raise();
    } else {
        FLogo->move(0, h);
        FLogo->hide();
    }
    FToolBar->setGeometry(0, 0, tb, std::max(0, logoTop));
}

void TPlanoraX::SetShowLogo(bool Value)
{
    TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr;
    if (D) {
        D->SetLogoPic(Value ? &FLogoPicture : nullptr);
        FShowLogo = Value;
        FDrawWin->Invalidate();
    }
    if (!FShowLogo) {
        FLogo->hide();
        FToolBar->resize(FToolBar->width(), height());
    } else {
        FLogo->move(0, height() - LogoHeight);
        FToolBar->resize(FToolBar->width(), FLogo->y());
        if (!FToolBar->isHidden())
            FLogo->show();
    }
    FToolBar->update();
}

void TPlanoraX::SetShowToolbar(bool Value)
{
    FShowToolbar = Value;
    SetShowLogo(Value);
    if (!Value) {
        FToolBar->hide();
        FToolBar->resize(0, FToolBar->height());
        ResizeEvent();
        return;
    }
    FToolBar->resize(ToolBarWidth, FToolBar->height());
    FToolBar->show();
    ResizeEvent();
    SetShowLogo(true);
    TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr;
    FAnimButton = SetupViewerToolBar(FToolButtons, D ? D->CmdString : QString());
}

void TPlanoraX::ToolBar1CustomDraw(QPainter& painter)
{
    if (!GetShowLogo())
        painter.drawImage(5, FToolBar->height() - 34, FImgIcon);
}

// --- painting ---------------------------------------------------------------------------------

void TPlanoraX::DrawWinFirstPaint()
{
    if (!Sized) {
        Sized = true;
        ResizeEvent();
    }
    TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr;
    if (!D || D->Count() == 0) {
        if (CmdEx)
            CmdEx->GeoTimer().InitLoading();
        PaintStatusTexts(FDrawWin->Canvas());
    } else {
        D->WriteWindowRect(FDrawWin->ClientRect());
        FDrawWin->OnPaint = [this] { DrawWinPaint(); };
        DrawWinPaint();
        return;
    }
    FDrawWin->OnPaint = [this] { DrawWinPaint(); };
}

void TPlanoraX::DrawWinPaint()
{
    TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr;
    if (D && D->Count() > 0) {
        D->DrawFirstObjects(D->LastValidObjIndex, true);
        return;
    }
    // No drawing to show: try again while the name is good, and say what there is.
    if (!DataFileName.isEmpty() && err_code == 0 && CmdEx && !FDownloading && !FRetryTimer.isActive())
        CmdEx->GeoTimer().InitLoading();
    PaintStatusTexts(FDrawWin->Canvas());
}

void TPlanoraX::PaintStatusTexts(TCanvas& C)
{
    TBrush white;
    C.SetBrush(white);
    C.FillRect(FDrawWin->ClientRect());
    if (CmdEx && CmdEx->GeoListe())
        return;
    TFont f;
    f.Name = font().family();
    f.Size = 10;
    if (!ErrorMsg.isEmpty()) {
        SetShowLogo(false);
        C.SetFont(f);
        // One line per line of the text.
        const QStringList lines = QString(ErrorMsg).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
        const int step = C.TextHeight(QStringLiteral("Ag")) + 2;
        int y = 10;
        for (const QString& line : lines) {
            C.TextOut(10, y, line);
            y += step;
        }
        return;
    }
    if (InsideIE)
        return;
    if (FToolBar->width() != 0) {
        FToolBar->resize(0, FToolBar->height());
        FToolBar->hide();
        ResizeEvent();
    }
    f.Size = 18;
    C.SetFont(f);
    C.TextOut(10, 10, PlanoraXTitle);
    f.Size = 12;
    C.SetFont(f);
    if (!DataFileName.isEmpty()) {
        C.TextOut(10, 60, ResStr(PX_WillLoad));
        C.TextOut(20, 85, DataFileName);
        C.TextOut(10, 110, ResStr(PX_WillLoadEnd));
    } else {
        C.TextOut(10, 60, ResStr(PX_NoDrawing));
    }
}

// --- the executor's host ----------------------------------------------------------------------

QPoint TPlanoraX::DrawAreaToScreen(QPoint p) const { return FDrawWin->mapToGlobal(p); }

void TPlanoraX::ReleaseToolButtons()
{
    for (QToolButton* b : FToolButtons)
        b->setChecked(false);
}

void TPlanoraX::SetDrawCursor(int cursorId) { FDrawWin->setCursor(ControlCursor(short(cursorId))); }

void TPlanoraX::RepaintDrawing()
{
    if (FDrawWin->Tag != -1)
        FDrawWin->PaintNow();
}

void TPlanoraX::InvalidateDrawing() { FDrawWin->Invalidate(); }

TCanvas* TPlanoraX::DrawCanvas() { return &FDrawWin->Canvas(); }

QWidget* TPlanoraX::DialogOwner() const { return const_cast<TPlanoraX*>(this); }

QSize TPlanoraX::DrawAreaSize() const { return FDrawWin ? FDrawWin->size() : QSize(); }

void TPlanoraX::ShowStatusText(const QString& text)
{
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(this, &tip);
}

void TPlanoraX::ToggleBlinkingObjs()
{
    if (TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr)
        D->ToggleBlinkingObjs();
}

void TPlanoraX::StartBaseObjBlinking()
{
    if (TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr)
        D->StartBaseObjBlinking(true);
}

void TPlanoraX::EndBlinkingMode()
{
    if (TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr)
        D->EndBlinkingMode();
}

void TPlanoraX::SetShowingCRText(bool showing)
{
    if (TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr)
        D->ShowingCRText = showing;
}

void TPlanoraX::Repaint() { RepaintDrawing(); }

void TPlanoraX::PaintWithBackground()
{
    if (TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr)
        D->DrawFirstObjects(D->LastValidObjIndex, true);
}

bool TPlanoraX::CRTextShowing() const
{
    const TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr;
    return D && D->ShowingCRText;
}

// --- tool buttons -----------------------------------------------------------------------------

void TPlanoraX::ToolButtonClick(QToolButton* button)
{
    if (!CmdEx)
        return;
    const int tag = button->property("Tag").toInt();
    // Only the pressed check button stays down.
    for (QToolButton* b : FToolButtons)
        if (b != button)
            b->setChecked(false);
    switch (tag) {
    case CMD_FILE_SAVE_AS: Speichern1Click(); return;
    case CMD_RADIUS_CIRCLE:
    case CMD_ANGLE_LINE:
        // The value comes before any input; cancelled, the command does not start.
        if (tag == CMD_RADIUS_CIRCLE ? CmdEx->ReadCirclesRadius() : CmdEx->ReadLinesAngle())
            CmdEx->SetModus(tag);
        else
            CmdEx->Reset2DragMode();
        return;
    case CMD_RUN_MACRO: {
        const auto* macros = CmdEx->GeoListe() ? CmdEx->GeoListe()->MakroList.get() : nullptr;
        const int n = macros ? macros->MacroCount() : 0;
        if (n <= 1) {
            if (n == 0)
                CmdEx->Reset2DragMode();
            else
                CmdEx->StartMakro(0);
            return;
        }
        const QString hint = button->toolTip();
        button->setToolTip(QString());
        CmdEx->SetModus(CMD_CHOOSE_MACRO);
        const QPoint at(-(button->width() / 2), button->y() + button->height() / 2);
        Popup(FMakrosMenu, DrawAreaToScreen(at));
        button->setToolTip(hint);
        return;
    }
    case CMD_MEASURE_DISTANCE:
        SetModeAndBlink(LastShiftState.testFlag(Qt::AltModifier) ? CMD_MEASURE_LENGTH : tag);
        return;
    default: SetModeAndBlink(tag); return;
    }
}

void TPlanoraX::SetModeAndBlink(int mode)
{
    CmdEx->SetModus(mode);
    if (mode == CMD_NUMBER_OBJECT || mode == CMD_TERM_OBJECT || mode == CMD_RADIUS_CIRCLE || mode == CMD_FUNCTION_GRAPH)
        CmdEx->ExecuteCommand(0, 0);
    const int now = CmdEx->Modus();
    if (now != CMD_DRAG_MODE && now != CMD_ANI_FORWARD && now != CMD_ANI_STOP && CmdEx->GeoListe())
        CmdEx->GeoTimer().InitObjBlinking(this);
}

// --- mouse and keys ---------------------------------------------------------------------------

void TPlanoraX::DrawWinMouseDown(QMouseEvent* e)
{
    LastShiftState = e->modifiers();
    if (!CmdEx)
        return;
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        CmdEx->MouseDownProc(Qt::LeftButton, e->modifiers(), p.x(), p.y());
    } else if (e->button() == Qt::RightButton) {
        if (CmdEx->Modus() == CMD_DRAG_MODE)
            ShowContextMenu(p);
        else
            CmdEx->Reset2DragMode();
    }
}

void TPlanoraX::DrawWinMouseMove(QMouseEvent* e)
{
    LastShiftState = e->modifiers();
    if (CmdEx) {
        const QPoint p = e->position().toPoint();
        CmdEx->MouseMoveProc(e->buttons(), e->modifiers(), p.x(), p.y());
    }
}

void TPlanoraX::DrawWinMouseUp(QMouseEvent* e)
{
    LastShiftState = e->modifiers();
    if (CmdEx) {
        const QPoint p = e->position().toPoint();
        CmdEx->MouseUpProc(e->button(), e->modifiers(), p.x(), p.y());
    }
}

void TPlanoraX::DrawWinDblClick()
{
    if (CmdEx)
        CmdEx->DoubleClickProc();
}

void TPlanoraX::ActiveFormKeyDown(QKeyEvent* e)
{
    LastShiftState = e->modifiers();
    if (!CmdEx)
        return;
    const bool keypad = e->modifiers().testFlag(Qt::KeypadModifier);
    switch (e->key()) {
    case Qt::Key_Asterisk:
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (keypad)
            CmdEx->KeyPressedProc(e->text().isEmpty() ? QChar(e->key()) : e->text().at(0), e->modifiers());
        break;
    case Qt::Key_Escape: CmdEx->Break2DragMode(); break;
    case Qt::Key_G: Zeichnungvergrern1Click(); break;
    case Qt::Key_K: Zeichnungverkleinern1Click(); break;
    default: break;
    }
}

void TPlanoraX::LogoMouseUp(QMouseEvent* e)
{
    TGeoObjListe* D = CmdEx ? CmdEx->GeoListe() : nullptr;
    if (!D)
        return;
    const QPoint p = e->position().toPoint();
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    if (p.x() > 9 && p.x() < 39 && p.y() > 7 && p.y() < 38) {
        if (CmdEx->Modus() == CMD_DRAG_MODE && !D->ShowingCRText) {
            if (ctrl)
                SetShowLogo(!GetShowLogo());
            else
                AboutClick();
        }
        return;
    }
    if (p.y() <= 43)
        return;
    if (ctrl && D->CRNr > 0)
        CmdEx->GeoTimer().InitShowCRMsg(this);
    if (e->modifiers().testFlag(Qt::ShiftModifier))
        FDrawWin->Invalidate();
    else
        D->DrawFirstObjects(D->LastValidObjIndex, true);
}

void TPlanoraX::ToolBar1MouseUp(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (!(p.y() > FToolBar->height() - 34 && p.x() > 5 && p.x() < 37))
        return;
    if (!CmdEx || CmdEx->Modus() != CMD_DRAG_MODE || CRTextShowing())
        return;
    if (e->modifiers().testFlag(Qt::ControlModifier))
        SetShowLogo(!GetShowLogo());
    else
        AboutClick();
}

// --- messages ---------------------------------------------------------------------------------

void TPlanoraX::WMExecuteCommand(MsgParam wParam, MsgParam lParam)
{
    if (CmdEx)
        CmdEx->ExecuteCommand(int(wParam), int(lParam));
}

void TPlanoraX::WMAniButtons(MsgParam wParam)
{
    if (wParam == 0)
        SetAnimButtonState(FAnimButton, AnimStartImage, CMD_ANI_FORWARD);
    else if (IsAnimationMode(wParam))
        SetAnimButtonState(FAnimButton, AnimStopImage, CMD_ANI_STOP);
}

void TPlanoraX::WMAnimate(MsgParam wParam)
{
    if (!CmdEx)
        return;
    // One step per posted message: input and paints run between the steps.
    if (IsAnimationMode(wParam))
        CmdEx->RunAnimation();
    else
        CmdEx->Reset2DragMode();
}

} // namespace planora
