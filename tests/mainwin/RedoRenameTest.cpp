// Redo in the editor: the box that tells of a renamed object comes only when the object's name
// was given to another object meanwhile, never for an object that had no name; an undone naming
// comes back with its label as it was.
#include "ByMouseTestEnv.h"

#include <QTest>

#include "dialogs/FormatEdit.h"
#include "dialogs/ObjNameDlg.h"
#include "model/GTextObj.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"

namespace mainwintest {
namespace {

// Takes objects away by undo or by invalidating them, and checks what redo restores and when it
// shows a message. Undone objects stay in the drawing's list behind LastValidObjIndex, so pointers
// to them remain usable and that index tells how many objects count as present. Undo and redo run
// as menu commands of the window. A box expected from a redo has to be announced before it.
class RedoRename : public ByMouseTest {
protected:
    TGPoint* Point(double x, double y)
    {
        // Turns small grid numbers into coordinates 40 apart: (2, 0) becomes (180, 100).
        return static_cast<TGPoint*>(D().InsertObject(NewGeoObj<TGPoint>(&D(), 100 + 40 * x, 100 + 40 * y, true)));
    }
    template <class T>
    T* Line(TGeoObj* a, TGeoObj* b)
    {
        return static_cast<T*>(D().InsertObject(NewGeoObj<T>(&D(), a, b, true)));
    }
    void Undo() { window->RunMenuCommand(203); }
    void Redo() { window->RunMenuCommand(204); }
};

TEST_F(RedoRename, UnnamedObjectsComeBackWithoutABox)
{
    TGPoint* P = Point(0, 0);
    std::vector<TGLongLine*> fan;
    for (int k = 1; k <= 3; ++k) {
        fan.push_back(Line<TGLongLine>(P, Point(k, 1)));
        // An empty name cannot have been given to another object, so redo has no reason for a box.
        fan.back()->PatchName(QString());
    }
    const int before = D().LastValidObjIndex;
    // The fan goes with its last end point, then with the common point.
    for (int k = 0; k < 3; ++k)
        D().InvalidateObject(fan[static_cast<size_t>(k)]);
    // Only the three lines went; the points they were drawn through stay. So three redos are
    // enough to return to the earlier index.
    ASSERT_EQ(D().LastValidObjIndex, before - 3);
    for (int k = 0; k < 3; ++k)
        Redo();
    EXPECT_EQ(D().LastValidObjIndex, before);
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'|').toStdString();
}

TEST_F(RedoRename, ANameGivenAwayMeanwhileIsTold)
{
    TGPoint* A = Point(0, 0);
    TGPoint* B = Point(2, 0);
    auto* s = Line<TGShortLine>(A, B);
    s->PatchName(QStringLiteral("s1"));
    Undo();
    auto* other = Line<TGShortLine>(B, Point(2, 2));
    other->PatchName(QStringLiteral("s1"));
    // The two objects made since the undo were put in before s, which is still the first one
    // behind the valid range and so the next that redo restores.
    ASSERT_EQ(s->ListIndex(), D().LastValidObjIndex + 1);
    ui.ExpectMessage(ModalResult::OK);
    Redo();
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(MessageTexts()[0].startsWith(QStringLiteral("Da Sie den ursprünglichen Namen \"s1\" des Objekts")))
        << MessageTexts()[0].toStdString();
    // The other segment keeps "s1"; the restored one comes back under a different name.
    EXPECT_NE(s->Name(), QStringLiteral("s1"));
}

TEST_F(RedoRename, UndoneNamingComesBackWithItsLabel)
{
    Clicks(CMD_CIRCLE, {{0, 0}, {2, 0}});
    TGeoObj* k = Made("TGCircle");
    const int circleIndex = D().LastValidObjIndex;
    // Stands in for the modal run: it fills the dialog and presses Okay by itself. FormShow is
    // called by hand because the dialog is never really shown.
    window->RunNameDialog = [](TObjNameDlg& dlg) {
        dlg.FormShow();
        dlg.FormatEdit1->selectAll();
        QTest::keyClicks(dlg.FormatEdit1, QStringLiteral("Umkreis"));
        // Columns 0 to 7 cover all seven letters of "Umkreis", so the whole name turns bold.
        dlg.FormatEdit1->SelectColumns(0, 7);
        dlg.SB_Fett->click();
        return dlg.OkClick();
    };
    window->ExecNameObject(*k);
    TGeoObj* label = nullptr;
    ASSERT_TRUE(k->HasNameObj(label) && label);
    const QString html = static_cast<TGTextObj*>(label)->HTMLText();
    ASSERT_TRUE(html.contains(QStringLiteral("<b>"))) << html.toStdString();
    // Text and colour are noted before the undo, so the label that redo brings back can be
    // compared with what it was.
    const std::uint32_t colour = label->MyColour();

    Undo();
    EXPECT_EQ(D().LastValidObjIndex, circleIndex);
    EXPECT_FALSE(k->HasNameObj(label) && label);
    EXPECT_FALSE(k->ShowNameInNameObj());
    Redo();
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'|').toStdString();
    ASSERT_TRUE(k->HasNameObj(label) && label);
    EXPECT_TRUE(k->ShowNameInNameObj());
    EXPECT_EQ(k->Name(), QStringLiteral("Umkreis"));
    EXPECT_EQ(static_cast<TGTextObj*>(label)->HTMLText(), html);
    EXPECT_EQ(label->MyColour(), colour);
    EXPECT_EQ(D().LastValidObjIndex, circleIndex + 1);

    // Undone twice, the naming first, then the circle: redo brings back the circle, then its name.
    Undo();
    Undo();
    EXPECT_EQ(D().LastValidObjIndex, circleIndex - 1);
    Redo();
    EXPECT_TRUE(D().IsValidMember(k));
    EXPECT_FALSE(k->HasNameObj(label) && label);
    Redo();
    ASSERT_TRUE(k->HasNameObj(label) && label);
    EXPECT_EQ(static_cast<TGTextObj*>(label)->HTMLText(), html);
    // Both steps are restored by now, so a third redo finds nothing and says so.
    ui.ExpectMessage(ModalResult::OK);
    Redo();
    EXPECT_EQ(MessageTexts().value(0), QStringLiteral("Es sind keine gelöschten Objekte (mehr) vorhanden."));
}

} // namespace
} // namespace mainwintest
