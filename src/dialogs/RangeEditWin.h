#pragma once
// TRangeEditWin ("Zahlobjekt editieren"): lower bound, value, upper bound and step of a slider.
// Leaving an edit keeps the three numbers in order and on multiples of the step; "Okay" runs the
// rule of the edit that still has the focus before it hands the numbers to the slider, so Enter
// never stores a lower bound above the upper one. An edit left as it was shown stands for the
// slider's number itself, so "Okay" with nothing changed rounds nothing. The editor keeps one dialog; the viewer makes
// one for each use (CreateWithData).
#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QGroupBox;

namespace planora {

class TFloatEdit;
class TGeoObj;
class TGeoObjListe;
class TGNumberObj;

class TRangeEditWin : public QDialog {
public:
    explicit TRangeEditWin(QWidget* parent);
    // The viewer's dialog: EZO is NumberObj when that is a slider, else none; the window opens
    // beside the slider in the owner control, kept on the screen.
    static std::unique_ptr<TRangeEditWin> CreateWithData(QWidget* AOwner, TGeoObj* NumberObj);

    // The slider to edit and the widget its window position refers to (editor: the drawing area).
    void SetEZO(TGeoObj* obj, QWidget* drawingArea);
    [[nodiscard]] TGNumberObj* EZO() const;
    // The step in force in the dialog.
    [[nodiscard]] double q() const { return m_q; }

    // The show handler: caption, position and the four numbers from the slider.
    void FormShow();
    // "Okay": the focused edit's rule, then the numbers (on multiples of the step) to the slider.
    void OkClick();

    TFloatEdit* FloatEdit1 = nullptr;   // lower bound
    TFloatEdit* FloatEdit2 = nullptr;   // value
    TFloatEdit* FloatEdit3 = nullptr;   // upper bound
    TFloatEdit* FloatEdit4 = nullptr;   // step
    QCheckBox* CheckBox1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckBoxClick();
    // The exit rule of one of the four edits.
    void EditExit(TFloatEdit* edit);
    void RoundEdit(TFloatEdit* edit);
    // The edit's number: the slider's own, whole, while the edit still shows what it showed.
    double Number(TFloatEdit* edit);
    void Show(TFloatEdit* edit, double exact, const QString& text);

    TGeoObjListe* m_drawing = nullptr;
    int m_objNum = 0;
    QWidget* m_drawingArea = nullptr;
    bool m_viewer = false;
    bool m_closing = false;
    double m_q = 0.0;
    // What each edit showed on opening and the unrounded number behind it.
    QString m_shown[4];
    double m_exact[4] = {};
};

} // namespace planora
