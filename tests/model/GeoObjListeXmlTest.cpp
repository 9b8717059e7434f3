// Rebuilding a drawing from its document: the new drawing paints on the visible canvas of the
// drawing it replaces, never on that drawing's back buffer, which dies with it.
#include "files/FileIO.h"
#include "figures/CoordSys.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "primitives/RegisterPrimitives.h"
#include "support/GlobVars.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>

namespace geoobjlistexmltest {
namespace {

using namespace planora;

TEST(GeoObjListeXmlTest, RebuiltDrawingTakesTheVisibleCanvasOfADoubleBufferedOne)
{
    ResetSettings();
    RegisterGeoClasses();
    RegisterPrimitiveClasses();
    RegisterCoordSysClasses();
    RegisterFileTexts();
    TRecordingCanvas screen(TRect{0, 0, 400, 300});
    auto old = std::make_unique<TGeoObjListe>(nullptr, &screen, TRect{0, 0, 400, 300});
    old->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
    old->WriteIsDoubleBuffered(true);
    ASSERT_NE(old->TargetCanvas(), old->ActCanvas()) << "the old drawing paints into a back buffer";

    QByteArray bytes;
    ASSERT_TRUE(BuildGeoFileBytes(*old, nullptr, false, 0, bytes,
                                  QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
    std::unique_ptr<TValTabData> vt;
    std::unique_ptr<TGeoObjListe> D = CreateFromGeoDomData(doc.document_element(), old.get(), vt);
    old.reset();

    ASSERT_TRUE(D);
    EXPECT_EQ(D->ActCanvas(), &screen);
    AfterLoading(*D, true);
    D->WriteIsDoubleBuffered(false);
    EXPECT_EQ(D->TargetCanvas(), &screen);
    screen.Clear();
    D->Items(0)->DrawIt();   // paints on the surviving canvas
    EXPECT_FALSE(screen.Calls().empty());
}

} // namespace
} // namespace geoobjlistexmltest
