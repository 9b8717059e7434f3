#pragma once
// TEditLinkDlg ("Link editieren"): the shown text and the target file of one link in a text box.
// It closes only with both texts given; a target that does not exist (relative to the drawing's
// folder) is kept only when the user says so.
#include <QDialog>

class QLineEdit;

namespace planora {

class TFormatEdit;

class TEditLinkDlg : public QDialog {
public:
    TEditLinkDlg(QWidget* Owner, TFormatEdit* iFEdit, const QString& iGeoFilePath);
    static TEditLinkDlg* CreateWithTargetEdit(QWidget* Owner, TFormatEdit* iFEdit, const QString& iGeoFilePath)
    {
        return new TEditLinkDlg(Owner, iFEdit, iGeoFilePath);
    }

    // The close check of "OK": true when the dialog may close.
    bool FormCloseQuery();

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QString GeoFilePath;
    TFormatEdit* FEdit = nullptr;

    void accept() override;
};

} // namespace planora
