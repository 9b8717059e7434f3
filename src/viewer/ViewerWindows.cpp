/*
 * Builds the viewer's small windows at fixed sizes and places the about box on the screen. The
 * property page moves the DataFile text between its field and the control; browsing fills only the
 * field, so UpdateObject must follow before the control sees the choice. ShowAboutBox first places
 * its box from an estimated frame, and an event filter corrects the place once the real frame is
 * known. The choice window passes the keys of its list and its own through FormKeyDown.
 */
#include "viewer/ViewerWindows.h"

#include "dialogs/ScreenPlacement.h"
#include "platform/UiService.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVariant>

#include <algorithm>

namespace planora {

namespace {

QRect VirtualDesktop()
{
    // virtualGeometry spans all screens of the virtual desktop, not just the primary one. Without
    // a screen a fixed rectangle stands in, so that placement still has bounds to work with.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

// The control's picture: a triangle with its circumcircle on a sheet.
QPixmap ControlPicture(QSize size)
{
    QPixmap pix(size);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet = QRectF(pix.rect()).adjusted(6, 6, -6, -6);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(QColor(0xF4, 0xF8, 0xFF));
    p.drawRect(sheet);
    const QPointF c = sheet.center();
    // The shorter side decides, so the circle fits the sheet. A 149 x 159 picture leaves a sheet
    // of 137 x 147 and a radius of 137 * 0.38, about 52.
    const double r = std::min(sheet.width(), sheet.height()) * 0.38;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x20, 0x60, 0xC0), 2));
    p.drawEllipse(c, r, r);
    // 0.87 and 0.5 are about the cosine and sine of 30 degrees, which puts the corners of an
    // equilateral triangle on the circle. y grows downwards, so a and b lie at the bottom and d at
    // the top.
    const QPointF a(c.x() - r * 0.87, c.y() + r * 0.5), b(c.x() + r * 0.87, c.y() + r * 0.5), d(c.x(), c.y() - r);
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
    p.drawPolygon(QPolygonF{a, b, d});
    p.setBrush(Qt::black);
    for (const QPointF& pt : {a, b, d})
        p.drawEllipse(pt, 3, 3);
    return pix;
}

// The name picture: the program's name in blue letters, drawn transparent.
QPixmap NamePicture(QSize size)
{
    QPixmap pix(size);
    // A new pixmap holds undefined pixels, so it is cleared before the text is painted.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    // Integer arithmetic: a height of 41 gives 82 / 3 = 27 pixels.
    f.setPixelSize(size.height() * 2 / 3);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x40, 0xA0));
    p.drawText(pix.rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PlanoraX"));
    return pix;
}

// The parent owns the label and deletes it; place is in the parent's coordinates.
QLabel* FixedLabel(QWidget* parent, const QRect& place, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    return l;
}

} // namespace

// control may be null. It is kept as a plain pointer and not owned, so it must live as long as the
// page uses it. The field stays empty until UpdatePropertyPage is called.
TQVXPropPage1::TQVXPropPage1(QObject* control, QWidget* parent) : QWidget(parent), m_control(control)
{
    setWindowTitle(QStringLiteral("PlanoraX-Eigenschaften"));
    // The controls stand at fixed places: a host's layout must give the page its whole size.
    setFixedSize(381, 152);
    m_edit = new QLineEdit(this);
    m_edit->setGeometry(13, 78, 345, 21);
    auto* label = FixedLabel(this, QRect(13, 26, 189, 40),
                             QStringLiteral("Tragen Sie hier die GEOX-Datei ein, in der Ihre Zeichnung gespeichert ist :  "));
    // Wrapping is set before the height is measured, because it decides how many lines the text
    // takes. The height then stays between 40 and 78 - 26 = 52: a need of 30 gives 40, one of 60
    // gives 52.
    label->setWordWrap(true);
    // As high as its wrapped lines need in the font the page gets, up to the field below it.
    label->resize(label->width(), std::clamp(label->heightForWidth(label->width()), label->height(),
                                             m_edit->y() - label->y()));
    m_browse = new QPushButton(QStringLiteral("Durchsuchen..."), this);
    m_browse->setGeometry(254, 26, 104, 27);
    setTabOrder(m_edit, m_browse);
    connect(m_browse, &QPushButton::clicked, this, [this] { Btn_BrowseClick(); });
}

void TQVXPropPage1::UpdatePropertyPage()
{
    // A null control empties the field, and so does one without such a property, whose invalid
    // QVariant turns into an empty string.
    m_edit->setText(m_control ? m_control->property("DataFile").toString() : QString());
}

bool TQVXPropPage1::UpdateObject()
{
    // setProperty answers true only for a declared property that took the value; a null control
    // gives false as well.
    return m_control && m_control->setProperty("DataFile", m_edit->text());
}

// The folder the browse dialog starts in: the drawing's that the field names, when it is a file
// here (a path or a file URL, as the control reports a drawing read from a page's folder).
QString TQVXPropPage1::StartFolder() const
{
    const QString named = m_edit->text().trimmed();
    const QUrl url(named);
    const QString path = url.isLocalFile() ? url.toLocalFile() : named;
    const QFileInfo drawing(path);
    return drawing.isAbsolute() && drawing.absoluteDir().exists() ? drawing.absolutePath() : QString();
}

void TQVXPropPage1::Btn_BrowseClick()
{
    FileDialogRequest request;
    request.initialDir = StartFolder();
    request.filter = QStringLiteral("Planora-Dateien|*.geox;*.geo");
    request.options = FileDialogOptions(FileDialogOption::HideReadOnly) | FileDialogOption::PathMustExist |
                      FileDialogOption::FileMustExist | FileDialogOption::EnableSizing;
    if (Ui().OpenFileDialog(request))
        m_edit->setText(request.fileName);
}

TPlanoraXAbout::TPlanoraXAbout()
{
    setWindowTitle(QStringLiteral("Über..."));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(426, 178);
    auto* ctlImage = new QLabel(this);
    ctlImage->setGeometry(10, 10, 149, 159);
    // The geometry is set first, since the picture is drawn at the label's size; the name picture
    // below depends on the same order.
    ctlImage->setPixmap(ControlPicture(ctlImage->size()));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(176, 138, 81, 31);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    FixedLabel(this, QRect(176, 89, 241, 24), QStringLiteral("\u00A9 Planora-Autoren"));
    FixedLabel(this, QRect(176, 66, 241, 23), QStringLiteral("Viewer für TARVIK Planora-Dateien"));
    // Stays empty here; ShowAboutBox writes the version through Label1() before the box runs.
    m_version = FixedLabel(this, QRect(176, 113, 177, 24), QString());
    auto* image1 = new QLabel(this);
    image1->setGeometry(174, 16, 225, 41);
    image1->setPixmap(NamePicture(image1->size()));
}

QPoint AboutBoxPlacement(int x, int y, int w, int h, const QRect& desktop)
{
    // For a box 426 wide on a desktop 1024 wide, x = 100 gives -113, which is raised to 10. x =
    // 1000 gives 787, whose right edge 1213 passes 1014, so left becomes 1014 - 426 = 588.
    int left = x - w / 2;
    int top = y - h / 2;
    if (left < 10)
        left = 10;
    if (desktop.width() - 10 < w + left)
        left = desktop.width() - 10 - w;
    if (top < 10)
        top = 10;
    if (desktop.height() - 10 < h + top)
        top = desktop.height() - 10 - h;
    return {left, top};
}

TModalRunner ExecRunner()
{
    // exec() blocks until the dialog is closed and returns its result code.
    return [](QDialog& d) { return d.exec(); };
}

namespace {

// The about box's place from its real frame, once the window manager has framed it: the estimate
// before the first showing may miss the frame of a dialog by a few pixels.
class TAboutBoxFramePlace : public QObject {
public:
    // The box is the parent and deletes this object, so the m_box reference stays valid for as
    // long as events arrive.
    TAboutBoxFramePlace(QWidget& box, QPoint centre) : QObject(&box), m_box(box), m_centre(centre)
    {
        box.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const bool geometry = e->type() == QEvent::Move || e->type() == QEvent::Resize;
        if (watched != &m_box || m_placed || !geometry || !m_box.isVisible())
            return false;
        const QRect frame = m_box.frameGeometry();
        // frameGeometry includes the title bar and borders, size() does not; equal sizes mean that
        // no frame is known. If none ever appears, the estimated place stands.
        if (frame.size() == m_box.size())
            return false;   // not framed yet
        // Set before the move below, which sends another Move event through this filter; the box
        // is corrected only once.
        m_placed = true;
        const QPoint at = AboutBoxPlacement(m_centre.x(), m_centre.y(), frame.width(), frame.height(), VirtualDesktop());
        if (at != frame.topLeft())
            m_box.move(at);
        // The event is only observed, so the box still handles it itself.
        return false;
    }

private:
    QWidget& m_box;
    QPoint m_centre;
    bool m_placed = false;
};

} // namespace

void ShowAboutBox(const QWidget* control, int x, int y, const QString& version, const TModalRunner& run)
{
    TPlanoraXAbout box;
    box.Label1()->setText(QStringLiteral("Version ") + version);
    // The frame is kept inside, title bar included: before the first showing it is estimated from
    // the frame of the control's window, once shown it is the box's own.
    const QSize frame = FrameSizeLike(box, control);
    box.move(AboutBoxPlacement(x, y, frame.width(), frame.height(), VirtualDesktop()));
    // Installed before run, because the frame appears only while the box is shown. box owns the
    // filter and deletes it on return.
    new TAboutBoxFramePlace(box, QPoint(x, y));
    (void)run(box);
}

TSelectWin::TSelectWin(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Auswählen..."));
    // CustomizeWindowHint turns off the default title bar buttons, which leaves a title without a
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(189, 80);
    m_list = new QListWidget(this);
    m_list->setGeometry(7, 7, 91, 65);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont bold = font();
    bold.setBold(true);
    m_ok = new QPushButton(QStringLiteral("Okay"), this);
    m_ok->setGeometry(111, 7, 72, 26);
    m_ok->setFont(bold);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setGeometry(111, 46, 72, 26);
    m_cancel->setFont(bold);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    m_list->installEventFilter(this);
    m_list->setFocus();
}

// Takes Return and the keypad's Enter alike. True means the key has closed the window, which tells
// keyPressEvent not to pass it to QDialog.
bool TSelectWin::FormKeyDown(const QKeyEvent& e)
{
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
        accept();
        return true;
    }
    if (e.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

bool TSelectWin::eventFilter(QObject* watched, QEvent* e)
{
    // The filter is set on the list, which has the focus at the start. Only a KeyPress event may
    // be cast to QKeyEvent here.
    if (e->type() == QEvent::KeyPress)
        FormKeyDown(static_cast<const QKeyEvent&>(*e));
    return QDialog::eventFilter(watched, e);
}

void TSelectWin::keyPressEvent(QKeyEvent* e)
{
    if (!FormKeyDown(*e))
        QDialog::keyPressEvent(e);
}

} // namespace planora
