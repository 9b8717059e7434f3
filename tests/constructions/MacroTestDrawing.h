#pragma once
// The polygon drawing on a real coordinate system (origin 1, axes 2 and 3) with the macro unit
// and the intersection objects registered, and helpers that record a macro the way the editor
// does and replay it on given start objects.
#include "PolygonTestDrawing.h"

#include "constructions/GDoubleIntersection.h"
#include "constructions/GLocLine.h"
#include "constructions/Makro.h"
#include "primitives/GIntersection.h"
#include "primitives/GTermPoint.h"

namespace macrotest {

using namespace planora;

class MacroDrawing : public polytest::PolygonDrawing {
protected:
    void SetUp() override
    {
        PolygonDrawing::SetUp();
        RegisterIntersectionObjectClasses();
        RegisterTermPrimitiveClasses();
        RegisterLocusClasses();
        RegisterMakroUnit();
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        list->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        list->CreationProg = QStringLiteral("TARVIK Planora");
        list->CreationVers = QStringLiteral("3.8.0.0");
        list->CreationDate = QStringLiteral("2026-01-02T03:04:05");
    }
    TMakroList& Macros() { return MakroListOf(*list); }
    // Starts a recording: a new last macro of the drawing.
    TMakro* Record()
    {
        return Macros().Add(std::make_unique<TMakro>(list.get(), QStringLiteral("Makro Nr. 1"), QString()));
    }
    TMakro* Record(std::initializer_list<TGeoObj*> starts, std::initializer_list<TGeoObj*> targets)
    {
        TMakro* M = Record();
        for (TGeoObj* S : starts)
            M->RegisterStartObj(S);
        for (TGeoObj* T : targets)
            M->RegisterTargetObj(T);
        return M;
    }
    // Resets macro M, binds the starts in order as the editor's run command does, and runs it.
    void Replay(TMakro* M, std::initializer_list<TGeoObj*> starts)
    {
        const int makNum = IndexOf(M);
        M->Reset(list.get());
        for (TGeoObj* S : starts) {
            int cmd = -1;
            ASSERT_NE(M->GetMakroCmd4Input(&cmd), nullptr);
            S->SetAsStartObject4MacroRun(makNum, cmd);
            if (M->MakroStatus < 0)
                return;
        }
        ASSERT_EQ(M->GetMakroCmd4Input(), nullptr);
        M->RunIt(makNum);
    }
    // The macro as read back from its element with the last step's second parent number
    // replaced by that of a bound step in front that no start object binds, so that the last
    // step finds no object for it in a run; it replaces M in the list.
    TMakro* BreakLastStep(TMakro* M)
    {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("macro");
        root.append_child("name").text().set("m");
        EXPECT_TRUE(M->CreateCmdsNode(root));
        pugi::xml_node cmds = root.child("cmd_list");
        pugi::xml_node unbound = cmds.prepend_child("cmd");
        unbound.append_attribute("cmd_type").set_value("-1");
        pugi::xml_node point = unbound.append_child("Point");
        point.append_attribute("id").set_value("999");
        pugi::xml_node at = point.append_child("position");
        at.append_attribute("x").set_value("0");
        at.append_attribute("y").set_value("0");
        pugi::xml_node parents = cmds.last_child().first_child().child("parents");
        const QString first = QString::fromUtf8(parents.text().get()).section(u';', 0, 0);
        parents.text().set((first + QStringLiteral(";999")).toUtf8().constData());
        Macros().DeleteMakro(IndexOf(M));
        return Macros().Add(TMakro::CreateFromDomData(list.get(), root));
    }
    int IndexOf(const TMakro* M)
    {
        for (int i = 0; i < Macros().Count(); ++i)
            if (Macros().Items(i) == M)
                return i;
        return -1;
    }
    // The valid objects made since index from, of class T.
    template <class T>
    std::vector<T*> MadeSince(int from)
    {
        std::vector<T*> out;
        for (int i = from + 1; i <= list->LastValidObjIndex; ++i)
            if (list->Items(i)->IsExactly<T>())
                out.push_back(static_cast<T*>(list->Items(i)));
        return out;
    }
};

} // namespace macrotest
