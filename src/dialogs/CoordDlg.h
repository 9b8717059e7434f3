#pragma once
// TKoordEingabeDlg ("Koordinaten eingeben :"): the x and y terms of a point with coordinates, for
// a new point (command 42, empty fields) or for editing one (command 67, the point's terms). A
// click on an object goes into the field that last had the focus.
#include "dialogs/TermForm.h"

namespace planora {

class TKoordEingabeDlg : public TTermForm {
public:
    TKoordEingabeDlg(TTermFormHost& host, QWidget* parent);

    // The initial terms (set before the dialog is shown).
    void SetTerms(const QString& x, const QString& y);

    void AddObj2Term(TGeoObj& GO) override { AddObjTo(*ActEdit, GO); }
    [[nodiscard]] TTermEdit& ActiveField() override { return *ActEdit; }
    // "OK": both terms are checked (x first) and handed to the main window.
    void OkClick();

    TTermEdit* Edit1 = nullptr;
    TTermEdit* Edit2 = nullptr;
    // The field that last got the focus; it receives object references.
    TTermEdit* ActEdit = nullptr;

protected:
    void FormShow() override;

private:
    void FieldEntered(TTermEdit& field);
};

} // namespace planora
