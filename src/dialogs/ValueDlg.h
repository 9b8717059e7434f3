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
    TWertEingabeDlg(const TViewerTermData& data, QWidget* AOwner);
    // The viewer's dialog: its caption and text come from the mode (and the edited object).
    static std::unique_ptr<TWertEingabeDlg> CreateWithData(HostWindow* ParentHWnd, QWidget* AOwner,
                                                           TGeoObj* EditedObj, TGeoObjListe* ObjList, QPoint Pos,
                                                           int Mode);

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

private:
    void Build();
    // The viewer's presets by mode: the field's text and the caption.
    void ViewerPreset();
};

} // namespace planora
