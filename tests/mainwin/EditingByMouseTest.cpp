// Everyday editing as a person does it, on the real main window: a triangle with its
// circumcircle; a vertex hidden and shown by the tool and its context menu; a point named through
// the dialog (a clash refused, a term naming it follows); a side restyled by its context menu and
// by the style page, a style taken with Alt; a point erased with its dependants after the
// question, brought back and taken again; an object erased by the Delete key; the coordinate
// system's question answered both ways; the undo buttons after keys and clicks.
#include "ByMouseTestEnv.h"

#include "constructions/GCheckControl.h"
#include "constructions/GFunktion.h"
#include "constructions/Makro.h"
#include "dialogs/ObjNameDlg.h"
#include "dialogs/ValidationResultWin.h"
#include "mainwin/MainMenu.h"
#include "model/GComment.h"
#include "model/GName.h"
#include "model/GTermObj.h"
#include "platform/PopupMenu.h"
#include "primitives/GCircle.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QFileInfo>
#include <QKeyEvent>

namespace mainwintest {

class EditingByMouseTest : public ByMouseTest {
protected:
    void SetUp() override
    {
        ByMouseTest::SetUp();
        THauptfenster& w = *window;
        w.OnPopupMenu = [this](const TContextMenuItems& menu, QPoint) { lastMenu = menu; };
        w.OnStyleMenu = [this](TSpBtn, QPoint) { return styleChoice; };
        w.RunNameDialog = [this](TObjNameDlg& dlg) {
            dlg.FormShow();
            for (const QString& name : typedNames) {
                dlg.FormatEdit1->selectAll();
                dlg.FormatEdit1->textCursor().insertText(name);
                if (dlg.OkClick())
                    return true;
            }
            return false;
        };
    }
    // The triangle a, b, c with its sides and circumcircle (bisectors of two sides).
    void BuildTriangle()
    {
        Tool(CMD_SEGMENT);
        Click(a);
        Click(b);
        AB = Made("TGShortLine");
        A = AB->Parent[0];
        B = AB->Parent[1];
        Tool(CMD_SEGMENT);
        Click(b);
        Click(c);
        BC = Made("TGShortLine");
        C = BC->Parent[1];
        Tool(CMD_SEGMENT);
        Click(c);
        Click(a);
        CA = Made("TGShortLine");
        Tool(CMD_PERP_BISECTOR);
        Click(Along(a, b, 0.2));
        Tool(CMD_PERP_BISECTOR);
        Click(Along(b, c, 0.2));
        Tool(CMD_INTERSECTION);
        Click(World{0.0, -5.0});
        const World bc = Mid(b, c);
        const double len = Dist(b, c);
        Click(World{bc.x + 3.0 * (c.y - b.y) / len, bc.y - 3.0 * (c.x - b.x) / len});
        O = Made("TGPoint");
        Tool(CMD_CIRCLE);
        Click(At(O));
        Click(a);
        k = Made("TGCircle");
    }
    // Right-clicks at p and chooses the item with the tag from the object's context menu.
    void ContextCommand(World p, int tag)
    {
        lastMenu.clear();
        RightClick(p);
        for (const TPopupMenuItem& item : lastMenu)
            if (item.tag == tag && item.onClick) {
                item.onClick(item.tag);
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no context item " << tag;
    }
    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &press);
    }
    void MenuShortcut(int cmd)
    {
        const TBuiltMenu& menu = window->Menu();
        for (QAction* action : menu.Actions)
            if (action->data().toInt() == cmd)
                action->trigger();
    }
    static int LineStyleOf(const TGeoObj* GO)
    {
        int line = 0, point = 0, fill = 0;
        TColor colour = 0;
        GO->GetGraphTools(line, point, fill, colour);
        return line;
    }
    bool Deleted(const TGeoObj* GO) const { return D().IsMember(GO) && !D().IsValidMember(GO); }

    const World a{-3.0, -2.0}, b{3.0, -2.0}, c{0.5, 3.0};
    TGeoObj *A = nullptr, *B = nullptr, *C = nullptr, *AB = nullptr, *BC = nullptr, *CA = nullptr;
    TGeoObj *O = nullptr, *k = nullptr;
    TContextMenuItems lastMenu;
    int styleChoice = -1;
    QStringList typedNames;
};

TEST_F(EditingByMouseTest, HideNameRestyleEraseAndUndoAsAPersonDoesThem)
{
    THauptfenster& w = *window;
    BuildTriangle();
    ASSERT_EQ(w.Mode().Modus(), 0);

    // Hidden by the tool, shown again by it (hidden objects are shown for the moment meanwhile).
    Tool(CMD_HIDE_OBJECT);
    Click(c);
    EXPECT_FALSE(C->ShowsAlways());
    EXPECT_EQ(w.Mode().Modus(), 0);
    Tool(CMD_HIDE_OBJECT);
    EXPECT_TRUE(C->ShowsOnlyNow());
    Click(c);
    EXPECT_TRUE(C->ShowsAlways());
    EXPECT_FALSE(C->ShowsOnlyNow());
    // Hidden by its context menu.
    ContextCommand(c, CMD_HIDE_OBJECT);
    EXPECT_FALSE(C->ShowsAlways());
    Tool(CMD_HIDE_OBJECT);
    Click(c);
    ASSERT_TRUE(C->ShowsAlways());

    // Named by a double click: the clash is refused with the German message, the next name
    // taken; the term that names the point follows.
    auto* T = static_cast<TGTermObj*>(
        D().InsertObject(NewGeoObj<TGTermObj>(&D(), QStringLiteral("x(%1)").arg(A->Name()), QString(), false, true)));
    typedNames = {B->Name(), QStringLiteral("P")};
    ui.ExpectMessage(ModalResult::OK);
    DoubleClick(a);
    EXPECT_EQ(MessageTexts().value(0), QStringLiteral("Dieser Name wurde schon für ein anderes Objekt verwendet."));
    EXPECT_EQ(A->Name(), QStringLiteral("P"));
    EXPECT_EQ(T->GetTermString().remove(QLatin1Char(' ')), QStringLiteral("x(P)"));
    EXPECT_EQ(w.Mode().Modus(), 0);

    // A side recoloured and given another line style by its context menu.
    ui.ExpectColour(0x00A000);
    ContextCommand(Along(a, b, 0.3), CMD_CHOOSE_COLOUR);
    EXPECT_EQ(AB->MyColour(), 0x00A000u);
    EXPECT_EQ(w.CurrentStyle().Colour, 0x00A000u);
    styleChoice = 4;
    ContextCommand(Along(a, b, 0.3), CMD_LINE_STYLE_MENU);
    EXPECT_EQ(LineStyleOf(AB), 4);
    EXPECT_EQ(LineStyleOf(BC), 0);
    EXPECT_EQ(w.Mode().Modus(), 0);

    // The style page: a line style, then a colour, each applied to the side clicked next.
    w.ToolPages().ShowPage(TToolPages::StylePage);
    styleChoice = 3;
    w.ToolButtonClick(TSpBtn::SB_LineStyle, false);
    ASSERT_EQ(w.Mode().Modus(), CMD_EDIT_STYLE);
    Click(Along(b, c, 0.3));
    EXPECT_EQ(LineStyleOf(BC), 3);
    EXPECT_EQ(BC->MyColour(), 0x00A000u);
    ui.ExpectColour(0xC00000);
    w.ToolButtonClick(TSpBtn::SB_ObjColour, false);
    ASSERT_EQ(w.Mode().Modus(), CMD_EDIT_STYLE);
    Click(Along(c, a, 0.3));
    EXPECT_EQ(CA->MyColour(), 0xC00000u);
    EXPECT_EQ(LineStyleOf(CA), 3);
    // Alt takes the style of the side, which the next click gives to another.
    Click(Along(a, b, 0.3), Qt::AltModifier);
    EXPECT_EQ(w.CurrentStyle().LineStyle, 4);
    EXPECT_EQ(w.CurrentStyle().Colour, 0x00A000u);
    EXPECT_EQ(LineStyleOf(AB), 4);
    ASSERT_EQ(w.Mode().Modus(), CMD_EDIT_STYLE);
    Click(Along(c, a, 0.3));
    EXPECT_EQ(LineStyleOf(CA), 4);
    EXPECT_EQ(CA->MyColour(), 0x00A000u);
    Key(Qt::Key_Escape);
    ASSERT_EQ(w.Mode().Modus(), 0);

    // A vertex erased after the question takes its dependants; each "Letzte Löschung
    // widerrufen" brings one back in order, each undo step takes the last one again.
    const int full = D().LastValidObjIndex;
    const double radius = static_cast<TGCircle*>(k)->Radius;
    Tool(CMD_ERASE_OBJECT);
    ui.ExpectPick(0);   // the vertex among the lines and the circle through it
    ui.ExpectMessage(ModalResult::Yes);
    Click(a);
    EXPECT_EQ(MessageTexts().value(1), QStringLiteral("Wollen Sie wirklich alle markierten Objekte löschen?"));
    for (TGeoObj* gone : {A, AB, CA, O, k})
        EXPECT_TRUE(Deleted(gone));
    EXPECT_TRUE(D().IsValidMember(B) && D().IsValidMember(C) && D().IsValidMember(BC));
    // The point's name label is freed at once; the rest waits behind the valid part, and the
    // point that comes back makes its label again.
    const int erased = D().Count() - 1 - D().LastValidObjIndex;
    EXPECT_EQ(erased, full - D().LastValidObjIndex - 1);
    EXPECT_TRUE(Button(CMD_REDO)->isEnabled());
    for (int i = 0; i < erased; ++i)
        w.RunMenuCommand(CMD_REDO);
    EXPECT_EQ(D().LastValidObjIndex, full);
    TGeoObj* label = nullptr;
    EXPECT_TRUE(A->HasNameObj(label) && label && D().IsValidMember(label));
    EXPECT_NEAR(static_cast<TGCircle*>(k)->Radius, radius, 1e-9);
    EXPECT_EQ(A->Name(), QStringLiteral("P"));
    EXPECT_FALSE(Button(CMD_REDO)->isEnabled());
    for (int i = 0; i < erased; ++i)
        MenuShortcut(CMD_UNDO);
    EXPECT_EQ(D().LastValidObjIndex, full - erased);
    EXPECT_TRUE(Deleted(k));
    EXPECT_FALSE(Button(CMD_UNDO)->isChecked());
    EXPECT_TRUE(Button(CMD_REDO)->isEnabled());

    // Delete erases what is under the mouse: the side B C has nothing on it.
    Send(QEvent::MouseMove, Pixel(Along(b, c, 0.3)), Qt::NoButton, Qt::NoButton);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Deleted(BC));
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_EQ(ui.Messages().size(), 2u);

    // The undo buttons show the undo list after clicks as after keys, never pressed.
    Button(CMD_UNDO)->click();
    EXPECT_FALSE(Button(CMD_UNDO)->isChecked());
    Button(CMD_REDO)->click();
    EXPECT_TRUE(D().IsValidMember(C));
    EXPECT_FALSE(Button(CMD_REDO)->isChecked());
    EXPECT_TRUE(Button(CMD_UNDO)->isEnabled());
}

TEST_F(EditingByMouseTest, TheCoordinateSystemIsOnlyHiddenOnYes)
{
    THauptfenster& w = *window;
    for (int i = 0; i < 3; ++i)
        D().Items(i)->WriteShowsAlways(true);
    w.RepaintDrawing();
    const World onAxis{6.0, 0.0};
    const int before = D().LastValidObjIndex;
    Tool(CMD_ERASE_OBJECT);
    ui.ExpectMessage(ModalResult::No);
    Click(onAxis);
    EXPECT_TRUE(D().CoSysVisible());
    Tool(CMD_ERASE_OBJECT);
    ui.ExpectMessage(ModalResult::Yes);
    Click(onAxis);
    EXPECT_FALSE(D().CoSysVisible());
    EXPECT_EQ(D().LastValidObjIndex, before);
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_TRUE(MessageTexts()[0].startsWith(QStringLiteral("Das Koordinatensystem kann nicht gelöscht")));
}

TEST_F(EditingByMouseTest, AMacroRecordedAndRunAndACheckAnsweredOpenTheLinkedDrawing)
{
    THauptfenster& w = *window;
    w.RunMakHelpDialog = [](QString&, QString&) { return true; };
    std::vector<bool> results;
    w.RunModal = [&results](QDialog& dialog) {
        if (auto* result = dynamic_cast<TValidationResultWin*>(&dialog))
            results.push_back(!result->SuccessPic->isHidden());
        return int(QDialog::Accepted);
    };
    Tool(CMD_MIDPOINT);
    Click(a);
    Click(b);
    TGeoObj* M = Made("TGMiddlePt");
    const World m = Mid(a, b);

    // Recorded by clicks: the two points, the done button, the midpoint, the done button.
    w.RunMenuCommand(CMD_NEW_MACRO);
    Click(a);
    Click(b);
    EXPECT_EQ(w.Mode().Modus(), CMD_NEW_MACRO);
    w.OkayButtonClick();
    Click(m);
    ui.ExpectMessage(ModalResult::OK);
    w.OkayButtonClick();
    ASSERT_EQ(MakroListOf(D()).Count(), 1);
    EXPECT_EQ(w.Mode().Modus(), 0);

    // Run on two new points made by clicks on empty space.
    const World p{-4.0, 3.0}, q{-1.0, 4.0};
    w.SB_RunMakroClick(0);
    ASSERT_EQ(w.Mode().Modus(), CMD_RUN_MACRO);
    Click(p);
    EXPECT_EQ(w.Mode().Modus(), CMD_RUN_MACRO);
    Click(q);
    EXPECT_EQ(w.Mode().Modus(), 0);
    TGeoObj* made = Made("TGMiddlePt");
    ASSERT_NE(made, M);
    TGeoObj* P = w.FindObjectsAt(Pixel(p).x(), Pixel(p).y(), CG_ANY);
    TGeoObj* Q = w.FindObjectsAt(Pixel(q).x(), Pixel(q).y(), CG_ANY);
    ASSERT_TRUE(P && Q);
    EXPECT_EQ(made->Parent[0], P);
    EXPECT_NEAR(made->X, (P->X + Q->X) / 2, 1e-9);
    EXPECT_NEAR(made->Y, (P->Y + Q->Y) / 2, 1e-9);

    // An exercise whose check leads on to a drawing beside it; saved and reopened.
    D().InsertObject(NewGeoObj<TGCheckControl>(
        &D(), QStringLiteral("abs(x(@3)-(x(@1)+x(@2))/2) < 0.000001 and abs(y(@3)-(y(@1)+y(@2))/2) < 0.000001"),
        QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt"), QString()));
    D().LinkForward = QStringLiteral("weiter.geo");
    ASSERT_EQ(w.DoSaveGeoFile(Path(QStringLiteral("aufgabe.geo"))), 0);
    ASSERT_TRUE(QFile::copy(Path(QStringLiteral("aufgabe.geo")), Path(QStringLiteral("weiter.geo"))));
    w.DoLoadGeoFile(Path(QStringLiteral("aufgabe.geo")));
    EXPECT_EQ(MakroListOf(D()).Count(), 1);
    ASSERT_NE(D().CheckControl(), nullptr);
    EXPECT_EQ(D().LinkForward, QStringLiteral("weiter.geo"));

    // Right: the success window, and on to the linked drawing.
    ASSERT_TRUE(w.Mode().SetNewModus(CMD_CHECK_SOLUTION, TSpBtn::SB_CheckSolution, true, true));
    Click(a);
    Click(b);
    Click(m);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(QFileInfo(w.ActGeoFileName()).fileName(), QStringLiteral("weiter.geo"));
    EXPECT_EQ(w.Mode().Modus(), 0);

    // Wrong: the failure window; no drawing to go back to, so the drawing stays as it stood.
    TGeoObj* first = w.FindObjectsAt(Pixel(a).x(), Pixel(a).y(), CG_ANY);
    ASSERT_NE(first, nullptr);
    const double fx = first->X, fy = first->Y;
    ASSERT_TRUE(w.Mode().SetNewModus(CMD_CHECK_SOLUTION, TSpBtn::SB_CheckSolution, true, true));
    Click(a);
    Click(m);
    Click(b);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(QFileInfo(w.ActGeoFileName()).fileName(), QStringLiteral("weiter.geo"));
    EXPECT_FALSE(D().SimIsOpen());
    EXPECT_DOUBLE_EQ(first->X, fx);
    EXPECT_DOUBLE_EQ(first->Y, fy);
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(EditingByMouseTest, ALinkThatLeadsNowhereKeepsTheChangesAndOneThatLeavesTheFolderIsRefused)
{
    THauptfenster& w = *window;
    Tool(CMD_MIDPOINT);
    Click(a);
    Click(b);
    ASSERT_EQ(w.DoSaveGeoFile(Path(QStringLiteral("aufgabe.geo"))), 0);
    w.DoLoadGeoFile(Path(QStringLiteral("aufgabe.geo")));
    Tool(CMD_MIDPOINT);
    Click(c);
    Click(a);
    ASSERT_TRUE(D().IsDirty);

    // Not saved, not found, not searched for: the drawing is still the changed one.
    ui.ExpectMessage(ModalResult::No);
    ui.ExpectMessage(ModalResult::No);
    w.OpenLinkedDrawing(QStringLiteral("fehlt.geo"));
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(MessageTexts()[1], QStringLiteral("Die Datei \"%1\"\r\nkonnte nicht gefunden werden!\r\n\nWollen Sie "
                                                "selbst nach ihr suchen?")
                                     .arg(QFileInfo(Path(QStringLiteral("fehlt.geo"))).absoluteFilePath()));
    EXPECT_TRUE(D().IsDirty);
    EXPECT_EQ(QFileInfo(w.ActGeoFileName()).fileName(), QStringLiteral("aufgabe.geo"));

    // Links out of the folder or to programs are refused before anything is asked.
    for (const QString& link : {QStringLiteral("../aufgabe.geo"), QStringLiteral("file:///etc/passwd"),
                                QStringLiteral("start.exe")}) {
        ui.ExpectMessage(ModalResult::OK);
        w.OpenLinkedDrawing(link);
        EXPECT_EQ(MessageTexts().back(), QStringLiteral("Dieser Verweis wird nicht geöffnet:\n%1").arg(link));
    }
    EXPECT_EQ(ui.Messages().size(), 5u);
    EXPECT_TRUE(D().IsDirty);
}

TEST_F(EditingByMouseTest, ADoubleClickedTextBoxLinkIsAskedForAndOpened)
{
    THauptfenster& w = *window;
    QStringList pages;
    w.OpenWebPage = [&pages](const QString& url) { pages << url; };
    ASSERT_EQ(w.DoSaveGeoFile(Path(QStringLiteral("aufgabe.geo"))), 0);
    ASSERT_TRUE(QFile::copy(Path(QStringLiteral("aufgabe.geo")), Path(QStringLiteral("teil2.geo"))));
    w.DoLoadGeoFile(Path(QStringLiteral("aufgabe.geo")));
    const auto boxWithLink = [&](const QString& address) {
        auto* box = static_cast<TGComment*>(D().InsertObject(NewGeoObj<TGComment>(&D(), 0, TPoint{60, 80})));
        box->WriteHTMLText(QStringLiteral("<a href=\"%1\">weiter</a>").arg(address));
        box->UpdateParams();
        w.RepaintDrawing();
        for (int y = box->OutRect.Top; y < box->OutRect.Bottom; ++y)
            for (int x = box->OutRect.Left; x < box->OutRect.Right; ++x)
                if (box->GetLinkTagFromWinPos({x, y}) == 1)
                    return QPoint(x, y);
        ADD_FAILURE() << "no link in the box";
        return QPoint();
    };
    const auto doubleClick = [this](QPoint at) {
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    };

    // A web page: asked for, then handed to the browser; the drawing stays.
    const QPoint web = boxWithLink(QStringLiteral("https://example.org/hilfe"));
    ui.ExpectMessage(ModalResult::Yes);
    doubleClick(web);
    EXPECT_EQ(pages, QStringList{QStringLiteral("https://example.org/hilfe")});
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(MessageTexts()[0].contains(QStringLiteral("https://example.org/hilfe")));

    // A program is refused with the German message, nothing asked.
    D().FreeObject(D().Items(D().LastValidObjIndex));
    const QPoint program = boxWithLink(QStringLiteral("start.exe"));
    ui.ExpectMessage(ModalResult::OK);
    doubleClick(program);
    EXPECT_EQ(MessageTexts().back(), QStringLiteral("Dieser Verweis wird nicht geöffnet:\nstart.exe"));

    // A drawing beside this one: asked for, the changed drawing offered for saving, then opened.
    D().FreeObject(D().Items(D().LastValidObjIndex));
    const QPoint drawing = boxWithLink(QStringLiteral("teil2.geo"));
    D().IsDirty = true;
    ui.ExpectMessage(ModalResult::Yes);
    ui.ExpectMessage(ModalResult::No);
    doubleClick(drawing);
    ASSERT_EQ(ui.Messages().size(), 4u);
    EXPECT_TRUE(MessageTexts()[2].contains(QFileInfo(Path(QStringLiteral("teil2.geo"))).absoluteFilePath()));
    EXPECT_EQ(QFileInfo(w.ActGeoFileName()).fileName(), QStringLiteral("teil2.geo"));
    EXPECT_EQ(pages.size(), 1);
}

TEST_F(EditingByMouseTest, ATextBoxBoundToAPointFollowsItsDragsUntilReleased)
{
    THauptfenster& w = *window;
    Tool(CMD_BASE_POINT);
    Click(a);
    TGeoObj* P = Made("TGPoint");
    auto* box = static_cast<TGComment*>(D().InsertObject(NewGeoObj<TGComment>(&D(), 0, TPoint{60, 80})));
    box->WriteHTMLText(QStringLiteral("Notiz"));
    box->UpdateParams();
    w.RepaintDrawing();
    const auto boxPixel = [&] { return QPoint((box->OutRect.Left + box->OutRect.Right) / 2,
                                              (box->OutRect.Top + box->OutRect.Bottom) / 2); };
    const auto chooseOnBox = [&](int tag) {
        lastMenu.clear();
        const QPoint at = boxPixel();
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        for (const TPopupMenuItem& item : lastMenu)
            if (item.tag == tag && item.onClick) {
                item.onClick(item.tag);
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no item " << tag;
    };

    // Bound: the menu item, then a click on the point.
    chooseOnBox(CMD_BIND_TEXTBOX);
    ASSERT_EQ(w.Mode().Modus(), CMD_BIND_TEXTBOX);
    Click(a);
    ASSERT_EQ(box->Parent.Count(), 1);
    EXPECT_EQ(box->Parent[0], P);
    EXPECT_EQ(w.Mode().Modus(), 0);
    const TPoint bound = box->WinPos();
    const QPoint before = Pixel(At(P));
    Drag(a, c);
    const QPoint moved = Pixel(At(P)) - before;
    ASSERT_NE(moved, QPoint());
    EXPECT_EQ(box->WinPos().x - bound.x, moved.x());
    EXPECT_EQ(box->WinPos().y - bound.y, moved.y());

    // Released: the point goes on alone.
    chooseOnBox(CMD_RELEASE_TEXTBOX);
    EXPECT_TRUE(box->Parent.IsEmpty());
    const TPoint released = box->WinPos();
    Drag(c, b);
    EXPECT_NEAR(P->X, b.x, 0.1);
    EXPECT_EQ(box->WinPos(), released);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(EditingByMouseTest, AGraphErasedByTheToolIsGoneForGood)
{
    THauptfenster& w = *window;
    auto* graph = static_cast<TGFunktion*>(D().InsertObject(NewGeoObj<TGFunktion>(&D(), QStringLiteral("x/2+1"))));
    graph->WriteShowsAlways(true);
    graph->UpdateParams();
    w.RepaintDrawing();
    const int before = D().LastValidObjIndex;
    Tool(CMD_ERASE_OBJECT);
    Click(World{-6.0, -2.0});
    EXPECT_FALSE(D().IsMember(graph));
    EXPECT_EQ(D().LastValidObjIndex, before - 1);
    EXPECT_EQ(D().Count(), D().LastValidObjIndex + 1);   // nothing waits for undo
    EXPECT_FALSE(Button(CMD_REDO)->isEnabled());
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace mainwintest
