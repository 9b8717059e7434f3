#pragma once
// TCoordDlg: edits the drawing's coordinate system (objects 0 to 2): visibility of the origin and
// the axes, numbers, grid spacing and marks, the axis labels and the scale, equal or different on
// the two axes. "Okay" reads every input first: a scale that is no number changes nothing.
#include "model/CommandNumbers.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace planora {

class TGeoObjListe;
class TGOrigin;

class TCoordDlg : public QDialog {
public:
    static constexpr int HelpContext = CMD_COORD_SYSTEM;

    explicit TCoordDlg(QWidget* parent = nullptr);

    void SetDrawing(TGeoObjListe* drawing) noexcept { m_drawing = drawing; }
    // The drawing's origin, when it has a coordinate system to edit (a drawing made without one
    // has none, and the command is not offered there).
    [[nodiscard]] static TGOrigin* OriginOf(TGeoObjListe* drawing);
    // Runs after a rescale (the set-square buttons follow the drawing).
    std::function<void()> RefreshSetsquareButtons;

    void FormShow();
    void OkayClick();
    void Btn_ResetClick();

    QCheckBox* CB_OriginVisible = nullptr;
    QCheckBox* CB_CoordSysVisible = nullptr;
    QCheckBox* CB_ScaleAxis = nullptr;
    QCheckBox* CB_MarkGridPoints = nullptr;
    QGroupBox* GridSpacing = nullptr;
    QGroupBox* GridMarks = nullptr;
    QButtonGroup* GridSpacingItems = nullptr;
    QButtonGroup* GridMarksItems = nullptr;
    QLineEdit* Ed_xName = nullptr;
    QLineEdit* Ed_yName = nullptr;
    QRadioButton* RB_Isotrop = nullptr;
    QRadioButton* RB_Anisotrop = nullptr;
    QLineEdit* Ed_Unit = nullptr;
    QLineEdit* Ed_UnitX = nullptr;
    QLineEdit* Ed_UnitY = nullptr;
    QPushButton* Btn_Reset = nullptr;
    QPushButton* Okay = nullptr;
    QPushButton* Abbrechen = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OriginVisibleClick();
    void CoordSysVisibleClick();
    void EnableGridGroups();
    void SelectIsotrop(bool isotrop);
    // The scales of the edits, false when one is no usable number.
    [[nodiscard]] bool ReadScales(double& x, double& y) const;

    TGeoObjListe* m_drawing = nullptr;
};

} // namespace planora
