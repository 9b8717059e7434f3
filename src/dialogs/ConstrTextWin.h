#pragma once
// TConstrTextWin ("Konstruktionsbeschreibung"): the construction as text, one line per object in
// construction order, made from each object's info text. Selecting a line (double click or the
// mouse wheel) lets its object blink in the drawing; while the window is open the hidden objects
// are shown for the moment. Objects are kept by number, never by pointer.
#include "platform/HostMessages.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace planora {

class TFormatEdit;
class TGeoObj;
class TGeoObjListe;

class TConstrTextWin : public QDialog, public HostMessageHandler {
public:
    // CreateP.
    explicit TConstrTextWin(QWidget* owner);
    ~TConstrTextWin() override;

    // Fills the text from the drawing and shows its hidden objects for the moment.
    void GetTextFromDrawing(TGeoObjListe& drawing);
    // The object of the caret's line starts blinking (its line selected when it is visible).
    void WMSelectLine();
    // Hiding the window puts the objects shown for the moment away again.
    void FormHide();

    [[nodiscard]] bool Ready() const noexcept { return m_ready; }
    // The object of the selected line, or null.
    [[nodiscard]] TGeoObj* GO() const;
    // The HTML lines, one per object.
    [[nodiscard]] const QStringList& Lines() const noexcept { return m_lines; }
    [[nodiscard]] TFormatEdit& Edit() const { return *FormatEdit1; }

    MsgResult HandleHostMessage(unsigned msg, MsgParam wParam, MsgParam lParam) override;

    // Called after hiding to redraw the drawing (the main window's repaint).
    std::function<void()> OnRedraw;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void StopBlinking();
    void FormatEdit1MouseDown(Qt::MouseButton button, bool doubleClick);
    bool FormatEdit1KeyDown(int key);
    void WheelStep(bool up);
    void PostSelect();

    TFormatEdit* FormatEdit1 = nullptr;
    std::unique_ptr<QtHostWindow> m_self;
    TGeoObjListe* m_drawing = nullptr;
    QStringList m_lines;
    std::vector<int> m_objNums;   // the object number of each line
    int m_goNum = 0;
    bool m_ready = false;
};

} // namespace planora
