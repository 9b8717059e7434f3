#pragma once
// TTextWin (" Kommentartext editieren"): the editor of a text box. It opens with its text lying
// over the box (or centred on the drawing area for a new box), grows with the text so that two
// lines stay free below it, and on closing writes the text into the box, creates a new box where
// the window's text area stood, or drops the box when the text was emptied (ActComment null).
// The editor keeps one window; the viewer makes one for each use (CreateWithData), without the
// link, special-character and paragraph buttons. The window never frees itself.
#include "platform/Rect.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace planora {

class TFormatEdit;
class TFormatFont;
class TGComment;
class TGeoObjListe;
class TSymbolWin;

class TTextWin : public QDialog {
public:
    static constexpr int DesignedWidth = 265;
    static constexpr int DesignedHeight = 195;
    // Rounds of the resize rule before it gives up on a height that keeps changing.
    static constexpr int MaxResizeRounds = 8;

    explicit TTextWin(QWidget* parent, bool viewer = false);
    ~TTextWin() override;
    // The viewer's editor: owned by the drawing window, for Comment (null: a new box) at Spot.
    static std::unique_ptr<TTextWin> CreateWithData(QWidget* AOwner, TGeoObjListe* ObjList, TGComment* Comment,
                                                    QPoint Spot);

    // The drawing, its drawing area and the drawing's file (for link targets); set by the caller.
    void SetContext(TGeoObjListe* drawing, QWidget* drawingArea, const QString& geoFileName);
    [[nodiscard]] bool ExtendedFuncs() const { return FExtFuncs; }
    void WriteExtendedFuncs(bool on);
    // The text box being edited; null for a new one, and after closing when the text was emptied.
    [[nodiscard]] TGComment* ActComment() const;
    void SetActComment(TGComment* box);

    void FormShow();
    // The close step (the window is hidden, never freed).
    void FormClose();
    // The growth rule of the edit's change event.
    void GrowWithText();
    void BtnLinkClick();
    void BtnSpecialClick();
    void BtnParaClick();

    // Runs the link dialog modally; tests may replace it (answer: accepted).
    std::function<bool(QDialog&)> RunLinkDialog;

    QComboBox* ComboBox1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QToolButton* SB_Fett = nullptr;
    QToolButton* SB_Kursiv = nullptr;
    QToolButton* SB_Unterstrichen = nullptr;
    QToolButton* SB_Tiefgestellt = nullptr;
    QToolButton* SB_Hochgestellt = nullptr;
    QPushButton* BtnLink = nullptr;
    QPushButton* BtnSpecial = nullptr;
    QPushButton* BtnPara = nullptr;
    QWidget* Panel1 = nullptr;
    TFormatEdit* FormatEdit1 = nullptr;
    QPointer<TSymbolWin> SpecialWin;
    TRect OldRect;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;
    // The height in pixels of a line in the edit's current font; the growth rule keeps two free.
    [[nodiscard]] virtual int LineHeight() const;

private:
    void CreatePanel(bool viewer);
    void ShowFont(const TFormatFont& f);
    void PlaceOverBox(QPoint boxOnScreen);
    // The edit's client origin relative to the window's frame origin.
    [[nodiscard]] QPoint EditOffset() const;
    void LayoutEdit();
    [[nodiscard]] int TargetHeight() const;

    TGeoObjListe* m_drawing = nullptr;
    QPointer<QWidget> m_drawingArea;
    QString m_geoFileName;
    int m_commentNum = 0;
    QPoint m_spot;
    bool m_viewer = false;
    bool FExtFuncs = false;
    bool updating = false;
    bool m_growing = false;
};

} // namespace planora
