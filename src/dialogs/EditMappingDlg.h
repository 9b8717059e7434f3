#pragma once
// TEditMappingDlg: the matrix of a matrix mapping. An affinity given by six terms (type 19) is
// edited modeless as the window's term dialog, a click on an object going into the active
// coefficient; every other mapping is only shown, modally with one OK. OK leaves the six terms in
// the window's answers and reports CMD_EDIT_MAPPING; the dialog frees itself when it closes.
#include "dialogs/MatrixTermFields.h"

#include <memory>

class QLabel;
class QPushButton;

namespace planora {

class TGMatrixMap;

class TEditMappingDlg : public TTermForm {
public:
    // CreateWMap: the dialog for iActMapping; CanEdit exactly for type 19.
    TEditMappingDlg(TTermFormHost& host, QWidget* parent, TGMatrixMap& iActMapping);

    void AddObj2Term(TGeoObj& GO) override;
    // The active coefficient (none in the read-only mode).
    [[nodiscard]] TTermEdit& ActiveField() override { return Fields.ActEdit ? *Fields.ActEdit : *Fields.FormatEdit1; }
    [[nodiscard]] bool HasActiveField() override { return Fields.ActEdit != nullptr; }
    void Okay_BtnClick();
    void Cancel_BtnClick();
    // Leaving a field: OK is enabled exactly when all six terms are valid.
    void MyEditExit();

    [[nodiscard]] bool CanEdit() const { return m_canEdit; }

    TMatrixTermFields Fields;
    QLabel* InfoLbl = nullptr;
    QPushButton* Okay_Btn = nullptr;
    QPushButton* Cancel_Btn = nullptr;

protected:
    void FormShow() override;
    void CancelClick() override { Cancel_BtnClick(); }
    // Hidden by the window (Escape in the drawing) it is freed as when it closes.
    void FormHide() override;

private:
    [[nodiscard]] TGMatrixMap* ActMapping() const;
    // Hides the dialog and frees it.
    void Finish();
    int m_mappingNum = 0;
    bool m_canEdit = false;
};

} // namespace planora
