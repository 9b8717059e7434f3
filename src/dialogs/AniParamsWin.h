#pragma once
// TAniParamsWin ("Animations-Parameter"): chooses the object that drives the drawing's animation
// and its range and step. The sources are kept by object number, never by pointer.
#include <QDialog>

class QComboBox;
class QPushButton;

namespace planora {

class TFloatEdit;
class TGeoObjListe;
class TGParentObj;

class TAniParamsWin : public QDialog {
public:
    explicit TAniParamsWin(QWidget* owner);

    // Lists the sources of ObjList (a drawing that cannot be animated: the result becomes Cancel).
    void FormShow();
    void ComboBox1Select();
    // Leaving an edit keeps the bounds in order and the step positive.
    void FloatEdit1Exit();
    void FloatEdit2Exit();
    void FloatEdit3Exit();
    void OkayBtnClick();
    // The chosen source, or null.
    [[nodiscard]] TGParentObj* SO() const;

    TGeoObjListe* ObjList = nullptr;   // set by the caller before showing
    QComboBox* ComboBox1 = nullptr;
    TFloatEdit* FloatEdit1 = nullptr;  // lower bound
    TFloatEdit* FloatEdit2 = nullptr;  // step
    TFloatEdit* FloatEdit3 = nullptr;  // upper bound
    QPushButton* OkayBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_soNum = 0;
};

} // namespace planora
