#pragma once
// The first two steps of the affine-map assistant: the choice of the kind (TAffAbb_1_Dlg, modal)
// and the input pages (TAffAbb_2_Dlg and its descendants, modeless), which explain each input
// while the main window collects the defining objects; the matrix page takes six coefficient
// terms instead and posts them back.
#include "dialogs/AssistTexts.h"
#include "dialogs/DialogLook.h"
#include "dialogs/MatrixTermFields.h"
#include "dialogs/OKBottomDlg.h"

#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

namespace planora {

// The kinds by the Tag of their radio button (1..8).
struct TAffAbbKind {
    int Tag;
    TAssistText Caption;   // of the radio button
    TAssistText Name;      // put in for "#"
    int MapType;
};
[[nodiscard]] const std::vector<TAffAbbKind>& AffAbbKinds();
// The kind of a Tag; null outside 1..8.
[[nodiscard]] const TAffAbbKind* AffAbbKindOf(int tag);

class TAffAbb_1_Dlg : public TOKBottomDlg {
public:
    explicit TAffAbb_1_Dlg(QWidget* parent);

    // The Tag of the checked kind; -1 when none is checked.
    [[nodiscard]] int TagOfCheckedRB() const;
    [[nodiscard]] QRadioButton* RadioOf(int tag) const;
    void HelpBtnClick();

    QPushButton* HelpBtn = nullptr;

private:
    std::vector<QRadioButton*> m_radios;
};

class TAffAbb_2_Dlg : public TTermForm {
public:
    // The page of shear, orthogonal axial stretch and oblique reflection.
    TAffAbb_2_Dlg(TTermFormHost& host, QWidget* parent);

    [[nodiscard]] int VisState() const { return FVisState; }
    void SetVisState(int value) { ApplyVisState(value); }
    // Shows the k-th instruction while value exceeds k - 1; OK once value exceeds their number.
    virtual void ApplyVisState(int value);
    // PatchStr := s; the first "#" of the caption and of the first three instructions becomes s.
    virtual void InitTexts(const QString& s);
    // The objects are the window's inputs: no field takes them.
    void AddObj2Term(TGeoObj&) override {}
    [[nodiscard]] TTermEdit& ActiveField() override;
    [[nodiscard]] bool HasActiveField() override { return false; }
    void CancelBtnClick();
    // The page grows to the height its texts need at its width: none is clipped.
    void FitToTexts();
    void HelpBtnClick();

    [[nodiscard]] const QString& PatchStr() const { return FPatchStr; }
    [[nodiscard]] const std::vector<QLabel*>& Instructions() const { return m_instructions; }

    QLabel* Label2 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    // A page with its caption, headline and instructions.
    TAffAbb_2_Dlg(TTermFormHost& host, QWidget* parent, TAssistText caption, TAssistText headline,
                  const std::vector<TAssistText>& instructions);
    void FormShow() override;
    void CancelClick() override { CancelBtnClick(); }
    // Where a page adds its own controls (below the instructions).
    [[nodiscard]] QVBoxLayout* Content() const { return m_content; }

    int FVisState = 0;
    QString FPatchStr;

private:
    std::vector<QLabel*> m_instructions;
    QVBoxLayout* m_content = nullptr;
};

// Euler affinity.
class TAffAbb_2a_Dlg : public TAffAbb_2_Dlg {
public:
    TAffAbb_2a_Dlg(TTermFormHost& host, QWidget* parent);
};

// General axial affinity.
class TAffAbb_2b_Dlg : public TAffAbb_2_Dlg {
public:
    TAffAbb_2b_Dlg(TTermFormHost& host, QWidget* parent);
};

// Affine rotation.
class TAffAbb_2c_Dlg : public TAffAbb_2_Dlg {
public:
    TAffAbb_2c_Dlg(TTermFormHost& host, QWidget* parent);
};

// General affinity by three point pairs.
class TAffAbb_2d_Dlg : public TAffAbb_2_Dlg {
public:
    TAffAbb_2d_Dlg(TTermFormHost& host, QWidget* parent);
};

// The six matrix coefficients; OK posts CMD_DEFINE_AFFINE_MAP with 0 and the six terms.
class TAffAbb_2e_Dlg : public TAffAbb_2_Dlg {
public:
    TAffAbb_2e_Dlg(TTermFormHost& host, QWidget* parent);

    void AddObj2Term(TGeoObj& GO) override;
    [[nodiscard]] TTermEdit& ActiveField() override { return Fields.ActEdit ? *Fields.ActEdit : *Fields.FormatEdit1; }
    [[nodiscard]] bool HasActiveField() override { return true; }
    void ApplyVisState(int value) override { FVisState = value; }
    void OKBtnClick();
    void MyEditExit();

    TMatrixTermFields Fields;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;

protected:
    void FormShow() override;
};

// The input page of a kind, made for host.
[[nodiscard]] std::unique_ptr<TAffAbb_2_Dlg> MakeAffAbbInputPage(int tag, TTermFormHost& host, QWidget* parent);

} // namespace planora
