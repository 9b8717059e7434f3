/*
 * Builds the page that offers eight kinds of affine map and the input pages that follow it. The
 * Tag of a radio button is the key to everything: it finds the texts and map type in AffAbbKinds
 * and selects the page in MakeAffAbbInputPage. Most input pages differ only in their texts;
 * SetVisState reveals their instructions step by step and enables OK after the last one. The
 * matrix page goes its own way: it checks six term fields and then posts a command to the main
 * window.
 */
#include "dialogs/AffAbbPages.h"

#include "constructions/GAffinMapping.h"
#include "dialogs/DialogTexts.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/Messages.h"
#include "platform/Errors.h"
#include "platform/UiService.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace planora {

namespace {

constexpr int HelpAffineAssistant = CMD_DEFINE_AFFINE_MAP;

// The group headings of the first page and the Tags they stand over.
struct KindGroup {
    TAssistText heading;
    int firstTag, lastTag;
};
// The ranges must name only Tags found in AffAbbKinds, because the first page uses the result of
// AffAbbKindOf for them without a null check.
constexpr KindGroup kindGroups[] = {
    {AT_AxisGroup, 1, 4}, {AT_FixPointGroup, 5, 6}, {AT_GeneralGroup, 7, 8}};

constexpr int MinPageWidth = 460;

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The list is built on the first call and lives until the program ends, so pointers from
// AffAbbKindOf stay valid. Tags 7 and 8 share one name but differ in map type.
const std::vector<TAffAbbKind>& AffAbbKinds()
{
    static const std::vector<TAffAbbKind> kinds = {
        {1, AT_KindShear, AT_NameShear, MapShear},
        {2, AT_KindStretch, AT_NameStretch, MapAxialStretch},
        {3, AT_KindObliqueReflection, AT_NameObliqueReflection, MapObliqueReflection},
        {4, AT_KindAxial, AT_NameAxial, MapAxialAffinity},
        {5, AT_KindEuler, AT_NameEuler, MapEulerAffinity},
        {6, AT_KindRotation, AT_NameRotation, MapAffineRotation},
        {7, AT_KindThreePairs, AT_NameGeneral, MapAffinity3Pairs},
        {8, AT_KindMatrix, AT_NameGeneral, MapAffinityTerms},
    };
    return kinds;
}

const TAffAbbKind* AffAbbKindOf(int tag)
{
    for (const TAffAbbKind& k : AffAbbKinds())
        if (k.Tag == tag)
            return &k;
    return nullptr;
}

// --- first page ---

TAffAbb_1_Dlg::TAffAbb_1_Dlg(QWidget* parent) : TOKBottomDlg(parent)
{
    MakeAssistantWindow(*this);
    setWindowTitle(AssistText(AT_AssistantCaption));
    auto* headline = new QLabel(AssistText(AT_ChooseKind), Bevel1);
    headline->setObjectName(QStringLiteral("Label1"));
    MakeBlueHeadline(*headline, true);
    Content()->addWidget(headline);
    for (const KindGroup& g : kindGroups) {
        auto* heading = new QLabel(AssistText(g.heading), Bevel1);
        MakeBold(*heading);
        Content()->addSpacing(6);
        Content()->addWidget(heading);
        for (int tag = g.firstTag; tag <= g.lastTag; ++tag) {
            // All buttons have Bevel1 as parent, so they form one exclusive group across the three
            // headings, and checking one clears the rest.
            auto* rb = new QRadioButton(AssistText(AffAbbKindOf(tag)->Caption), Bevel1);
            // TagOfCheckedRB and RadioOf read this property back; the name must be the same in all
            // three places.
            rb->setProperty("Tag", tag);
            rb->setChecked(tag == 1);
            m_radios.push_back(rb);
            auto* row = new QHBoxLayout;
            row->addSpacing(20);
            row->addWidget(rb);
            Content()->addLayout(row);
        }
    }
    OKBtn->setText(AssistText(AT_Next));
    HelpBtn = NamedButton(AssistText(AT_Help), "HelpBtn", this);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    Buttons()->addWidget(HelpBtn);
}

int TAffAbb_1_Dlg::TagOfCheckedRB() const
{
    for (const QRadioButton* rb : m_radios)
        if (rb->isChecked())
            return rb->property("Tag").toInt();
    return -1;
}

QRadioButton* TAffAbb_1_Dlg::RadioOf(int tag) const
{
    for (QRadioButton* rb : m_radios)
        if (rb->property("Tag").toInt() == tag)
            return rb;
    return nullptr;
}

void TAffAbb_1_Dlg::HelpBtnClick() { Ui().ShowHelp(HelpAffineAssistant); }

// --- input pages ---

TAffAbb_2_Dlg::TAffAbb_2_Dlg(TTermFormHost& host, QWidget* parent)
    : TAffAbb_2_Dlg(host, parent, AT_Page2Caption, AT_Page2Head, {AT_Axis2, AT_PointNearAxis, AT_Image2})
{
}

TAffAbb_2_Dlg::TAffAbb_2_Dlg(TTermFormHost& host, QWidget* parent, TAssistText caption, TAssistText headline,
                             const std::vector<TAssistText>& instructions)
    : TTermForm(host, parent)
{
    RegisterAssistTexts();
    MakeAssistantWindow(*this);
    HelpContext = HelpAffineAssistant;
    setWindowTitle(AssistText(caption));
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    Label2 = WrappedLabel(AssistText(headline), bevel);
    Label2->setObjectName(QStringLiteral("Label2"));
    MakeBlueHeadline(*Label2, false);
    m_content = new QVBoxLayout(bevel);
    m_content->addWidget(Label2);
    for (std::size_t i = 0; i < instructions.size(); ++i) {
        QLabel* label = WrappedLabel(AssistText(instructions[i]), bevel);
        // Numbering starts at Label3 because the headline is already Label2.
        label->setObjectName(QStringLiteral("Label%1").arg(i + 3));
        MakeBold(*label);
        // Only the first instruction is visible at the start; ApplyVisState brings up the others.
        label->setVisible(i == 0);
        m_instructions.push_back(label);
        m_content->addWidget(label);
    }
    // This stretch must stay the last item, since the matrix page inserts its notes just before
    // it.
    m_content->addStretch(1);
    OKBtn = NamedButton(AssistText(AT_Next), "OKBtn", this);
    OKBtn->setDefault(true);
    OKBtn->setEnabled(false);
    CancelBtn = NamedButton(DialogText(DT_ButtonCancel), "CancelBtn", this);
    HelpBtn = NamedButton(AssistText(AT_Help), "HelpBtn", this);
    // Only Cancel and Help are connected here. What OK does is left to the user of the page; the
    // matrix page connects its own handler.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bevel, 1);
    layout->addLayout(ButtonRow({OKBtn, CancelBtn, HelpBtn}, false));
    resize(MinPageWidth, height());
    setMinimumWidth(MinPageWidth);
}

// Must run after each change of text or visibility. It only enlarges the window: at 460 by 300
// with texts that need 340, the page becomes 460 by 340, while a page already 400 high keeps its
// height.
void TAffAbb_2_Dlg::FitToTexts()
{
    QLayout* l = layout();
    // Brings the layout up to date first, so that labels just shown or changed are counted in the
    // height.
    l->activate();
    const int w = std::max(width(), MinPageWidth);
    // Wrapped labels need more height the narrower they are, so the height is asked for at the
    // width the page will have.
    const int h = l->hasHeightForWidth() ? l->totalHeightForWidth(w) : l->totalMinimumSize().height();
    setMinimumHeight(h);
    if (height() < h || width() < w)
        resize(w, std::max(height(), h));
}

// Callers have to ask HasActiveField first, which is false for the pages without fields.
TTermEdit& TAffAbb_2_Dlg::ActiveField()
{
    throw EInvalidOperation(QStringLiteral("An input page of the affine assistant has no term field."));
}

// With three instructions, value 2 shows the first two, value 3 shows all, and value 4 enables OK.
// A lower value disables OK again but does not hide instructions already shown.
void TAffAbb_2_Dlg::ApplyVisState(int value)
{
    FVisState = value;
    for (std::size_t k = 1; k <= m_instructions.size(); ++k)
        if (value > int(k) - 1)
            m_instructions[k - 1]->setVisible(true);
    OKBtn->setEnabled(value > int(m_instructions.size()));
    FitToTexts();
}

void TAffAbb_2_Dlg::InitTexts(const QString& s)
{
    FPatchStr = s;
    setWindowTitle(ReplaceFirstHash(windowTitle(), s));
    // Instructions from the fourth on keep their text as it is, and a page with fewer than three
    // is handled by the first condition.
    for (std::size_t i = 0; i < m_instructions.size() && i < 3; ++i)
        m_instructions[i]->setText(ReplaceFirstHash(m_instructions[i]->text(), s));
    FitToTexts();
}

void TAffAbb_2_Dlg::FormShow()
{
    SetLinksToMainWindow();
    SetVisState(1);
}

// Puts the main window back into drag mode before the page disappears. The page is only hidden
// here; its owner decides when it is destroyed.
void TAffAbb_2_Dlg::CancelBtnClick()
{
    m_host.Reset2DragMode();
    hide();
}

void TAffAbb_2_Dlg::HelpBtnClick() { Ui().ShowHelp(HelpAffineAssistant); }

TAffAbb_2a_Dlg::TAffAbb_2a_Dlg(TTermFormHost& host, QWidget* parent)
    : TAffAbb_2_Dlg(host, parent, AT_Page2aCaption, AT_Page2aHead, {AT_Euler1, AT_Euler2, AT_Euler3, AT_Euler4})
{
}

TAffAbb_2b_Dlg::TAffAbb_2b_Dlg(TTermFormHost& host, QWidget* parent)
    : TAffAbb_2_Dlg(host, parent, AT_Page2bCaption, AT_Page2bHead, {AT_Axis2b, AT_PointNearAxis, AT_Image2b})
{
}

TAffAbb_2c_Dlg::TAffAbb_2c_Dlg(TTermFormHost& host, QWidget* parent)
    : TAffAbb_2_Dlg(host, parent, AT_Page2cCaption, AT_Page2cHead, {AT_Rot1, AT_Rot2, AT_Rot3, AT_Rot4, AT_Rot5})
{
}

// Three points, each followed by its image, make six instructions, so OK opens at value 7.
TAffAbb_2d_Dlg::TAffAbb_2d_Dlg(TTermFormHost& host, QWidget* parent)
    : TAffAbb_2_Dlg(host, parent, AT_Page2dCaption, AT_Page2dHead,
                    {AT_Pair1, AT_PairImage, AT_Pair2, AT_PairImage, AT_Pair3, AT_PairImage})
{
}

// --- matrix page ---

TAffAbb_2e_Dlg::TAffAbb_2e_Dlg(TTermFormHost& host, QWidget* parent)
    : TAffAbb_2_Dlg(host, parent, AT_Page2eCaption, AT_Page2eHead, {}), Fields(*this, host)
{
    // Index 0 is the headline, so the fields come directly below it.
    Content()->insertLayout(1, Fields.Layout());
    Label11 = WrappedLabel(AssistText(AT_MatrixNote), this);
    Label12 = WrappedLabel(AssistText(AT_NextButtonNote1) + Quoted(AT_NextWord) + AssistText(AT_NextButtonNote2), this);
    for (QLabel* label : {Label11, Label12}) {
        MakeBold(*label);
        // Inserts before the closing stretch: with headline, fields and stretch the first note
        // goes to index 2 and the second to index 3, which keeps their order.
        Content()->insertWidget(Content()->count() - 1, label);
    }
    // The base constructor disables OK, and this page has no instructions whose progress could
    // enable it.
    OKBtn->setEnabled(true);
    Fields.OnExit = [this] { MyEditExit(); };
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void TAffAbb_2e_Dlg::FormShow()
{
    SetLinksToMainWindow();
    InsertTempParams();
    OKBtn->setEnabled(true);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) {
            PrepareField(Fields.At(c, r));
            // The two indexes agree only at (0, 0) and (1, 1), which get 1; the other four fields
            // get 0. Earlier entries are overwritten on each showing.
            Fields.At(c, r).SetPlainText(c == r ? QStringLiteral("1") : QStringLiteral("0"));
        }
    Fields.FormatEdit1->setFocus();
    Fields.Enter(*Fields.FormatEdit1);
    FitToTexts();
}

void TAffAbb_2e_Dlg::MyEditExit() { OKBtn->setEnabled(Fields.AllValid(nullptr)); }

void TAffAbb_2e_Dlg::AddObj2Term(TGeoObj& GO)
{
    // Checks ActEdit itself because ActiveField falls back to the first field. Without an active
    // field the object is ignored and its blinking is left alone.
    if (!Fields.ActEdit)
        return;
    AddObjTo(*Fields.ActEdit, GO);
    GO.WriteIsBlinking(false);
}

void TAffAbb_2e_Dlg::OKBtnClick()
{
    // Checks again because pressing Enter can trigger OK without the current field being left, so
    // MyEditExit may not have seen its last text. If a term is invalid the page stays open with OK
    // disabled.
    const bool valid = Fields.AllValid(nullptr);
    OKBtn->setEnabled(valid);
    if (!valid)
        return;
    hide();
    // The terms are handed over before the command is posted, so they are in place when the main
    // window handles the message.
    Fields.HandOver();
    PostHostMessage(m_host.MainWindowHandle(), MSG_GEO_COMMAND, CMD_DEFINE_AFFINE_MAP, 0);
}

std::unique_ptr<TAffAbb_2_Dlg> MakeAffAbbInputPage(int tag, TTermFormHost& host, QWidget* parent)
{
    switch (tag) {
    case 4:
        return std::make_unique<TAffAbb_2b_Dlg>(host, parent);
    case 5:
        return std::make_unique<TAffAbb_2a_Dlg>(host, parent);
    case 6:
        return std::make_unique<TAffAbb_2c_Dlg>(host, parent);
    case 7:
        return std::make_unique<TAffAbb_2d_Dlg>(host, parent);
    case 8:
        return std::make_unique<TAffAbb_2e_Dlg>(host, parent);
    // Tags 1 to 3 share the basic page. Other values end up here too, even the -1 of
    // TagOfCheckedRB, so callers must check the Tag beforehand.
    default:
        return std::make_unique<TAffAbb_2_Dlg>(host, parent);
    }
}

} // namespace planora
