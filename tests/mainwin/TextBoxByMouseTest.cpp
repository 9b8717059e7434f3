// Text boxes made and edited in the real window: a new box with a bold word placed where the
// moved editor stood, edited in place, emptied (gone); the dynamic help window with its template,
// its buttons and a link to a file that does not exist yet; the editor growing with its text; the
// symbol palettes of the editor and of the name dialog; everything saved and reopened.
#include "EditDialogsTestEnv.h"
#include "support_main/TestPaths.h"

#include "dialogs/EditLinkDlg.h"
#include "dialogs/FormatEdit.h"
#include "dialogs/ObjNameDlg.h"
#include "dialogs/SymbolWin.h"
#include "dialogs/TextWin.h"
#include "figures/GAngle.h"
#include "mainwin/MainMenu.h"
#include "model/GComment.h"
#include "support/TextHelpers.h"

#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace mainwintest {

class TextWin : public EditDialogsTest {
protected:
    TTextWin& Win() const { return window->EditDialogs().TextWin(); }
    TFormatEdit& Edit() const { return *Win().FormatEdit1; }
    // The editor's text area in drawing-area pixels.
    QPoint EditOriginInArea() const
    {
        return window->PaintBox1().mapFromGlobal(Edit().viewport()->mapToGlobal(QPoint(0, 0)));
    }
    TGComment* Box() const { return static_cast<TGComment*>(Last("TGComment")); }
    // The tool button of a new text box; its command ends with the editor.
    void NewTextBoxButton()
    {
        THauptfenster& w = *window;
        w.ToolPages().ShowPage(w.SpBtnDataList().GetToolPageFromCommand(CMD_TEXTBOX));
        Button(CMD_TEXTBOX)->click();
        EXPECT_EQ(w.Mode().Modus(), 0);
    }
    // The menu item that makes a help box (a divided box) through the editor.
    void NewHelpBoxFromTheMenu()
    {
        const auto items = MainMenuItems();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].Id == 95)
                window->MenuItemClick(int(i));
    }
};

TEST_F(TextWin, ABoxIsMadeWhereTheMovedEditorStoodEditedInPlaceAndGoneWhenEmptied)
{
    QPoint textArea;
    script = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Kommentartext editieren"));
        EXPECT_FALSE(Win().BtnLink->isVisible());
        EXPECT_FALSE(Win().BtnPara->isVisible());
        EXPECT_TRUE(Edit().Core().IsEmpty());
        dialog.move(dialog.pos() + QPoint(-60, 40));
        QTest::keyClicks(&Edit(), QStringLiteral("Hallo "));
        Win().SB_Fett->click();
        QTest::keyClicks(&Edit(), QStringLiteral("Welt"));
        textArea = EditOriginInArea();
        dialog.close();
    };
    NewTextBoxButton();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(window->Mode().Modus(), 0);
    TGComment* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Win().ActComment(), box);
    EXPECT_EQ(box->WinPos(), (TPoint{textArea.x(), textArea.y()}));
    EXPECT_TRUE(box->HTMLText().contains(QStringLiteral("<b>Welt</b>"))) << box->HTMLText().toStdString();
    EXPECT_TRUE(box->ShowsAlways());
    const int num = box->GeoNum();
    const TPoint where = box->WinPos();

    // Edited through its context menu: the unmoved editor leaves the box where it was.
    script = [&](QDialog& dialog) {
        EXPECT_EQ(Edit().ActCursorPos(), (TPoint{10, 0}));
        EXPECT_FALSE(box->ShowsAlways());   // the editor's text lies over it meanwhile
        QTest::keyClicks(&Edit(), QStringLiteral("!"));
        dialog.close();
    };
    ContextCommand(box, CMD_NAME_OBJECT);
    ASSERT_EQ(D().GetValidObj(num), box);
    EXPECT_EQ(box->WinPos(), where);
    EXPECT_TRUE(StripHTMLTags(box->HTMLText()).endsWith(QStringLiteral("Welt!")));
    EXPECT_TRUE(box->ShowsAlways());

    SaveAndReopen(QStringLiteral("box.geo"));
    box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->HTMLText().contains(QStringLiteral("<b>Welt"))) << box->HTMLText().toStdString();
    EXPECT_TRUE(StripHTMLTags(box->HTMLText()).endsWith(QStringLiteral("Welt!")));
    EXPECT_EQ(box->WinPos(), where);

    // A double click on the box opens the editor too.
    const std::optional<QPoint> onBox = WhereAlone(box);
    ASSERT_TRUE(onBox.has_value());
    World boxWorld{};
    D().GetLogCoords(onBox->x(), onBox->y(), boxWorld.x, boxWorld.y);
    ran.clear();
    script = [&](QDialog& dialog) {
        QTest::keyClicks(&Edit(), QStringLiteral("?"));
        dialog.close();
    };
    DoubleClick(boxWorld);
    ASSERT_EQ(ran.size(), 1u);
    box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(StripHTMLTags(box->HTMLText()).endsWith(QStringLiteral("Welt!?")));

    // Emptied: the box goes for good, a change to save.
    const int count = D().Count();
    D().IsDirty = false;
    script = [&](QDialog& dialog) {
        Edit().Core().HandleKey(Qt::Key_A, false, true);   // select everything
        QTest::keyClick(&Edit(), Qt::Key_Delete);
        EXPECT_TRUE(Edit().Core().IsEmpty());
        dialog.close();
    };
    window->EditDialogs().EditTextBox(*box);
    EXPECT_EQ(Win().ActComment(), nullptr);
    EXPECT_EQ(Last("TGComment"), nullptr);
    EXPECT_EQ(D().Count(), count - 1);
    EXPECT_TRUE(D().IsDirty);
}

TEST_F(TextWin, TheDynamicHelpWindowStartsWithItsTemplateAndTakesALink)
{
    ui.ExpectMessage(ModalResult::Yes);   // keep the target that does not exist yet
    Win().RunLinkDialog = [](QDialog& dialog) {
        auto& link = static_cast<TEditLinkDlg&>(dialog);
        EXPECT_TRUE(link.Edit1->text().isEmpty());
        link.Edit1->setText(QStringLiteral("weiter"));
        link.Edit2->setText(QStringLiteral("teil2.geo"));
        link.accept();
        return link.result() == QDialog::Accepted;
    };
    script = [&](QDialog& dialog) {
        EXPECT_TRUE(Win().BtnLink->isVisible());
        EXPECT_TRUE(Win().BtnPara->isVisible());
        EXPECT_GE(dialog.width(), Win().BtnLink->geometry().right() + 10);
        const QString plain = Edit().PlainText().join(QLatin1Char('|'));
        EXPECT_TRUE(plain.startsWith(QStringLiteral("Hilfe: (Klicke auf den Pfeil!)"))) << plain.toStdString();
        EXPECT_TRUE(plain.endsWith(QStringLiteral("{ Hier den eigenen Hilfetext einfügen! }"))) << plain.toStdString();
        EXPECT_TRUE(Edit().HTMLTextAsString().contains(QStringLiteral("<hr>")));
        EXPECT_TRUE(Edit().Core().ActFont().IsBold() || Edit().Core().GetCharFont(TPoint{0, 0})->IsBold());
        QTest::keyClick(&Edit(), Qt::Key_End, Qt::ControlModifier);
        Win().BtnLinkClick();
        dialog.close();
    };
    NewHelpBoxFromTheMenu();
    TGComment* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsDynamic());
    EXPECT_EQ(box->GetLinkAddressFromTag(1), QStringLiteral("teil2.geo"));
    const QStringList texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("\"teil2.geo\""))) << texts[0].toStdString();
}

// The help box as the editor makes it is as high as the edited text; expanded, its last line is the
// collapse marker, which it holds whole, and a click in the marker's middle collapses it again.
TEST_F(TextWin, AnExpandedHelpBoxHoldsItsMarkerWholeAndAClickInItsMiddleCollapsesIt)
{
    script = [&](QDialog& dialog) { dialog.close(); };
    NewHelpBoxFromTheMenu();
    TGComment* box = Box();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->paraCount, 2);
    window->RepaintDrawing();
    auto clickAt = [&](QPoint at) {
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    };
    auto middle = [](const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); };
    for (int visible : {1, 2}) {
        SCOPED_TRACE(visible);
        ASSERT_EQ(box->paraVisNum, visible);
        const TRect marker = box->MarkerRect();
        ASSERT_FALSE(marker.IsEmpty());
        EXPECT_GE(marker.Top, box->OutRect.Top);
        EXPECT_LE(marker.Bottom, box->OutRect.Bottom);
        EXPECT_LE(marker.Bottom, box->OutRect.Top + box->TextBitmap().height());
        clickAt(middle(marker));
        EXPECT_EQ(box->paraVisNum, visible == 1 ? 2 : 1);
    }
    D().IsDirty = false;
}

TEST_F(TextWin, ItGrowsWithItsTextAndThenKeepsItsHeight)
{
    int freeBelow = 0, lineHeight = 0;   // h: the pixel height of the typing font
    bool fixed = false;
    script = [&](QDialog& dialog) {
        for (int i = 0; i < 12; ++i) {
            QTest::keyClicks(&Edit(), QStringLiteral("Zeile"));
            QTest::keyClick(&Edit(), Qt::Key_Return);
        }
        lineHeight = int(std::lround(dialog.logicalDpiY() * Edit().Core().ActFont().Size / 72.0));
        freeBelow = Edit().Core().Dist2Bottom();
        fixed = dialog.minimumHeight() == dialog.maximumHeight() && dialog.height() == dialog.minimumHeight();
        dialog.close();
    };
    NewTextBoxButton();
    EXPECT_GE(freeBelow, 2 * lineHeight);
    // Each growth leaves 2h + 10 free; a line typed since takes less than 10 of them.
    EXPECT_LE(freeBelow, 2 * lineHeight + 10);
    EXPECT_TRUE(fixed);
    EXPECT_GT(Win().height(), TTextWin::DesignedHeight);
}

// A box opened in the editor and closed unchanged is drawn as before: the same picture of its
// text, not a heavier one.
TEST_F(TextWin, ABoxEditedUnchangedIsDrawnAsBefore)
{
    window->DoLoadGeoFile(test::FixturesDir() + QStringLiteral("/repro/text-box-to-empty.geo"));
    QApplication::processEvents();
    TGComment* box = Box();
    ASSERT_NE(box, nullptr);
    const QImage before = box->TextBitmap().copy();
    const QImage screenBefore = window->PaintBox1().grab().toImage();
    script = [&](QDialog& dialog) { dialog.close(); };
    window->EditDialogs().EditTextBox(*box);
    QApplication::processEvents();
    box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->TextBitmap().size(), before.size());
    EXPECT_TRUE(box->TextBitmap() == before) << "the text's picture changed";
    EXPECT_TRUE(window->PaintBox1().grab().toImage() == screenBefore) << "the drawing looks different";
}

TEST_F(TextWin, AWindowClosedWhileHiddenStaysForItsOwner)
{
    QPointer<TTextWin> win(&Win());
    Win().close();
    QApplication::processEvents();
    EXPECT_FALSE(win.isNull());
    EXPECT_EQ(D().Count(), window->Drawing()->Count());
    EXPECT_EQ(Last("TGComment"), nullptr);
}

class SymbolWin : public TextWin {};

TEST_F(SymbolWin, TheEditorsPaletteHasFourRowsAndPastesASymbolRun)
{
    QString html, plain;
    int rows = 0;
    QString parallel, alpha;
    script = [&](QDialog& dialog) {
        Win().BtnSpecialClick();
        ASSERT_FALSE(Win().SpecialWin.isNull());
        TSymbolWin& palette = *Win().SpecialWin;
        rows = palette.SymbolGrid->rowCount();
        parallel = palette.SymbolGrid->item(2, 1)->text();
        alpha = palette.SymbolGrid->item(0, 0)->text();
        palette.CellPressed(0, 0);
        palette.DoubleClick();
        EXPECT_TRUE(palette.isVisible());   // the palette stays open
        html = Edit().HTMLTextAsString();
        plain = Edit().PlainText().join(QString());
        dialog.close();
        EXPECT_TRUE(Win().SpecialWin.isNull());
    };
    NewTextBoxButton();
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(parallel, QStringLiteral("||"));
    EXPECT_EQ(alpha, QStringLiteral("α"));
    EXPECT_TRUE(html.contains(QStringLiteral("face=\"Symbol\""))) << html.toStdString();
    EXPECT_EQ(HTMLToPlainName(html), QStringLiteral("α"));
}

TEST_F(SymbolWin, AnAngleIsNamedFromTheTwoRowPalette)
{
    Tool(CMD_BASE_POINT);
    Click(World{0, 0});
    TGeoObj* A = Made("TGPoint");
    Tool(CMD_BASE_POINT);
    Click(World{4, 0});
    TGeoObj* B = Made("TGPoint");
    Tool(CMD_BASE_POINT);
    Click(World{0, 4});
    TGeoObj* C = Made("TGPoint");
    TGeoObj* w = D().InsertObject(NewGeoObj<TGAngle>(&D(), B, A, C, true));
    int rows = 0;
    window->RunNameDialog = [&](TObjNameDlg& dlg) {
        dlg.FormShow();
        EXPECT_TRUE(dlg.Btn_SpecialChars->isEnabled());
        dlg.FormatEdit1->selectAll();
        dlg.Btn_SpecialChars->click();
        EXPECT_FALSE(dlg.SpecialWin.isNull());
        rows = dlg.SpecialWin->SymbolGrid->rowCount();
        dlg.SpecialWin->CellPressed(0, 0);
        dlg.SpecialWin->DoubleClick();
        return dlg.OkClick();
    };
    ContextCommand(w, CMD_NAME_OBJECT);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(w->Name(), QStringLiteral("α"));
    EXPECT_TRUE(window->NameEdit().SpecialWin.isNull());   // freed when the dialog hid
}

// A Greek letter taken from the palette or pasted over an angle's name selected whole (w with the
// subscript 1) is a letter of the name as a typed one is: it takes the first character's format, not
// the subscript of the last one.
TEST_F(SymbolWin, ALetterPastedOverAnAnglesNameTakesTheFormatOfTheTypedOne)
{
    const auto typed = [](TObjNameDlg& dlg) {
        dlg.FormatEdit1->setFocus();
        dlg.FormatEdit1->selectAll();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("α"));
        QApplication::sendEvent(dlg.FormatEdit1, &press);
    };
    const auto fromPalette = [](TObjNameDlg& dlg) {
        dlg.FormatEdit1->selectAll();
        dlg.Btn_SpecialChars->click();
        dlg.SpecialWin->CellPressed(0, 0);
        dlg.SpecialWin->DoubleClick();
    };
    const auto byCtrlV = [](TObjNameDlg& dlg) {
        QApplication::clipboard()->setText(QStringLiteral("α"));
        dlg.FormatEdit1->setFocus();
        dlg.FormatEdit1->selectAll();
        QTest::keyClick(dlg.FormatEdit1, Qt::Key_V, Qt::ControlModifier);
    };
    QString formatted[3];
    int i = 0;
    for (const auto& enter : {std::function<void(TObjNameDlg&)>(typed), std::function<void(TObjNameDlg&)>(fromPalette),
                              std::function<void(TObjNameDlg&)>(byCtrlV)}) {
        window->DoLoadGeoFile(test::FixturesDir() + QStringLiteral("/repro/angle-name-symbol.geo"));
        QApplication::processEvents();
        TGeoObj* w = Last("TGAngle");
        ASSERT_NE(w, nullptr);
        window->RunNameDialog = [&](TObjNameDlg& dlg) {
            dlg.FormShow();
            enter(dlg);
            return dlg.OkClick();
        };
        ContextCommand(w, CMD_NAME_OBJECT);
        EXPECT_EQ(w->Name(), QStringLiteral("α")) << i;
        formatted[i++] = w->GetFormattedName();
    }
    EXPECT_FALSE(formatted[0].contains(QStringLiteral("<sub>"))) << formatted[0].toStdString();
    EXPECT_EQ(formatted[1], formatted[0]);
    EXPECT_EQ(formatted[2], formatted[0]);
}

class EditLinkDlg : public EditDialogsTest {};

TEST_F(EditLinkDlg, ItClosesOnlyWithBothTextsAndAskedForAMissingTarget)
{
    QTemporaryDir folder;
    const QString drawing = folder.path() + QStringLiteral("/a.geo");
    QFile existing(folder.path() + QStringLiteral("/b.geo"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    TFormatEdit edit;
    TEditLinkDlg dlg(nullptr, &edit, drawing);
    struct Case {
        const char *text, *target;
        ModalResult answer;   // None: no question
        bool closes;
        const char* message;
    } cases[] = {
        {"", "b.geo", ModalResult::None, false, "Sie müssen sowohl"},
        {"weiter", "", ModalResult::None, false, "Sie müssen sowohl"},
        {"weiter", "b.geo", ModalResult::None, true, nullptr},
        {"weiter", "./b.geo", ModalResult::None, true, nullptr},
        {"weiter", "c.geo", ModalResult::No, false, "Der angegebene Pfad zur Zieldatei\r\n   \"c.geo\""},
        {"weiter", "c.geo", ModalResult::Yes, true, "Der angegebene Pfad zur Zieldatei\r\n   \"c.geo\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " -> " + c.target);
        ui.Reset();
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        if (c.message)
            ui.ExpectMessage(c.answer == ModalResult::None ? ModalResult::OK : c.answer);
        dlg.Edit1->setText(QString::fromUtf8(c.text));
        dlg.Edit2->setText(QString::fromUtf8(c.target));
        EXPECT_EQ(dlg.FormCloseQuery(), c.closes);
        if (c.message)
            EXPECT_TRUE(MessageTexts().value(0).startsWith(QString::fromUtf8(c.message)))
                << MessageTexts().value(0).toStdString();
        else
            EXPECT_TRUE(ui.Messages().empty());
    }
}

} // namespace mainwintest
