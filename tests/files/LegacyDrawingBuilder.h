#pragma once
// A test-side writer of drawings of the two old binary generations, record by record.
#include "platform/Canvas.h"
#include "platform/LegacyStream.h"
#include "platform/Settings.h"
#include "support/LegacyRecords.h"

#include <QByteArray>
#include <QString>
#include <cstring>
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
};

inline bool IsLine(const Obj& o) { return std::strcmp(o.cls, "TGAxis") == 0 || std::strcmp(o.cls, "TGLot") == 0; }
inline bool IsPolygon(const Obj& o) { return std::strcmp(o.cls, "TGPolygon") == 0; }

// The type ids of the oldest generation for the classes used here.
inline int TypeId(const char* cls)
{
    static const std::pair<const char*, int> ids[] = {{"TGPoint", 153}, {"TGOrigin", 182}, {"TGAxis", 183},
                                                      {"TGaugePoint", 184}};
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
    WriteStreamStr(w, QStringLiteral("O%1").arg(o.num));
    for (int v : {1, 0, 1, 0, 0, 0})   // colour index, pen, width, three shapes
        w.WriteI16(std::int16_t(v));
    w.WriteU16(0x3200);
    for (int i = 0; i < 3; ++i)
        w.WriteI16(std::int16_t(i < int(o.parents.size()) ? o.parents[size_t(i)] : 0));
    NumberList(w, o.children);
    w.WriteDouble(0.0);
    w.WriteDouble(o.x);
    w.WriteDouble(o.y);
    if (IsLine(o)) {
        w.WriteDouble(o.x2);
        w.WriteDouble(o.y2);
        w.WriteDouble(o.x2 - o.x);
        w.WriteDouble(o.y2 - o.y);
    } else {
        NumberList(w, {});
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
    w.WriteString(QStringLiteral("O%1").arg(o.num));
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

} // namespace legacytest
