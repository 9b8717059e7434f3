/*
 * Shows the tool buttons in pages above a row of tabs. The shared button table holds the state and
 * works out positions, scrolling and visibility; the widgets only mirror it. A change therefore
 * goes into the table first, and ApplyLayout then copies the result to the widgets. Clicks on
 * buttons and tabs leave through callbacks that the owner sets, and a tab change by mouse can be
 * refused before it happens.
 */
#include "mainwin/ToolPages.h"

#include "mainwin/shared/Icons.h"
#include "mainwin/MainMenu.h"
#include "platform/PopupMenu.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace planora {

namespace {

constexpr int ButtonStep = 37;    // 36 pixels and a gap of 1
constexpr int GroupGap = 8;       // between groups of related buttons
constexpr int FirstLeft = 4;

// The first button of each group on its page.
constexpr TSpBtn groupStarts[] = {
    TSpBtn::SB_Undo,          TSpBtn::SB_NameObj,        TSpBtn::SB_BindPoint2Line, TSpBtn::SB_TextBox,
    TSpBtn::SB_Action,        TSpBtn::SB_ShortLine,      TSpBtn::SB_Perpendicular,  TSpBtn::SB_CircleArc,
    TSpBtn::SB_Triangle,      TSpBtn::SB_DefineAffinMap, TSpBtn::SB_Graph,          TSpBtn::SB_EllipseF,
    TSpBtn::SB_Polare,        TSpBtn::SB_MakeEnvelop,    TSpBtn::SB_FillArea,       TSpBtn::SB_CutArea,
    TSpBtn::SB_FixAPoint,     TSpBtn::SB_MeasureDist,    TSpBtn::SB_TermObj,        TSpBtn::SB_AniFastBK,
};

bool StartsGroup(TSpBtn btn)
{
    return std::find(std::begin(groupStarts), std::end(groupStarts), btn) != std::end(groupStarts);
}

// Buttons whose command is not a menu item of their own.
struct ButtonHint {
    TSpBtn btn;
    const char16_t* text;
};
constexpr ButtonHint buttonHints[] = {
    {TSpBtn::SB_LineStyle, u"Linienstil wählen"},
    {TSpBtn::SB_PointShape, u"Punktform wählen"},
    {TSpBtn::SB_ObjColour, u"Objektfarbe wählen"},
    {TSpBtn::SB_FillArea, u"Fläche füllen"},
    {TSpBtn::SB_FillColour, u"Füllfarbe wählen"},
    {TSpBtn::SB_Patterns, u"Füllmuster wählen"},
    {TSpBtn::SB_CutArea, u"Fläche an einer Linie abschneiden"},
    {TSpBtn::SB_CoordSys, u"Koordinatensystem"},
    {TSpBtn::SB_Action, u"Makro ausführen"},
    {TSpBtn::SB_AniFastBK, u"Animation: schnell zurück"},
    {TSpBtn::SB_AniGoBK, u"Animation: zurück"},
    {TSpBtn::SB_AniStop, u"Animation anhalten"},
    {TSpBtn::SB_AniGoFD, u"Animation: vorwärts"},
    {TSpBtn::SB_AniFastFD, u"Animation: schnell vorwärts"},
};

// Created hidden; ApplyLayout places and shows it once the table says that the page scrolls.
// Without a focus policy a click leaves the keyboard focus where it was.
QToolButton* MakeScrollButton(QWidget* page, Qt::ArrowType arrow)
{
    auto* b = new QToolButton(page);
    b->setArrowType(arrow);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(TToolPages::ScrollButtonWidth, TToolPages::ScrollButtonHeight);
    b->hide();
    return b;
}

} // namespace

QString ToolPageCaption(int page)
{
    // Tabs show "&" literally; the page "Abbilden" has one blank less behind its name.
    const QString name = LiteralMenuCaption(ToolPageName(page));
    return QStringLiteral("  ") + name + (page == 2 ? QStringLiteral(" ") : QStringLiteral("  "));
}

// The table of own hints comes first, then the menu caption of the button's command without "&"
// and trailing dots: "&Name..." gives "Name". With neither, the hint is empty.
QString ToolButtonHint(TSpBtn btn)
{
    for (const ButtonHint& h : buttonHints)
        if (h.btn == btn)
            return QString::fromUtf16(h.text);
    const TSpBtnDataList table;
    if (const TMenuItemDef* item = MenuItemOfCommand(table.GetCommandFromSpeedBtn(btn))) {
        QString text = QString::fromUtf16(item->Caption);
        text.remove(QLatin1Char('&'));
        if (text.endsWith(QStringLiteral("...")))
            text.chop(3);
        return text;
    }
    return {};
}

// The veto has to come before the base class sees the press, because QTabBar would otherwise
// change the page itself. An unset AllowChange permits the change.
void TToolTabBar::mousePressEvent(QMouseEvent* event)
{
    const int index = tabAt(event->position().toPoint());
    if (index < 0 || event->button() != Qt::LeftButton) {
        QTabBar::mousePressEvent(event);
        return;
    }
    if (index != currentIndex() && AllowChange && !AllowChange(index)) {
        event->accept();
        return;
    }
    QTabBar::mousePressEvent(event);
    // Also reached for a click on the current tab, for which currentChanged is not emitted.
    if (Clicked)
        Clicked(index);
}

TToolPages::TToolPages(TSpBtnDataList& table, QWidget* parent) : QWidget(parent), m_table(table)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_stack = new QStackedWidget(this);
    m_stack->setFixedHeight(BarHeight);
    m_stack->setWhatsThis(QString());
    layout->addWidget(m_stack);
    m_tabs = new TToolTabBar(this);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setShape(QTabBar::RoundedSouth);
    layout->addWidget(m_tabs);
    m_table.SetScrollButtonWidth(ScrollButtonWidth);
    for (int page = 0; page < ToolPageCount; ++page)
        CreatePage(page);
    // CreatePage has built all pages, but the animation page gets no tab here; SetAnimationTab
    // adds it when needed.
    for (int page = 0; page < AnimationPage; ++page)
        m_tabs->addTab(ToolPageCaption(page));
    // The callbacks are read at the time of the click, so the owner may set them after
    // construction.
    m_tabs->AllowChange = [this](int index) { return !OnTabChanging || OnTabChanging(index); };
    m_tabs->Clicked = [this](int index) {
        if (OnTabClicked)
            OnTabClicked(index);
    };
    // Connected after the tabs were added, so adding them does not run this. The index is -1 when
    // no tab is left.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            m_stack->setCurrentIndex(index);
        ApplyLayout();
    });
    setFixedHeight(BarHeight + m_tabs->sizeHint().height());
}

void TToolPages::CreatePage(int page)
{
    auto* w = new QWidget(m_stack);
    int left = FirstLeft;
    bool first = true;
    for (TSpBtn btn : m_table.PageButtons(page)) {
        // The first button sits at 4 and the next at 4 + 37 = 41, or at 49 if it starts a group.
        // The very first gets no gap even when it starts one.
        if (!first && StartsGroup(btn))
            left += GroupGap;
        first = false;
        auto* b = new QToolButton(w);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(ToolButtonIcon(btn));
        b->setIconSize(QSize(ButtonSize - 6, ButtonSize - 6));
        b->setToolTip(ToolButtonHint(btn));
        b->setGeometry(left, ButtonTop, ButtonSize, ButtonSize);
        // The table needs the unscrolled position and width to compute the layout; ApplyLayout
        // later moves the widget to what the table answers.
        m_table.SetButtonGeometry(btn, left, ButtonSize);
        // Qt toggles a checkable button before it emits clicked, and nothing here tells the table;
        // SetButtonDown brings both to the same state.
        connect(b, &QToolButton::clicked, this, [this, btn] {
            const bool alt = QApplication::keyboardModifiers().testFlag(Qt::AltModifier);
            if (OnButtonClicked)
                OnButtonClicked(btn, alt);
        });
        m_buttons[std::size_t(btn)] = b;
        left += ButtonStep;
    }
    m_scroll[std::size_t(page)] = {MakeScrollButton(w, Qt::LeftArrow), MakeScrollButton(w, Qt::RightArrow)};
    connect(m_scroll[std::size_t(page)][0], &QToolButton::clicked, this, [this] { ScrollCurrentLeft(); });
    connect(m_scroll[std::size_t(page)][1], &QToolButton::clicked, this, [this] { ScrollCurrentRight(); });
    // Pages are added in ascending order, so the stack index equals the page number and the tab
    // index.
    m_stack->addWidget(w);
}

QWidget* TToolPages::Bar() const { return m_stack; }

int TToolPages::CurrentPage() const { return m_tabs->currentIndex(); }

// Signals are blocked, so the currentChanged handler stays silent and its work is done here by
// hand. The owner's callbacks are not asked. A page without a tab, such as the animation page
// while it is absent, is ignored.
void TToolPages::ShowPage(int page)
{
    if (page < 0 || page >= m_tabs->count())
        return;
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(page);
    m_stack->setCurrentIndex(page);
    ApplyLayout();
}

int TToolPages::TabCount() const { return m_tabs->count(); }

// The tab count tells whether the tab is there, so repeated calls change nothing. It relies on
// AnimationPage being the last page.
void TToolPages::SetAnimationTab(bool present)
{
    if (present && m_tabs->count() < ToolPageCount) {
        m_tabs->addTab(ToolPageCaption(AnimationPage));
    } else if (!present && m_tabs->count() == ToolPageCount) {
        // The page is left first, so that QTabBar does not have to choose a new current tab on
        // removal.
        if (m_tabs->currentIndex() == AnimationPage)
            ShowPage(0);
        m_tabs->removeTab(AnimationPage);
    }
}

void TToolPages::SetButtonDown(TSpBtn btn, bool down)
{
    if (btn == TSpBtn::None)
        return;
    m_table.SetButtonDown(btn, down);
    m_buttons[std::size_t(btn)]->setChecked(down);
}

void TToolPages::ReleaseAllButtons()
{
    m_table.UpperAllButtons();
    // Entries may be null, because a TSpBtn value that is on no page gets no widget.
    for (QToolButton* b : m_buttons)
        if (b)
            b->setChecked(false);
}

void TToolPages::SetButtonEnabled(TSpBtn btn, bool enabled)
{
    m_table.SetButtonEnabled(btn, enabled);
    m_buttons[std::size_t(btn)]->setEnabled(enabled);
    // Relayout instead of ApplyLayout, so the table recomputes the bar with the new state first.
    Relayout();
}

void TToolPages::SetButtonShown(TSpBtn btn, bool shown)
{
    // Kept apart from the table, which still reserves the place: a hidden button leaves a gap and
    // its neighbours do not move up.
    m_hidden[std::size_t(btn)] = !shown;
    ApplyLayout();
}

// Recomputes from the present width of the bar; ApplyLayout alone only repeats what the table last
// worked out.
void TToolPages::Relayout()
{
    m_table.ResizeSpeedBar(m_stack->width());
    ApplyLayout();
}

void TToolPages::ScrollCurrentLeft()
{
    m_table.ScrollLeft(CurrentPage());
    ApplyLayout();
}

void TToolPages::ScrollCurrentRight()
{
    m_table.ScrollRight(CurrentPage());
    ApplyLayout();
}

// Covers all pages, not just the current one, so a page is already in place when it is brought to
// the front.
void TToolPages::ApplyLayout()
{
    for (int page = 0; page < ToolPageCount; ++page) {
        for (TSpBtn btn : m_table.PageButtons(page)) {
            QToolButton* b = m_buttons[std::size_t(btn)];
            b->move(m_table.ButtonLeft(btn), ButtonTop);
            // Both must agree: the table hides buttons that its layout leaves out, m_hidden those
            // switched off by SetButtonShown.
            b->setVisible(m_table.ButtonVisible(btn) && !m_hidden[std::size_t(btn)]);
        }
        const TPageLayout& layout = m_table.PageLayout(page);
        const int top = (BarHeight - ScrollButtonHeight) / 2;
        const std::array<const TScrollBtnState*, 2> states = {&layout.ScrollLeft, &layout.ScrollRight};
        for (std::size_t i = 0; i < 2; ++i) {
            QToolButton* s = m_scroll[std::size_t(page)][i];
            s->move(states[i]->Left, top);
            s->setVisible(states[i]->Visible);
            s->setEnabled(states[i]->Enabled);
        }
    }
}

void TToolPages::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

} // namespace planora
