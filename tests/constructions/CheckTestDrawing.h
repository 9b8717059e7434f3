#pragma once
// The drawing of the exercise-check and group tests: the file-test drawing (world window x in
// [-4, 4], y in [-3, 3]) with the check and group classes registered, and a record of every
// object's position and parameter to compare bit for bit.
#include "primitives/FileTestDrawing.h"

#include "constructions/GCheckControl.h"
#include "constructions/GObjGroup.h"
#include "model/GParentObj.h"
#include "platform/Random.h"
#include "primitives/GTermPoint.h"

#include <cstring>
#include <map>

namespace checktest {

using namespace planora;

class CheckDrawing : public primtest::FileDrawing {
protected:
    void SetUp() override
    {
        FileDrawing::SetUp();
        RegisterTermPrimitiveClasses();
        RegisterCheckControlClasses();
        RegisterObjGroupClasses();
    }
    TGCheckControl* Check(const QString& condition, const QString& vars, const QString& hint = QString())
    {
        return Add<TGCheckControl>(condition, vars, hint);
    }

    // X, Y and the carrier parameter of every live object by object number, as raw bits.
    std::map<int, std::vector<std::uint64_t>> Positions() const
    {
        std::map<int, std::vector<std::uint64_t>> all;
        std::vector<std::uint64_t> out;
        auto bits = [&out](double v) {
            std::uint64_t b = 0;
            std::memcpy(&b, &v, sizeof b);
            out.push_back(b);
        };
        for (int i = 0; i <= list->LastValidObjIndex; ++i) {
            TGeoObj* GO = list->Items(i);
            bits(GO->X);
            bits(GO->Y);
            if (GO->IsA<TGParentObj>())
                bits(static_cast<TGParentObj*>(GO)->BoundParam());
            all[GO->GeoNum()].swap(out);
        }
        return all;
    }
};

} // namespace checktest
