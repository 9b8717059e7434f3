/*
 * Edits the formatted text of one comment box of a drawing in a tool window laid over that box.
 * The panel's controls write font and style into the edit field, and the field reports its current
 * font back so the controls follow the cursor. Showing the window loads the box's text, or starts
 * an empty or template text when there is no box. Text changes and resizes let the window grow so
 * that space stays free below the text. Closing it in whatever way writes the text back, creating
 * a box where none exists. SetContext and SetActComment therefore belong before the window is
 * shown.
 */
#include "dialogs/TextWin.h"

#include "dialogs/DialogFonts.h"
#include "dialogs/DialogTitle.h"
#include "dialogs/EditLinkDlg.h"
#include "dialogs/FormatControls.h"
#include "dialogs/FormatEdit.h"
#include "dialogs/ScreenPlacement.h"
#include "dialogs/SymbolWin.h"
#include "model/GComment.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "platform/ResourceStrings.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace planora {

namespace {

// The ids run on from 24240 and are the keys of the table below, so an id added here needs an
// entry there.
enum : int {
    TxtCaption = 24240,
    TxtViewerCaption,
    TxtBold,
    TxtItalic,
    TxtUnderline,
    TxtSubscript,
    TxtSuperscript,
    TxtLink,
    TxtSpecial,
    TxtPara,
    TxtHelpTemplate,
};

constexpr ResourceText textWinTexts[] = {
    {TxtCaption, u" Kommentartext editieren"},
    {TxtViewerCaption, u"Kommentartext editieren"},
    {TxtBold, u"Fett schreiben"},
    {TxtItalic, u"Kursiv schreiben"},
    {TxtUnderline, u"Unterstreichen"},
    {TxtSubscript, u"Tiefstellen"},
    {TxtSuperscript, u"Hochstellen"},
    {TxtLink, u"Link einfügen"},
    {TxtSpecial, u"Sonderzeichen"},
    {TxtPara, u"Absatz-Ende"},
    {TxtHelpTemplate, u"<b><i>Hilfe:</i></b> (Klicke auf den Pfeil!)<br><hr><br>{ Hier den eigenen Hilfetext "
                      u"einfügen! }"},
};

// Sizes in pixels. FormShow takes these widths as lower limits only; a long window title can
// demand more.
constexpr int MinHeight = 180;
constexpr int MinWidth = 265;
constexpr int MinWidthExtended = 365;
constexpr int MinLeft = 10;
constexpr int MinTop = 5;
constexpr int StartFontSize = 10;
constexpr int SymbolWinRows = 4;
constexpr int SymbolWinAbove = 40;
constexpr TPoint FallbackPos{20, 20};

// Must run before the first ResStr of these ids. The static flag keeps a second window from
// registering the table again.
void RegisterTexts()
{
    static bool registered = false;
    if (!registered)
        ResourceStrings::RegisterDefaults(textWinTexts);
    registered = true;
}

QToolButton* ToggleButton(QWidget* parent, const QString& text, int hint, QFont look)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(ResStr(hint));
    b->setCheckable(true);
    b->setFont(look);
    // Without focus of its own, a click on the button leaves the keyboard in the edit field.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The panel is built before the edit field exists. That works because the panel's handlers look at
// FormatEdit1 only when a signal arrives, and its start values are set before the signals are
// connected.
TTextWin::TTextWin(QWidget* parent, bool viewer) : QDialog(parent, Qt::Tool), m_viewer(viewer)
{
    RegisterTexts();
    setWindowTitle(ResStr(viewer ? TxtViewerCaption : TxtCaption));
    setSizeGripEnabled(true);
    CreatePanel(viewer);
    FormatEdit1 = new TFormatEdit(this);
    FormatEdit1->SetScrollBars(TFormatEdit::TScrollBars::None);
    FormatEdit1->setObjectName(QStringLiteral("FormatEdit1"));
    FormatEdit1->WriteDefaultFont(TFontOf(DefStartFont()));
    FormatEdit1->OnChange = [this] { GrowWithText(); };
    FormatEdit1->OnFontChange = [this](const TFormatFont& f) { ShowFont(f); };
    // Equal minimum and maximum pin the height, which makes TargetHeight report it at once.
    // GrowWithText and FormShow lift the limit before they ask for another height.
    setMinimumSize(MinWidth, DesignedHeight);
    setMaximumHeight(DesignedHeight);
    resize(DesignedWidth, DesignedHeight);
    LayoutEdit();
}

TTextWin::~TTextWin() { delete SpecialWin; }

void TTextWin::CreatePanel(bool viewer)
{
    Panel1 = new QWidget(this);
    // Two rows: the font, then the styles and the insertions.
    auto* rows = new QVBoxLayout(Panel1);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    auto* fontRow = new QHBoxLayout;
    auto* row = new QHBoxLayout;
    rows->addLayout(fontRow);
    rows->addLayout(row);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->addItems(ScalableFontFamilies());
    ComboBox1->setFocusPolicy(Qt::ClickFocus);
    SpinEdit1 = new QSpinBox(Panel1);
    // The viewer accepts sizes 1 to 999, the editor only the range of its options; setValue below
    // is clamped to whichever holds.
    if (viewer)
        SpinEdit1->setRange(1, 999);
    else
        SpinEdit1->setRange(OptionRanges.TextBoxFontSize.Low, OptionRanges.TextBoxFontSize.High);
    SpinEdit1->setValue(StartFontSize);
    // The size is stepped, not typed.
    SpinEdit1->findChild<QLineEdit*>()->setReadOnly(true);
    QFont bold = font(), italic = font(), underline = font();
    bold.setBold(true);
    italic.setItalic(true);
    underline.setUnderline(true);
    SB_Fett = ToggleButton(Panel1, QStringLiteral("F"), TxtBold, bold);
    SB_Kursiv = ToggleButton(Panel1, QStringLiteral("K"), TxtItalic, italic);
    SB_Unterstrichen = ToggleButton(Panel1, QStringLiteral("U"), TxtUnderline, underline);
    SB_Tiefgestellt = ToggleButton(Panel1, QStringLiteral("x₂"), TxtSubscript, font());
    SB_Hochgestellt = ToggleButton(Panel1, QStringLiteral("x²"), TxtSuperscript, font());
    fontRow->addWidget(ComboBox1, 1);
    fontRow->addWidget(SpinEdit1);
    for (QToolButton* b : {SB_Fett, SB_Kursiv, SB_Unterstrichen, SB_Tiefgestellt, SB_Hochgestellt})
        row->addWidget(b);
    // In the viewer these three buttons are never created by this method, so code that uses them
    // has to check m_viewer first, as WriteExtendedFuncs does.
    if (!viewer) {
        BtnLink = new QPushButton(ResStr(TxtLink), Panel1);
        BtnSpecial = new QPushButton(ResStr(TxtSpecial), Panel1);
        BtnPara = new QPushButton(ResStr(TxtPara), Panel1);
        for (QPushButton* b : {BtnLink, BtnSpecial, BtnPara}) {
            // An auto-default button in a dialog would be pressed by Return.
            b->setAutoDefault(false);
            b->setFocusPolicy(Qt::NoFocus);
        }
        row->addWidget(BtnSpecial);
        row->addWidget(BtnPara);
        row->addWidget(BtnLink);
        // Link and paragraph buttons start disabled and hidden; WriteExtendedFuncs switches the
        // two together.
        BtnLink->setEnabled(false);
        BtnLink->hide();
        BtnPara->setEnabled(false);
        BtnPara->hide();
        connect(BtnLink, &QPushButton::clicked, this, [this] { BtnLinkClick(); });
        connect(BtnSpecial, &QPushButton::clicked, this, [this] { BtnSpecialClick(); });
        connect(BtnPara, &QPushButton::clicked, this, [this] { BtnParaClick(); });
    }
    row->addStretch(1);
    // The updating flag separates a choice of the user from ShowFont setting the control: only the
    // former may change the text's font.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& face) {
        if (!updating)
            FormatEdit1->Core().SetFontName(face);
    });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int size) {
        if (!updating)
            FormatEdit1->Core().SetSize(size);
    });
    // Takes the core's setter as a member pointer, so the three independent styles share one
    // handler. Sub- and superscript need their own handlers below.
    const auto style = [this](QToolButton* b, void (TFormatEditCore::*set)(bool)) {
        connect(b, &QToolButton::toggled, this, [this, set](bool on) {
            if (!updating)
                (FormatEdit1->Core().*set)(on);
        });
    };
    style(SB_Fett, &TFormatEditCore::SetBold);
    style(SB_Kursiv, &TFormatEditCore::SetItalic);
    style(SB_Unterstrichen, &TFormatEditCore::SetUnderline);
    // Sub- and superscript exclude each other; both may be up.
    connect(SB_Tiefgestellt, &QToolButton::toggled, this, [this](bool on) {
        // Unchecking the other button fires its own handler first. With superscript on, pressing
        // subscript calls SetSup(false), then SetSub(true). The off case leaves the other button
        // alone, so the two handlers cannot call each other endlessly.
        if (on)
            SB_Hochgestellt->setChecked(false);
        if (!updating)
            FormatEdit1->Core().SetSub(on);
    });
    connect(SB_Hochgestellt, &QToolButton::toggled, this, [this](bool on) {
        if (on)
            SB_Tiefgestellt->setChecked(false);
        if (!updating)
            FormatEdit1->Core().SetSup(on);
    });
}

// Builds the viewer's window, with the owner widget as drawing area. The context goes in before
// the comment, because SetActComment falls back to the comment's own drawing only while none is
// set. Spot is used when there is no comment to lie over.
std::unique_ptr<TTextWin> TTextWin::CreateWithData(QWidget* AOwner, TGeoObjListe* ObjList, TGComment* Comment,
                                                   QPoint Spot)
{
    auto win = std::make_unique<TTextWin>(AOwner, true);
    win->SetContext(ObjList, AOwner, QString());
    win->SetActComment(Comment);
    win->m_spot = Spot;
    if (ObjList)
        win->FormatEdit1->WriteDefaultFont(ObjList->StartFont);
    return win;
}

void TTextWin::SetContext(TGeoObjListe* drawing, QWidget* drawingArea, const QString& geoFileName)
{
    m_drawing = drawing;
    m_drawingArea = drawingArea;
    m_geoFileName = geoFileName;
}

// Shows or hides the link and paragraph buttons and widens the window if they would not fit; it
// does not narrow it again. A call with the unchanged value still checks the width, which FormShow
// relies on after its resizing.
void TTextWin::WriteExtendedFuncs(bool on)
{
    if (m_viewer)
        return;
    if (on != FExtFuncs) {
        FExtFuncs = on;
        BtnLink->setEnabled(on);
        BtnLink->setVisible(on);
        BtnPara->setEnabled(on);
        BtnPara->setVisible(on);
    }
    if (FExtFuncs) {
        // The link button is the last of its row: its right edge is the panel's natural width.
        const int needed = Panel1->sizeHint().width() + 10;
        if (width() < needed)
            resize(needed, height());
    }
}

// Looks the comment up by number at each call instead of keeping a pointer, so the result is null
// when the drawing has no valid object of that number or it is of another type. Number 0 means no
// comment.
TGComment* TTextWin::ActComment() const
{
    TGeoObj* obj = m_drawing && m_commentNum > 0 ? m_drawing->GetValidObj(m_commentNum) : nullptr;
    return obj && obj->IsA<TGComment>() ? static_cast<TGComment*>(obj) : nullptr;
}

void TTextWin::SetActComment(TGComment* box)
{
    m_commentNum = box ? box->GeoNum() : 0;
    if (box && !m_drawing)
        m_drawing = box->ObjList;
}

// Setting the controls fires their change signals; the flag stops these from being written back
// into the text. The controls are passed by position, superscript before subscript, unlike their
// order in the panel.
void TTextWin::ShowFont(const TFormatFont& f)
{
    updating = true;
    TFormatControls{ComboBox1, SpinEdit1, SB_Fett, SB_Kursiv, SB_Unterstrichen, SB_Hochgestellt, SB_Tiefgestellt}.Show(f);
    updating = false;
}

// Distance from the window frame's top left corner to that of the text area: title bar and border
// plus the panel above the field.
QPoint TTextWin::EditOffset() const
{
    // Measured once per placement from the widgets' geometry instead of stepping by pixels.
    const QPoint client = geometry().topLeft() - frameGeometry().topLeft();
    return client + FormatEdit1->viewport()->mapTo(this, QPoint(0, 0));
}

// Moves the window so that its text area, not its frame, lies on the box. With an offset of (9,
// 90), a box at (300, 200) puts the window at (291, 110); a box at (5, 50) would give (-4, -40)
// and is held at (10, 5).
void TTextWin::PlaceOverBox(QPoint boxOnScreen)
{
    const QPoint pos = boxOnScreen - EditOffset();
    PlaceOnScreen(*this, QPoint(std::max(pos.x(), MinLeft), std::max(pos.y(), MinTop)));
}

int TTextWin::TargetHeight() const
{
    // A fixed height is the one asked for, even before the window system has applied it.
    return minimumHeight() == maximumHeight() ? maximumHeight() : height();
}

// Panel on top at its natural height, the edit field one pixel below and to the right. At 265 x
// 180 with a panel of 60, the field gets position (1, 61) and size 264 x 119. The lower bound of 1
// keeps the size positive in a tiny window.
void TTextWin::LayoutEdit()
{
    const int panel = Panel1->sizeHint().height();
    Panel1->setGeometry(0, 0, width(), panel);
    FormatEdit1->setGeometry(1, panel + 1, std::max(width() - 1, 1), std::max(TargetHeight() - panel - 1, 1));
    // The growth rule measures at once: a hidden edit gets its resize event only later. The edit
    // has neither frame nor scroll bars, so its size is its client size.
    FormatEdit1->Core().Resize(FormatEdit1->width(), FormatEdit1->height());
}

void TTextWin::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The rule may change the height again: it repeats until the height stays, a bounded number
    // of times.
    for (int round = 0; round < MaxResizeRounds; ++round) {
        const int before = TargetHeight();
        LayoutEdit();
        GrowWithText();
        if (TargetHeight() == before)
            break;
    }
}

// Converts the current font size from points to pixels: size 10 at 96 dpi gives 13.33, rounded to
// 13. A resolution that is not positive is replaced by 96.
int TTextWin::LineHeight() const
{
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    return int(std::lround(double(dpi) * FormatEdit1->Core().ActFont().Size / 72.0));
}

// Keeps at least two lines free below the text and only ever enlarges. With a line height of 13,
// 20 pixels free and a height of 180, the new height is 26 + 180 - 20 + 10 = 196. The extra 10
// pixels keep the next few changes from resizing again.
void TTextWin::GrowWithText()
{
    // The resizing below can come back here through resizeEvent; the flag ends that recursion.
    if (m_growing)
        return;
    m_growing = true;
    const int h = LineHeight();
    const int free = FormatEdit1->Core().Dist2Bottom();
    if (free < 2 * h) {
        const int newHeight = 2 * h + TargetHeight() - free + 10;
        // The old maximum has to go first, since the new minimum lies above it while the height is
        // pinned.
        setMaximumHeight(QWIDGETSIZE_MAX);
        setMinimumHeight(newHeight);
        setMaximumHeight(newHeight);
        resize(width(), newHeight);
        LayoutEdit();
    }
    m_growing = false;
}

void TTextWin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. Running FormShow then would replace the text being typed.
    if (!event->spontaneous())
        FormShow();
}

// Prepares the window at each showing in one of three ways: over an existing comment, at the
// viewer's spot, or centred on the drawing area for a new comment. The default font is set before
// the text is loaded, and size comes before position, because centring needs the final size.
void TTextWin::FormShow()
{
    FormatEdit1->SetHTMLTextAsString(QString());
    if (m_drawing)
        FormatEdit1->WriteDefaultFont(m_drawing->StartFont);
    // Sized to its text box after the title keeper widened it: the title sets the least width too.
    const int minWidth = std::max(FExtFuncs ? MinWidthExtended : MinWidth, TitleBarWidth(*this, windowTitle()));
    TGComment* box = ActComment();
    const QPoint areaOrigin = m_drawingArea ? m_drawingArea->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    if (box || m_viewer) {
        setMaximumHeight(QWIDGETSIZE_MAX);
        setMinimumSize(minWidth, MinHeight);
    } else {
        setMinimumWidth(minWidth);
    }
    if (box) {
        (void)box->TextBitmap();   // the output rectangle is sized by the rendering
        FormatEdit1->SetHTMLTextAsString(box->HTMLText());
        const int border = FormatEdit1->geometry().left();
        // The box's size plus borders and panel, but not below the limits. minimumHeight() is read
        // after the text was loaded, so a height that GrowWithText has already demanded is kept.
        resize(std::max(box->OutRect.Width() + 2 * border, minWidth),
               std::max(box->OutRect.Height() + Panel1->height(), minimumHeight()));
        const TPoint wp = box->WinPos();
        PlaceOverBox(areaOrigin + QPoint(wp.x, wp.y));
        // The cursor goes behind the last character of the last line, or to the start if there are
        // no lines.
        const int lines = FormatEdit1->Core().LineCount();
        FormatEdit1->WriteActCursorPos(lines > 0 ? TPoint{FormatEdit1->Core().LineLength(lines - 1), lines - 1}
                                                 : TPoint{0, 0});
    } else if (m_viewer) {
        resize(DesignedWidth, DesignedHeight);
        PlaceOverBox(areaOrigin + m_spot);
        ShowFont(FormatEdit1->Core().ActFont());
    } else {
        resize(minimumWidth(), minimumHeight());
        if (m_drawingArea) {
            const QPoint centre((m_drawingArea->width() - width()) / 2, (m_drawingArea->height() - height()) / 2);
            PlaceOnScreen(*this, m_drawingArea->mapToGlobal(centre));
        }
        if (FExtFuncs)
            FormatEdit1->SetHTMLTextAsString(ResStr(TxtHelpTemplate));
        ShowFont(FormatEdit1->Core().ActFont());
    }
    WriteExtendedFuncs(FExtFuncs);
    FormatEdit1->setFocus();
    // Taken after all placing, so that FormClose can tell by left and top whether the user moved
    // the window.
    OldRect = TRect(x(), y(), x() + width(), y() + height());
}

void TTextWin::closeEvent(QCloseEvent* event)
{
    // A window closed while not shown stays as it is: its owner frees it.
    if (isVisible())
        FormClose();
    // The event is refused in every case, since FormClose has already hidden the window and ended
    // the dialog itself.
    event->ignore();
}

// Escape does not discard the input: it stores the text just as the close button does.
void TTextWin::reject()
{
    if (isVisible())
        FormClose();
}

// Writes the text back and ends the dialog. The order matters: position and movement are read
// while the window still stands, then it is hidden, and only then is the drawing changed.
void TTextWin::FormClose()
{
    BusyCursor busy;
    const QPoint client = FormatEdit1->viewport()->mapToGlobal(QPoint(0, 0));
    const bool moved = x() != OldRect.Left || y() != OldRect.Top;
    hide();
    if (SpecialWin) {
        SpecialWin->close();
        delete SpecialWin;
    }
    TGComment* box = ActComment();
    TPoint P = FallbackPos;
    // An unmoved window keeps the box's own position. Measuring it would shift the box whenever
    // PlaceOverBox had to hold the window inside its limits. Otherwise the text area's corner
    // counts, and (20, 20) if that lies outside the drawing area or there is none.
    if (!moved && box) {
        P = box->WinPos();
    } else if (m_drawingArea) {
        const QPoint local = m_drawingArea->mapFromGlobal(client);
        P = TPoint{local.x(), local.y()};
        if (!m_drawingArea->rect().contains(local))
            P = FallbackPos;
    }
    if (FormatEdit1->Core().IsEmpty()) {
        // The caller frees an emptied box: a change to save, as a box made is.
        if (box && m_drawing)
            m_drawing->IsDirty = true;
        // Forgetting the number keeps the next showing from looking up the emptied box.
        m_commentNum = 0;
        done(QDialog::Accepted);
        return;
    }
    if (!box && m_drawing) {
        auto made = std::make_unique<TGComment>();
        made->Init(m_drawing, 0, P);
        // The drawing takes over ownership, so from here on only the returned pointer may be used;
        // if it is null, nothing is stored.
        box = static_cast<TGComment*>(m_drawing->InsertObject(std::move(made)));
        m_commentNum = box ? box->GeoNum() : 0;
    }
    ComboBox1->setFocus();
    if (box) {
        // The output rectangle follows the text as laid out, with 3 pixels to spare: an extent of
        // 200 x 40 puts the right edge 203 and the bottom edge 43 beyond left and top.
        const TPoint extent = FormatEdit1->Core().GetTextExtent();
        box->OutRect.Right = box->OutRect.Left + extent.x + 3;
        box->OutRect.Bottom = box->OutRect.Top + extent.y + 3;
        box->GetDataFrom(FormatEdit1->HTMLTextAsString(), TPoint{box->OutRect.Width(), box->OutRect.Height()});
        box->SetNewAbsolutePos(P);
        if (m_drawing)
            m_drawing->IsDirty = true;
    }
    done(QDialog::Accepted);
}

// Edits the link at the cursor, or enters a new one when there is none; both end in the same
// insert call. The fields are filled with the link's visible text and its href target.
// RunLinkDialog, when set, replaces the modal run and decides whether the input is accepted.
void TTextWin::BtnLinkClick()
{
    TEditLinkDlg dialog(this, FormatEdit1, m_geoFileName);
    TFormatEditCore& core = FormatEdit1->Core();
    const QString link = core.GetHTMLLinkAt(core.ActCursorPos());
    if (link.isEmpty()) {
        dialog.Edit1->clear();
        dialog.Edit2->clear();
    } else {
        dialog.Edit1->setText(StripHTMLTags(link));
        dialog.Edit2->setText(GetHTMLTagAttr(QStringLiteral("href"), link));
    }
    const bool ok = RunLinkDialog ? RunLinkDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (ok)
        core.InsertHTMLLinkAt(core.ActCursorPos(), dialog.Edit1->text(), dialog.Edit2->text());
    FormatEdit1->setFocus();
}

void TTextWin::BtnSpecialClick()
{
    // Created at first use, 40 pixels above this window's top edge, and reused by further clicks
    // until FormClose deletes it.
    if (!SpecialWin)
        SpecialWin = TSymbolWin::CreateWD(this, FormatEdit1, QPoint(x(), y() - SymbolWinAbove), SymbolWinRows);
    SpecialWin->show();
}

// Inserts a horizontal rule at the cursor, the same separator that the help template carries, and
// returns the focus to the text.
void TTextWin::BtnParaClick()
{
    TFormatEditCore& core = FormatEdit1->Core();
    core.InsertHTMLTextAt(core.ActCursorPos(), QStringLiteral("<hr>"));
    FormatEdit1->setFocus();
}

} // namespace planora
