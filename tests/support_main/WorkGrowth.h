#pragma once
// Linear growth told by counted work instead of time: the steps that the drawing's tally counts
// (WorkTally.h) per object at a large size against a small one, each count on its own, so that
// the figures are the same on any machine however busy.
#include "platform/WorkTally.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace planora::test {

using TWorkCount = std::int64_t TWorkTally::*;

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

// The path under test is counted: each of its counts is above zero at both sizes, so that a
// path whose steps go uncounted cannot pass for linear. And nothing grows unseen: every count
// per object at nMany is at most kMaxWorkGrowthPerObject times that at nFew, so a count that is
// zero at nFew stays zero.
inline void ExpectLinearWork(const TWorkTally& few, int nFew, const TWorkTally& many, int nMany, const char* perWhat,
                             std::initializer_list<TWorkCount> counted)
{
    struct Count {
        const char* name;
        TWorkCount field;
    };
    static constexpr Count counts[] = {
        {"objects visited", &TWorkTally::objectsVisited},
        {"links followed", &TWorkTally::linksFollowed},
        {"list items searched", &TWorkTally::listItemsSearched},
        {"list items shifted", &TWorkTally::listItemsShifted},
        {"merge candidates", &TWorkTally::mergeCandidates},
        {"macro steps searched", &TWorkTally::macroStepsSearched},
        {"objects drawn", &TWorkTally::objectsDrawn},
        {"paints refused", &TWorkTally::paintsRefused},
        {"characters scanned", &TWorkTally::charsScanned},
        {"text places searched", &TWorkTally::textPlacesSearched},
        {"INI entries visited", &TWorkTally::iniEntriesVisited},
        {"menu keys compared", &TWorkTally::menuKeysCompared},
        {"characters printed", &TWorkTally::charsPrinted},
    };
    EXPECT_GT(counted.size(), 0u) << "a scaling test names the counts of its path";
    for (const Count& c : counts) {
        for (const TWorkCount path : counted)
            if (path == c.field) {
                EXPECT_GT(few.*c.field, 0) << c.name << " at " << nFew << ": the path is not counted";
                EXPECT_GT(many.*c.field, 0) << c.name << " at " << nMany << ": the path is not counted";
            }
        const double small = static_cast<double>(few.*c.field) / nFew;
        const double large = static_cast<double>(many.*c.field) / nMany;
        EXPECT_LE(large, kMaxWorkGrowthPerObject * small)
            << c.name << " per " << perWhat << ": " << large << " at " << nMany << " against " << small << " at " << nFew;
    }
}

} // namespace planora::test
