/*
 * Gives the file tests drawings whose content is fixed in code: points that save and load their
 * own position, and lines that are valid only through two valid parents. MakeDrawing registers the
 * classes first, takes an empty drawing from NewTestDrawing and then appends points and lines in
 * turn. The creation program, version and date are constants, so these three do not vary between
 * runs when output is compared with golden bytes.
 */
#include "files/FileTestClasses.h"

#include "constructions/Placeholder.h"
#include "files/FileIO.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListeXml.h"
#include "support_main/Golden.h"

#include <QFile>
#include <gtest/gtest.h>

namespace filetest {

void TGPoint::InitAt(TGeoObjListe* list, double x, double y)
{
    TGeoObj::Init(list, true);
    X = x;
    Y = y;
}

pugi::xml_node TGPoint::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGeoObj::CreateObjNode(ListNode);
    pugi::xml_node pos = node.append_child("position");
    xml::SetAttrFloat(pos, "x", X);
    xml::SetAttrFloat(pos, "y", Y);
    return node;
}

void TGPoint::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGeoObj::CreateFromDomData(iObjList, DE);
    X = xml::AttrFloat(DE.child("position"), "x", 0.0);
    Y = xml::AttrFloat(DE.child("position"), "y", 0.0);
}

void TGPoint::UpdateParams() { SetStatusBits(gsDataValid, true); }

void TGLongLine::InitThrough(TGeoObjListe* list, TGeoObj* A, TGeoObj* B)
{
    TGeoObj::Init(list, true);
    BecomesChildOf(A);
    BecomesChildOf(B);
}

void TGLongLine::UpdateParams()
{
    // Exactly two parents are required before Parent[0] and Parent[1] are read; the loop stops at
    // the first one that is null or invalid.
    bool ok = Parent.Count() == 2;
    for (int i = 0; ok && i < 2; ++i)
        ok = Parent[i] != nullptr && Parent[i]->DataValid();
    SetStatusBits(gsDataValid, ok);
}

void RegisterFileTestClasses()
{
    GeoClassRegistry().Register<TGPoint>();
    GeoClassRegistry().Register<TGLongLine>();
    RegisterPlaceholderClasses();
    RegisterFileTexts();
    RegisterDrawingXmlTexts();
}

std::unique_ptr<TGeoObjListe> NewTestDrawing()
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 600, 400));
    D->InitScale(40.0, 40.0, TPoint(300, 200), TRect(0, 0, 600, 400));
    D->GroupList = std::make_unique<TGeoGroupList>();
    D->CreationProg = QStringLiteral("TARVIK Planora");
    D->CreationVers = QStringLiteral("3.8.0.0");
    D->CreationDate = QStringLiteral("2026-01-02T03:04:05");
    return D;
}

QByteArray Golden(const char* name, const QByteArray& current)
{
    return planora::test::ExpectGoldenBytes(QString::fromLatin1(name), current);
}

std::unique_ptr<TGeoObjListe> MakeDrawing(int points)
{
    RegisterFileTestClasses();
    std::unique_ptr<TGeoObjListe> D = NewTestDrawing();
    TGeoObj* prev = nullptr;
    for (int i = 0; i < points; ++i) {
        auto P = std::make_unique<TGPoint>();
        // x grows by 0.25 from -3.0 and y cycles through seven values from -1.5 to 1.5, so point 8
        // lies at (-1.0, -1.0).
        P->InitAt(D.get(), i * 0.25 - 3.0, (i % 7) * 0.5 - 1.5);
        if (i % 3 == 2)
            P->WriteShowsAlways(false);
        // The product is masked to 24 bits; point 2 gets 0x020406.
        P->WriteMyColour(static_cast<TColor>(i * 0x010203 & 0xFFFFFF));
        P->AddToGroup(i % 5 == 0 ? 1 : 0);
        TGeoObj* cur = D->AppendLoaded(std::move(P));
        if (prev) {
            auto L = std::make_unique<TGLongLine>();
            // Both ends are in the list before their line, so n points (n at least 1) give 2n - 1
            // objects: point, point, line, point, line and so on.
            L->InitThrough(D.get(), prev, cur);
            D->AppendLoaded(std::move(L));
        }
        prev = cur;
    }
    return D;
}

} // namespace filetest
