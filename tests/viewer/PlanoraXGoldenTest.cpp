// Screenshots of the control (Liberation Sans): a drawing with tool bar and logo, the small icon,
// the no-data text and the title texts outside a page.
#include "PlanoraXTestEnv.h"

#include "support_main/GoldenImage.h"
#include "primitives/GSegment.h"

using namespace viewertest;

namespace {

// Brings the control into one display state per test, by loading a drawing, delivering a download
// or only putting a name, then compares a grab of it with a stored picture. The control and the
// fake site come from the base fixture, so page settings must precede MakeControl().
class PlanoraXGolden : public PlanoraXEnv {
protected:
    QImage Shot()
    {
        control->DrawWin()->PaintNow();
        return control->grab().toImage();
    }
    QString Triangle()
    {
        return WriteDrawing(QStringLiteral("dreieck.geo"), 3, QStringLiteral("797A7BD7"), [](TGeoObjListe& D) {
            // Read once before the inserts, so the indices stay on the same three objects: with n
            // = 5 the lines join 2-3, 3-4 and 4-2.
            const int n = D.Count();
            for (int i = 0; i < 3; ++i) {
                auto s = std::make_unique<TGShortLine>();
                s->Init(&D, D.Items(n - 3 + i), D.Items(n - 3 + (i + 1) % 3), true);
                D.InsertObject(std::move(s));
            }
        });
    }
};

} // namespace

TEST_F(PlanoraXGolden, DrawingWithToolBarAndLogo)
{
    Load(Triangle());
    ASSERT_NE(Drawing(), nullptr);
    ExpectMatchesGoldenImage(Shot(), "viewer_drawing_toolbar.png", 0.01);
}

TEST_F(PlanoraXGolden, SmallIconInsteadOfTheLogo)
{
    Load(Triangle());
    ASSERT_NE(Drawing(), nullptr);
    control->SetShowLogo(false);
    ExpectMatchesGoldenImage(Shot(), "viewer_small_icon.png", 0.01);
}

TEST_F(PlanoraXGolden, NoDataText)
{
    // Same origin as the file below; another origin would be refused without a download.
    site.page = QStringLiteral("http://schule.example/seite.html");
    MakeControl();
    Load(QStringLiteral("http://schule.example/fehlt.geo"));
    // An empty path reports a failed download.
    site.Deliver(0, QString());
    ExpectMatchesGoldenImage(Shot(), "viewer_no_data.png", 0.01);
}

TEST_F(PlanoraXGolden, ErrorTextLineByLine)
{
    Load(QStringLiteral("http://schule.example/kaputt.geo"));
    site.Deliver(0, WriteBytes(QStringLiteral("kaputt.geo"), QByteArray("keine Zeichnung")));
    ExpectMatchesGoldenImage(Shot(), "viewer_error_lines.png", 0.01);
}

TEST_F(PlanoraXGolden, TitleTextsOutsideAPage)
{
    ExpectMatchesGoldenImage(Shot(), "viewer_title_empty.png", 0.01);
    // No Tick() follows, so the shot shows the name before any load.
    control->Set_DataFile(QStringLiteral("/kurs/aufgabe1.geo"));
    ExpectMatchesGoldenImage(Shot(), "viewer_title_name.png", 0.01);
}
