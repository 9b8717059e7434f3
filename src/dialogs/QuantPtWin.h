#pragma once
// TQuantPtWin ("Schrittweite für den Zugmodus"): whether a point moves smoothly or in steps of a
// given size while it is dragged. A step is 0 (smooth) or at least 0.001.
#include <QDialog>

#include <functional>

class QRadioButton;

namespace planora {

class TFloatEdit;
class TGeoObj;
class TGeoObjListe;
class TGPoint;

class TQuantPtWin : public QDialog {
public:
    explicit TQuantPtWin(QWidget* parent);

    // The point whose step is set (the caller sets it before showing).
    void SetActPoint(TGeoObj* point);
    [[nodiscard]] TGPoint* ActPoint() const;

    void FormShow();
    void SmoothClick();
    void SteppedClick();
    // "Okay": the point takes the new step.
    void OkClick();

    // "Hilfe": the help on the current command, as the main window's menu gives it.
    std::function<void()> OnHelp;

    QRadioButton* RB_Smooth = nullptr;
    QRadioButton* RB_Stepped = nullptr;
    TFloatEdit* FE_Quant = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] double PointQuant() const;

    TGeoObjListe* m_drawing = nullptr;
    int m_objNum = 0;
};

} // namespace planora
