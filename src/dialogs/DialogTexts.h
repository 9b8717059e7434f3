#pragma once
// German texts of the term dialogs (value, coordinate, term-edit and length dialogs) and of their
// shared term check (resource ids 23340-23379).
#include <QString>

namespace planora {

enum TDialogText : int {
    DT_EmptyTerm = 23340,
    DT_RecursionQuestion,
    DT_CircularLink,
    DT_NoValues,
    DT_EstimatedArea,
    DT_AngleWithoutDegree,
    DT_InvalidValue,
    DT_ButtonOkay,
    DT_ButtonOK,
    DT_ButtonCancel,
    DT_ValueCaption,          // "Wert-Eingabe"
    DT_CoordCaption,          // "Koordinaten eingeben :"
    DT_TermEditCaption,       // "Term editieren"
    DT_LengthCaption,         // "Streckenlänge:"
    DT_LabelX,
    DT_LabelY,
    DT_LabelTerm,
    DT_DisplayOptions,
    DT_ShowName,
    DT_ShowTerm,
    DT_ShowComment,
    DT_DecimalsRange,
    DT_DecimalsLabel,
    DT_OutputFormat,
    DT_FormatNormal,
    DT_FormatDegrees,
    DT_FormatPi,
    DT_Centimetres,
    DT_EditTermObject,        // "Termobjekt %s editieren"
    DT_RadiusTitle,           // " Kreisradius : "
    DT_AngleTitle,            // " Winkelgröße : "
    DT_SegmentLengthTitle,    // " Streckenlänge : "
};

// Registers the texts (idempotent).
void RegisterDialogTexts();
[[nodiscard]] QString DialogText(TDialogText id);

} // namespace planora
