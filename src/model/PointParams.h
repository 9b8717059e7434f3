#pragma once
// Snapshots of a point's position, last move and status bits (TPointParams, DataStack.h) and the
// operations on them: taking them from a point, giving them back, and their legacy records. The
// loci keep such snapshots of their driving point.
//
// The point operations are templates over the point class (TGPoint or a descendant: X, Y,
// Status(), Lastdx(), Lastdy(), RestorePointParams) because the support library lies below the
// primitives.
#include "model/DataStack.h"

namespace planora {

class TValueReader;

// Copies the point's last move.
template <class Point>
void LoadMoveFrom(TPointParams& pp, const Point& Pt)
{
    pp.ppLast_dx = Pt.Lastdx();
    pp.ppLast_dy = Pt.Lastdy();
}

// Position and status first, then the last move.
template <class Point>
void LoadDataFrom(TPointParams& pp, const Point& Pt)
{
    pp.LoadPosFrom(Pt);
    LoadMoveFrom(pp, Pt);
}

template <class Point>
[[nodiscard]] TPointParams CreatePointParamsWithDataFrom(const Point& Pt)
{
    TPointParams pp;
    LoadDataFrom(pp, Pt);
    return pp;
}

// Gives position, last move and status back to the point.
template <class Point>
void WriteDataTo(const TPointParams& pp, Point& Pt)
{
    Pt.RestorePointParams(pp.ppX, pp.ppY, pp.ppFStatus, pp.ppLast_dx, pp.ppLast_dy);
}

// The record of the second legacy generation: x, y, a real that is not used, the last move, the
// status bits. A short record or a value of another kind raises EStreamError.
[[nodiscard]] TPointParams LoadPointParams32(TValueReader& R);
// A list of such records between a list marker and the end marker.
[[nodiscard]] TPPInitDataList LoadPPInitDataList32(TValueReader& R);

} // namespace planora
