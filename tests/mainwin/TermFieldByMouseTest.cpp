// The formatted term field used as a person uses it: a value typed into the radius dialog, a
// distance measurement clicked into it, the circle's centre clicked, the radius following a drag;
// an angle measurement clicked into the waiting coordinate dialog; saved and opened again.
#include "ByMouseTestEnv.h"

#include "dialogs/CoordDlg.h"
#include "dialogs/ValueDlg.h"
#include "figures/GAngle.h"
#include "figures/GMeasurement.h"
#include "mainwin/TermDialogs.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

namespace mainwintest {
namespace {

class TermFieldByMouseTest : public ByMouseTest {
protected:
    // A click on the middle of a text object's label (its screen rectangle).
    void ClickLabel(const TGTextObj& label)
    {
        const TRect& r = label.OutRect;
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    static void Ok(QWidget& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("OkButton"))->click(); }
    TGeoObj* Find(const char* cls) const
    {
        for (int i = D().LastValidObjIndex; i >= 0; --i)
            if (D().Items(i)->IsKindOf(cls))
                return D().Items(i);
        return nullptr;
    }
};

TEST_F(TermFieldByMouseTest, ClickedMeasurementsGoIntoTheTermAndTheTermsFollowDragsAndFiles)
{
    THauptfenster& w = *window;
    TTermDialogs& dialogs = w.TermDialogs();
    const World a{-3.0, -1.0}, b{1.0, -1.0}, c{-3.0, 2.0};

    for (World p : {a, b}) {
        Tool(CMD_BASE_POINT);
        Click(p);
    }
    Tool(CMD_MEASURE_DISTANCE);
    Click(a);
    Click(b);
    auto* dist = static_cast<TGDistLine*>(Find("TGDistLine"));
    ASSERT_NE(dist, nullptr);
    TGeoObj* A = dist->Parent[0];
    TGeoObj* B = dist->Parent[1];
    QApplication::processEvents();   // the label gets its screen rectangle when painted

    // "2*" typed over the proposed radius, the measurement clicked in behind it.
    w.Menu().ActionOf(CMD_RADIUS_CIRCLE)->trigger();
    TWertEingabeDlg& value = dialogs.WertEingabe();
    ASSERT_TRUE(value.isVisible());
    QTest::keyClicks(value.Edit1, QStringLiteral("2*"));
    EXPECT_EQ(value.Edit1->LineText(0), QStringLiteral("2*"));
    ClickLabel(*dist);
    EXPECT_EQ(value.Edit1->LineText(0), QStringLiteral("2*") + dist->Name());
    EXPECT_EQ(value.Edit1->ActCursorPos(), QPoint(int(value.Edit1->LineText(0).size()), 0));
    Ok(value);
    EXPECT_FALSE(value.isVisible());
    const World m{3.0, 3.0};
    Click(m);
    auto* circle = static_cast<TGXCircle*>(Made("TGXCircle"));
    EXPECT_NEAR(circle->Radius, 2 * Dist(a, b), 0.02);
    EXPECT_TRUE(circle->Parent.Contains(dist)) << circle->RTerm().Source().toStdString();

    // The radius follows the measured distance.
    Drag(b, World{2.0, -1.0});
    EXPECT_NEAR(dist->value, Dist(At(A), At(B)), 1e-6);
    EXPECT_NEAR(circle->Radius, 2 * dist->value, 1e-6);
    EXPECT_NEAR(dist->value, 5.0, 0.05);

    // An angle measurement clicked while the coordinate dialog waits: "w(" and the Greek label.
    Tool(CMD_BASE_POINT);
    Click(c);
    w.RunMenuCommand(CMD_MARK_ANGLE);
    ASSERT_EQ(w.Mode().Modus(), CMD_MARK_ANGLE);
    Click(At(B));
    Click(At(A));
    Click(c);
    TGeoObj* angle = Made("TGAngle");
    auto* width = static_cast<TGAngleWidth*>(D().InsertObject(NewGeoObj<TGAngleWidth>(&D(), angle, true)));
    w.RepaintDrawing();
    QApplication::processEvents();
    w.Menu().ActionOf(CMD_COORD_POINT)->trigger();
    TKoordEingabeDlg& coords = dialogs.KoordEingabe();
    ASSERT_TRUE(coords.isVisible());
    ClickLabel(*width);
    EXPECT_EQ(coords.Edit1->LineText(0), QStringLiteral("w(") + angle->Name() + u')');
    EXPECT_TRUE(coords.Edit1->GetHTMLTextLine(0).contains(QStringLiteral("Symbol")))
        << coords.Edit1->GetHTMLTextLine(0).toStdString();
    coords.Edit2->SetPlainText(QStringLiteral("1"));
    Ok(coords);
    auto* P = static_cast<TGXPoint*>(Find("TGXPoint"));
    ASSERT_NE(P, nullptr);
    EXPECT_NEAR(P->X, width->value, 1e-9);
    EXPECT_TRUE(P->Parent.Contains(width));

    // Saved and opened again: the same terms.
    const QString radiusTerm = circle->RTerm().Source();
    const QString xTerm = P->XTerm().Source();
    const QString file = Path(QStringLiteral("terme.geo"));
    ui.ExpectSaveFile(file);
    w.Speichernunter1Click();
    ASSERT_TRUE(QFileInfo::exists(file));
    w.Neu1Click();
    w.DoLoadGeoFile(file);
    auto* circle2 = static_cast<TGXCircle*>(Find("TGXCircle"));
    auto* P2 = static_cast<TGXPoint*>(Find("TGXPoint"));
    ASSERT_TRUE(circle2 && P2);
    EXPECT_EQ(circle2->RTerm().Source(), radiusTerm);
    EXPECT_EQ(P2->XTerm().Source(), xTerm);
    EXPECT_NEAR(circle2->Radius, 10.0, 0.1);
}

} // namespace
} // namespace mainwintest
