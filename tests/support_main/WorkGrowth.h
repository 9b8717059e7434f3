#pragma once
// Linear growth told by counted work instead of time: the steps that the drawing's tally counts
// (WorkTally.h) per object at a large size against a small one, each count on its own, so that
// the figures are the same on any machine however busy.
#include "model/WorkTally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace planora::test {

// The tally of what f did, counted from zero.
template <class F>
TWorkTally WorkOf(TWorkTally& tally, F&& f)
{
    tally.Reset();
    f();
    return tally;
}

// Linear work keeps each count per object where it was (the small size pays a little more for
// what it does once); a search of a list per object makes it grow with the size.
inline constexpr double kMaxWorkGrowthPerObject = 1.5;

// Each count per object at nMany objects is at most kMaxWorkGrowthPerObject times that at nFew,
// or that many steps per object where the small size takes less than one.
inline void ExpectLinearWork(const TWorkTally& few, int nFew, const TWorkTally& many, int nMany, const char* perWhat)
{
    struct Count {
        const char* name;
        std::int64_t TWorkTally::*field;
    };
    static constexpr Count counts[] = {
        {"objects visited", &TWorkTally::objectsVisited},
        {"links followed", &TWorkTally::linksFollowed},
        {"list items searched", &TWorkTally::listItemsSearched},
        {"list items shifted", &TWorkTally::listItemsShifted},
        {"merge candidates", &TWorkTally::mergeCandidates},
        {"macro steps searched", &TWorkTally::macroStepsSearched},
    };
    for (const Count& c : counts) {
        const double small = static_cast<double>(few.*c.field) / nFew;
        const double large = static_cast<double>(many.*c.field) / nMany;
        EXPECT_LE(large, kMaxWorkGrowthPerObject * std::max(small, 1.0))
            << c.name << " per " << perWhat << ": " << large << " at " << nMany << " against " << small << " at " << nFew;
    }
}

} // namespace planora::test
