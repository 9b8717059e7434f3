#pragma once
// TWertEingabeDlg ("Wert-Eingabe"): one term (a radius, an angle, a segment length, a function
// term, a term object, an x coordinate). The main window sets its mode, caption, help context and
// initial text before it shows the dialog; OK hands the term to the running command.
#include "dialogs/TermForm.h"

class QFrame;

namespace planora {

class TWertEingabeDlg : public TTermForm {
public:
    TWertEingabeDlg(TTermFormHost& host, QWidget* parent);

    // What the main window prepares before showing the dialog.
    void Prepare(const QString& caption, const QString& text, int helpContext);

    void AddObj2Term(TGeoObj& GO) override { AddObjTo(*Edit1, GO); }
    [[nodiscard]] TTermEdit& ActiveField() override { return *Edit1; }
    // "Okay": the term is checked and handed to the command of the main window's mode.
    void OkClick();

    TTermEdit* Edit1 = nullptr;
    QFrame* Bevel1 = nullptr;

protected:
    void FormShow() override;
};

} // namespace planora
