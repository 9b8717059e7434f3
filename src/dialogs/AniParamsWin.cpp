/*
 * Lets the user choose which object drives an animation and set its range and step. Each time the
 * window is shown, FormShow refills the list from ObjList, and ComboBox1Select loads the values of
 * the chosen source into the three fields. The exit handlers keep the fields consistent with each
 * other, and only OkayBtnClick writes anything back. The source is remembered by its number, with
 * 0 for none, and SO looks it up anew at each use, so no pointer is kept between events.
 */
#include "dialogs/AniParamsWin.h"

#include "dialogs/NumEdit.h"
#include "dialogs/ToolWindowTexts.h"
#include "math/MathBasics.h"
#include "model/GNumber.h"
#include "model/GParentObj.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace planora {

namespace {

constexpr int HelpContext = 212;

} // namespace

TAniParamsWin::TAniParamsWin(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(ToolWinText(TW_AniCaption));
    setProperty("helpContext", HelpContext);
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setToolTip(ToolWinText(TW_AniSourceHint));
    form->addRow(ToolWinText(TW_AniSource), ComboBox1);
    // These are only starting texts: FormShow leads to ComboBox1Select on both of its paths, and
    // that overwrites all three fields.
    FloatEdit1 = new TFloatEdit(this, QStringLiteral("-2"));
    FloatEdit2 = new TFloatEdit(this, QStringLiteral("0,001"));
    FloatEdit3 = new TFloatEdit(this, QStringLiteral("5"));
    form->addRow(ToolWinText(TW_AniLower), FloatEdit1);
    form->addRow(ToolWinText(TW_AniStep), FloatEdit2);
    form->addRow(ToolWinText(TW_AniUpper), FloatEdit3);
    outer->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkayBtn = new QPushButton(ToolWinText(TW_ButtonOkay), this);
    OkayBtn->setDefault(true);
    CancelBtn = new QPushButton(ToolWinText(TW_ButtonCancel), this);
    buttons->addWidget(OkayBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);
    // activated fires only for a choice by the user, not when code fills the list or sets the
    // index, so FormShow has to call ComboBox1Select itself.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Select(); });
    connect(FloatEdit1, &QLineEdit::editingFinished, this, [this] { FloatEdit1Exit(); });
    connect(FloatEdit2, &QLineEdit::editingFinished, this, [this] { FloatEdit2Exit(); });
    connect(FloatEdit3, &QLineEdit::editingFinished, this, [this] { FloatEdit3Exit(); });
    connect(OkayBtn, &QPushButton::clicked, this, [this] { OkayBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TAniParamsWin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

TGParentObj* TAniParamsWin::SO() const
{
    return ObjList && m_soNum ? dynamic_cast<TGParentObj*>(ObjList->GetValidObj(m_soNum)) : nullptr;
}

void TAniParamsWin::FormShow()
{
    ComboBox1->clear();
    m_soNum = 0;
    if (!ObjList || !ObjList->AnimationPossible()) {
        // Nothing can drive an animation: the window closes as cancelled once it is up.
        ComboBox1Select();
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // May be null, in which case the list opens with nothing selected.
    const TGParentObj* current = ObjList->AnimationSource();
    for (int i = 0; i <= ObjList->LastValidObjIndex; ++i) {
        const auto* P = dynamic_cast<const TGParentObj*>(ObjList->Items(i));
        if (P && P->DataValid() && P->CanControlAnimation())
            ComboBox1->addItem(P->AniCtrlObjName(), P->GeoNum());
    }
    // findData gives -1 when the current source did not pass the filter above; then nothing is
    // selected and the fields are disabled.
    ComboBox1->setCurrentIndex(current ? ComboBox1->findData(current->GeoNum()) : -1);
    ComboBox1Select();
}

void TAniParamsWin::ComboBox1Select()
{
    const int index = ComboBox1->currentIndex();
    m_soNum = index >= 0 ? ComboBox1->itemData(index).toInt() : 0;
    const TGParentObj* src = SO();
    if (!src) {
        // Forgets a number that no longer leads to a source, so the exit handlers and Okay do
        // nothing until a new choice is made.
        m_soNum = 0;
        for (TFloatEdit* e : {FloatEdit1, FloatEdit2, FloatEdit3}) {
            e->setText(ToolWinText(TW_AniNoValue));
            e->setEnabled(false);
        }
        OkayBtn->setEnabled(false);
        return;
    }
    FloatEdit1->SetValue(src->AniMinValue());
    // A step below Eps, which includes zero and negative ones, would not move the animation
    // forward, so the default is offered.
    FloatEdit2->SetValue(src->AniStep() < Eps ? DefAniStep : src->AniStep());
    FloatEdit3->SetValue(src->AniMaxValue());
    // Only number objects let the user change the limits. For other sources they are shown but
    // locked, and just the step can be edited.
    const bool slider = src->IsA<TGNumberObj>();
    FloatEdit1->setEnabled(slider);
    FloatEdit3->setEnabled(slider);
    FloatEdit2->setEnabled(true);
    OkayBtn->setEnabled(true);
}

void TAniParamsWin::FloatEdit1Exit()
{
    if (!SO())
        return;
    const double lower = FloatEdit1->Value();
    // Moves the upper limit along: with step 0.5 and upper limit 5, a new lower limit of 6 makes
    // the upper one 6.5. fabs keeps the order right even while a negative step is still in its
    // field.
    if (FloatEdit3->Value() < lower)
        FloatEdit3->SetValue(lower + std::fabs(FloatEdit2->Value()));
}

void TAniParamsWin::FloatEdit3Exit()
{
    if (!SO())
        return;
    const double upper = FloatEdit3->Value();
    // The mirror case: with step 0.5 and lower limit -2, a new upper limit of -3 moves the lower
    // one to -3.5.
    if (FloatEdit1->Value() > upper)
        FloatEdit1->SetValue(upper - std::fabs(FloatEdit2->Value()));
}

void TAniParamsWin::FloatEdit2Exit()
{
    if (SO() && FloatEdit2->Value() < Eps)
        FloatEdit2->SetValue(DefAniStep);
}

void TAniParamsWin::OkayBtnClick()
{
    // A source that is not null also shows that ObjList is set, so the calls below need no check
    // of their own.
    TGParentObj* src = SO();
    if (!src)
        return;
    // For a range from -2 to 5 the second argument further down becomes -3, just outside the
    // range.
    const double lower = FloatEdit1->Value();
    ObjList->FillDragList(src);
    // A value below the range keeps the source where it is.
    src->SetAniParams(lower, lower - 1.0, FloatEdit3->Value(), FloatEdit2->Value());
    ObjList->WriteAnimationSource(src);
    accept();
}

} // namespace planora
