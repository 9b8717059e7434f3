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
    TTermEditDlg(const TViewerTermData& data, QWidget* AOwner);
    // The viewer's dialog for an existing term object: no output-format group, the display
    // options enabled by "Term anzeigen".
    static std::unique_ptr<TTermEditDlg> CreateWithData(HostWindow* ParentHWnd, QWidget* AOwner, TGeoObj* EditedObj,
                                                        TGeoObjListe* ObjList, QPoint Pos, int Mode);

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
    bool ViewerCloseQuery() override;

private:
    void Build();
    [[nodiscard]] TGTermObj* TermObj() const;
    void ShowCommentClick();
    // Viewer: "Name anzeigen" and "Kommentar anzeigen :" follow "Term anzeigen".
    void ViewerEnablings();
    // Caption, check boxes, digits and comment from the term object.
    void ShowOptionsOf(TGTermObj& T);
    // The term and the options go to the term object.
    void ApplyTo(TGTermObj& T, const QString& term);

    QRadioButton* m_formats[3] = {};
};

} // namespace planora
