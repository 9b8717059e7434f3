#include "math/TermDrawing.h"

#include <limits>

namespace planora {

bool TermDrawing::ReadObjectValue(int num, std::uint32_t kinds, bool needsValid, TermValueSel sel, double& v) const
{
    const TGeoObj* o = GetValidObj(num);
    if (o == nullptr || (needsValid && !ReadDataValid(o)))
        return false;
    if (kinds != 0) {
        bool fits = false;
        for (unsigned k = 0; k < 32 && !fits; ++k)
            if ((kinds >> k) & 1u)
                fits = IsKind(o, static_cast<TermObjKind>(k));
        if (!fits)
            return false;
    }
    v = GetValue(o, sel);
    return true;
}

double TermDrawing::ValidObjectValue(int num, std::uint32_t kinds, TermValueSel sel) const
{
    double v = 0.0;
    return ReadObjectValue(num, kinds, true, sel, v) ? v : std::numeric_limits<double>::quiet_NaN();
}

} // namespace planora
