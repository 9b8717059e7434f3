#pragma once
// TFileProps: edits the drawing's copyright notice and shows what is known of its file: name,
// creation and change dates, the program that wrote it and its size, from the drawing's header
// or, when it has none, from the file system.
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace planora {

class TGeoObjListe;

// The owner number written with an edited notice (the editor has no user registry; the viewer
// shows a notice only with a non-zero number).
inline constexpr int EditorOwnerNumber = 1;

class TFileProps : public QDialog {
public:
    explicit TFileProps(QWidget* parent = nullptr);

    // The drawing and the file it was read from or saved to (empty for a drawing never saved).
    void SetDrawing(TGeoObjListe* drawing, const QString& fileName);

    void FormShow();
    void BtnOkayClick();

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* ShowEditCaps = nullptr;
    QLabel* DName = nullptr;
    QLabel* DCreateDat = nullptr;
    QLabel* DChangeDat = nullptr;
    QLabel* DProgVersion = nullptr;
    QLabel* DSize = nullptr;
    QPushButton* BtnOkay = nullptr;
    QPushButton* BtnCancel = nullptr;
    bool CR_changed = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowFileSystemAttributes();
    void ShowHeaderAttributes();

    TGeoObjListe* m_drawing = nullptr;
    QString m_fileName;
};

} // namespace planora
