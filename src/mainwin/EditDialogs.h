#pragma once
// The main window's editing dialogs that run modally on one object: the slider's range (context
// command 73), the point's drag step (239) and the text-box editor (88 for an existing box, 90 and
// 95 for a new box or dynamic help window). Created once with the window and kept: the range and
// point-step dialogs with the object, the text editor later in the window's start-up order.
#include <QDialog>

#include <functional>
#include <memory>

namespace planora {

class THauptfenster;
class TGComment;
class TGeoObj;
class TQuantPtWin;
class TRangeEditWin;
class TTextWin;

class TEditDialogs {
public:
    explicit TEditDialogs(THauptfenster& window);
    ~TEditDialogs();
    // The text editor, at its later place among the window's dialogs (once).
    void CreateTextWin();
    TEditDialogs(const TEditDialogs&) = delete;
    TEditDialogs& operator=(const TEditDialogs&) = delete;

    [[nodiscard]] TRangeEditWin& RangeEditWin() const { return *m_rangeEditWin; }
    [[nodiscard]] TQuantPtWin& QuantPtWin() const { return *m_quantPtWin; }
    [[nodiscard]] TTextWin& TextWin() const { return *m_textWin; }

    // 73: the range of a slider; afterwards the slider is redrawn and its descendants follow.
    void EditRange(TGeoObj& GO);
    // 239: the drag step of a point.
    void PointStep(TGeoObj& GO);
    // 88: an existing text box in the text editor; a box whose text was emptied is freed.
    void EditTextBox(TGComment& box);
    // 90, 95: a new text box (95: the dynamic help window).
    void TextBoxClick(int cmd);

    // Runs a dialog modally and answers its result; tests replace it to fill the dialog.
    std::function<int(QDialog&)> RunModal;

private:
    int Run(QDialog& dialog);

    THauptfenster& m_window;
    std::unique_ptr<TRangeEditWin> m_rangeEditWin;
    std::unique_ptr<TQuantPtWin> m_quantPtWin;
    std::unique_ptr<TTextWin> m_textWin;
};

} // namespace planora
