#pragma once
// Small drawing classes for the file tests: a free point that stores its position in its element
// (the way every class adds its own attributes) and a line through two points.
#include "model/GParentObj.h"
#include "model/GeoObjListe.h"

namespace filetest {

using namespace planora;

class TGPoint : public TGParentObj {
    PLANORA_CLASS(TGPoint, TGParentObj)
public:
    void InitAt(TGeoObjListe* list, double x, double y);
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void UpdateParams() override;
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    bool IsNearMouse() override { return false; }
    double Dist(double, double) override { return 1e10; }
    void LoadContextMenuEntriesInto(TPopupMenu&) override {}
    QString GetInfo() const override { return QStringLiteral("?"); }
    QString GetDefaultName() override { return GetUniqueName(QStringLiteral("P")); }
    double ReadAniValue() const override { return X; }
    void WriteAniValue(double V) override { X = V; }
    void SetAniParams(double, double, double, double vstep) override { FAniStep = vstep; }
};

// Valid exactly when it has two valid parents.
class TGLongLine : public TGParentObj {
    PLANORA_CLASS(TGLongLine, TGParentObj)
public:
    void InitThrough(TGeoObjListe* list, TGeoObj* A, TGeoObj* B);
    void UpdateParams() override;
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    bool IsNearMouse() override { return false; }
    double Dist(double, double) override { return 1e10; }
    void LoadContextMenuEntriesInto(TPopupMenu&) override {}
    QString GetInfo() const override { return QStringLiteral("?"); }
    QString GetDefaultName() override { return GetUniqueName(QStringLiteral("g")); }
    double ReadAniValue() const override { return 0.0; }
    void WriteAniValue(double) override {}
    void SetAniParams(double, double, double, double) override {}
    bool CanControlAnimation() const override { return false; }
};

// Registers the test classes, the placeholder and the texts (idempotent).
void RegisterFileTestClasses();

// An empty drawing of this program's version 3.8.0.0, with a group list, on a 600 x 400 window
// at 40 pixels per cm; whatever classes are registered.
std::unique_ptr<TGeoObjListe> NewTestDrawing();

// NewTestDrawing with the test classes registered and n points (every third one hidden, in
// groups, coloured) and a line through each pair of neighbours.
std::unique_ptr<TGeoObjListe> MakeDrawing(int points);

// The golden file of that name, checked against current (the one golden policy of
// support_main/Golden.h); returns its bytes.
QByteArray Golden(const char* name, const QByteArray& current);

} // namespace filetest
