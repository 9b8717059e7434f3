#pragma once
// Plain drawings of our own format written element by element, for the tests and benchmarks that
// read them: the document around the objects, points, and the locus, graph and term drawings of the
// scaling checks.
#include <QByteArray>
#include <QString>

#include <functional>

namespace drawingxml {

// A window of 400 x 300 pixels showing -4..4 by -3..3.
inline constexpr const char* kSmallWindow =
    R"(<log_window xmin="-4" xmax="4" ymin="-3" ymax="3"/><scr_window width="400" height="300"/>)";

inline QByteArray DrawingDoc(const QByteArray& objects, const QByteArray& window = kSmallWindow)
{
    return "<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"x\"><header><created prog_name=\"TARVIK Planora\" "
           "prog_version=\"3.8.0.0\"/><edited prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\"/></header>"
           "<windowdata>" +
           window + "</windowdata><objlist>" + objects + "</objlist></qv:drawing>";
}

// A term object showing its term t (escaped here).
inline QByteArray TermXml(int id, const char* name, const QString& t)
{
    return "<Term id=\"" + QByteArray::number(id) + "\" name=\"" + name +
           "\" show_name=\"false\" show_term=\"true\" show_format=\"0\"><position x=\"-3\" y=\"2\" width=\"150\" "
           "height=\"33\"/><value term=\"" +
           t.toHtmlEscaped().toUtf8() + "\" comment=\"\"/></Term>";
}

inline QByteArray PointXml(int id, double x, double y, const QByteArray& parents = {}, const char* kind = "Point")
{
    QByteArray e = "<" + QByteArray(kind) + " id=\"" + QByteArray::number(id) + "\">";
    if (!parents.isEmpty())
        e += "<parents>" + parents + "</parents>";
    return e + "<position x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) + "\"/></" + kind + ">";
}

// Five points in place of the coordinate system, a driver D (id 9) on a segment, and then what
// body adds (ids from 10).
inline QByteArray DriverAndThen(const std::function<void(QByteArray&)>& body)
{
    QByteArray objs;
    for (int id = 1; id <= 5; ++id)
        objs += PointXml(id, 0, 0);
    objs += PointXml(6, -1, -1) + PointXml(7, 1, -1);
    objs += "<Segment id=\"8\"><parents>6;7</parents><position x1=\"-1\" y1=\"-1\" x2=\"1\" y2=\"-1\"/></Segment>";
    objs += PointXml(9, 0.5, -1, "8");
    body(objs);
    return objs;
}

// A recorded dynamic locus of generator, driven by D.
inline QByteArray LocusXml(int id, int generator)
{
    return "<Trace id=\"" + QByteArray::number(id) + "\" trace_status=\"3\"><parents>9;" + QByteArray::number(generator) +
           "</parents><points>0;0;0 0.5;0.5;0.5 1;1;1</points></Trace>";
}

// n loci behind D, each of the midpoint of D and a point of its own: 9 + 3n objects.
inline QByteArray ManyLoci(int n)
{
    return DriverAndThen([n](QByteArray& objs) {
        for (int i = 0; i < n; ++i) {
            const int id = 10 + 3 * i;
            objs += PointXml(id, 0, 2 + 0.001 * i) + PointXml(id + 1, 0, 0, "9;" + QByteArray::number(id), "MidPoint");
            objs += LocusXml(id + 2, id + 1);
        }
    });
}

// A chain of n midpoints from D, each of the last one and the point 10, and a locus of its end:
// 11 + n objects, the locus last.
inline QByteArray ChainWithLocus(int n)
{
    return DriverAndThen([n](QByteArray& objs) {
        objs += PointXml(10, 0, 2);
        int last = 9;
        for (int i = 0; i < n; ++i) {
            objs += PointXml(11 + i, 0, 0, QByteArray::number(last) + ";10", "MidPoint");
            last = 11 + i;
        }
        objs += LocusXml(11 + n, last);
    });
}

// Five points in place of the coordinate system, n named points P1 .. Pn (ids 10 ..), and then n
// objects, each naming points: graphs gi(x) = x(Pi) * sin(x) + y(P1), and, for terms, term objects
// Ti = x(Pi) + y(P(i - 1)). Every name a term holds stands for one object.
inline QByteArray NamingDrawing(int n, bool terms)
{
    QByteArray objs;
    for (int id = 1; id <= 5; ++id)
        objs += PointXml(id, 0, 0);
    for (int i = 1; i <= n; ++i)
        objs += "<Point id=\"" + QByteArray::number(9 + i) + "\" name=\"P" + QByteArray::number(i) +
                "\"><position x=\"" + QByteArray::number(i % 7) + "\" y=\"1\"/></Point>";
    const int first = 10 + n;
    for (int i = 1; i <= n; ++i) {
        const QByteArray k = QByteArray::number(i), id = QByteArray::number(first + i);
        if (terms)
            objs += "<Term id=\"" + id + "\" name=\"T" + k +
                    "\" show_name=\"false\" show_term=\"true\" show_format=\"0\"><position x=\"-7\" y=\"4.5\" "
                    "width=\"150\" height=\"33\"/><value term=\"x(P" + k + ")+y(P" + QByteArray::number(i > 1 ? i - 1 : 1) +
                    ")\" comment=\"c\"/></Term>";
        else
            objs += "<Graph id=\"" + id + "\" name=\"g" + k + "\" trace_status=\"3\" term=\"x(P" + k +
                    ")*sin(x)+y(P1)\"/>";
    }
    return DrawingDoc(objs);
}

// graphs graphs of depth nested sines, the k-th k*sin(sin(...sin(5*x)...)), with five points before them.
inline QByteArray NestedSinesDrawing(int graphs, int depth)
{
    QByteArray objs;
    for (int id = 1; id <= 5; ++id)
        objs += PointXml(id, 0, 0);
    QByteArray term = "5*x";
    for (int k = 0; k < depth; ++k)
        term = "sin(" + term + ")";
    for (int g = 1; g <= graphs; ++g)
        objs += "<Graph id=\"" + QByteArray::number(9 + g) + "\" name=\"g" + QByteArray::number(g) +
                "\" trace_status=\"3\" term=\"" + QByteArray::number(g) + "*" + term + "\"/>";
    return DrawingDoc(objs);
}

} // namespace drawingxml
