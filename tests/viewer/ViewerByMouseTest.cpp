// The control driven as a reader drives it: tool buttons, menus and mouse events on the drawing
// area of a drawing loaded from DataFile. A circumcircle built step by step, a point mapped from
// the mapping sub-menu, macros, the check, an animation, a text-box link and the value buttons.
#include "PlanoraXTestEnv.h"

#include "constructions/GCheckControl.h"
#include "constructions/GMappings.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/Messages.h"
#include "model/GComment.h"
#include "model/GNumber.h"
#include "primitives/GCircle.h"
#include "primitives/GIntersection.h"
#include "primitives/GLine.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"
#include "support_main/GoldenImage.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <cmath>
#include <stdexcept>

using namespace viewertest;

namespace {

constexpr double kEps = 1e-2;   // a click lands on whole pixels

// The tool string's commands: midpoint, perpendicular bisector, intersection, circle, radius
// circle, angle line, macro, check, animation.
const QString kTools = QStringLiteral("8587847C818B911ED7");

class ViewerByMouse : public PlanoraXEnv {
protected:
    // The triangle A (-2, -1.5), B (2, -1.5), C (0.5, 2) with its sides and its tool bar, loaded
    // from its file.
    void LoadTriangle()
    {
        Load(WriteDrawing(QStringLiteral("dreieck.geo"), 0, kTools, [](TGeoObjListe& D) {
            std::vector<TGeoObj*> corners;
            for (auto [x, y] : {std::pair{-2.0, -1.5}, {2.0, -1.5}, {0.5, 2.0}}) {
                auto P = std::make_unique<TGPoint>();
                P->InitAtWorld(&D, x, y, true);
                corners.push_back(D.InsertObject(std::move(P)));
            }
            for (int i = 0; i < 3; ++i)
                D.InsertObject(NewGeoObj<TGShortLine>(&D, corners[i], corners[(i + 1) % 3], true));
        }));
        ASSERT_NE(Drawing(), nullptr);
        const int n = Drawing()->LastValidObjIndex;
        A = Drawing()->Items(n - 5);
        B = Drawing()->Items(n - 4);
        C = Drawing()->Items(n - 3);
    }
    QPoint At(double x, double y) const
    {
        int wx = 0;
        int wy = 0;
        Drawing()->GetWinCoords(x, y, wx, wy);
        return {wx, wy};
    }
    QPoint At(const TGeoObj* P) const
    {
        const auto* p = static_cast<const TGPoint*>(P);
        return At(p->X, p->Y);
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(at), control->DrawWin()->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(control->DrawWin(), &e);
    }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, button, button);
        Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    QToolButton* Button(int cmd) const
    {
        for (QToolButton* b : control->ToolButtons())
            if (!b->isHidden() && b->property("Tag").toInt() == cmd)
                return b;
        ADD_FAILURE() << "no button for " << cmd;
        throw std::runtime_error("no button");
    }
    TCmdExecuter& Ex() const { return *control->CommandExecuter(); }
    // The objects made since the valid part ended at index before.
    std::vector<TGeoObj*> MadeSince(int before) const
    {
        std::vector<TGeoObj*> made;
        for (int i = before + 1; i <= Drawing()->LastValidObjIndex; ++i)
            made.push_back(Drawing()->Items(i));
        return made;
    }
    // Clicks the button, then the points; the one object of the class that came.
    template <class T>
    T* Construct(int cmd, std::initializer_list<QPoint> clicks)
    {
        const int before = Drawing()->LastValidObjIndex;
        Button(cmd)->click();
        EXPECT_EQ(Ex().Modus(), cmd);
        for (QPoint p : clicks)
            Click(p);
        EXPECT_EQ(Ex().Modus(), 0);
        T* found = nullptr;
        for (TGeoObj* GO : MadeSince(before))
            if (auto* t = dynamic_cast<T*>(GO))
                found = t;
        EXPECT_NE(found, nullptr) << cmd;
        return found;
    }
    static double Dist(const TGeoObj* P, const TGeoObj* Q)
    {
        const auto* p = static_cast<const TGPoint*>(P);
        const auto* q = static_cast<const TGPoint*>(Q);
        return std::hypot(p->X - q->X, p->Y - q->Y);
    }
    TGeoObj* A = nullptr;
    TGeoObj* B = nullptr;
    TGeoObj* C = nullptr;
};

} // namespace

TEST_F(ViewerByMouse, CircumcircleByMidpointsBisectorsAndTheirIntersection)
{
    LoadTriangle();
    const int before = Drawing()->LastValidObjIndex;
    const std::pair<TGeoObj*, TGeoObj*> sides[] = {{A, B}, {B, C}, {C, A}};
    for (auto [P, Q] : sides) {
        TGeoObj* M = Construct<TGPoint>(CMD_MIDPOINT, {At(P), At(Q)});
        ASSERT_NE(M, nullptr);
        EXPECT_NEAR(Dist(M, P), Dist(M, Q), kEps);
        EXPECT_NEAR(Dist(M, P) * 2, Dist(P, Q), kEps);
    }
    TGeoObj* mAB = Construct<TGLine>(CMD_PERP_BISECTOR, {At(A), At(B)});
    TGeoObj* mBC = Construct<TGLine>(CMD_PERP_BISECTOR, {At(B), At(C)});
    ASSERT_TRUE(mAB && mBC);
    // Each line clicked away from the crossing and the midpoints: x = 0, and through (1.25, 0.25)
    // along (3.5, 1.5).
    TGeoObj* O = Construct<TGPoint>(CMD_INTERSECTION, {At(0, -3.5), At(1.25 + 2.1, 0.25 + 0.9)});
    ASSERT_NE(O, nullptr);
    EXPECT_NEAR(Dist(O, A), Dist(O, B), kEps);
    EXPECT_NEAR(Dist(O, A), Dist(O, C), kEps);
    auto* k = Construct<TGCircle>(CMD_CIRCLE, {At(O), At(A)});
    ASSERT_NE(k, nullptr);
    const auto* c = static_cast<const TGPoint*>(C);
    EXPECT_NEAR(k->Dist(c->X, c->Y), 0.0, kEps);
    // Three midpoints, two lines, the crossing and the circle, nothing else.
    EXPECT_EQ(int(MadeSince(before).size()), 7);

    control->DrawWin()->PaintNow();
    ExpectMatchesGoldenImage(control->grab().toImage(), "viewer_by_mouse_circumcircle.png", 0.01);
}

// A drag shows what a repaint shows: the control draws each object once for each mouse move, so
// no antialiased edge is drawn over itself and darkened.
TEST_F(ViewerByMouse, DraggedTriangleShowsWhatARepaintShows)
{
    LoadTriangle();
    control->DrawWin()->PaintNow();
    const QImage before = control->DrawWin()->grab().toImage();
    const QPoint from = At(C);
    Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 3; ++step)
        Send(QEvent::MouseMove, from + QPoint(8 * step, 5 * step), Qt::NoButton, Qt::LeftButton);
    ASSERT_GT(Dist(C, A), 0.0);
    EXPECT_NE(At(C), from) << "the corner moved";
    const QImage dragged = control->DrawWin()->grab().toImage();
    EXPECT_NE(dragged, before);
    control->DrawWin()->PaintNow();
    EXPECT_TRUE(dragged == control->DrawWin()->grab().toImage()) << "the window shows what a repaint shows";
    Send(QEvent::MouseButtonRelease, from + QPoint(24, 15), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ViewerByMouse, PointMappedFromTheMappingSubMenu)
{
    LoadTriangle();
    TGeoObjListe& D = *Drawing();
    // The reflection in the line AB.
    TGeoObj* ab = D.InsertObject(NewGeoObj<TGLongLine>(&D, A, B, true));
    D.InsertObject(NewGeoObj<TGSimiliarity>(&D, 1, ab, nullptr));
    // A right click on empty space opens the main menu with the mapping sub-menu.
    Click(At(-3, 3), Qt::RightButton);
    ASSERT_TRUE(control->MainMenu()->isVisible());
    QMenu* map = control->MapMenu();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->actions().size(), 1);
    map->actions().at(0)->trigger();
    control->MainMenu()->hide();
    ASSERT_EQ(Ex().Modus(), CMD_APPLY_MAPPING);
    const int before = D.LastValidObjIndex;
    Click(At(C));
    EXPECT_EQ(Ex().Modus(), 0);
    TGPoint* image = nullptr;
    for (TGeoObj* GO : MadeSince(before))
        if (auto* P = dynamic_cast<TGPoint*>(GO))
            image = P;
    ASSERT_NE(image, nullptr);
    // C (0.5, 2) reflected in y = -1.5.
    EXPECT_NEAR(image->X, 0.5, kEps);
    EXPECT_NEAR(image->Y, -5.0, kEps);
}

TEST_F(ViewerByMouse, MacroRunFromItsButtonOnItsStartObjects)
{
    struct Case {
        int macros;   // one starts at once, several open the menu
        int chosen;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.macros);
        LoadTriangle();
        TGeoObjListe& D = *Drawing();
        // Each macro makes the midpoint of its two start points.
        TGeoObj* M = D.InsertObject(NewGeoObj<TGMiddlePt>(&D, A, B, true));
        for (int i = 0; i < c.macros; ++i) {
            TMakro* macro =
                MakroListOf(D).Add(std::make_unique<TMakro>(&D, QStringLiteral("Mitte%1").arg(i), QString()));
            macro->RegisterStartObj(A);
            macro->RegisterStartObj(B);
            macro->RegisterTargetObj(M);
            ASSERT_TRUE(macro->NewMakroIsOkay());
        }
        control->FillMacroMenu();
        Button(CMD_RUN_MACRO)->click();
        if (c.macros > 1) {
            ASSERT_TRUE(control->MakrosMenu()->isVisible());
            control->MakrosMenu()->actions().at(c.chosen)->trigger();
            control->MakrosMenu()->hide();
        }
        ASSERT_EQ(Ex().Modus(), CMD_RUN_MACRO);
        EXPECT_EQ(Ex().MacroNumber(), c.chosen);
        const int before = D.LastValidObjIndex;
        Click(At(B));
        EXPECT_EQ(Ex().Modus(), CMD_RUN_MACRO);   // the second start object is asked for
        Click(At(C));
        EXPECT_EQ(Ex().Modus(), 0);
        const std::vector<TGeoObj*> made = MadeSince(before);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_TRUE(made[0]->IsA<TGMiddlePt>());
        EXPECT_NEAR(Dist(made[0], B), Dist(made[0], C), kEps);
        EXPECT_NEAR(Dist(made[0], B) * 2, Dist(B, C), kEps);
        control->Set_DataFile(QString());
    }
}

TEST_F(ViewerByMouse, CheckAnsweredRightFollowsTheLinkAndWrongPutsTheObjectsBack)
{
    struct Case {
        const char* condition;
        bool solved;
        const char* navigated;   // "" none
    };
    const Case cases[] = {
        // The check drags the free points a little: a condition that holds near C stays true.
        {"x(@1) > -100", true, "http://schule.example/kurs/aufgabe2.html"},
        {"x(@1) > 100", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        LoadTriangle();
        TGeoObjListe& D = *Drawing();
        D.InsertObject(
            NewGeoObj<TGCheckControl>(&D, QString::fromLatin1(c.condition), QStringLiteral("@1=Punkt"), QString()));
        D.LinkForward = QStringLiteral("aufgabe2.geo");
        site.page = QStringLiteral("http://schule.example/kurs/aufgabe1.html");
        site.navigated.clear();
        std::vector<bool> shown;
        // The result window as a reader answers it: the link taken when offered.
        Ex().RunResultWin = [&shown](bool success, bool offered) {
            shown.push_back(success);
            return offered;
        };
        const std::vector<QPoint> where{At(A), At(B), At(C)};
        const std::size_t questions = ui.Messages().size();
        Button(CMD_CHECK_SOLUTION)->click();
        Click(At(C));
        // The next exercise lies on the page's own site: the step to it asks nothing.
        EXPECT_EQ(ui.Messages().size(), questions);
        EXPECT_EQ(shown, std::vector<bool>{c.solved});
        const std::vector<QString> want =
            *c.navigated ? std::vector<QString>{QString::fromLatin1(c.navigated)} : std::vector<QString>{};
        EXPECT_EQ(site.navigated, want);
        EXPECT_EQ((std::vector<QPoint>{At(A), At(B), At(C)}), where);
        EXPECT_EQ(Ex().Modus(), 0);
        site.page.clear();
        control->Set_DataFile(QString());
    }
}

TEST_F(ViewerByMouse, AnimationSteppedReversedByStarAndStoppedByAClick)
{
    LoadTriangle();
    TGeoObjListe& D = *Drawing();
    auto number = std::make_unique<TGNumberObj>();
    number->Init(&D, 0, 0.0, 1.0, 10.0, false);
    auto* source = static_cast<TGNumberObj*>(D.InsertObject(std::move(number)));
    source->SetAniParams(0.0, 1.0, 10.0, 1.0);
    D.WriteAnimationSource(source);
    QToolButton* anim = Button(CMD_ANI_FORWARD);
    ASSERT_NE(anim, nullptr);

    // Each turn of the event loop is one step.
    anim->click();
    EXPECT_EQ(Ex().Modus(), CMD_ANI_FORWARD);
    EXPECT_EQ(anim->property("Tag").toInt(), CMD_ANI_STOP);
    EXPECT_NEAR(source->Value(), 2.0, 1e-9);
    for (double want : {3.0, 4.0}) {
        QCoreApplication::sendPostedEvents();
        EXPECT_NEAR(source->Value(), want, 1e-9);
    }
    QTest::keyClick(control.get(), Qt::Key_Asterisk, Qt::KeypadModifier);
    for (double want : {3.0, 2.0}) {
        QCoreApplication::sendPostedEvents();
        EXPECT_NEAR(source->Value(), want, 1e-9);
    }
    // A click ends it; the step already posted does nothing.
    Click(At(3, 3));
    EXPECT_EQ(Ex().Modus(), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_NEAR(source->Value(), 2.0, 1e-9);
    EXPECT_FALSE(D.AnimationRunning);
    EXPECT_EQ(anim->property("Tag").toInt(), CMD_ANI_FORWARD);
}

TEST_F(ViewerByMouse, DoubleClickOnATextBoxLinkOpensItsPage)
{
    LoadTriangle();
    TGeoObjListe& D = *Drawing();
    auto* box = static_cast<TGComment*>(D.InsertObject(NewGeoObj<TGComment>(&D, 0, TPoint{60, 40})));
    box->WriteHTMLText(QStringLiteral("<a href=\"aufgabe2.geo\">weiter</a>"));
    box->UpdateParams();
    control->DrawWin()->PaintNow();
    QPoint link;
    for (int y = box->OutRect.Top; y < box->OutRect.Bottom && link.isNull(); ++y)
        for (int x = box->OutRect.Left; x < box->OutRect.Right && link.isNull(); ++x)
            if (box->GetLinkTagFromWinPos({x, y}) == 1)
                link = QPoint(x, y);
    ASSERT_FALSE(link.isNull());
    site.page = QStringLiteral("http://schule.example/kurs/aufgabe1.html");

    // A single click follows nothing.
    Click(link);
    EXPECT_TRUE(site.navigated.empty());
    const std::size_t questions = ui.Messages().size();
    Send(QEvent::MouseMove, link, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, link, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, link, Qt::LeftButton, Qt::NoButton);
    Send(QEvent::MouseButtonDblClick, link, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, link, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(site.navigated, std::vector<QString>{QStringLiteral("http://schule.example/kurs/aufgabe2.html")});
    EXPECT_EQ(ui.Messages().size(), questions);   // the page's own site: no question
    EXPECT_EQ(Ex().Modus(), 0);
}

TEST_F(ViewerByMouse, ValueButtonsAskBeforeTheirInputs)
{
    struct Case {
        int cmd;
        bool entered;
        const char* term;
    };
    const Case cases[] = {
        {CMD_RADIUS_CIRCLE, true, "2"},
        {CMD_RADIUS_CIRCLE, false, "2"},
        {CMD_ANGLE_LINE, true, "30"},
        {CMD_ANGLE_LINE, false, "30"},
    };
    LoadTriangle();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cmd << (c.entered ? " entered" : " cancelled"));
        std::vector<int> asked;
        QPoint at;
        Ex().RunValueDialog = [&](int mode, TGeoObj*, QPoint pos) {
            asked.push_back(mode);
            at = pos;
            TTermDialogAnswer a;
            a.Ok = c.entered;
            a.Term = QString::fromLatin1(c.term);
            a.Constant = a.UnsignedConstant = true;
            return a;
        };
        Button(c.cmd)->click();
        EXPECT_EQ(asked, std::vector<int>{c.cmd});
        // The dialog stands at (150, 100) of the drawing area moved by (10, 10).
        EXPECT_EQ(at, control->DrawWin()->mapToGlobal(QPoint(160, 110)));
        EXPECT_EQ(Ex().Modus(), c.entered ? c.cmd : 0);
        if (c.entered) {
            EXPECT_EQ(Ex().TermBuf(), QString::fromLatin1(c.term));
        }
        Ex().Reset2DragMode();
    }
    // Entered, the radius circle needs only its centre.
    Ex().RunValueDialog = [](int, TGeoObj*, QPoint) { return TTermDialogAnswer{true, QStringLiteral("2"), {}, true, true}; };
    Button(CMD_RADIUS_CIRCLE)->click();
    const int before = Drawing()->LastValidObjIndex;
    Click(At(A));
    EXPECT_EQ(Ex().Modus(), 0);
    TGCircle* k = nullptr;
    for (TGeoObj* GO : MadeSince(before))
        if (auto* circle = dynamic_cast<TGCircle*>(GO))
            k = circle;
    ASSERT_NE(k, nullptr);
    const auto* b = static_cast<const TGPoint*>(B);
    EXPECT_NEAR(std::abs(k->Dist(b->X, b->Y)), 2.0, kEps);   // B lies 4 from A, 2 outside the circle
}
