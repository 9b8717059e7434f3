#pragma once
// TRiemannForm: the count of sub-intervals (a term, objects clicked into it) and the kind of a new
// Riemann sum. OK leaves the count and "1" for the lower or "0" for the upper sum in the window's
// answers 0 and 1 and reports CMD_RIEMANN_SUM with 1; Cancel reports it with 0.
#include "dialogs/TermForm.h"

class QRadioButton;

namespace planora {

class TRiemannForm : public TTermForm {
public:
    TRiemannForm(TTermFormHost& host, QWidget* parent);

    void AddObj2Term(TGeoObj& GO) override { AddObjTo(*EditTerm, GO); }
    [[nodiscard]] TTermEdit& ActiveField() override { return *EditTerm; }
    void Button1Click();
    void Button2Click();
    // The index of the checked kind: 0 "Obersumme", 1 "Untersumme".
    [[nodiscard]] int ItemIndex() const;
    void SetItemIndex(int index);

    TTermEdit* EditTerm = nullptr;
    QRadioButton* Upper = nullptr;
    QRadioButton* Lower = nullptr;

protected:
    void FormShow() override;
    void CancelClick() override { Button2Click(); }
};

} // namespace planora
