// A paint draws each object once: what an object's drawing asks for meanwhile (the whole drawing
// painted again, a flush, another object's redraw) is refused and counted, on the screen and in an
// export alike.
#include "ModelTestClasses.h"
#include "platform/RecordingCanvas.h"

#include <algorithm>
#include <functional>

namespace paintguardtest {

using namespace planora;
using namespace modeltest;

// Asks for a nested paint in every way there is while it draws, the first time only: without
// the guard a paint would then draw the others twice (asking every time would recurse for ever).
class PaintAsker : public TestObj {
    PLANORA_CLASS(PaintAsker, TestObj)
public:
    void DrawIt() override
    {
        TestObj::DrawIt();
        if (asked)
            return;
        asked = true;
        ObjList->Repaint();
        ObjList->FlushBackBuffer();
        if (other)
            other->Redraw();
    }
    void DrawForOutput() override { DrawIt(); }
    bool asked = false;
    TGeoObj* other = nullptr;
};

class PaintGuard : public ModelTest {};

TEST_F(PaintGuard, NestedPaintsAreRefusedAndEachObjectIsDrawnOnce)
{
    TGPoint* A = Add<TGPoint>(*list);
    TGPoint* B = Add<TGPoint>(*list, {}, true, 1.0, 0.5);
    auto* asker = Add<PaintAsker>(*list, {A, B});
    asker->other = B;
    TGLine* g = Add<TGLine>(*list, {A, B});
    const std::vector<int> drawable{A->GeoNum(), B->GeoNum(), asker->GeoNum(), g->GeoNum()};
    auto drawsOf = [](int num) { return std::count(TheJournal().draws.begin(), TheJournal().draws.end(), num); };

    struct Case {
        const char* what;
        std::function<void()> paint;
    };
    TRecordingCanvas out(TRect{0, 0, 400, 300});
    const Case cases[] = {
        {"screen", [&] { list->Repaint(); }},
        {"export", [&] { list->Export_To(out, TRect{0, 0, 400, 300}, 1.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asker->asked = false;
        TheJournal().Clear();
        list->WorkTally().Reset();
        c.paint();
        EXPECT_FALSE(list->IsPainting());
        for (int num : drawable)
            EXPECT_EQ(drawsOf(num), 1) << "object " << num;
        EXPECT_EQ(list->WorkTally().paintsRefused, 3);
        EXPECT_GE(list->WorkTally().objectsDrawn, static_cast<std::int64_t>(drawable.size()));
    }
    // Outside a paint nothing is refused.
    list->WorkTally().Reset();
    B->Redraw();
    list->FlushBackBuffer();
    EXPECT_EQ(list->WorkTally().paintsRefused, 0);
}

} // namespace paintguardtest
