#pragma once
// TObjNameDlg ("Objektnamen ändern"): renames one object of the drawing and sets the format in
// which its name label shows the name. The name is typed in a one-line formatted edit; its plain
// form is checked for allowed characters and for uniqueness before the object takes it, and a
// refused name changes nothing. The editor's build has the special-characters button; the
// viewer's build has "Name anzeigen" instead and accepts only the 256 name characters. Both builds
// refuse every clash, angles and other objects alike.
#include "platform/Rect.h"

#include "support/FormatText.h"

#include <QDialog>
#include <QPointer>
#include <QTextEdit>

#include <functional>
#include <optional>

class QCheckBox;
class QHBoxLayout;
class QTextCharFormat;
class QComboBox;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace planora {

class TGeoObj;
class TGeoObjListe;
class TSymbolWin;
struct TFont;

// The one-line formatted edit of the name: characters carry font, size, bold, italic, underline
// and a superscript or subscript position; the text is read and written in the drawing's HTML
// subset.
class TNameFormatEdit : public QTextEdit {
public:
    explicit TNameFormatEdit(QWidget* parent);
    // The default format of what is typed into an empty edit.
    void SetDefaultFont(const TFont& font);
    // Replaces the text by html (the stored HTML subset).
    void SetHtmlText(const QString& html);
    // The text in the stored HTML subset, relative to the default font.
    [[nodiscard]] QString HtmlText() const;
    [[nodiscard]] QString LineText() const;
    // Selects the characters from column first to column last (exclusive) of the line.
    void SelectColumns(int first, int last);
    // Inserts text at the cursor as typing does: over a selection it takes the format of the
    // selection's first character.
    void InsertText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Removes the selection and gives the cursor the format of its first character, not that of
    // the character before it (a name selected whole would go on in its subscript).
    void ReplaceSelection();

    QString m_defaultFace;
    int m_defaultSize = 10;
};

class TObjNameDlg : public QDialog {
public:
    enum class TBuild { Editor, Viewer };
    explicit TObjNameDlg(QWidget* parent, TBuild build = TBuild::Editor);

    // The object to rename (a checked handle: its drawing and number); the caller sets it before
    // showing.
    void SetActObj(TGeoObj* GO);
    [[nodiscard]] TGeoObj* ActObj() const;
    // Fills the edit and the controls from the object (the show handler).
    void FormShow();
    // "Okay": checks, renames and accepts; false when a name was refused (the dialog stays).
    bool OkClick();

    // The viewer's build: the window centred on P at its laid-out size (again on showing, when
    // the object's font is taken) and kept on the work area; the style buttons gone.
    void SetPosCenteredTo(QPoint P);
    void DisableAttributes();

    QComboBox* ComboBox1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QToolButton* SB_Fett = nullptr;
    QToolButton* SB_Kursiv = nullptr;
    QToolButton* SB_Unterstrichen = nullptr;
    QToolButton* SB_Hochgestellt = nullptr;
    QToolButton* SB_Tiefgestellt = nullptr;
    QPushButton* Btn_SpecialChars = nullptr;   // editor only
    QCheckBox* CBShowName = nullptr;           // viewer only
    TNameFormatEdit* FormatEdit1 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    // The character format the controls show when the dialog opens (filled by the viewer's build:
    // the label's first character, else the drawing's start font, in "Symbol" for an angle).
    TFormatFont ActualFont;
    // The palette of special characters (editor only), made on demand and freed on hiding.
    QPointer<TSymbolWin> SpecialWin;
    void Btn_SpecialCharsClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void done(int r) override;

private:
    void CreateStyleButtons(QHBoxLayout* row);
    // Centred on the point SetPosCenteredTo asked for, at the size laid out now.
    void CentreOnRequestedPoint();
    // The controls show the format at the edit's cursor.
    void ShowFormatAtCursor();
    void ApplyFormat(const std::function<void(QTextCharFormat&)>& change);
    // The refusals: each shows its message with the offending part selected.
    bool NameCharactersOkay(const QString& name);
    bool NameIsUnique(const QString& name, TGeoObjListe& D, const TGeoObj& GO);
    // A term spells the objects it names by their names: an object a term names keeps a name the
    // term reads back with, or the saved drawing would lose that term.
    bool NameReadsInTerms(const QString& name, TGeoObjListe& D, TGeoObj& GO);
    void TakeLabel(TGeoObj& GO);
    // The viewer's show step: the edit and ActualFont from the label's text or the plain name.
    void ViewerShow(TGeoObj& GO);

    TBuild m_build;
    std::optional<QPoint> m_centreOn;   // the screen point the dialog stands centred on
    TGeoObjListe* m_drawing = nullptr;
    int m_objNum = 0;
    bool m_updating = false;
};

// A label's text for the viewer's name dialog: blanks outside tags removed, empty tag pairs
// dropped.
[[nodiscard]] QString CleanedLabelText(const QString& html);

// Registers the German texts of the name dialog (idempotent).
void RegisterObjNameDlgTexts();

} // namespace planora
