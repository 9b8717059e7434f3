/*
 * Handles the viewer control's teardown, property writes, host messages and Qt events. Setting a
 * data file only stores the name and arms the executor's timer; the loading message that arrives
 * later through HandleHostMessage starts the work. Signals to the host are emitted only while
 * FEvents is set. Teardown runs from the destructor through DestroyEvent, which frees the drawing
 * and the executor before the host hears of it.
 */
#include "viewer/PlanoraX.h"

#include "mainwin/shared/Icons.h"
#include "mainwin/shared/Messages.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QToolButton>

namespace planora {

TTitleAndVersion TitleAndVersionOf(const QString& registeredVersion)
{
    TTitleAndVersion r{QStringLiteral("PlanoraX  "), QStringLiteral("2.6.0.142")};
    if (registeredVersion.isEmpty())
        return r;
    r.version = registeredVersion;
    const qsizetype first = r.version.indexOf(u'.');
    const qsizetype second = first < 0 ? -1 : r.version.indexOf(u'.', first + 1);
    if (second >= 0)
        r.title += r.version.left(second);
    return r;
}

// The range of drawn cursors is tested first. Ids found in neither group, 0 and -2 among them,
// give the arrow.
QCursor ControlCursor(short id)
{
    if (id >= crHand && id <= crPliers)
        return EditorCursor(TCursorId(id), false);
    // The class library's system cursors, by their negative ids.
    switch (id) {
    case -1: return QCursor(Qt::BlankCursor);
    case -3: return QCursor(Qt::CrossCursor);
    case -4: return QCursor(Qt::IBeamCursor);
    case -6: return QCursor(Qt::SizeBDiagCursor);
    case -7: return QCursor(Qt::SizeVerCursor);
    case -8: return QCursor(Qt::SizeFDiagCursor);
    case -9: return QCursor(Qt::SizeHorCursor);
    case -10: return QCursor(Qt::UpArrowCursor);
    case -11: return QCursor(Qt::WaitCursor);
    case -12: return QCursor(Qt::DragCopyCursor);
    case -13: case -18: return QCursor(Qt::ForbiddenCursor);
    case -14: return QCursor(Qt::SplitHCursor);
    case -15: return QCursor(Qt::SplitVCursor);
    case -16: return QCursor(Qt::DragCopyCursor);
    case -17: case -19: return QCursor(Qt::BusyCursor);
    case -20: return QCursor(Qt::WhatsThisCursor);
    case -21: return QCursor(Qt::PointingHandCursor);
    case -22: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

TPlanoraX::TPlanoraX(QWidget* parent, TPlanoraXSite site) : QFrame(parent), FHostWin(*this), FSite(std::move(site))
{
    ActiveFormCreate();
}

// Runs in the destructor body, while the members and the QFrame base still exist and signals can
// be emitted.
TPlanoraX::~TPlanoraX() { DestroyEvent(); }

void TPlanoraX::InitTitleAndVersion()
{
    const QString path = ReadRegisteredViewerPath();
    const TTitleAndVersion tv = TitleAndVersionOf(path.isEmpty() ? QString() : GetFileVersionStr(path));
    PlanoraXTitle = tv.title;
    PlanoraXVersion = tv.version;
    Settings().RunningInViewer = true;
    Settings().ViewerVersion = PlanoraXVersion;
}

void TPlanoraX::DestroyEvent()
{
    // Executor and drawing go with the control whether or not a page's bag initialised it.
    ActiveFormDestroy();
    if (FEvents)
        Q_EMIT OnDestroy();
}

void TPlanoraX::ActiveFormDestroy()
{
    // Set before anything is freed, because the executor's timer callbacks test Closing() before
    // they blink or repaint.
    FClosing = true;
    CancelLoad();
    if (FDrawWin)
        FDrawWin->Tag = -1;
    // An animation is ended while its drawing still exists; then the drawing goes, and the
    // executor last.
    if (CmdEx && IsAnimationMode(CmdEx->Modus()))
        CmdEx->Reset2DragMode();
    if (CmdEx)
        CmdEx->FreeGeoListe();
    CmdEx.reset();
    FAnimButton = nullptr;
}

void TPlanoraX::Set_Visible(bool v)
{
    FVisible = v;
    setVisible(v);
}

void TPlanoraX::Set_AutoSize(bool v)
{
    FAutoSize = v;
    // The size is adjusted once, at the moment of switching on. Switching off keeps the present
    // size.
    if (v)
        adjustSize();
}

void TPlanoraX::Set_AxBorderStyle(int v)
{
    // The raw number is kept for the getter, even one that draws no frame.
    FAxBorderStyle = v;
    switch (v) {
    case 1: setFrameStyle(QFrame::Box | QFrame::Plain); break;
    case 2: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case 3: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    default: setFrameStyle(QFrame::NoFrame); break;
    }
}

void TPlanoraX::Set_Color(uint v)
{
    FColor = v;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(ColorToRGB(v)));
    setPalette(p);
    // Without this a child widget would let its parent's background show instead of the new
    // colour.
    setAutoFillBackground(true);
}

void TPlanoraX::Set_Cursor(short v)
{
    FCursor = v;
    setCursor(ControlCursor(v));
}

void TPlanoraX::Set_DataFile(const QString& v)
{
    if (v == DataFileName)
        return;
    DataFileName = v;
    // A new name ends whatever the old one still waits for and may be tried afresh.
    CancelLoad();
    FRetries = 0;
    err_code = 0;
    // Without an executor the name is only stored.
    if (CmdEx)
        CmdEx->GeoTimer().InitLoading();
}

void TPlanoraX::AboutBox()
{
    const QPoint centre = mapToGlobal(QPoint(width() / 2, height() / 2));
    ShowAboutBox(this, centre.x(), centre.y(), PlanoraXVersion, RunAboutBox);
}

MsgResult TPlanoraX::HandleHostMessage(unsigned msg, MsgParam wParam, MsgParam lParam)
{
    switch (msg) {
    case MSG_GEO_LOADING: WMLoadDataFile(); break;
    case MSG_VIEWER_EXECUTE: WMExecuteCommand(wParam, lParam); break;
    case MSG_OBJ_COMMAND: WMPopupCommand(int(wParam)); break;
    case MSG_VIEWER_ANI_BUTTONS: WMAniButtons(wParam); break;
    case MSG_VIEWER_ANIMATE: WMAnimate(wParam); break;
    case MSG_VIEWER_LINK: WMOpenLink(wParam); break;
    default: break;   // the drawing's notifications have no handler here
    }
    return 0;
}

void TPlanoraX::changeEvent(QEvent* e)
{
    QFrame::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && FEvents) {
        if (isActiveWindow())
            Q_EMIT OnActivate();
        else
            Q_EMIT OnDeactivate();
    }
}

void TPlanoraX::mouseReleaseEvent(QMouseEvent* e)
{
    QFrame::mouseReleaseEvent(e);
    // A release outside the control, after dragging away, is no click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && FEvents)
        Q_EMIT OnClick();
}

void TPlanoraX::mouseDoubleClickEvent(QMouseEvent* e)
{
    QFrame::mouseDoubleClickEvent(e);
    if (FEvents)
        Q_EMIT OnDblClick();
}

void TPlanoraX::keyPressEvent(QKeyEvent* e)
{
    // No key goes on to the host.
    e->accept();
    // The control's own key handling comes before the host's signal, and also runs for keys
    // without text, such as the arrows, which then return without touching FLastKey.
    ActiveFormKeyDown(e);
    if (e->text().isEmpty())
        return;
    qint16 key = qint16(e->text().at(0).unicode());
    if (FEvents)
        Q_EMIT OnKeyPress(key);
    FLastKey = char16_t(quint16(key));
}

void TPlanoraX::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (FEvents)
        Q_EMIT OnPaint();
}

void TPlanoraX::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    // A resize may arrive before the drawing window exists, and then there is nothing to lay out.
    if (FDrawWin) {
        LayOut();
        PostNewSize();
    }
}

} // namespace planora
