/*
 * Builds the last pages of the affine-map assistant and a separate question with three answers.
 * The shared base class lays out picture, headline and finish button, and each page then appends
 * its own labels through AddLabel. After construction InitTexts puts a name into the window title
 * and into the labels remembered in m_patched. The finish button closes the page with
 * FinishResult, which stays Rejected unless the check box of the success page changes it.
 */
#include "dialogs/AffAbbClosing.h"

#include "dialogs/DialogLook.h"
#include "dialogs/DialogTexts.h"
#include "platform/NumberText.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace planora {

namespace {

constexpr int PictureSize = 96;

} // namespace

QPixmap AffAbbPicture(bool success)
{
    QPixmap pixmap(PictureSize, PictureSize);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Both polygons list their corners in the same order. The lower corners move 36 to the right
    // and the upper ones 48, as (44, 40) goes to (92, 40), which gives the slant.
    const QPolygonF square({{14, 70}, {44, 70}, {44, 40}, {14, 40}});
    // The image under a shear along the bottom line.
    const QPolygonF image({{50, 70}, {80, 70}, {92, 40}, {62, 40}});
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.drawLine(4, 70, 92, 70);
    p.setPen(QPen(Qt::blue, 2));
    p.setBrush(QColor(160, 190, 255));
    p.drawPolygon(square);
    p.setPen(QPen(Qt::red, 2));
    p.setBrush(QColor(255, 190, 160));
    p.drawPolygon(image);
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    // Joins each corner to its image by index, so a change to the corner order of one polygon has
    // to be made in the other too.
    for (int i = 0; i < 4; ++i)
        p.drawLine(square[i], image[i]);
    // Drawn last so that the cross lies over both figures.
    if (!success) {
        p.setPen(QPen(Qt::red, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(14, 14, 82, 82);
        p.drawLine(82, 14, 14, 82);
    }
    return pixmap;
}

TAffAbbClosingPage::TAffAbbClosingPage(QWidget* parent, TAssistText caption, TAssistText headline, bool success)
    : QDialog(parent)
{
    RegisterAssistTexts();
    MakeAssistantWindow(*this);
    setWindowTitle(AssistText(caption));
    auto* picture = new QLabel(this);
    picture->setPixmap(AffAbbPicture(success));
    picture->setAlignment(Qt::AlignTop);
    Label2 = new QLabel(AssistText(headline), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    MakeBlueHeadline(*Label2, false);
    m_patched.push_back(Label2);
    m_texts = new QVBoxLayout;
    m_texts->addWidget(Label2);
    FinishBtn = NamedButton(AssistText(AT_Finish), "FinishBtn", this);
    FinishBtn->setDefault(true);
    // The lambda reads FinishResult at the moment of the click, so a tick set or removed after
    // construction still counts.
    connect(FinishBtn, &QPushButton::clicked, this, [this] { done(FinishResult); });
    auto* body = new QHBoxLayout;
    body->addWidget(picture);
    // m_texts was made without a parent and gets its owner here, through body and then the page
    // layout. The stretch of 1 gives spare width to the texts and not to the picture.
    body->addLayout(m_texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(ButtonRow({FinishBtn}, false));
    setMinimumWidth(480);
}

QLabel* TAffAbbClosingPage::AddLabel(const QString& text, bool patched)
{
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    // Labels appear in the order of the calls. The pages add their closing stretch after the last
    // one, since anything added later would land at the bottom edge.
    m_texts->addWidget(label);
    if (patched)
        m_patched.push_back(label);
    return label;
}

// Works on the texts in place and uses up one "#" in each, so it is meant to be called once per
// page. A second call would replace a further "#", even one that came in with s.
void TAffAbbClosingPage::InitTexts(const QString& s)
{
    setWindowTitle(ReplaceFirstHash(windowTitle(), s));
    for (QLabel* label : m_patched)
        label->setText(ReplaceFirstHash(label->text(), s));
}

TAffAbb_3_Dlg::TAffAbb_3_Dlg(QWidget* parent) : TAffAbbClosingPage(parent, AT_Page3Caption, AT_Success, true)
{
    Label3 = AddLabel(AssistText(AT_SuccessHow1) + Quoted(AT_SuccessHowButton) + AssistText(AT_SuccessHow3) +
                          Quoted(AT_SuccessHowPage) + AssistText(AT_SuccessHow5),
                      false);
    Label3->setObjectName(QStringLiteral("Label3"));
    MakeBold(*Label3);
    CheckBox1 = new QCheckBox(AssistText(AT_ApplyAtOnce), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Texts()->addWidget(CheckBox1);
    Texts()->addStretch(1);
    // toggled also fires when code changes the tick, so FinishResult follows setChecked as well as
    // the mouse.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
}

void TAffAbb_3_Dlg::CheckBox1Click() { FinishResult = CheckBox1->isChecked() ? QDialog::Accepted : QDialog::Rejected; }

TAffAbb_3a_Dlg::TAffAbb_3a_Dlg(QWidget* parent) : TAffAbbClosingPage(parent, AT_FailureCaption, AT_Failed, false)
{
    Label1 = AddLabel(AssistText(AT_FailedWhy), false);
    Label3 = AddLabel(AssistText(AT_FailedRepeat), true);
    Texts()->addStretch(1);
}

TAffAbb_3b_Dlg::TAffAbb_3b_Dlg(QWidget* parent) : TAffAbbClosingPage(parent, AT_FailureCaption, AT_Exists, false)
{
    Label1 = AddLabel(AssistText(AT_ExistsWhy), false);
    // Starts empty but is on the patch list: a text with "#" that is set before InitTexts gets the
    // name filled in.
    Label3 = AddLabel(QString(), true);
    Texts()->addStretch(1);
}

// --- the question ---

TAskUser1Dlg::TAskUser1Dlg(QWidget* parent) : QDialog(parent)
{
    RegisterAssistTexts();
    RegisterDialogTexts();
    MakeAssistantWindow(*this);
    setWindowTitle(AssistText(AT_AskCaption));
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    RadioButton1 = new QRadioButton(AssistText(AT_AskYes), panel);
    RadioButton2 = new QRadioButton(AssistText(AT_AskNew), panel);
    RadioButton3 = new QRadioButton(AssistText(AT_AskAbandon), panel);
    auto* choices = new QVBoxLayout(panel);
    for (QRadioButton* rb : {RadioButton1, RadioButton2, RadioButton3})
        choices->addWidget(rb);
    // Radio buttons with the same parent exclude each other, so from here on one answer is checked
    // and Selected returns 0 unless the user picks another.
    RadioButton1->setChecked(true);
    Button1 = NamedButton(DialogText(DT_ButtonOkay), "Button1", this);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(panel);
    layout->addLayout(ButtonRow({Button1}, true));
    SetNames(QString(), QString());
}

// Formats from the stored template each time, not from the label, so it may be called again with
// other names.
void TAskUser1Dlg::SetNames(const QString& pointName, const QString& lineName)
{
    Label1->setText(Format(AssistText(AT_AskText), {pointName, lineName}));
}

int TAskUser1Dlg::Selected() const
{
    // The position in this array is the number of the answer that callers get, so the order must
    // not change.
    const QRadioButton* buttons[] = {RadioButton1, RadioButton2, RadioButton3};
    for (int i = 0; i < 3; ++i)
        if (buttons[i]->isChecked())
            return i;
    return -1;
}

} // namespace planora
