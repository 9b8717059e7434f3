// fuzz-entry: TermsInDrawings
// Writes a drawing from the input and reads it through the real reader, so that terms naming
// objects reach every object kind that holds one. The first line chooses which measurements the
// file holds beside the terms ("d": d(A;B), "w": the width of the angle alpha, "v": the angle
// w(B;C;D)); every further line is one object, a letter for its kind and then its term text:
//   T term object, G graph, P term point ("x|y"), L line at a given angle, C circle with a term
//   radius, M affinity by six terms ("a11|a12|a21|a22|a31|a32"), K exercise check (a condition),
//   S slider (its value), X text box bound to the object before it (its text).
// Each drawing stands on the points A, B, C, D, the segments g (A, B) and h (C, D) and the angle
// alpha (A, B, C); the objects are named T1, f1, P1, ... in their order, so that a term may name
// any of them, itself, or one further on. The stored seeds use every function of the term
// grammar that names objects (distance, angle, angle width, coordinates, the conditions, a
// graph's call). Each input must end in a result code, never in a crash or a hang; what was read
// has sound links and is recomputed and saved (FuzzI2GCheck.h), and the drawing saved right after
// reading reads back without losing an object and saves the same bytes again.
#include "FuzzEngine.h"
#include "FuzzEntries.h"
#include "FuzzI2GCheck.h"

#include <QDateTime>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace planora::fuzz {

namespace {

// Bounds that keep one input quick: objects and the length of one term.
constexpr int kMaxObjects = 16;
constexpr int kMaxTermLength = 400;

QByteArray Escaped(const QString& text)
{
    return text.left(kMaxTermLength).toHtmlEscaped().toUtf8();
}

QByteArray Num(int n) { return QByteArray::number(n); }

// The element of one object line; empty for a kind letter that names none. An element may name
// the object before it (a text box's owner) by its number.
QByteArray ObjectElement(QChar kind, const QString& text, int id, int ordinal)
{
    const QByteArray n = Num(ordinal);
    const QStringList parts = text.split(u'|');
    auto part = [&](int i) { return Escaped(parts.value(i, QStringLiteral("1"))); };
    switch (kind.unicode()) {
    case 'T':
        return "<Term id=\"" + Num(id) + "\" name=\"T" + n +
               "\" show_name=\"false\" show_term=\"true\" show_format=\"0\"><appearance shape=\"4\"/>"
               "<position x=\"-3\" y=\"4\" width=\"150\" height=\"33\"/><value term=\"" +
               part(0) + "\" comment=\"\"/></Term>";
    case 'G':
        return "<Graph id=\"" + Num(id) + "\" name=\"f" + n + "\" trace_status=\"3\" term=\"" + part(0) +
               "\"><appearance color=\"$000000FF\"/></Graph>";
    case 'P':
        return "<PointWDC id=\"" + Num(id) + "\" name=\"P" + n + "\"><position x=\"0\" y=\"0\" x_term=\"" + part(0) +
               "\" y_term=\"" + part(1) + "\"/></PointWDC>";
    case 'L':
        return "<LineWDD id=\"" + Num(id) + "\" name=\"l" + n +
               "\"><parents>1;2</parents><position x1=\"-2\" y1=\"0\" x2=\"2\" y2=\"0\"/><term>" + part(0) +
               "</term></LineWDD>";
    case 'C':
        return "<CircleWDR id=\"" + Num(id) + "\" name=\"k" + n +
               "\"><parents>3</parents><position x1=\"0\" y1=\"3\" x2=\"1\" y2=\"3\"/><radius r_term=\"" + part(0) +
               "\"/></CircleWDR>";
    case 'M':
        return "<AffineMapping id=\"" + Num(id) + "\" name=\"Abb" + n +
               "\" map_type=\"19\"><appearance visible=\"false\"/><parents>1</parents><matrix a11=\"" + part(0) +
               "\" a12=\"" + part(1) + "\" a21=\"" + part(2) + "\" a22=\"" + part(3) + "\" a31=\"" + part(4) +
               "\" a32=\"" + part(5) + "\"/></AffineMapping>";
    case 'K':
        // The condition is stored as an escaped line inside the attribute.
        return "<CheckControl id=\"" + Num(id) + "\" name=\"go" + n +
               "\"><appearance visible=\"false\"/><cc_data term=\"" +
               QString::fromUtf8(Escaped(text)).toHtmlEscaped().toUtf8() + "\" vars=\"\" hint=\"\"/></CheckControl>";
    case 'S':
        return "<Number id=\"" + Num(id) + "\" name=\"s" + n +
               "\"><position x=\"-3\" y=\"3\" width=\"250\" height=\"33\"/><value min=\"-10\" actual=\"" + part(0) +
               "\" max=\"10\" quant=\"0.1\" ani_step=\"0.1\"/></Number>";
    case 'X':
        return "<TextBox id=\"" + Num(id) + "\" name=\"tb" + n + "\"><parents>" + Num(id - 1) +
               "</parents><position x=\"1\" y=\"1\" width=\"1\" height=\"0.5\"/><text><![CDATA[" +
               Escaped(text).replace("]]>", "") + "]]></text></TextBox>";
    default:
        return {};
    }
}

QByteArray BaseObjects(const QString& measurements)
{
    QByteArray objs = "<Point id=\"1\" name=\"A\"><position x=\"-2\" y=\"0\"/></Point>"
                      "<Point id=\"2\" name=\"B\"><position x=\"2\" y=\"0\"/></Point>"
                      "<Point id=\"3\" name=\"C\"><position x=\"0\" y=\"3\"/></Point>"
                      "<Point id=\"4\" name=\"D\"><position x=\"1\" y=\"-1\"/></Point>"
                      "<Segment id=\"5\" name=\"g\"><parents>1;2</parents>"
                      "<position x1=\"-2\" y1=\"0\" x2=\"2\" y2=\"0\"/></Segment>"
                      "<Segment id=\"6\" name=\"h\"><parents>3;4</parents>"
                      "<position x1=\"0\" y1=\"3\" x2=\"1\" y2=\"-1\"/></Segment>"
                      "<Angle id=\"7\" name=\"alpha\"><parents>1;2;3</parents></Angle>";
    if (measurements.contains(u'd'))
        objs += "<MeasureDistance id=\"8\" name=\"d(A;B)\"><parents>1;2</parents>"
                "<position x=\"0\" y=\"0\" width=\"0.1\" height=\"0.1\"/><text><![CDATA[]]></text></MeasureDistance>";
    if (measurements.contains(u'w'))
        objs += "<MeasureAngle id=\"9\" name=\"w(A;B;C)\"><parents>7</parents>"
                "<position x=\"0\" y=\"0\" width=\"0.1\" height=\"0.1\"/><text><![CDATA[]]></text></MeasureAngle>";
    if (measurements.contains(u'v'))
        objs += "<Angle id=\"10\" name=\"beta\"><parents>2;3;4</parents></Angle>";
    return objs;
}

QByteArray DrawingFrom(const QString& recipe)
{
    const QStringList lines = recipe.split(u'\n');
    QByteArray objs = BaseObjects(lines.value(0));
    int id = 20;
    for (int i = 1; i < lines.size() && i <= kMaxObjects; ++i)
        if (!lines[i].isEmpty())
            objs += ObjectElement(lines[i][0], lines[i].mid(1), id++, i);
    return "<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"x\"><header><created prog_name=\"TARVIK Planora\" "
           "prog_version=\"3.8.0.0\"/><edited prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\"/></header>"
           "<windowdata><log_window xmin=\"-5\" xmax=\"5\" ymin=\"-4\" ymax=\"4\"/>"
           "<scr_window width=\"400\" height=\"320\"/></windowdata><objlist>" +
           objs + "</objlist></qv:drawing>";
}

} // namespace

int TermsInDrawings(const std::uint8_t* data, std::size_t size)
{
    StartEngineOnce();
    const QString recipe = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray written = DrawingFrom(recipe);
    // The save of what was read is the oracle: read back, it loses nothing and saves the same.
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    const auto readAndSave = [&](const QByteArray& bytes, std::unique_ptr<TGeoObjListe>& drawing, QByteArray& saved) {
        std::unique_ptr<TValTabData> valTab;
        const int code = ReadGeoData(bytes, drawing, valTab).Code();
        if (drawing && code <= 0)
            (void)BuildGeoFileBytes(*drawing, valTab.get(), false, 0, saved, now);
        return code;
    };
    QByteArray saved;
    int code = 0;
    // What was read is checked (and recomputed once more) as the Intergeo targets check theirs; the
    // read-back only reads and saves, with the update of its reading: every update may run to the
    // work bound.
    (void)CheckI2GRead([&](std::unique_ptr<TGeoObjListe>& drawing) {
        code = readAndSave(written, drawing, saved);
        return 0;
    });
    if (code > 0 || saved.isEmpty())
        return 0;
    QByteArray savedAgain;
    int again = 0;
    {
        ScriptedUiService ui;
        ui.SetFailureHandler([](const QString&) {});
        const UiServiceGuard guard(ui);
        // It reads over a drawing as the first read does, which lends it its window.
        auto drawing = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 600, 400));
        again = readAndSave(saved, drawing, savedAgain);
    }
    if (again != 0 || savedAgain != saved) {
        std::fprintf(stderr, "the save of a drawing read back %s (code %d):\n%s\n--- read back and saved:\n%s\n",
                     again != 0 ? "lost objects" : "differs", again, saved.constData(), savedAgain.constData());
        std::abort();
    }
    return 0;
}

} // namespace planora::fuzz
