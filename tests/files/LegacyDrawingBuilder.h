#pragma once
// A test-side writer of drawings of the two old binary generations, record by record.
#include "platform/Canvas.h"
#include "platform/LegacyStream.h"
#include "platform/Settings.h"
#include "support/LegacyRecords.h"
#include "math/TermNode.h"
#include "math/TermTree.h"
#include "model/GeoConstants.h"

#include <QByteArray>
#include <QString>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

namespace legacytest {

using namespace planora;

// One object of a test drawing: class, number, parents, screen position (points) or the line's
// two points (axes).
struct Obj {
    const char* cls;
    int num;
    std::vector<int> parents;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    std::vector<int> children = {};
    int shape = 0;
    // The class's own part of an oldest-generation record; when given, it stands in place of the
    // point or line part above.
    QByteArray body = {};
    // The same for a second-generation record.
    std::function<void(TValueWriter&)> body32 = {};
    // The stored name; "O" and the number when empty.
    QString name = {};
};

inline QString NameOf(const Obj& o) { return o.name.isEmpty() ? QStringLiteral("O%1").arg(o.num) : o.name; }

inline bool IsLine(const Obj& o) { return std::strcmp(o.cls, "TGAxis") == 0 || std::strcmp(o.cls, "TGLot") == 0; }
inline bool IsPolygon(const Obj& o) { return std::strcmp(o.cls, "TGPolygon") == 0; }

// The type ids of the oldest generation for the classes used here.
inline int TypeId(const char* cls)
{
    static const std::pair<const char*, int> ids[] = {{"TGPoint", 153}, {"TGOrigin", 182}, {"TGAxis", 183},
                                                      {"TGaugePoint", 184},
                                                      {"TGDoublePt", 156}, {"TGSecondPt", 157}, {"TGShortLine", 159},
                                                      {"TGCircle", 165}, {"TGAngle", 167}, {"TGDistLine", 180},
                                                      {"TGAngleWidth", 181}, {"TGXCircle", 186}, {"TGXLine", 187}};
    for (const auto& [name, id] : ids)
        if (std::strcmp(name, cls) == 0)
            return id;
    return 169;
}

// The coordinate system at screen (300, 200), 40 pixels per unit, then the given objects.
inline std::vector<Obj> WithCoordSys(std::vector<Obj> more)
{
    std::vector<Obj> objs = {
        {"TGOrigin", 1, {}, 300, 200},
        {"TGAxis", 2, {1}, 300, 200, 340, 200},
        {"TGAxis", 3, {1}, 300, 200, 300, 160},
        {"TGaugePoint", 4, {2}, 340, 200},
        {"TGaugePoint", 5, {3}, 300, 160},
    };
    objs.insert(objs.end(), more.begin(), more.end());
    return objs;
}

// A unit point belongs to the axis that is its parent: 1 the x axis (object 2), 2 the y axis.
inline int UnitPointAxis(const Obj& o) { return o.parents.size() == 1 && o.parents[0] == 2 ? 1 : 2; }

// What the origin and the unit points add to the point's record: the origin four skipped
// values and its grid kind, a unit point its axis.
inline void CoordSysPart1(TLegacyWriter& w, const Obj& o)
{
    if (std::strcmp(o.cls, "TGOrigin") == 0) {
        for (int i = 0; i < 4; ++i)
            w.WriteDouble(0.0);
        w.WriteI16(0);
    } else if (std::strcmp(o.cls, "TGaugePoint") == 0) {
        w.WriteI16(std::int16_t(UnitPointAxis(o)));
    }
}

// The second generation: the origin the background picture's corners and its grid kind, a unit
// point its axis.
inline void CoordSysPart32(TValueWriter& w, const Obj& o)
{
    if (std::strcmp(o.cls, "TGOrigin") == 0) {
        for (int i = 0; i < 4; ++i)
            w.WriteFloat(0.0);
        w.WriteInteger(0);
    } else if (std::strcmp(o.cls, "TGaugePoint") == 0) {
        w.WriteInteger(UnitPointAxis(o));
    }
}

inline void Header(TLegacyWriter& w, const char* head) { WriteStreamStr(w, QString::fromLatin1(head)); }

inline void NumberList(TLegacyWriter& w, const std::vector<int>& nums)
{
    w.WriteI16(TagObjectList);
    w.WriteI16(std::int16_t(nums.size()));
    w.WriteI16(0);
    w.WriteI16(0);
    for (int n : nums) {
        w.WriteI16(TagObjectNumber);
        w.WriteI16(std::int16_t(n));
    }
}

inline void Record1(TLegacyWriter& w, const Obj& o, int typeId)
{
    w.WriteI16(std::int16_t(typeId));
    w.WriteI16(std::int16_t(o.num));
    w.WriteI16(0);
    WriteStreamStr(w, NameOf(o));
    for (int v : {1, 0, 1, 0, 0, 0})   // colour index, pen, width, three shapes
        w.WriteI16(std::int16_t(v));
    w.WriteU16(0x3200);
    for (int i = 0; i < 3; ++i)
        w.WriteI16(std::int16_t(i < int(o.parents.size()) ? o.parents[size_t(i)] : 0));
    NumberList(w, o.children);
    w.WriteDouble(0.0);
    if (!o.body.isEmpty()) {
        w.WriteBytes(o.body);
        return;
    }
    w.WriteDouble(o.x);
    w.WriteDouble(o.y);
    if (IsLine(o)) {
        w.WriteDouble(o.x2);
        w.WriteDouble(o.y2);
        w.WriteDouble(o.x2 - o.x);
        w.WriteDouble(o.y2 - o.y);
    } else {
        NumberList(w, {});
        CoordSysPart1(w, o);
    }
}

// A term stored behind a drawing: its comment (generation 2), stored status, source, no tree.
struct StoredTerm {
    QString comment;
    int status;
    QString source;
};

// A generation-1 file; penList adds the optional pen and brush lists before the drawing.
inline QByteArray Gen1(const char* head, const std::vector<Obj>& objs, bool penList = false, int badTypeAt = -1,
                const std::vector<StoredTerm>& terms = {})
{
    TLegacyWriter w;
    Header(w, head);
    if (penList) {
        w.WriteI16(147);
        for (int v : {0, 0, 0})   // an empty pen list
            w.WriteI16(std::int16_t(v));
        w.WriteI16(148);
        for (int v : {0, 0, 0})
            w.WriteI16(std::int16_t(v));
    }
    w.WriteI16(149);
    w.WriteI16(100);
    for (int v : {0, 0, 0, 0, 0})
        w.WriteI16(std::int16_t(v));
    w.WriteI16(std::int16_t(objs.size()));
    w.WriteI16(0);
    w.WriteI16(0);
    for (size_t i = 0; i < objs.size(); ++i)
        Record1(w, objs[i], int(i) == badTypeAt ? 169 : TypeId(objs[i].cls));
    if (QString::fromLatin1(head) >= QLatin1String("TARVIK 1.4"))   // the writer's screen scale
        w.WriteDouble(40.0);
    for (const StoredTerm& t : terms) {
        // The oldest term form: type code, status byte, a short string of 255 characters, no tree.
        w.WriteI16(140);
        w.WriteU8(std::uint8_t(t.status));
        const QByteArray text = t.source.toLatin1();
        w.WriteU8(std::uint8_t(text.size()));
        w.WriteBytes(text + QByteArray(255 - text.size(), '\0'));
        w.WriteI16(0);
    }
    return w.Data();
}

inline void Record32(TValueWriter& w, const Obj& o)
{
    w.WriteString(QString::fromLatin1(o.cls));
    w.WriteInteger(o.num);
    w.WriteString(NameOf(o));
    for (int v : {0x0000FF, 0, 1, o.shape, 0x3200})   // colour, pen, width, shape, status
        w.WriteInteger(v);
    for (const std::vector<int>* list : {&o.parents, &o.children}) {
        w.WriteListBegin();
        for (int p : *list)
            w.WriteInteger(p);
        w.WriteListEnd();
    }
    w.WriteFloat(0.0);
    w.WriteFloat(0.0);
    w.WriteInteger(0);
    w.WriteInteger(1);
    if (o.body32) {
        o.body32(w);
        return;
    }
    if (IsPolygon(o)) {
        w.WriteInteger(bsBDiagonal);   // brush
        w.WriteListBegin();            // the stored screen points
        w.WriteListEnd();
        return;
    }
    w.WriteFloat(o.x);
    w.WriteFloat(o.y);
    if (IsLine(o)) {
        w.WriteFloat(o.x2);
        w.WriteFloat(o.y2);
        if (std::strcmp(o.cls, "TGAxis") == 0) {   // a base line's own direction
            w.WriteFloat(o.x2 - o.x);
            w.WriteFloat(o.y2 - o.y);
        }
    } else {
        w.WriteFloat(0.0);   // bound parameter
        w.WriteListBegin();
        w.WriteListEnd();
        CoordSysPart32(w, o);
    }
}

struct Gen2Opts {
    int owner = 0;
    QString copyright;
    double scale = 40.0;
    bool trailer = true;
    std::vector<StoredTerm> terms = {};
};

inline QByteArray Gen2(const char* head, const std::vector<Obj>& objs, const Gen2Opts& o = {})
{
    TLegacyWriter bytes;
    Header(bytes, head);
    TValueWriter w(bytes);
    w.WriteInteger(o.owner == 0 ? 0 : std::int64_t(std::uint32_t(o.owner) ^ SignCodeMask));
    if (o.owner != 0)
        w.WriteString(o.copyright);
    w.WriteInteger(100);
    w.WriteInteger(0xFFFFFF);
    w.WriteListBegin();
    for (const Obj& obj : objs)
        Record32(w, obj);
    w.WriteListEnd();
    w.WriteFloat(o.scale);
    for (const StoredTerm& t : o.terms) {
        w.WriteString(t.comment);
        w.WriteInteger(t.status);
        w.WriteString(t.source);
        w.WriteBoolean(false);
    }
    if (o.trailer) {
        w.WriteString(QStringLiteral("mm"));
        w.WriteString(QStringLiteral("rad"));
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("cmd"));
    }
    return bytes.Data();
}

// ---- class parts of the oldest generation, each following the common record

inline QByteArray Body1(const std::function<void(TLegacyWriter&)>& write)
{
    TLegacyWriter w;
    write(w);
    return w.Data();
}

inline void Doubles(TLegacyWriter& w, std::initializer_list<double> values)
{
    for (double v : values)
        w.WriteDouble(v);
}

// A point at the screen position (x, y), without friends.
inline QByteArray PointBody1(double x, double y)
{
    return Body1([&](TLegacyWriter& w) {
        Doubles(w, {x, y});
        NumberList(w, {});
    });
}

// A double point: the first position, the second and the second's status.
inline QByteArray DoublePtBody1(double x, double y, double x2, double y2)
{
    return Body1([&](TLegacyWriter& w) {
        w.WriteBytes(PointBody1(x, y));
        Doubles(w, {x2, y2});
        w.WriteU16(0x3200);
    });
}

// Segments and long lines: their two points.
inline QByteArray LineBody1(double x1, double y1, double x2, double y2)
{
    return Body1([&](TLegacyWriter& w) { Doubles(w, {x1, y1, x2, y2}); });
}

inline QByteArray CircleBody1(double cx, double cy, double r)
{
    return Body1([&](TLegacyWriter& w) { Doubles(w, {cx, cy, cx + r, cy, r}); });
}

// A distance or angle measurement between two points: its anchored place, the two kinds and
// the stored value with its end points and offset.
inline QByteArray MeasurementBody1()
{
    return Body1([&](TLegacyWriter& w) {
        Doubles(w, {0, 0, 0, 0});
        for (int v : {0, 0, 40, 16, CG_POINT, CG_POINT})
            w.WriteI16(std::int16_t(v));
        Doubles(w, {0, 0, 0, 0, 0, 0, 0});
    });
}

inline QByteArray AngleBody1()
{
    return Body1([&](TLegacyWriter& w) {
        Doubles(w, {0, 0, 0, 0, 0, 0, 0, 0, 0.8});
        w.WriteU8(0);
    });
}

// A term in the oldest form: status byte, a short string of 255 characters, then the tree, each
// node announced by tag 141 (an absent child by 0) and stored as token and its 8 raw bytes.
inline void OldestTermNode(TLegacyWriter& w, const TKnoten* n)
{
    if (n == nullptr) {
        w.WriteI16(0);
        return;
    }
    w.WriteI16(141);
    w.WriteU8(n->token);
    for (int i = 0; i < 8; ++i)
        w.WriteU8(std::uint8_t(n->bits >> (8 * i)));
    OldestTermNode(w, n->left_ch);
    OldestTermNode(w, n->right_ch);
}

inline void OldestTerm(TLegacyWriter& w, int status, const QString& source, const TKnoten* tree)
{
    w.WriteU8(std::uint8_t(status));
    const QByteArray text = source.toLatin1();
    w.WriteU8(std::uint8_t(text.size()));
    w.WriteBytes(text + QByteArray(255 - text.size(), '\0'));
    OldestTermNode(w, tree);
}

// A circle about (cx, cy) or a line at an angle through (x, y), with its term record (type code
// 140, then the term).
inline QByteArray TermCircleBody1(double cx, double cy, double r, const QString& source, const TKnoten* tree)
{
    return Body1([&](TLegacyWriter& w) {
        w.WriteBytes(CircleBody1(cx, cy, r));
        w.WriteI16(140);
        OldestTerm(w, tbOkay, source, tree);
    });
}

inline QByteArray TermLineBody1(double x, double y, double angle, const QString& source, const TKnoten* tree)
{
    return Body1([&](TLegacyWriter& w) {
        Doubles(w, {x, y, x + 40, y, angle});
        w.WriteI16(140);
        OldestTerm(w, tbOkay, source, tree);
    });
}

// An object of the oldest generation given by its class part.
inline Obj With1(const char* cls, int num, std::vector<int> parents, QByteArray body)
{
    Obj o{cls, num, std::move(parents)};
    o.body = std::move(body);
    return o;
}

// ---- class parts of the second generation

inline std::function<void(TValueWriter&)> PointBody32(double x, double y)
{
    return [=](TValueWriter& w) {
        w.WriteFloat(x);
        w.WriteFloat(y);
        w.WriteFloat(0.0);   // bound parameter
        w.WriteListBegin();  // friends
        w.WriteListEnd();
    };
}

inline std::function<void(TValueWriter&)> DoublePtBody32(double x, double y, double x2, double y2)
{
    return [=](TValueWriter& w) {
        PointBody32(x, y)(w);
        w.WriteFloat(x2);
        w.WriteFloat(y2);
        w.WriteInteger(0x3200);
    };
}

inline std::function<void(TValueWriter&)> CircleBody32(double cx, double cy, double r)
{
    return [=](TValueWriter& w) {
        for (double v : {cx, cy, cx + r, cy, r})
            w.WriteFloat(v);
    };
}

inline Obj With32(const char* cls, int num, std::vector<int> parents, std::function<void(TValueWriter&)> body)
{
    Obj o{cls, num, std::move(parents)};
    o.body32 = std::move(body);
    return o;
}

} // namespace legacytest
