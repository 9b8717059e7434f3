// Reading Intergeo archives.
#include "files/IntergeoImport.h"

#include "constructions/GConic.h"
#include "constructions/GDoubleIntersection.h"
#include "constructions/GLocLine.h"
#include "files/FileIO.h"
#include "math/MathBasics.h"
#include "model/GeoObjListeI2G.h"
#include "platform/DebugLog.h"
#include "platform/LongWork.h"
#include "platform/NumberText.h"
#include "platform/SafeFile.h"
#include "platform/ZipArchive.h"
#include "primitives/GCircle.h"
#include "primitives/GCircle3P.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"

#include <array>
#include <cmath>
#include <cstring>
#include <complex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace planora {

namespace {

using Complex = std::complex<double>;

// Coordinate kinds of an element sketch.
enum CoordKind { coNone = 0, coEuclidean = 1, coHomogeneous = 2, coPolar = 3, coMatrix = 4 };

// One element of the file as read, before there is an object for it. ReadSketch fills it,
// ReadElements keeps it only when Valid() holds, and Record sets build once an object stands for
// its id. The values are complex because the file may give them so; whether they are real enough
// is decided when they are used.
struct TObjSketch {
    QString FId;
    QString FType;
    int coCnt = 0;
    int coTyp = coNone;
    std::vector<Complex> coord;
    bool build = false;

    // Needs a known element name and usable coordinates. A locus passes without coordinates,
    // because ReadSketch starts it with a kind other than coNone.
    [[nodiscard]] bool Valid() const { return coTyp >= 1 && !FType.isEmpty(); }
    // An index past the stored values reads as 0, so callers can ask for three or nine values
    // without looking at the count. The imaginary part is dropped.
    [[nodiscard]] double Real(int i) const { return i < static_cast<int>(coord.size()) ? coord[i].real() : 0.0; }
};

struct NamePair {
    const char* xml;
    const char* cls;
};

// The class names are keys compared as text in MakeFree and BuildPoint. MakeFree can make a free
// object for TGPoint, TGStraightLine, TGCircle and TGConic; the other classes here get a sketch,
// but their objects have to come from a constraint.
constexpr NamePair kElementClasses[] = {
    {"point", "TGPoint"},         {"line", "TGStraightLine"}, {"line_segment", "TGShortLine"},
    {"directed_line_segment", "TGShortLine"}, {"ray", "TGHalfLine"}, {"vector", "TGVector"},
    {"circle", "TGCircle"},       {"conic", "TGConic"},       {"locus", "TGLocLine"},
};

// An empty class: the constraint is known but has no object here. The last row is the name that
// earlier exports of this program wrote.
constexpr NamePair kConstraintClasses[] = {
    {"free_point", "TGPoint"},
    {"free_line", ""},
    {"point_on_line", "TGPoint"},
    {"point_on_line_segment", "TGPoint"},
    {"point_on_circle", "TGPoint"},
    {"line_through_point", ""},
    {"line_through_two_points", "TGLongLine"},
    {"line_angular_bisector_of_three_points", "TGWHalb"},
    {"line_angular_bisector_of_two_lines", ""},
    {"line_segment_by_points", "TGShortLine"},
    {"directed_line_segment_by_points", "TGShortLine"},
    {"ray_from_point_and_vector", ""},
    {"ray_from_point_through_point", "TGHalfLine"},
    {"line_parallel_to_line_through_point", "TGParall"},
    {"line_perpendicular_to_line_through_point", "TGSenkr"},
    {"point_intersection_of_two_lines", "TGLxLPt"},
    {"midpoint_of_two_points", "TGMiddlePt"},
    {"midpoint_of_line_segment", "TGMiddlePt"},
    {"center_of_circle", "TGMiddlePt"},
    {"circle_by_center_and_radius", "TGXCircle"},
    {"circle_by_center_and_point", "TGCircle"},
    {"circle_by_three_points", "TGCircle3P"},
    {"intersection_points_of_two_circles", "TGDoubleIntersection"},
    {"intersection_points_of_circle_and_line", "TGDoubleIntersection"},
    {"intersection_points_of_two_conics", "TGQuadIntersection"},
    {"intersection_points_of_conic_and_line", "TGDoubleIntersection"},
    {"other_intersection_point_of_two_circles", "TGDoubleIntersection"},
    {"other_intersection_point_of_circle_and_line", "TGDoubleIntersection"},
    {"other_intersection_point_of_conic_and_line", "TGDoubleIntersection"},
    {"locus_defined_by_point_on_line", "TGLocLine"},
    {"locus_defined_by_point_on_line_segment", "TGLocLine"},
    {"locus_defined_by_point_on_circle", "TGLocLine"},
    {"locus_defined_by_point_on_locus", "TGLocLine"},
    {"endpoints_of_line_segment", "EndPointsOfSegment"},
    {"starting_point_of_directed_line_segment", "StartPointOfSegment"},
    {"end_point_of_directed_line_segment", "EndPointOfSegment"},
    {"starting_point_of_ray", "StartPointOfRay"},
    {"vector_of_ray", "VectorOfRay"},
    {"line_segment_of_directed_line_segment", "SegmentOfDirectedSegment"},
    {"point_intersection_of_lines", "TGLxLPt"},
};

// nullptr when the name is not in the table.
template <std::size_t N>
const char* ClassOf(const NamePair (&table)[N], const char* name)
{
    // Compares the whole name with its case, and the first matching row wins. An empty class is
    // returned as an empty string, which differs from the null pointer for a name that is not in
    // the table.
    for (const NamePair& p : table)
        if (std::strcmp(p.xml, name) == 0)
            return p.cls;
    return nullptr;
}

// The text without ASCII blanks around it; false when it holds other than ASCII characters.
bool AsciiTrimmed(const char* text, std::string_view& out)
{
    // The check covers the whole text before anything is cut off, and on false the output stays
    // untouched. Callers then take the slower way through QString, which also trims blanks outside
    // ASCII, such as a no-break space.
    std::string_view t(text);
    for (const char c : t)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    // The range from tab to carriage return takes in the line feed, vertical tab and form feed
    // between them.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!t.empty() && blank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && blank(t.back()))
        t.remove_suffix(1);
    out = t;
    return true;
}

// Accepts a comma or a point as the decimal separator, so "3,5" is read as 3.5. Returns false
// instead of throwing when the text is no number.
bool ParseNumber(const char* text, double& v)
{
    // Plain ASCII numbers, nearly all of them, are read without a detour through QString.
    char buf[64];
    // Text that is longer than the buffer or holds other than ASCII characters falls through to
    // the QString reading below; it is not rejected here.
    if (std::string_view t; AsciiTrimmed(text, t) && t.size() <= sizeof buf) {
        for (size_t i = 0; i < t.size(); ++i)
            buf[i] = t[i] == ',' ? '.' : t[i];
        // The buffer has no terminating zero, so the length must go along with it.
        return TryCharsToFloat(std::string_view(buf, t.size()), v);
    }
    try {
        v = StrToFloatAnySep(QString::fromUtf8(text).trimmed());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// "true" in any case, nothing around it (no other letters fold to these four).
bool IsTrueText(const char* text)
{
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'T' (0x54) becomes 't'
    // (0x74). A text that ends early gives 0x20 there, which matches no letter, so the loop stops
    // before it reads past the end.
    const char* word = "true";
    for (; *word; ++word, ++text)
        if ((*text | 0x20) != *word)
            return false;
    return *text == '\0';
}

// Blanks around the word and its case do not matter, so " NaN " counts. ReadValues asks this
// before it parses, because such an entry is to be skipped and not taken as a bad number.
bool IsNanText(const char* text)
{
    std::string_view t;
    if (!AsciiTrimmed(text, t))
        return QString::fromUtf8(text).trimmed().compare(QLatin1String("nan"), Qt::CaseInsensitive) == 0;
    return t.size() == 3 && (t[0] | 0x20) == 'n' && (t[1] | 0x20) == 'a' && (t[2] | 0x20) == 'n';
}

// The values of a coordinates element: "double" children, else "complex" children.
void ReadValues(const pugi::xml_node& coords, std::vector<Complex>& out, bool& finite)
{
    // The presence of one "double" child decides the form for the whole element; "complex"
    // children are looked for only without it.
    if (pugi::xml_node d = coords.child("double")) {
        for (; d; d = d.next_sibling()) {
            const char* text = d.child_value();
            // A skipped entry leaves the list short, and that makes the element unusable: "NaN"
            // and "3" leave one value where ReadSketch expects two for a point in the plane.
            if (IsNanText(text))
                continue;
            // The value is stored even after a failure, so the count stays right while finite
            // carries the bad news. Once finite is false the later texts are no longer parsed and
            // go in as 0.
            double v = 0;
            // A value that does not parse gives no position, like a non-finite one.
            finite = finite && ParseNumber(text, v) && std::isfinite(v);
            out.emplace_back(v, 0.0);
        }
        return;
    }
    for (pugi::xml_node c = coords.child("complex"); c; c = c.next_sibling()) {
        const pugi::xml_node re = c.child("double");
        const pugi::xml_node im = re.next_sibling();
        double a = 0, b = 0;
        // A pair with a missing or unreadable part is left out entirely. The count check in
        // ReadSketch then rejects the element.
        if (!re || !im || !ParseNumber(re.child_value(), a) || !ParseNumber(im.child_value(), b))
            continue;
        finite = finite && std::isfinite(a) && std::isfinite(b);
        out.emplace_back(a, b);
    }
}

TObjSketch ReadSketch(const pugi::xml_node& el)
{
    TObjSketch s;
    s.FId = QString::fromUtf8(el.attribute("id").value());
    if (const char* cls = ClassOf(kElementClasses, el.name()))
        s.FType = QString::fromLatin1(cls);
    // A locus is determined by its constraint, so it must count as valid without coordinates. If
    // it does have a coordinates child, the loop below replaces this value.
    s.coTyp = s.FType == QLatin1String("TGLocLine") ? coEuclidean : coNone;
    struct Kind {
        const char* tag;
        int kind;
        int count;
    };
    // The count is the exact number of values that each kind must have. Both spellings of the
    // first name lead to the same kind.
    static constexpr Kind kinds[] = {{"euclidean_coordinates", coEuclidean, 2},
                                     {"euclidian_coordinates", coEuclidean, 2},
                                     {"homogeneous_coordinates", coHomogeneous, 3},
                                     {"polar_coordinates", coPolar, 2},
                                     {"matrix", coMatrix, 9}};
    // The first kind in table order that the element has is taken, even if its values turn out
    // unusable; a second coordinates child is not tried. Three finite homogeneous values such as
    // 1, 2, 1 match the count 3 and give coHomogeneous, while two of them would give coNone.
    for (const Kind& k : kinds) {
        const pugi::xml_node coords = el.child(k.tag);
        if (!coords)
            continue;
        bool finite = true;
        ReadValues(coords, s.coord, finite);
        s.coCnt = static_cast<int>(s.coord.size());
        // Non-finite values give no position: the element stays invalid.
        s.coTyp = finite && s.coCnt == k.count ? k.kind : coNone;
        break;
    }
    return s;
}

bool IsReal(const Complex& z)
{
    // The tolerance is absolute for small values and relative for large ones: a real part of 1000
    // allows an imaginary part up to 1000 * Eps, a real part of 0.01 still allows Eps.
    return std::abs(z.imag()) <= Eps * std::max(1.0, std::abs(z.real()));
}

// The point of a sketch in world coordinates; false when it has none.
bool SketchPoint(const TObjSketch& s, double& x, double& y)
{
    // The size is checked besides Valid(), because a locus is valid with no values at all and the
    // next line reads two.
    if (!s.Valid() || s.coord.size() < 2)
        return false;
    const Complex a = s.coord[0], b = s.coord[1];
    switch (s.coTyp) {
    case coEuclidean:
        if (!IsReal(a) || !IsReal(b))
            return false;
        x = a.real();
        y = b.real();
        return true;
    case coHomogeneous: {
        // The third value exists here: ReadSketch gives this kind only to exactly three values.
        const Complex z = s.coord[2];
        // A third coordinate of zero means a point at infinity, which has no place in the drawing.
        if (std::abs(z) <= 0.0)
            return false;
        // The division comes before the test for real values, since a common complex factor
        // cancels out: (2i, 4i, 2i) is the real point (1, 2). Testing the raw values would refuse
        // it.
        const Complex qx = a / z, qy = b / z;
        if (!IsReal(qx) || !IsReal(qy))
            return false;
        x = qx.real();
        y = qy.real();
        // A tiny divisor can still push the quotient beyond the range of double, and that gives no
        // position either.
        return std::isfinite(x) && std::isfinite(y);
    }
    case coPolar:
        if (!IsReal(a) || !IsReal(b))
            return false;
        // The first value is the radius, the second the angle in radians.
        x = a.real() * std::cos(b.real());
        y = a.real() * std::sin(b.real());
        return true;
    default:
        return false;
    }
}

std::array<double, 9> SketchMatrix(const TObjSketch& s)
{
    // Takes the nine values in file order. Places without a value stay 0.
    std::array<double, 9> m{};
    for (int i = 0; i < 9; ++i)
        m[static_cast<size_t>(i)] = s.Real(i);
    return m;
}

// What an id stands for: its element and, once there is one, its object.
struct IdEntry {
    static constexpr size_t kNoSketch = static_cast<size_t>(-1);
    // An index and not a pointer, because the vector of sketches moves its elements while it
    // grows.
    size_t sketch = kNoSketch;
    // Not owned: Insert hands the object itself over to the drawing's list. Several ids can point
    // to the same object, as BuildPseudo arranges it.
    TGeoObj* object = nullptr;
};

struct Argument {
    QString id;     // as written
    bool out = false;
    bool value = false;   // a number given with the constraint, no reference
    IdEntry* entry = nullptr;   // found once for the constraint
};

// The elements in a part of the construction: the length of its pass for the progress window.
long long ElementCount(const pugi::xml_node& part)
{
    // Counts with the same test for element nodes that the reading loops use, so their step
    // counter ends exactly at this total. Comments and text between the elements do not count.
    long long n = 0;
    for (pugi::xml_node c = part.first_child(); c; c = c.next_sibling())
        n += c.type() == pugi::node_element ? 1 : 0;
    return n;
}

// Turns the two parts of a construction into objects of one drawing. The calls have an order:
// ReadElements first, then ProcessConstraint for each constraint in file order, then MakeUnbuilt
// for what the constraints did not build, and CopyNames last. Problems go to the report and
// reading goes on. The drawing and the report are held by reference and must outlive the builder.
class TI2GBuilder {
public:
    TI2GBuilder(TGeoObjListe& D, TI2GImportReport& report) : D(D), report(report) {}

    // Left off when the user stops the read.
    void ReadElements(const pugi::xml_node& elements)
    {
        const long long total = ElementCount(elements);
        long long done = 0;
        for (pugi::xml_node el = elements.first_child(); el; el = el.next_sibling()) {
            if (el.type() != pugi::node_element)
                continue;
            if (!LongWorkStep(done++, total))
                return;
            TObjSketch s = ReadSketch(el);
            // Such an element is logged but not counted as a failure, since a constraint may still
            // build its object from other objects. Only an object that needs the element's own
            // coordinates, such as a point, will fail later.
            if (!s.Valid()) {
                Log(QStringLiteral("Element \"%1\" (%2) has no usable coordinates!")
                        .arg(s.FId, QString::fromUtf8(el.name())));
                continue;
            }
            IdEntry& entry = ids[s.FId];
            if (entry.sketch != IdEntry::kNoSketch) {
                // Two elements of one id: a reference could not tell them apart.
                Fail(QStringLiteral("Element id \"%1\" is given twice!").arg(s.FId));
                continue;
            }
            // The index is taken before the sketch is appended, so it is the place the sketch is
            // about to get. The first of two elements with one id keeps the entry.
            entry.sketch = sketches.size();
            sketches.push_back(std::move(s));
        }
    }

    void ProcessConstraint(const pugi::xml_node& c)
    {
        const char* cls = ClassOf(kConstraintClasses, c.name());
        if (cls == nullptr || *cls == '\0') {
            Fail(QStringLiteral("Failed to process the constraint \"%1\"!").arg(QString::fromUtf8(c.name())));
            return;
        }
        std::vector<Argument> args = Arguments(c);
        // Looks up each id once and creates an entry for an unknown one. Record later writes to
        // the same entry, so an object made for an input is visible through this pointer at once.
        for (Argument& a : args)
            a.entry = &ids[a.id];
        // Arguments puts the outputs in front, so n is both their number and the position of the
        // first input.
        int n = 0;
        while (n < static_cast<int>(args.size()) && args[static_cast<size_t>(n)].out)
            ++n;
        // Comes before the inputs are made, so a constraint refused here leaves no new object
        // behind.
        if (!OutputsAreNew(args, n))
            return;
        // Inputs made free before a later one fails remain in the drawing as free objects.
        for (size_t i = static_cast<size_t>(n); i < args.size(); ++i)
            if (!EnsureInput(args[i]))
                return;
        Build(QString::fromLatin1(cls), args, n);
    }

    [[nodiscard]] std::size_t SketchCount() const { return sketches.size(); }

    // Lists only ids that have an object. The name can differ from the id, because NameFor
    // replaces characters and avoids names that are taken, so the caller needs this map to find an
    // object by its id.
    void CopyNames() const
    {
        if (!report.collectNames)
            return;
        report.names.reserve(static_cast<qsizetype>(ids.size()));
        for (const auto& [id, entry] : ids)
            if (entry.object)
                report.names.insert(id, entry.object->Name());
    }

    // Must run after the constraints: an element made free earlier would make its own constraint
    // fail in OutputsAreNew. An element whose constraint failed also ends here, so its point,
    // line, circle or conic still appears at its coordinates, though without the dependence. Types
    // without a free form are passed over without a failure.
    void MakeUnbuilt()
    {
        for (TObjSketch& s : sketches)
            if (!s.build && ObjectFor(s.FId) == nullptr)
                if (TGeoObj* GO = InsertFree(s))
                    (void)GO;
    }

private:
    TGeoObjListe& D;
    TI2GImportReport& report;
    // Grows only in ReadElements. After that the pointers returned by SketchOf stay valid for the
    // rest of the work.
    std::vector<TObjSketch> sketches;
    // id -> its element and the object that stands for it. Objects are found through this map,
    // never by name: a name lookup reads only up to a blank and could find another object. Its
    // entries keep their places while it grows, so arguments hold on to theirs.
    std::unordered_map<QString, IdEntry> ids;

    void Log(const QString& line)
    {
        report.lines << line;
        // The line is passed as an argument and not as the format, because it holds text from the
        // file that may contain a percent sign.
        DebugLog("%s", line);
    }
    void Fail(const QString& line)
    {
        // This count, negated, becomes the result of the whole read.
        ++report.failures;
        Log(line);
    }

    // The id itself, unless it is taken or holds a character that ends a name here.
    QString NameFor(const QString& id)
    {
        QString name = id;
        // Replaces one character by one, so an id "A,1" becomes the name "A_1". References are not
        // affected, since they go by the id in the map.
        for (QChar& c : name)
            if (c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';'))
                c = QLatin1Char('_');
        // Each proposed name is checked again, and the loop ends only with one that no member of
        // the drawing has.
        while (name.isEmpty() || D.HasMemberNamed(name))
            name = D.GetUniqueName(name.isEmpty() ? QStringLiteral("I") : name);
        return name;
    }

    TObjSketch* SketchOf(const IdEntry* e)
    {
        return e == nullptr || e->sketch == IdEntry::kNoSketch ? nullptr : &sketches[e->sketch];
    }
    TObjSketch* SketchOf(const QString& id)
    {
        const auto it = ids.find(id);
        return it == ids.end() ? nullptr : SketchOf(&it->second);
    }
    TGeoObj* ObjectFor(const QString& id) const
    {
        // Uses find so that a mere question adds no entry to the map.
        const auto it = ids.find(id);
        return it == ids.end() ? nullptr : it->second.object;
    }

    // id stands for GO from now on; its element counts as built.
    void Record(const QString& id, TGeoObj* GO)
    {
        // Creates the entry when the id is new and replaces an object recorded before. Marking the
        // sketch as built keeps MakeUnbuilt from making a second, free object for it.
        IdEntry& e = ids[id];
        e.object = GO;
        if (TObjSketch* s = SketchOf(&e))
            s->build = true;
    }

    std::vector<Argument> Arguments(const pugi::xml_node& c)
    {
        // Outputs and inputs are collected apart and joined with the outputs first, each group in
        // file order: inputs A and B with an output C give C, A, B. The later steps rely on this
        // order for their positions.
        std::vector<Argument> outs, ins;
        for (pugi::xml_node a = c.first_child(); a; a = a.next_sibling()) {
            if (a.type() != pugi::node_element)
                continue;
            Argument arg;
            std::string_view id;
            arg.id = AsciiTrimmed(a.child_value(), id) ? QString::fromLatin1(id.data(), static_cast<qsizetype>(id.size()))
                                                      : QString::fromUtf8(a.child_value()).trimmed();
            // These element names carry a plain value, so EnsureInput must not look for an object
            // behind them.
            arg.value = std::strcmp(a.name(), "double") == 0 || std::strcmp(a.name(), "complex") == 0 ||
                        std::strcmp(a.name(), "int") == 0 || std::strcmp(a.name(), "boolean") == 0;
            // Without the attribute the library gives an empty text, which is not "true", so the
            // argument counts as an input.
            arg.out = IsTrueText(a.attribute("out").value());
            (arg.out ? outs : ins).push_back(std::move(arg));
        }
        outs.insert(outs.end(), std::make_move_iterator(ins.begin()), std::make_move_iterator(ins.end()));
        return outs;
    }

    // An output that already stands for an object (given twice, or its own input through a
    // cycle) would make an object its own ancestor or hide another: the constraint fails.
    bool OutputsAreNew(const std::vector<Argument>& args, int n)
    {
        // Looks for an object already recorded for the output, and for the output's id among the
        // constraint's own inputs. Either one refuses the whole constraint.
        for (int i = 0; i < n; ++i) {
            const QString& id = args[static_cast<size_t>(i)].id;
            bool input = false;
            for (size_t k = static_cast<size_t>(n); k < args.size(); ++k)
                input = input || args[k].id == id;
            if (ObjectOf(args[static_cast<size_t>(i)]) != nullptr || input) {
                Fail(QStringLiteral("Output \"%1\" of \"%2\" is already defined!").arg(id, ConstraintName(args)));
                return false;
            }
        }
        return true;
    }
    static QString ConstraintName(const std::vector<Argument>&) { return QStringLiteral("constraint"); }

    // The object of an input, made free from its element when it is not there yet.
    bool EnsureInput(const Argument& a)
    {
        if (a.value)
            return true;
        if (ObjectOf(a) != nullptr)
            return true;
        // An input may be named before its own constraint was read. It is then made free from its
        // coordinates, and that later constraint fails because its output exists by then.
        // InsertFree records the object in the entry that this argument points to, so Build finds
        // it there.
        TObjSketch* s = SketchOf(a.entry);
        if (s == nullptr || InsertFree(*s) == nullptr) {
            Fail(QStringLiteral("Object \"%1\" is missing!").arg(a.id));
            return false;
        }
        return true;
    }

    TGeoObj* ObjectOf(const Argument& a) const { return a.entry ? a.entry->object : nullptr; }

    // Inserts without drawing: the drawing is shown once it is complete.
    TGeoObj* Insert(std::unique_ptr<TGeoObj> GO)
    {
        D.WriteIsLoading(true);
        TGeoObj* inserted = D.InsertObject(std::move(GO));
        D.WriteIsLoading(false);
        return inserted;
    }

    // Inserts GO named by id (a unique name when the id names an object already) and records it.
    TGeoObj* InsertNamed(std::unique_ptr<TGeoObj> GO, const QString& id)
    {
        // Passing null through lets callers hand over the result of a failed build without a test
        // of their own.
        if (!GO)
            return nullptr;
        // The name is given before the insertion, so the object enters the list under its final
        // name. The entry is recorded afterwards, because only a successful insertion gives an
        // object to refer to.
        if (!id.isEmpty())
            GO->PatchName(NameFor(id));
        TGeoObj* inserted = Insert(std::move(GO));
        if (inserted == nullptr)
            return nullptr;
        if (!id.isEmpty())
            Record(id, inserted);
        return inserted;
    }

    std::unique_ptr<TGeoObj> MakeFree(const TObjSketch& s)
    {
        // Values that an initialisation rejects by throwing end as a null result, which
        // EnsureInput reports as a missing object and MakeUnbuilt passes over.
        try {
            if (s.FType == QLatin1String("TGPoint")) {
                double x = 0, y = 0;
                if (!SketchPoint(s, x, y))
                    return nullptr;
                auto P = std::make_unique<TGPoint>();
                P->InitAtWorld(&D, x, y, true);
                return P;
            }
            if (s.FType == QLatin1String("TGStraightLine")) {
                auto L = std::make_unique<TGBaseLine>();
                // The three values are the coefficients of the line's equation. The free object is
                // a TGBaseLine although the element table says TGStraightLine; the circle below
                // differs from its table name in the same way.
                L->InitFromHesseEq(&D, s.Real(0), s.Real(1), s.Real(2), true);
                return L;
            }
            if (s.FType == QLatin1String("TGCircle")) {
                auto C = std::make_unique<TGBaseCircle>();
                C->InitFromMat(&D, SketchMatrix(s), true);
                return C;
            }
            if (s.FType == QLatin1String("TGConic")) {
                auto C = std::make_unique<TGConic>();
                C->InitFromMat(&D, SketchMatrix(s), true);
                return C;
            }
        } catch (const std::exception&) {
        }
        return nullptr;
    }

    TGeoObj* InsertFree(const TObjSketch& s) { return InsertNamed(MakeFree(s), s.FId); }

    void Build(const QString& cls, const std::vector<Argument>& args, int n)
    {
        // Has the same positions as args, with null for the outputs, so pos(n) is the first input
        // and pos(n + 1) the second.
        std::vector<TGeoObj*> at(args.size(), nullptr);
        for (size_t i = static_cast<size_t>(n); i < args.size(); ++i)
            at[i] = ObjectOf(args[i]);
        // A position past the end gives null, so a constraint with too few arguments is handled
        // like one whose object is missing.
        const auto pos = [&](int k) { return k < static_cast<int>(at.size()) ? at[static_cast<size_t>(k)] : nullptr; };
        const QString out0 = n > 0 ? args[0].id : QString();
        try {
            // Goes first because these commands create nothing. The intersections follow apart,
            // since they can serve several outputs and need a helper object; everything else makes
            // one object for the first output.
            if (BuildPseudo(cls, args, n, pos))
                return;
            if (cls == QLatin1String("TGDoubleIntersection") || cls == QLatin1String("TGQuadIntersection")) {
                BuildIntersection(cls, args, n, at);
                return;
            }
            std::unique_ptr<TGeoObj> GO = BuildObject(cls, args, n, pos);
            TGeoObj* inserted = GO ? InsertNamed(std::move(GO), out0) : nullptr;
            if (inserted == nullptr)
                Fail(QStringLiteral("No object for \"%1\" (%2)!").arg(out0, cls));
            else if (inserted->IsA<TGLocLine>())
                inserted->AfterLoading(true);
        } catch (const std::bad_alloc&) {
            // This handler must stand before the general one: running out of memory is also a
            // std::exception and would otherwise be booked as one bad constraint while reading
            // goes on.
            throw;
        } catch (const std::exception&) {
            // Costs one failure for this constraint; the next ones are still processed.
            Fail(QStringLiteral("Error while processing \"%1\" command!").arg(cls));
        }
    }

    template <class Pos>
    std::unique_ptr<TGeoObj> BuildObject(const QString& cls, const std::vector<Argument>& args, int n, const Pos& pos)
    {
        const int inputs = static_cast<int>(args.size()) - n;
        if (cls == QLatin1String("TGPoint"))
            return BuildPoint(args, n);
        // An object that a position names must exist.
        const auto need = [&](int count) {
            // Counts from the first input: need(2) looks at pos(n) and pos(n + 1).
            for (int k = 1; k <= count; ++k)
                if (pos(n + k - 1) == nullptr)
                    return false;
            return true;
        };
        // These three may be null. Each branch calls need for the ones it uses, while the third
        // stays optional for the locus.
        TGeoObj* a = pos(n);
        TGeoObj* b = pos(n + 1);
        TGeoObj* c = pos(n + 2);
        // The intersection takes its second line as its first parent: handed over the other way
        // round, its parents keep the file's order.
        if (cls == QLatin1String("TGLxLPt"))
            return need(2) ? NewGeoObj<TGLxLPt>(&D, b, a, true) : nullptr;
        if (cls == QLatin1String("TGMiddlePt")) {
            // With one input the object itself is the source, such as a segment or a circle; with
            // two inputs the middle lies between them.
            if (inputs == 1)
                return need(1) ? NewGeoObj<TGMiddlePt>(&D, a, nullptr, true) : nullptr;
            return need(2) ? NewGeoObj<TGMiddlePt>(&D, a, b, true) : nullptr;
        }
        if (cls == QLatin1String("TGShortLine"))
            return need(2) ? NewGeoObj<TGShortLine>(&D, a, b, true) : nullptr;
        if (cls == QLatin1String("TGHalfLine"))
            return need(2) ? NewGeoObj<TGHalfLine>(&D, a, b, true) : nullptr;
        if (cls == QLatin1String("TGLongLine"))
            return need(2) ? NewGeoObj<TGLongLine>(&D, a, b, true) : nullptr;
        if (cls == QLatin1String("TGSenkr") || cls == QLatin1String("TGParall")) {
            if (!need(2))
                return nullptr;
            // The point goes first, whatever order the file gives.
            if (!a->IsA<TGPoint>())
                std::swap(a, b);
            // Checked after the exchange, so it also refuses two points or two lines.
            if (!a->IsA<TGPoint>() || !b->IsA<TGLine>())
                return nullptr;
            if (cls == QLatin1String("TGSenkr"))
                return NewGeoObj<TGSenkr>(&D, a, b, true);
            return NewGeoObj<TGParall>(&D, a, b, true);
        }
        if (cls == QLatin1String("TGWHalb"))
            return need(3) ? NewGeoObj<TGWHalb>(&D, a, b, c, true) : nullptr;
        if (cls == QLatin1String("TGCircle"))
            return need(2) ? NewGeoObj<TGCircle>(&D, a, b, true) : nullptr;
        if (cls == QLatin1String("TGCircle3P"))
            return need(3) ? NewGeoObj<TGCircle3P>(&D, a, b, c, true) : nullptr;
        if (cls == QLatin1String("TGLocLine")) {
            if (!need(2))
                return nullptr;
            // If a third input is a locus whose last parent is the second input, the first parent
            // of that locus takes the place of the second input. Without such a third input the
            // two objects are used as given.
            if (c && c->IsA<TGLocLine>() && !c->Parent.IsEmpty() && c->Parent[c->Parent.Count() - 1] == b)
                b = c->Parent[0];
            auto L = std::make_unique<TGLocLine>();
            L->InitFromI2G(&D, a, b, true);
            return L;
        }
        if (cls == QLatin1String("VectorOfRay")) {
            // Takes the first two parents of the ray, so the vector depends on the same objects as
            // the ray and not on the ray itself.
            if (!need(1) || a->Parent.Count() < 2)
                return nullptr;
            return NewGeoObj<TGVector>(&D, a->Parent[0], a->Parent[1], true);
        }
        // Reached by a class name without a branch above. Build then counts the null result as a
        // failure.
        Log(QStringLiteral("Unknown GeoTypeName \"%1\"!").arg(cls));
        return nullptr;
    }

    // A point at the exact coordinates of its element; bound to the line an input names.
    std::unique_ptr<TGeoObj> BuildPoint(const std::vector<Argument>& args, int n)
    {
        // The position comes from the element of the first output. A constraint on a line says
        // where the point may move but not where it is, so without usable coordinates no point is
        // made.
        const TObjSketch* s = n > 0 ? SketchOf(args[0].entry) : nullptr;
        double x = 0, y = 0;
        if (s == nullptr || s->FType != QLatin1String("TGPoint") || !SketchPoint(*s, x, y))
            return nullptr;
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(&D, x, y, true);
        TGeoObj* carrier = static_cast<int>(args.size()) > n ? ObjectOf(args[static_cast<size_t>(n)]) : nullptr;
        if (carrier && carrier->IsA<TGLine>()) {
            double t = 0;
            // The point is bound first and then gets the parameter that belongs to its
            // coordinates. If the carrier gives no parameter for them, none is set. Without a
            // suitable carrier the point stays free.
            P->BecomesChildOf(carrier);
            if (static_cast<TGLine*>(carrier)->GetParamFromCoords(x, y, t))
                P->SetBoundParam(t);
            P->UpdateParams();
        }
        return P;
    }

    // The pseudo-commands give no object: later references to the output go to an object that
    // exists. False when cls is none of them.
    template <class Pos>
    bool BuildPseudo(const QString& cls, const std::vector<Argument>& args, int n, const Pos& pos)
    {
        // Says which output stands for which parent of the source object; parent -1 means the
        // source itself. For a segment with the parents A and B, {0, 1} makes the first output
        // another id for B.
        struct Alias {
            int output;
            int parent;
        };
        std::vector<Alias> aliases;
        TGeoObj* source = pos(n);
        if (cls == QLatin1String("StartPointOfSegment") || cls == QLatin1String("StartPointOfRay"))
            aliases = {{0, 0}};
        else if (cls == QLatin1String("EndPointOfSegment"))
            aliases = {{0, 1}};
        else if (cls == QLatin1String("EndPointsOfSegment")) {
            aliases = {{0, 0}, {1, 1}};
            // Two outputs come first here, so the segment is the third argument.
            source = pos(2);
        } else if (cls == QLatin1String("SegmentOfDirectedSegment"))
            aliases = {{0, -1}};
        else
            return false;
        bool ok = source != nullptr;
        for (const Alias& al : aliases) {
            // Guards both indexes before they are used: the constraint may name fewer outputs than
            // expected, and the source may have fewer parents.
            if (!ok || al.output >= n || (al.parent >= 0 && source->Parent.Count() <= al.parent)) {
                ok = false;
                break;
            }
            const TGeoObj* target = al.parent < 0 ? source : source->Parent[al.parent];
            const QString& id = args[static_cast<size_t>(al.output)].id;
            Record(id, const_cast<TGeoObj*>(target));
        }
        if (!ok)
            Fail(QStringLiteral("No object for \"%1\" (%2)!").arg(n > 0 ? args[0].id : QString(), cls));
        // True also after a failure: the command was recognised, so Build must not try it as an
        // ordinary object.
        return true;
    }

    // The helper of the last two inputs and one intersection point for each output; the other
    // intersection takes the point that differs from the known one.
    void BuildIntersection(const QString& cls, const std::vector<Argument>& args, int n,
                           const std::vector<TGeoObj*>& at)
    {
        // Counting from the end finds the two intersecting objects with or without a known point
        // before them. For one output, a known point and two circles there are 4 arguments: the
        // circles are at 2 and 3, the known point at 1.
        const int count = static_cast<int>(at.size());
        TGeoObj* s1 = count - n >= 2 ? at[static_cast<size_t>(count - 2)] : nullptr;
        TGeoObj* s2 = count - n >= 2 ? at[static_cast<size_t>(count - 1)] : nullptr;
        if (s1 == nullptr || s2 == nullptr || n == 0) {
            Fail(QStringLiteral("No object for \"%1\" (%2)!").arg(n > 0 ? args[0].id : QString(), cls));
            return;
        }
        const bool other = count - n >= 3;
        const TGeoObj* known = other ? at[static_cast<size_t>(n)] : nullptr;
        // A line goes first, the circle second, as the intersection command makes them.
        if (s1->IsA<TGCircle>() && !s2->IsA<TGCircle>())
            std::swap(s1, s2);
        std::unique_ptr<TGeoObj> helper;
        if (cls == QLatin1String("TGQuadIntersection"))
            helper = NewGeoObj<TGQuadIntersection>(&D, s1, s2, false);
        else
            helper = NewGeoObj<TGDoubleIntersection>(&D, s1, s2, false);
        // Inserted without a name or a record, since no id in the file stands for the helper.
        TGeoObj* H = Insert(std::move(helper));
        if (H == nullptr) {
            Fail(QStringLiteral("No object for \"%1\" (%2)!").arg(args[0].id, cls));
            return;
        }
        // The points must be computed before OtherIndex can measure their distances.
        H->UpdateParams();
        if (other) {
            InsertNamed(NewGeoObj<TGIntersectPt>(&D, H, OtherIndex(H, known), true), args[0].id);
            return;
        }
        // Output j gets intersection point j, so the order of the outputs in the file decides
        // which point each id means.
        for (int j = 0; j < n; ++j)
            InsertNamed(NewGeoObj<TGIntersectPt>(&D, H, j, true), args[static_cast<size_t>(j)].id);
    }

    // The index of the helper's point farther from the known point.
    static int OtherIndex(const TGeoObj* H, const TGeoObj* known)
    {
        const auto* src = dynamic_cast<const IIntersectionSource*>(H);
        // Without a known point or a source of points there is nothing to compare, and the first
        // point is taken.
        if (known == nullptr || src == nullptr)
            return 0;
        // The start value -1 is below every distance, so a point that is not valid loses to a
        // valid one. With distances 0 and 5 the result is 1; equal distances give 0.
        double d[2] = {-1.0, -1.0};
        for (int j = 0; j < 2; ++j) {
            TFloatPoint p{0.0, 0.0};
            if (src->IsPointValid(j)) {
                src->GetPoint(j, p);
                d[j] = std::hypot(p.x - known->X, p.y - known->Y);
            }
        }
        return d[1] > d[0] ? 1 : 0;
    }
};

pugi::xml_node ConstructionOf(const pugi::xml_document& doc)
{
    // Accepts the construction as the root or directly below it. Otherwise the result is an empty
    // node, which the caller reports as an unknown format.
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "construction") == 0)
        return root;
    return root.child("construction");
}

// Objects are named by their ids once made: their default names are left out until then.
struct DeferredNames {
    TGeoObjListe& D;
    explicit DeferredNames(TGeoObjListe& D) : D(D) { D.DeferDefaultNames(true); }
    // Runs on every way out, also when the read is stopped or an exception passes, so a list is
    // not left with its default names deferred.
    ~DeferredNames() { D.DeferDefaultNames(false); }
    DeferredNames(const DeferredNames&) = delete;
    DeferredNames& operator=(const DeferredNames&) = delete;
};

// Returns 0 when all went well, the negated number of failures when a drawing was made in spite of
// them, 1 when nothing was added, or kReadStopped. Drawing is exchanged only in the first two
// cases.
int BuildI2GDrawing(const pugi::xml_node& construction, std::unique_ptr<TGeoObjListe>& Drawing,
                    TI2GImportReport& report)
{
    // Reading and the first update are one piece of work; stopped, Drawing stays as it was.
    const TLongWorkScope work(LongWorkKind::Load);
    std::unique_ptr<TGeoObjListe> D = CreateFromI2GData(Drawing.get());
    // The new list may already hold objects, so success is judged by growth and not by an empty
    // list.
    const int before = D->Count();
    TI2GBuilder builder(*D, report);
    // Declared after D, so on an early return it is destroyed first and still finds its list. On
    // success the list lives on in Drawing when the destructor reaches it.
    DeferredNames deferred(*D);
    // A missing part reads as an empty one.
    builder.ReadElements(construction.child("elements"));
    if (LongWorkStopped())
        return kReadStopped;
    // About one object per element, and intersection helpers besides.
    D->ReserveObjects(static_cast<int>(std::min<std::size_t>(builder.SketchCount() * 2, 1u << 20)));
    const pugi::xml_node constraints = construction.child("constraints");
    const long long total = ElementCount(constraints);
    long long done = 0;
    for (pugi::xml_node c = constraints.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) {
            if (!LongWorkStep(done++, total))
                return kReadStopped;
            builder.ProcessConstraint(c);
        }
    builder.MakeUnbuilt();
    builder.CopyNames();
    if (D->Count() <= before)
        return 1;
    {
        // The inner block ends the display format right after the update.
        const ShownNumberFormat shown;   // the labels of the first update are shown, not read
        D->UpdateAllObjects();
    }
    // The update can be stopped as well, and a list updated only in part must not replace the
    // drawing.
    if (LongWorkStopped())
        return kReadStopped;
    D->IsDirty = false;
    Drawing = std::move(D);
    return -report.failures;
}

int ReadConstructionBytes(const QByteArray& xml, std::unique_ptr<TGeoObjListe>& Drawing, TI2GImportReport& report)
{
    // Nodes are only handles into this document, so it has to stay alive until the drawing is
    // built.
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size())))
        return i2gXmlSyntax;
    if (NestsTooDeeply(doc))
        return i2gDamaged;   // no construction nests like that
    const pugi::xml_node construction = ConstructionOf(doc);
    if (!construction)
        return i2gUnknownFormat;
    return BuildI2GDrawing(construction, Drawing, report);
}

// The code of a private entry's drawing that could not be read.
int PrivateEntryCode(const TGeoReadResult& r)
{
    // A syntax error and a stop by the user have codes of their own; of the rest, only a fault
    // marked as damage is told apart from an unknown format.
    if (r.status == TGeoReadResult::Status::SyntaxError)
        return i2gXmlSyntax;
    if (r.status == TGeoReadResult::Status::Stopped)
        return kReadStopped;
    return r.fault == TGeoReadResult::Fault::Damaged ? i2gDamaged : i2gUnknownFormat;
}

int LoadFromReader(const ZipReader& zip, std::unique_ptr<TGeoObjListe>& Drawing,
                   std::unique_ptr<TValTabData>& ValTabData, TI2GImportReport& report)
{
    if (!zip.IsOpen())
        return i2gNoArchive;
    QByteArray bytes;
    // The program's own drawing is preferred to the construction document. Once the entry is
    // there, its result counts: if it cannot be read, its error is returned and the construction
    // document is not tried.
    const QString own = zip.FindFirst(QString::fromLatin1(kI2GPrivateEntryPath));
    if (!own.isEmpty()) {
        if (zip.ExtractEntry(own, bytes) != ZipReader::Extract::Ok)
            return i2gDamaged;
        std::unique_ptr<TGeoObjListe> D;
        // The entry is read into a list of its own, so Drawing keeps its old content when the read
        // fails.
        if (Drawing)
            D = CreateFromI2GData(Drawing.get());
        const TGeoReadResult r = ReadGeoData(bytes, D, ValTabData);
        if (r.Succeeded() && D) {
            Drawing = std::move(D);
            report.fromPrivateEntry = true;
            return r.Code();   // the objects dropped are counted as a drawing file's are
        }
        return PrivateEntryCode(r);
    }
    // Takes the first XML entry in the folder, whatever its name.
    const QString entry = zip.FindFirst(QStringLiteral("construction/*.xml"));
    if (entry.isEmpty())
        return i2gUnknownFormat;
    if (zip.ExtractEntry(entry, bytes) != ZipReader::Extract::Ok)
        return i2gDamaged;
    return ReadConstructionBytes(bytes, Drawing, report);
}

int LoadOpened(const ZipReader& zip, std::unique_ptr<TGeoObjListe>& Drawing,
               std::unique_ptr<TValTabData>& ValTabData, TI2GImportReport* report)
{
    // Has a name so that it lasts until the function returns; an unnamed object would end with
    // this statement.
    const FileNumberFormat numbers;
    TI2GImportReport local;
    // Nobody sees the local report, so the map of names need not be filled.
    local.collectNames = false;
    return LoadFromReader(zip, Drawing, ValTabData, report ? *report : local);
}

} // namespace

int ReadI2GConstruction(const QByteArray& xml, std::unique_ptr<TGeoObjListe>& Drawing, TI2GImportReport* report)
{
    // Needed here too, since this way in takes bare XML and does not pass through LoadOpened.
    const FileNumberFormat numbers;
    TI2GImportReport local;
    local.collectNames = false;
    return ReadConstructionBytes(xml, Drawing, report ? *report : local);
}

int LoadI2GData(const QByteArray& archive, std::unique_ptr<TGeoObjListe>& Drawing,
                std::unique_ptr<TValTabData>& ValTabData, TI2GImportReport* report)
{
    ZipReader zip;
    // The outcome is not looked at here, because LoadFromReader asks the reader whether it is open
    // and returns i2gNoArchive if not.
    zip.OpenBytes(archive);
    return LoadOpened(zip, Drawing, ValTabData, report);
}

int LoadI2GFile(const QString& FileName, std::unique_ptr<TGeoObjListe>& Drawing,
                std::unique_ptr<TValTabData>& ValTabData, TI2GImportReport* report)
{
    QByteArray archive;
    // The file is read whole and within a size limit before the archive is opened. A folder counts
    // as not found; a file that is too large or cannot be read leaves the switch and is reported
    // as damaged.
    switch (ReadRegularFile(FileName, kMaxZipFileSize, archive)) {
    case FileRead::Ok:
        return LoadI2GData(archive, Drawing, ValTabData, report);
    case FileRead::Missing:
    case FileRead::Folder:
        return i2gNotFound;
    case FileRead::NotAFile:
        return i2gNoArchive;
    case FileRead::TooLarge:
    case FileRead::Unreadable:
        break;
    }
    return i2gDamaged;
}

} // namespace planora
