#pragma once
// A test-side writer of macro files of the two old binary forms, step by step.
#include "LegacyDrawingBuilder.h"

#include <array>
#include <optional>

namespace legacymacro {

using namespace planora;

// A node of a term tree in the oldest form: token, value and the two children.
struct TermNode {
    std::uint8_t token;
    double value;
    const TermNode* left = nullptr;
    const TermNode* right = nullptr;
};

inline void WriteTree(TLegacyWriter& w, const TermNode* n)
{
    if (n == nullptr) {
        w.WriteU16(0);   // no child
        return;
    }
    w.WriteU16(141);
    w.WriteU8(n->token);
    w.WriteDouble(n->value);
    WriteTree(w, n->left);
    WriteTree(w, n->right);
}

// A term of the oldest form: type code 140, status byte, a short string of 255 characters, tree.
inline void WriteOldTerm(TLegacyWriter& w, const QString& source, const TermNode* tree, int status = 3)
{
    w.WriteI16(140);
    w.WriteU8(std::uint8_t(status));
    const QByteArray text = source.toLatin1();
    w.WriteU8(std::uint8_t(text.size()));
    w.WriteBytes(text + QByteArray(255 - text.size(), '\0'));
    WriteTree(w, tree);
}

// One step of the oldest form; value and term are written only for the codes that carry them.
struct OldStep {
    int num;
    int type;
    int code;
    std::array<int, 3> parents = {};
    double value = 0.0;
    const TermNode* term = nullptr;
    int tag = 146;
};

inline void WriteOldStep(TLegacyWriter& w, const OldStep& s)
{
    for (int v : {s.tag, s.num, 0, s.type, s.code, s.parents[0], s.parents[1], s.parents[2]})
        w.WriteI16(std::int16_t(v));
    if (s.code == 37 || s.code == 38 || s.code == 42)
        w.WriteDouble(s.value);
    if (s.code == 43 || s.code == 48)
        WriteOldTerm(w, QStringLiteral("x(B)"), s.term);
}

struct OldMakroOpts {
    const char* head = "TARVIK 1.5";
    int tag = 145;
    std::optional<int> count = {};   // the stored step count; none: the number of steps
    int status = 0;
};

inline QByteArray OldMakroFile(const std::vector<OldStep>& steps, const OldMakroOpts& o = {})
{
    TLegacyWriter w;
    legacytest::Header(w, o.head);
    w.WriteI16(std::int16_t(o.tag));
    WriteStreamStr(w, QStringLiteral("Alter Kreis"));
    WriteStreamStr(w, QStringLiteral("Hilfe zum Makro"));
    for (int v : {0, o.status, o.count.value_or(int(steps.size())), 0, 0})
        w.WriteI16(std::int16_t(v));
    for (const OldStep& s : steps)
        WriteOldStep(w, s);
    return w.Data();
}

// One step of the component stream: number, type and the prototype's record (class name first);
// a double point's record adds its second point and status.
struct Step32 {
    int type;
    legacytest::Obj proto;
};

inline void WriteStep32(TValueWriter& w, const Step32& s)
{
    w.WriteInteger(s.proto.num);
    w.WriteInteger(s.type);
    legacytest::Record32(w, s.proto);
    if (std::strcmp(s.proto.cls, "TGDoublePt") == 0) {
        w.WriteFloat(s.proto.x2);
        w.WriteFloat(s.proto.y2);
        w.WriteInteger(0x3200);
    }
}

inline QByteArray MakroFile32(const std::vector<Step32>& steps, const char* className = "TMakro",
                              const char* head = "TARVIK 2.5")
{
    TLegacyWriter bytes;
    legacytest::Header(bytes, head);
    TValueWriter w(bytes);
    w.WriteString(QString::fromLatin1(className));
    w.WriteString(QStringLiteral("Mitte"));
    w.WriteString(QStringLiteral("Die Mitte\r\nzweier Punkte"));
    w.WriteInteger(0);
    w.WriteListBegin();
    for (const Step32& s : steps)
        WriteStep32(w, s);
    w.WriteListEnd();
    return bytes.Data();
}

} // namespace legacymacro
