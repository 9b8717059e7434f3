/*
 * Reads snapshots of points from a legacy stream, one record at a time or as a list that ends at
 * its marker, not at a stored count.
 */
#include "model/PointParams.h"

#include "platform/LegacyStream.h"

namespace planora {

TPointParams LoadPointParams32(TValueReader& R)
{
    TPointParams pp;
    pp.ppX = R.ReadFloat();
    pp.ppY = R.ReadFloat();
    (void)R.ReadFloat();
    // The unused third real must be consumed first, or it would land here as the x move.
    pp.ppLast_dx = R.ReadFloat();
    pp.ppLast_dy = R.ReadFloat();
    pp.ppFStatus = R.ReadInteger();
    return pp;
}

TPPInitDataList LoadPPInitDataList32(TValueReader& R)
{
    TPPInitDataList list;
    R.ReadListBegin();
    while (!R.EndOfList())
        list.push_back(LoadPointParams32(R));
    R.ReadListEnd();
    return list;
}

} // namespace planora
