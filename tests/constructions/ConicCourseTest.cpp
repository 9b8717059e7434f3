// The drawn course of conics: the Bezier pieces, recorded as drawn, keep within half a pixel of
// the true curve everywhere in the window and pass their samples and their closing point without
// a corner, for every kind near its vertices and defining points, at several scales.
#include "ConicTestDrawing.h"

#include "platform/RecordingCanvas.h"

#include <functional>
#include <numbers>

namespace conictest {
namespace {

class ConicCourseTest : public ConicDrawing {
protected:
    // The Bezier points of every piece as drawn into a picture of the view.
    std::vector<std::vector<QPointF>> DrawnPieces()
    {
        TRecordingCanvas rec(list->WindowRect());
        list->Export_To(rec, list->WindowRect(), 1.0);
        std::vector<std::vector<QPointF>> pieces;
        for (const TCanvasCall& call : rec.CallsOf(TCanvasOp::PolyBezier)) {
            std::vector<QPointF> piece;
            if (!call.Reals.empty())
                for (std::size_t i = 0; i + 1 < call.Reals.size(); i += 2)
                    piece.emplace_back(call.Reals[i], call.Reals[i + 1]);
            else
                for (std::size_t i = 0; i + 1 < call.Args.size(); i += 2)
                    piece.emplace_back(call.Args[i], call.Args[i + 1]);
            pieces.push_back(std::move(piece));
        }
        return pieces;
    }
    // Pixel distance of a screen point from the conic k = 0 (to first order, exact enough below
    // a pixel).
    double PixelDistance(const TCoeff6& k, QPointF q) const
    {
        double x = 0, y = 0;
        list->GetLogCoords(q.x(), q.y(), x, y);
        const double F = k[0] * x * x + 2 * k[1] * x * y + k[2] * y * y + 2 * k[3] * x + 2 * k[4] * y + k[5];
        const double gx = 2 * (k[0] * x + k[1] * y + k[3]) / list->e1x();
        const double gy = 2 * (k[1] * x + k[2] * y + k[4]) / list->e2y();
        return std::abs(F) / std::hypot(gx, gy);
    }
    static double TurnDegrees(QPointF u, QPointF v)
    {
        const double cross = u.x() * v.y() - u.y() * v.x();
        const double dot = u.x() * v.x() + u.y() * v.y();
        return std::abs(std::atan2(cross, dot)) * 180 / std::numbers::pi;
    }
    static double Length(QPointF v) { return std::hypot(v.x(), v.y()); }
};

struct CourseCase {
    const char* name;
    int kind;
    double fx, fy;   // a vertex or defining point: the middle of the view
    std::function<TGConic*()> make;
};

TEST_F(ConicCourseTest, TheDrawnCurveKeepsToTheTrueConicWithoutCorners)
{
    const std::vector<CourseCase> cases = {
        {"ellipse through five points", ConicEllipse, 1.8, 1.6, [this] {
             return Conic5({{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {1.8, 1.6}});
         }},
        {"narrow ellipse through five points", ConicEllipse, 3, 0, [this] {
             return Conic5({{3, 0}, {-3, 0}, {0, 0.4}, {0, -0.4}, {1.5, 0.4 * std::sqrt(0.75)}});
         }},
        {"tilted ellipse", ConicEllipse, (1 + std::sqrt(37.0)) / 2, 0, [this] {
             return FromMat({1, 0.6, 1, -0.5, 0.3, -9});
         }},
        {"parabola", ConicParabola, 0, -1, [this] {
             return FromMat({0.5, 0, 0, 0, -0.5, -1});   // y = x²/2 - 1
         }},
        {"narrow parabola", ConicParabola, 0, -2, [this] {
             return FromMat({4, 0, 0, 0, -0.5, -2});   // y = 4x² - 2
         }},
        {"hyperbola through five points", ConicHyperbola, 1, 0, [this] {
             return Conic5({{1, 0}, {-1, 0}, {std::sqrt(2.0), 1}, {std::sqrt(2.0), -1}, {-std::sqrt(5.0), 2}});
         }},
    };
    const TRect& R = list->WindowRect();
    for (const CourseCase& c : cases) {
        for (double zoom : {1.0, 0.4, 4.0, 10.0}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << 50 * zoom << " pixels per cm");
            while (list->LastValidObjIndex >= 5)
                list->FreeObject(list->Items(list->LastValidObjIndex));
            const double ppcm = 50 * zoom;
            list->InitScale(ppcm, ppcm, TPoint{ClampedRound(200 - c.fx * ppcm), ClampedRound(150 + c.fy * ppcm)}, R);
            TGConic* K = c.make();
            ASSERT_EQ(K->FConicType, c.kind);
            const auto pieces = DrawnPieces();
            ASSERT_FALSE(pieces.empty());
            double worst = 0, corner = 0;
            int checked = 0;
            for (const auto& b : pieces) {
                ASSERT_EQ(b.size() % 3, 1u);
                for (std::size_t s = 0; s + 3 < b.size(); s += 3)
                    for (int j = 0; j <= 64; ++j) {
                        const double t = j / 64.0, u = 1 - t;
                        const QPointF q = u * u * u * b[s] + 3 * u * u * t * b[s + 1] + 3 * u * t * t * b[s + 2] +
                                          t * t * t * b[s + 3];
                        if (q.x() < R.Left || q.x() > R.Right || q.y() < R.Top || q.y() > R.Bottom)
                            continue;
                        worst = std::max(worst, PixelDistance(K->coeff(), q));
                        ++checked;
                    }
                // The tangent runs on through every sample; a closed piece also where it closes.
                for (std::size_t s = 3; s + 1 < b.size(); s += 3)
                    if (Length(b[s] - b[s - 1]) > 1e-6 && Length(b[s + 1] - b[s]) > 1e-6)
                        corner = std::max(corner, TurnDegrees(b[s] - b[s - 1], b[s + 1] - b[s]));
                if (b.front() == b.back())
                    corner = std::max(corner, TurnDegrees(b.back() - b[b.size() - 2], b[1] - b.front()));
            }
            EXPECT_GT(checked, 100);
            EXPECT_LT(worst, 0.5);
            EXPECT_LT(corner, 0.5);
        }
    }
}

} // namespace
} // namespace conictest
