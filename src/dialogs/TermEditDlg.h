#pragma once
// TTermEditDlg ("Term editieren"): the term and the display options of an existing term object
// (command 74). Its OK applies everything to the object itself; hiding it recomputes the object's
// descendants and ends the command.
#include "dialogs/TermForm.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace planora {

class TGTermObj;

class TTermEditDlg : public TTermForm {
public:
    TTermEditDlg(TTermFormHost& host, QWidget* parent);

    void AddObj2Term(TGeoObj& GO) override { AddObjTo(*EditTerm, GO); }
    [[nodiscard]] TTermEdit& ActiveField() override { return *EditTerm; }
    // "Okay": a valid term and the options go to the term object.
    void OkClick();
    // The selected output format (0 normal, 1 degrees, 2 multiple of pi).
    [[nodiscard]] int SelectedFormat() const;

    TTermEdit* EditTerm = nullptr;
    QCheckBox* CB_ShowName = nullptr;
    QCheckBox* CB_ShowTerm = nullptr;
    QCheckBox* CB_ShowComment = nullptr;
    QLineEdit* EditComment = nullptr;
    QSpinBox* SE_Decimals = nullptr;
    QGroupBox* RG_Format = nullptr;

protected:
    void FormShow() override;
    void FormHide() override;
    // Only hides: the hide handler ends the command.
    void CancelClick() override;

private:
    [[nodiscard]] TGTermObj* TermObj() const;
    void ShowCommentClick();

    QRadioButton* m_formats[3] = {};
};

} // namespace planora
