// Every dialog is at least as wide as its title, also when a caller sets a longer title later
// (the value dialog's captions, the picker's two captions).
#include "TermFormTestHost.h"

#include "dialogs/AniParamsWin.h"
#include "dialogs/ConstrTextWin.h"
#include "dialogs/CoordDlg.h"
#include "dialogs/OKBottomDlg.h"
#include "dialogs/QuantPtWin.h"
#include "dialogs/RangeEditWin.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/DialogTitle.h"
#include "dialogs/QtUiService.h"
#include "dialogs/ScreenPlacement.h"
#include "dialogs/LengthDlg.h"
#include "dialogs/SelectDlg.h"
#include "dialogs/TermEditDlg.h"
#include "dialogs/TextWin.h"
#include "dialogs/ValueDlg.h"
#include "platform/NumberText.h"

#include <memory>

namespace termformtest {
namespace {

class DialogTitleTest : public TermFormTest {
protected:
    void ExpectTitleFits(QWidget& dialog, const char* what)
    {
        dialog.show();
        EXPECT_GE(dialog.width(), TitleBarWidth(dialog, dialog.windowTitle()))
            << what << ": " << dialog.windowTitle().toStdString();
        dialog.hide();
    }
};

TEST_F(DialogTitleTest, EveryDialogIsAsWideAsItsTitle)
{
    TSelectDlg picker(nullptr);
    picker.LoadObjList(0, 0, {QStringLiteral("A")});
    ExpectTitleFits(picker, "object picker");
    picker.LoadMakList({QStringLiteral("Makro Nr. 1")});
    ExpectTitleFits(picker, "macro picker");

    TKonstEingabeDlg length(host, nullptr);
    ExpectTitleFits(length, "length");
    TKoordEingabeDlg coords(host, nullptr);
    ExpectTitleFits(coords, "coordinates");
    TTermEditDlg term(host, nullptr);
    ExpectTitleFits(term, "term");

    TWertEingabeDlg value(host, nullptr);
    const QString captions[] = {DialogText(DT_RadiusTitle), DialogText(DT_AngleTitle), DialogText(DT_SegmentLengthTitle),
                                QStringLiteral(" Funktions-Term f(x) = "), QStringLiteral(" Anzahl der Teilintervalle : "),
                                QStringLiteral(" x-Koordinate editieren :"),
                                QStringLiteral("Ein Titel, der viel länger ist als jedes Eingabefeld des Dialogs")};
    for (const QString& caption : captions) {
        value.Prepare(caption, QStringLiteral("1"), 0);
        ExpectTitleFits(value, "value");
    }
    // A title wider than the screen widens the dialog to the screen, not beyond it.
    value.Prepare(QStringLiteral("Ein sehr langer Titel ").repeated(40), QStringLiteral("1"), 0);
    value.show();
    EXPECT_EQ(value.width(), ScreenRectAt(value.geometry().center(), true).width());
    value.hide();
}

// The windows that do not see to their titles themselves are widened by the program's own keeper,
// which the program's UiService installs once for every window: the test has the program's
// UiService and no keeper of its own.
TEST_F(DialogTitleTest, EveryWindowOfTheProgramIsAsWideAsItsTitle)
{
    const QtUiService programUi;
    TAniParamsWin animation(nullptr);
    ExpectTitleFits(animation, "animation parameters");
    TConstrTextWin text(nullptr);
    ExpectTitleFits(text, "construction text");
    TQuantPtWin step(nullptr);
    ExpectTitleFits(step, "point step");
    TRangeEditWin range(nullptr);
    ExpectTitleFits(range, "slider range");
    // The text box editor sizes itself to its box when it is shown, after the keeper saw it.
    TTextWin editor(nullptr);
    ExpectTitleFits(editor, "text box editor");
    TTextWin viewerEditor(nullptr, true);
    ExpectTitleFits(viewerEditor, "viewer's text box editor");
    TOKBottomDlg plain(nullptr);
    plain.setWindowTitle(QStringLiteral("Ein Titel, der viel länger ist als das Fenster"));
    ExpectTitleFits(plain, "plain OK form");
}

TEST_F(DialogTitleTest, ShownDialogWidensForALongerTitleAndKeepsItsOwnMinimum)
{
    TTermEditDlg term(host, nullptr);
    term.show();
    const QSize before = term.size();
    // The title the dialog takes for a term object with a long name.
    term.setWindowTitle(Format(DialogText(DT_EditTermObject), {QStringLiteral("Flächeninhalt_des_Dreiecks_ABC_zum_Inhalt_seines_Umkreises")}));
    EXPECT_GE(term.width(), TitleBarWidth(term, term.windowTitle()));
    EXPECT_GT(term.width(), before.width());
    EXPECT_EQ(term.height(), before.height());
    const int wide = term.width();
    term.setWindowTitle(QStringLiteral("T"));
    EXPECT_EQ(term.width(), wide);
    EXPECT_EQ(term.minimumSize(), QSize(420, 300));
}

} // namespace
} // namespace termformtest
