#pragma once
// Measurements: live number labels on the drawing. TGDistLine shows the distance of two objects
// (points, straight lines, circles) and draws the measured segment dotted, interrupted by its
// label; TGAngleWidth shows the size of an angle and TGAreaSize the area of a region. Each is a
// text object whose text is its current value with the drawing's unit, follows its parents, is
// hit and dragged only by its label, and hands its value to other objects through GetValue. Its
// name is the term expression of the same value: "d(A;B)", "w(a)", "area(p)".
#include "model/GTextObj.h"

namespace planora {

// The kinds of a distance's parents (the numbers of the class groups).
inline constexpr int MeasureKindNone = 0;
inline constexpr int MeasureKindPoint = CG_POINT;
inline constexpr int MeasureKindLine = CG_STRAIGHT_LINE;
inline constexpr int MeasureKindCircle = CG_CIRCLE;

// Entries of the object descriptions (ObjInfoTexts).
inline constexpr int OI_MeasureDistance = 17;
inline constexpr int OI_MeasureAngle = 18;
inline constexpr int OI_MeasureArea = 97;

class TGDistLine : public TGTextObj {
    PLANORA_CLASS(TGDistLine, TGTextObj)

public:
    using TGTextObj::Init;
    // With both objects given they become the parents, the one whose class comes first in the
    // parent order first.
    void Init(TGeoObjListe* iObjList, TGeoObj* iObj1, TGeoObj* iObj2, bool iis_visible);

    // The kind of a possible parent: circle, straight line, point, or none.
    [[nodiscard]] static int MeasureKindOf(const TGeoObj* GO);

    void WriteMyColour(TColor Value) override;
    QString ReadName() const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void UpdateScreenCoords() override;
    void PrepareDrawing(bool Own) override;
    void DrawIt() override;
    void EraseIt() override;
    void DrawForOutput() override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void AfterLoading(bool FromXML) override;
    // The text record, then position, offset, screen box (oldest generation only), the kinds of
    // the parents and the seven values of the measured line and label.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    void SaveState() override;
    void RestoreState() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    double Dist(double xm, double ym) override;
    double GetValue(int selector) const override;
    QString GetInfo() const override;
    void MoveToMouse() override;
    void InitMoving(int xm, int ym) override;
    void SetNewRelativPos() override;

    // The text pasted into a formatted-text edit for this measurement.
    [[nodiscard]] virtual QString InsertMeasureText() const;
    void InsertMeasureInto(TMeasureTarget& Target) const override;
    [[nodiscard]] const QString& LabelText() const noexcept { return _pu; }

    double _xm = 0.0, _ym = 0.0;
    double _xn = 0.0, _yn = 0.0;
    double _xs1 = 0.0, _ys1 = 0.0, _xs2 = 0.0, _ys2 = 0.0;
    QString _pu;
    bool _valid1 = false, _valid2 = false;
    double value = 0.0;
    double X1 = 0.0, Y1 = 0.0, X2 = 0.0, Y2 = 0.0;
    double dx = 0.0, dy = 0.0;
    int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    int TypComp[2] = {0, 0};

protected:
    [[nodiscard]] bool PassesMarkTo(const TGeoObj& c) const override;
    // The creation body every measurement shares: the text object, the measurement style.
    void InitMeasurement(TGeoObjListe* iObjList, bool iis_visible);
    // The end points of the measured segment from the two parents; false when the configuration
    // has no distance.
    bool ComputeEndPoints();
    // The label box centred on (cx, cy) for the text _pu in the measurement font.
    void PlaceLabelBox(double cx, double cy);
    // The text _pu at the top-left of the box, and the box outline when measures are framed.
    void DrawLabel();
    // The point where the line from the box centre towards (ox, oy) leaves the box.
    void BorderPointTowards(double ox, double oy, double& bx, double& by) const;
    void SetTypCompFromParents();
    // The drawing's start font scaled to the output.
    [[nodiscard]] TFont MeasureFont() const;

private:
    // The parts of the measured segment outside the label box, or the whole segment and a
    // connector to the box when it does not cross it; placeConnector moves the connector's end.
    void DrawSegmentParts(int penStyle, bool placeConnector);
};

class TGAngleWidth : public TGDistLine {
    PLANORA_CLASS(TGAngleWidth, TGDistLine)

public:
    using TGDistLine::Init;
    // iObj is the angle, the only parent.
    void Init(TGeoObjListe* iObjList, TGeoObj* iObj, bool iis_visible);

    QString ReadName() const override;
    void UpdateScreenCoords() override;
    void DrawIt() override;
    void EraseIt() override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    QString GetFormattedName() const override;
    QString GetInfo() const override;
    void MoveToMouse() override;
    void InitMoving(int xm, int ym) override;

    // "w(" + the angle's label text or Symbol-safe name + ")".
    QString InsertMeasureText() const override;

protected:
    // The label text of GO, or its name made safe for the Symbol font.
    [[nodiscard]] static QString LabelOrSymbolName(const TGeoObj* GO);
    // The label text of the value (angle: degrees with the angle unit).
    [[nodiscard]] virtual QString ValueText() const;
    // Anchor (X, Y) and value from the parent; false when it has none.
    virtual bool ComputeAnchor();
    // The connector from the anchor to the box, when the anchor lies outside the box.
    bool ConnectorEnd(double& bx, double& by) const;
};

class TGAreaSize : public TGAngleWidth {
    PLANORA_CLASS(TGAreaSize, TGAngleWidth)

public:
    using TGAngleWidth::Init;

    QString ReadName() const override;
    QString GetFormattedName() const override;
    QString GetInfo() const override;
    QString InsertMeasureText() const override;

protected:
    QString ValueText() const override;
    bool ComputeAnchor() override;
};

// Registers the three measurement classes, their texts and the hidden measurements the term
// engine inserts for d( ) and w( ).
void RegisterMeasurementClasses();
// Registers the measurements' texts (idempotent).
void RegisterMeasurementTexts();

} // namespace planora
