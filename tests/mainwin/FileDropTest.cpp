// A drawing file dragged onto the window: exactly one .geo or .geox file is accepted, and only over
// the drawing area; the drop opens it like the open dialog, asking first for a changed drawing, and
// a long path is opened whole.
#include "DropEvents.h"
#include "MainWinTestEnv.h"

#include "mainwin/DrawingArea.h"
#include "mainwin/ToolPages.h"
#include "model/GeoObjListe.h"
#include "primitives/GPoint.h"

#include <QDir>
#include <QFile>

namespace mainwintest {

// The window is really shown at a fixed size, because drop points are computed from the places of
// its child widgets.
class FileDrop : public MainWinTest {
protected:
    void SetUp() override
    {
        MainWinTest::SetUp();
        THauptfenster& w = Start();
        w.resize(800, 600);
        w.show();
        // Lets the pending show and resize events run first, so that OnDrawingArea and OnToolBar
        // map from settled geometry.
        QApplication::processEvents();
    }
    // A drawing with one point, saved under path; the window keeps its empty drawing.
    QString SavedDrawing(const QString& path)
    {
        // Creates missing parent folders too, which the long path test relies on.
        QDir().mkpath(QFileInfo(path).absolutePath());
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(window->Drawing(), 1.0, 1.0, true);
        window->Drawing()->InsertObject(std::move(P));
        EXPECT_EQ(window->DoSaveGeoFile(path), 0);
        // Takes the point out again after the save. It is found as the last valid object, so
        // nothing may be inserted between the two steps.
        window->Drawing()->InvalidateObject(window->Drawing()->Items(window->Drawing()->LastValidObjIndex));
        // A drawing still marked as changed would make the next drop ask a question for which no
        // answer is scripted.
        window->Drawing()->IsDirty = false;
        return path;
    }
    // Mapped into the window's coordinates, since the drag is sent to the window and not to the
    // paint box.
    QPoint OnDrawingArea() const { return window->PaintBox1().mapTo(window.get(), QPoint(50, 50)); }
    QPoint OnToolBar() const
    {
        const TToolPages& pages = window->ToolPages();
        return pages.mapTo(window.get(), pages.rect().center());
    }
    DropOutcome Drag(const QStringList& files, QPoint at) { return DragFilesOnto(*window, files, at); }
};

TEST_F(FileDrop, OneDrawingFileOverTheDrawingAreaIsOpened)
{
    const QString geo = SavedDrawing(Path(QStringLiteral("a.geo")));
    const QString upper = Path(QStringLiteral("B.GEO"));
    QFile::copy(geo, upper);
    const QString other = SavedDrawing(Path(QStringLiteral("c.geo")));
    const QString i2g = Path(QStringLiteral("d.i2g"));
    // The copy holds valid .geo content, so its refusal below can only come from the extension.
    QFile::copy(geo, i2g);
    struct Case {
        const char* name;
        QStringList files;
        bool overArea;
        DropOutcome expected;
        bool opens;
    };
    // Over the tool bar the file itself is acceptable, so the drag may enter; the move then
    // refuses the place and nothing is dropped.
    const Case cases[] = {
        {"OneGeo", {geo}, true, {true, true, true}, true},
        {"UpperCase", {upper}, true, {true, true, true}, true},
        {"TwoFiles", {geo, other}, true, {false, false, false}, false},
        {"Intergeo", {i2g}, true, {false, false, false}, false},
        {"OverTheToolBar", {geo}, false, {true, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without the file opened by the case before, so that an unchanged name
        // proves a refusal.
        window->Neu1Click();
        const QString before = window->ActGeoFileName();
        const DropOutcome got = Drag(c.files, c.overArea ? OnDrawingArea() : OnToolBar());
        EXPECT_EQ(got.entered, c.expected.entered);
        EXPECT_EQ(got.moved, c.expected.moved);
        EXPECT_EQ(got.dropped, c.expected.dropped);
        EXPECT_EQ(window->ActGeoFileName(), c.opens ? c.files.front() : before);
        if (c.opens) {
            // The saved point is the last object. An empty drawing ends at a lower index, so the
            // content was loaded and not just the name taken.
            EXPECT_EQ(window->Drawing()->LastValidObjIndex, 5);
        }
    }
}

TEST_F(FileDrop, TheEffectIsACopyWhateverTheSourceProposes)
{
    // A file manager told "move" may delete the user's original once the drop is done.
    const QString geo = SavedDrawing(Path(QStringLiteral("a.geo")));
    // Held keys are how a user asks for another action than the default; Shift commonly asks for a
    // move.
    for (Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::NoModifier),
                                       Qt::KeyboardModifiers(Qt::ShiftModifier),
                                       Qt::KeyboardModifiers(Qt::AltModifier)}) {
        SCOPED_TRACE(int(keys));
        window->Neu1Click();
        const DropOutcome got = DragFilesOnto(*window, {geo}, OnDrawingArea(), keys);
        EXPECT_TRUE(got.dropped);
        // Enter, move and drop each carry their own action, so a copy set in one of them says
        // nothing about the other two.
        EXPECT_EQ(got.enterEffect, Qt::CopyAction);
        EXPECT_EQ(got.moveEffect, Qt::CopyAction);
        EXPECT_EQ(got.dropEffect, Qt::CopyAction);
        EXPECT_EQ(window->ActGeoFileName(), geo);
    }
}

TEST_F(FileDrop, AChangedDrawingAsksFirstAndCancelKeepsIt)
{
    const QString geo = SavedDrawing(Path(QStringLiteral("a.geo")));
    auto P = std::make_unique<TGPoint>();
    P->InitAtWorld(window->Drawing(), -2.0, 0.5, true);
    window->Drawing()->InsertObject(std::move(P));
    // Set by hand, since the question depends on this flag and SavedDrawing has just cleared it.
    window->Drawing()->IsDirty = true;
    const int objects = window->Drawing()->LastValidObjIndex;
    ui.ExpectMessage(ModalResult::Cancel);
    // The drop counts as accepted even when the question is cancelled: taking the file and opening
    // it are separate results.
    EXPECT_TRUE(Drag({geo}, OnDrawingArea()).dropped);
    EXPECT_EQ(ui.Messages().size(), 1u);
    // SavedDrawing wrote a.geo through DoSaveGeoFile, which leaves the window's own name alone, so
    // the name here is still that of an unsaved drawing.
    EXPECT_EQ(window->ActGeoFileName(), QStringLiteral("KEINNAME.GEO"));
    EXPECT_EQ(window->Drawing()->LastValidObjIndex, objects);
    ui.ExpectMessage(ModalResult::No);   // not saved: the dropped file opens
    Drag({geo}, OnDrawingArea());
    EXPECT_EQ(window->ActGeoFileName(), geo);
}

TEST_F(FileDrop, APathLongerThan260CharactersIsOpenedWhole)
{
    // Length comes from nested folders, as common file systems limit a single name to 255 bytes.
    // Each round adds 47 characters: from a start of 20, six rounds give 302.
    QString folder = m_tmp.path();
    while (folder.size() < 300)
        folder += QStringLiteral("/ein_recht_langer_ordnername_fuer_die_zeichnung");
    const QString geo = SavedDrawing(folder + QStringLiteral("/zeichnung.geo"));
    ASSERT_GT(geo.size(), 260);
    // Cut at 260 characters the name would have lost its extension and opened nothing.
    EXPECT_TRUE(Drag({geo}, OnDrawingArea()).dropped);
    EXPECT_EQ(window->ActGeoFileName(), geo);
    EXPECT_EQ(window->Drawing()->LastValidObjIndex, 5);
}

} // namespace mainwintest
