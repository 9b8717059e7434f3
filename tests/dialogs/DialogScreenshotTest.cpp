// Golden screenshots of the range, point-step, name, text-box, link and symbol windows and of the
// four term dialogs, offscreen in DejaVu Sans, compared with a small tolerance.
#include "TermFormTestHost.h"

#include "../support_main/GoldenImage.h"
#include "dialogs/CoordDlg.h"
#include "dialogs/EditLinkDlg.h"
#include "dialogs/FormatEdit.h"
#include "dialogs/LengthDlg.h"
#include "dialogs/ObjNameDlg.h"
#include "dialogs/QuantPtWin.h"
#include "dialogs/RangeEditWin.h"
#include "dialogs/SymbolWin.h"
#include "dialogs/TermEditDlg.h"
#include "dialogs/TextWin.h"
#include "model/GComment.h"
#include "model/GNumber.h"

#include <QApplication>
#include <QLineEdit>

#include <functional>

namespace termformtest {
namespace {

// Makes each window in turn, shows it offscreen and compares its picture with a stored one. SetUp
// fixes the font of the application and of the drawing's texts, because glyph widths decide the
// layout and another default font would change the pictures; TearDown puts the application font
// back.
class DialogScreenshots : public TermFormTest {
protected:
    void SetUp() override
    {
        TermFormTest::SetUp();
        // Kept before the change, because the application font is process-wide and would otherwise
        // carry over into later tests.
        m_font = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        list->StartFont.Name = QStringLiteral("DejaVu Sans");
        list->StartFont.Size = 10;
    }
    void TearDown() override
    {
        QApplication::setFont(m_font);
        TermFormTest::TearDown();
    }
    // The pending events run between show and grab, so that layout and first paint are done before
    // the picture is taken.
    static void Shoot(QWidget& w, const char* golden)
    {
        w.show();
        QApplication::processEvents();
        ExpectMatchesGoldenImage(w.grab().toImage(), golden, 0.02);
        w.hide();
    }
    QFont m_font;
};

TEST_F(DialogScreenshots, EachWindowLooksAsItsGoldenImage)
{
    // These objects are made once and serve all the windows. The lambdas below hold them by
    // reference, so they must stay in the list until the loop has ended.
    auto* number = static_cast<TGNumberObj*>(
        list->InsertObject(NewGeoObj<TGNumberObj>(list.get(), 250, 0.0, 1.5, 5.0, true)));
    number->SetAllValues(0, 1.5, 5, 0.5);
    TGPoint* P = Pt(1, 1, QStringLiteral("P"));
    P->SetQuant(0.5);
    TGTermObj* T = Term(QStringLiteral("2*3"));
    // The four term dialogs are given nothing but the host, so the mode and the term object have
    // to be set before the first of them is made.
    host.modus = CMD_EDIT_TERM;
    host.popupObj = T;
    // The link and symbol windows receive a pointer to this control, so it has to outlive them.
    TFormatEdit edit;

    // Each entry holds a function instead of a finished window, so a window is created only when
    // its turn comes.
    struct Shot {
        const char* golden;
        std::function<std::unique_ptr<QWidget>()> make;
    } shots[] = {
        {"range_edit_win.png",
         [&] {
             auto w = std::make_unique<TRangeEditWin>(nullptr);
             w->SetEZO(number, nullptr);
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"quant_pt_win.png",
         [&] {
             auto w = std::make_unique<TQuantPtWin>(nullptr);
             w->SetActPoint(P);
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"obj_name_dlg.png",
         [&] {
             auto w = std::make_unique<TObjNameDlg>(nullptr);
             w->SetActObj(P);
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"text_win.png",
         [&] {
             auto w = std::make_unique<TTextWin>(nullptr);
             w->SetContext(list.get(), nullptr, QString());
             w->WriteExtendedFuncs(true);
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"edit_link_dlg.png",
         [&] {
             auto w = std::make_unique<TEditLinkDlg>(nullptr, &edit, QStringLiteral("/daten/a.geo"));
             w->Edit1->setText(QStringLiteral("weiter"));
             w->Edit2->setText(QStringLiteral("teil2.geo"));
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"symbol_win.png",
         [&] { return std::unique_ptr<QWidget>(TSymbolWin::CreateWD(nullptr, &edit, QPoint(0, 0), 4)); }},
        {"value_dlg.png", [&] { return std::unique_ptr<QWidget>(std::make_unique<TWertEingabeDlg>(host, nullptr)); }},
        {"coord_dlg.png",
         [&] { return std::unique_ptr<QWidget>(std::make_unique<TKoordEingabeDlg>(host, nullptr)); }},
        {"term_edit_dlg.png",
         [&] { return std::unique_ptr<QWidget>(std::make_unique<TTermEditDlg>(host, nullptr)); }},
        {"length_dlg.png",
         [&] { return std::unique_ptr<QWidget>(std::make_unique<TKonstEingabeDlg>(host, nullptr)); }},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.golden);
        // Owned by this round of the loop: the window is deleted before the next one is made.
        std::unique_ptr<QWidget> w = s.make();
        Shoot(*w, s.golden);
    }
}

} // namespace
} // namespace termformtest
