#pragma once
// TVector3: three numbers and a tag, the small value the geometry code passes around. It is a curve
// sample (X, Y and its parameter in Z), a straight line X x + Y y + Z = 0 with unit normal (tag 0)
// or a circle with centre (X, Y) and radius Z (tag 1). Tag -2 marks an invalid vector; -1 and above
// are valid. TVector3List holds its vectors by value (one block for a whole curve, as a locus or
// graph has thousands); holding curve samples it is sorted by ascending Z. A pointer to an item lives
// only until the list next changes its length.
#include "math/MathBasics.h"

#include <QPoint>
#include <QPointF>
#include <QString>
#include <vector>

namespace planora {

class TValueReader;
class TValueWriter;

inline constexpr int InvalidVectorTag = -2;

class TVector3 {
public:
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    int tag = 0;

    TVector3() = default;
    TVector3(double ix, double iy, double iz, int itag) : X(ix), Y(iy), Z(iz), tag(itag) {}

    // Parses "x;y;z" with the current decimal separator; invalid (tag -2) when both abs(X) and
    // abs(Y) exceed 1e100, else tag 0. Throws EConvertError on bad text.
    [[nodiscard]] static TVector3 CreateFromString(const QString& s);
    // Reads three extended reals X, Y, Z of a legacy component stream; tag as in CreateFromString.
    [[nodiscard]] static TVector3 Load32(TValueReader& r);
    // Writes the legacy form; an invalid vector writes 1.1e100 for X and Y.
    void Store32(TValueWriter& w) const;

    [[nodiscard]] bool IsValid() const { return tag >= -1; }
    // true sets tag 0, false sets tag -2.
    void SetValid(bool valid) { tag = valid ? 0 : InvalidVectorTag; }

    // "x;y;z" in the general number format with the current decimal separator. An invalid vector
    // writes 1.1E100 for X and Y so that its text reads back invalid.
    [[nodiscard]] QString GetContentsString() const;

    void Assign(double ix, double iy, double iz, int itag) { X = ix; Y = iy; Z = iz; tag = itag; }
    void Assign(const TVector3& src) { *this = src; }
    void CopyFrom(const TVector3& source) { *this = source; }
    // Divides X, Y and Z by d when abs(d) > Eps; otherwise nothing.
    void DivBy(double d);

    friend bool operator==(const TVector3&, const TVector3&) = default;
};

class TVector3List {
public:
    TVector3List() = default;
    TVector3List(const TVector3List&) = delete;
    TVector3List& operator=(const TVector3List&) = delete;
    TVector3List(TVector3List&&) noexcept = default;
    TVector3List& operator=(TVector3List&&) noexcept = default;
    virtual ~TVector3List();

    // Splits s at blanks and reads each piece (TAB, LF, CR removed) as a vector; a piece that does
    // not read is skipped and logged.
    [[nodiscard]] static TVector3List CreateFromString(const QString& s);
    // Reads a legacy stream list: list start, vectors up to the end-of-list marker, list end.
    [[nodiscard]] static TVector3List Load32(TValueReader& r);

    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] bool IsEmpty() const { return m_items.empty(); }

    // Appends at the end (no sorting); returns the index.
    int Add(const TVector3& v);
    int Add(double ix, double iy, double iz, int itag);
    // Inserts v before index at (clamped to 0..Count); returns the index it got.
    int InsertAt(int at, const TVector3& v);
    // Room for n vectors without reallocating.
    void Reserve(int n);

    // Empties the list (its storage is kept for the next samples).
    virtual void Clear();
    // Empties the list and hands the vectors to the caller.
    [[nodiscard]] std::vector<TVector3> WipeOut();
    // Removes vector n; nothing when n is out of range.
    void DeleteItem(int n);
    // Deletes the items first to last - 1 (clamped to the list) in one move of the rest.
    void DeleteRange(int first, int last);

    // Vector i; nullptr when i is outside 0..Count-1.
    [[nodiscard]] TVector3* GetItem(int i)
    {
        return i < 0 || i >= Count() ? nullptr : &m_items[static_cast<std::size_t>(i)];
    }
    [[nodiscard]] const TVector3* GetItem(int i) const
    {
        return i < 0 || i >= Count() ? nullptr : &m_items[static_cast<std::size_t>(i)];
    }
    // Vector (i mod Count) for i >= 0; nullptr when the list is empty or i < 0.
    [[nodiscard]] const TVector3* GetItemCyclic(int i) const;

    // The vectors' text forms joined by one blank; empty for an empty list.
    [[nodiscard]] QString GetContentsString() const;

    // Inserts directly after the last vector whose Z <= iz (at 0 when there is none); returns the index.
    int InsertZSorted(double ix, double iy, double iz, int itag);
    int InsertZSorted(const TVector3& v);
    // Inserts Z-sorted unless the XY distance to either neighbour is <= minDist; -1 when refused.
    int InsertZSortedWithXYDist(double minDist, double ix, double iy, double iz, int itag);

    // Index of the valid vector nearest to (xp, yp) (the first of equally near ones); -1 when none.
    [[nodiscard]] int GetPtIndexNextToXY(double xp, double yp) const;
    // Index of a vector with Z equal to zp within Eps / 10 (interpolation search); -1 when none.
    [[nodiscard]] int GetPtIndexWithZequals(double zp) const;
    [[nodiscard]] int ValidPointCount() const;

    // Clear, then Add2StandardList.
    void Reset2StandardList(double startparam, double endparam, int insCount);
    // Inserts startparam, endparam and insCount equidistant parameters between them (X = Y = 0, tag 0).
    void Add2StandardList(double startparam, double endparam, int insCount);
    // Refines the samples at both ends (nothing for fewer than 4 vectors).
    void AddExtraEndPoints();

    // Fills pts with the 3n - 2 poly-Bezier points for the n samples (X, Y in pixels). Two samples
    // give a straight piece; fewer than two leave pts untouched.
    void GetBezierPoints(std::vector<QPoint>& pts) const;

    using iterator = std::vector<TVector3>::iterator;
    using const_iterator = std::vector<TVector3>::const_iterator;
    [[nodiscard]] iterator begin() { return m_items.begin(); }
    [[nodiscard]] iterator end() { return m_items.end(); }
    [[nodiscard]] const_iterator begin() const { return m_items.begin(); }
    [[nodiscard]] const_iterator end() const { return m_items.end(); }

private:
    // Index of the last vector whose Z <= z, scanning from the end; -1 when none.
    [[nodiscard]] int LastIndexWithZAtMost(double z) const;

    std::vector<TVector3> m_items;
};

// The 3n - 2 poly-Bezier points of a smooth curve through n sub-pixel screen points, as
// GetBezierPoints makes them; closed: the last point is the first again and the curve passes it
// without a corner. Fewer than two points give none.
[[nodiscard]] std::vector<QPointF> BezierPointsThrough(const std::vector<QPointF>& samples, bool closed);
// Whether the sampled curve bends at cur: the tags differ, or (all tags 1) the unit directions
// before and after cur differ by more than CollinearityRatio.
[[nodiscard]] bool DirectionChangesAt(const TVector3& prev, const TVector3& cur, const TVector3& next);

} // namespace planora
