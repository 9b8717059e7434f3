/*
 * Builds a fresh drawing before each test and paints it into an in-memory image, so that tests
 * derived from the fixture can export it and compare files with the screen. The list owns the
 * objects and draws through the canvas into the image, while the raw pointers and the picture's
 * rectangle let a test find single objects again. Settings and class registry are global, so both
 * are reset before building, and the registry is filled again afterwards.
 */
#pragma once
// A small real drawing on a 96-dpi screen (400 x 300 pixels, not double-buffered): a segment, a
// circle, a hatched triangle, a labelled point, a picture, and a magenta segment left of the
// exported area; with a temporary folder for the exported files.
#include "constructions/GImage.h"
#include "constructions/GPolygon.h"
#include "figures/GArea.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "support/GlobVars.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace exporttest {

using namespace planora;

// Pixels per centimetre: 96 / 2.54 is about 37.8.
inline constexpr double kScreenPpcm = 96.0 / 2.54;
// Leaves a margin of 20 pixels on each side of the 400 x 300 image.
inline const TRect kArea{20, 20, 380, 280};

class ExportDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        GeoClassRegistry().Clear();   // the small classes of the other file tests bear the same names
        InitEngine();
        // Must follow ResetSettings, which would otherwise discard these values.
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = kScreenPpcm;
        Settings().PixPerCmX = Settings().PixPerCmY = kScreenPpcm;
        screen.fill(Qt::white);
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        list->WriteIsDoubleBuffered(false);
        list->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, false);
        list->WriteOutputStatus(TOutputStatus::outScreen);
        list->StartFont.Name = QStringLiteral("DejaVu Sans");
        list->StartFont.Size = 12;
        canvas->SetFont(list->StartFont);

        TGPoint* A = Pt(-4.0, 2.0);
        TGPoint* B = Pt(-1.0, 3.0);
        segment = Add<TGShortLine>(A, B, true);
        M = Pt(2.0, 1.5);
        Add<TGCircle>(M, Pt(3.0, 1.5), true);
        TGeoObj* first = Pt(-4.0, -1.0);
        // The first corner is repeated at the end to close the triangle: four entries, three
        // points.
        std::vector<TGeoObj*> corners{first, Pt(-1.5, -1.0), Pt(-2.5, -3.0), first};
        auto T = std::make_unique<TGPolygon>();
        T->Init(list.get(), &corners, true);
        TGPolygon* triangle = static_cast<TGPolygon*>(list->InsertObject(std::move(T)));
        area = Add<TGArea>(triangle, true, true);
        // This green and the magenta below read the same with red and blue swapped, so byte order
        // does not matter.
        area->WriteMyColour(0x00C000);
        labelled = Pt(0.5, -2.0);
        labelled->SetNewName(QStringLiteral("Wq"));
        labelled->WriteShowNameInNameObj(true);
        QImage bmp(60, 30, QImage::Format_RGB32);
        bmp.fill(QColor(40, 90, 170));
        auto P = std::make_unique<TGImage>();
        P->InitFromBMP(list.get(), bmp, 2.5, -1.5, 4.0, -2.5);
        list->InsertObject(std::move(P));
        // Needs the coordinate system set up above. World y grows upwards, so -1.5 is the top edge
        // and -2.5 the bottom.
        picture = TRect{Screen(2.5, -1.5).x, Screen(2.5, -1.5).y, Screen(4.0, -2.5).x, Screen(4.0, -2.5).y};
        // Wholly outside the exported area (left of it).
        far = Add<TGShortLine>(Pt(-5.2, 1.0), Pt(-5.1, -1.0), true);
        far->WriteMyColour(0xFF00FF);
        list->UpdateAllObjects();
        list->Repaint();
    }
    void TearDown() override
    {
        // The list goes first, while its canvas and image still exist.
        list.reset();
        GeoClassRegistry().Clear();
        RegisterGeoClasses();
    }
    TGPoint* Pt(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, true);
        return static_cast<TGPoint*>(list->InsertObject(std::move(P)));
    }
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        // The list takes ownership. The returned pointer is borrowed, and valid until TearDown
        // destroys the list.
        auto O = std::make_unique<T>();
        O->Init(list.get(), std::forward<Args>(args)...);
        return static_cast<T*>(list->InsertObject(std::move(O)));
    }
    TPoint Screen(double x, double y) const
    {
        int wx = 0, wy = 0;
        list->GetWinCoords(x, y, wx, wy);
        return {wx, wy};
    }
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives the same empty result as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QImage screen{400, 300, QImage::Format_RGB32};
    // Initialised from screen, which must therefore stay declared before it.
    std::unique_ptr<TPainterCanvas> canvas = std::make_unique<TPainterCanvas>(screen);
    std::unique_ptr<TGeoObjListe> list;
    TGShortLine* segment = nullptr;
    TGShortLine* far = nullptr;
    TGPoint* M = nullptr;
    TGPoint* labelled = nullptr;
    TGArea* area = nullptr;
    TRect picture;   // on the screen
    // Deletes the folder with its exported files when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace exporttest
