// Opening and saving in the main window: a failed load keeps the drawing and its name, the writer
// chosen by the extension, the German messages of the result codes, and a drawing that comes
// back the same after saving and opening.
#include "MainWinTestEnv.h"

#include "dialogs/DialogTitle.h"
#include "dialogs/FunkTableWin.h"
#include "mainwin/DrawingArea.h"
#include "files/LegacyDrawingBuilder.h"
#include "files/IntergeoFile.h"
#include "constructions/GFunktion.h"
#include "model/GComment.h"
#include "model/GNumber.h"
#include "model/GeoObjListe.h"
#include "primitives/GPoint.h"
#include "support_main/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>

namespace mainwintest {

class MainWinFilesTest : public MainWinTest {
protected:
    TGPoint* AddPoint(double x, double y, const QString& name)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(window->Drawing(), x, y, true);
        auto* inserted = static_cast<TGPoint*>(window->Drawing()->InsertObject(std::move(P)));
        inserted->PatchName(name);
        window->Drawing()->IsDirty = true;
        return inserted;
    }
    // Saves the current drawing under name and opens it, so the window carries that name.
    QString SaveAndOpen(const QString& name)
    {
        const QString file = Path(name);
        EXPECT_EQ(window->DoSaveGeoFile(file), 0);
        window->DoLoadGeoFile(file);
        EXPECT_EQ(window->ActGeoFileName(), file);
        return file;
    }
    static QByteArray Bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void WriteBytes(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(MainWinFilesTest, SavedDrawingOpensAgainWithItsObjectsNamesAndPositions)
{
    THauptfenster& w = StartShown();
    AddPoint(1.5, 2.0, QStringLiteral("A"));
    AddPoint(-3.0, 0.25, QStringLiteral("B"));
    const QString file = SaveAndOpen(QStringLiteral("zwei punkte.geo"));
    const auto freePoints = [&w] {
        std::vector<std::tuple<QString, double, double>> found;
        for (int i = 0; i < w.Drawing()->Count(); ++i)
            if (TGeoObj* P = w.Drawing()->Items(i); P->IsExactly<TGPoint>())
                found.emplace_back(P->Name(), P->X, P->Y);
        return found;
    };
    w.Neu1Click();
    ASSERT_TRUE(freePoints().empty());
    w.DoLoadGeoFile(file);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(w.ActGeoFileName(), file);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TARVIK Planora - [ ") + file + QStringLiteral(" ]"));
    EXPECT_EQ(w.RecentFiles().value(0), file);
    EXPECT_FALSE(w.Drawing()->IsDirty);
    const std::vector<std::tuple<QString, double, double>> expected{{QStringLiteral("A"), 1.5, 2.0},
                                                                     {QStringLiteral("B"), -3.0, 0.25}};
    EXPECT_EQ(freePoints(), expected);
}

// Opened and saved with F2 three times without an edit, a drawing is the same file each time
// (but for the time of the save): the editor's own refresh after opening adds nothing, and the
// intersection point the engine cannot place (its intersection object stands on two points)
// keeps the age it was written with.
TEST_F(MainWinFilesTest, OpeningAndSavingWithoutAnEditGivesTheSameFileEveryTime)
{
    THauptfenster& w = StartShown();
    const QString file = Path(QStringLiteral("punkte.geo"));
    ASSERT_TRUE(QFile::copy(planora::test::FixturesDir() + QStringLiteral("/golden/primitives_drawing.geo"), file));
    const auto saved = [&file] {
        QString text = QString::fromUtf8(Bytes(file));
        text.replace(QRegularExpression(QStringLiteral("(<edited [^>]*date=\")[^\"]*")), QStringLiteral("\\1"));
        return text.toStdString();
    };
    std::vector<std::string> saves;
    for (int round = 0; round < 3; ++round) {
        w.DoLoadGeoFile(file);
        ASSERT_EQ(w.ActGeoFileName(), file);
        w.Speichern1Click();
        EXPECT_TRUE(ui.Messages().empty());
        saves.push_back(saved());
    }
    EXPECT_NE(saves[0].find(" z=\"1\""), std::string::npos);
    EXPECT_EQ(saves[1], saves[0]);
    EXPECT_EQ(saves[2], saves[0]);
}

// A drawing made in the program at the screen's scale, saved and then opened and saved again:
// the graph's samples and the text box's size, computed from the view, are written as the first
// save wrote them (the view reads back as it was written), and so is everything else.
TEST_F(MainWinFilesTest, DrawingMadeHereIsWrittenTheSameAfterOpeningIt)
{
    THauptfenster& w = StartShown();
    TGeoObjListe* D = w.Drawing();
    auto* F = static_cast<TGFunktion*>(D->InsertObject(NewGeoObj<TGFunktion>(D, QStringLiteral("x^2/10 - 6"))));
    ASSERT_NE(F, nullptr);
    F->WriteShowsAlways(true);
    auto* box = static_cast<TGComment*>(D->InsertObject(NewGeoObj<TGComment>(D, 0, TPoint{20, 30})));
    box->WriteHTMLText(QStringLiteral("Kasten mit etwas Text"));
    D->IsDirty = true;
    const QString file = Path(QStringLiteral("gebaut.geo"));
    ASSERT_EQ(w.DoSaveGeoFile(file), 0);
    const auto saved = [&file] {
        QString text = QString::fromUtf8(Bytes(file));
        text.replace(QRegularExpression(QStringLiteral("(<edited [^>]*date=\")[^\"]*")), QStringLiteral("\\1"));
        return text.toStdString();
    };
    const std::string first = saved();
    ASSERT_NE(first.find("<points>"), std::string::npos);
    ASSERT_EQ(first.find(" width=\"0\""), std::string::npos) << "the text box has a size";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        w.DoLoadGeoFile(file);
        w.Speichern1Click();
        EXPECT_TRUE(ui.Messages().empty());
        EXPECT_EQ(saved(), first);
    }
}

TEST_F(MainWinFilesTest, FailedLoadKeepsTheDrawingAndItsFileName)
{
    THauptfenster& w = StartShown();
    AddPoint(1.0, 1.0, QStringLiteral("P"));
    const QString file = SaveAndOpen(QStringLiteral("gut.geo"));
    const QByteArray stored = Bytes(file);
    TGeoObjListe* const before = w.Drawing();
    const int count = before->Count();

    const QString broken = Path(QStringLiteral("kaputt.geo"));
    WriteBytes(broken, QByteArray("<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"x\"><unclosed>"));
    const QString text = Path(QStringLiteral("notiz.txt"));
    WriteBytes(text, QByteArray("nichts"));
    const QString missing = Path(QStringLiteral("fehlt.geo"));
    // Read in full but of unclear origin (no program version): the reader has built a drawing
    // by the time it fails.
    const QString unclear = Path(QStringLiteral("herkunft.geo"));
    ASSERT_TRUE(stored.contains("prog_version=\""));
    WriteBytes(unclear, QByteArray(stored).replace("prog_version=\"", "prog_release=\""));
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {text, QStringLiteral("Die Datei \"") + text +
                   QStringLiteral("\"\r\nhat ein unbekanntes Format.\r\n\nMöglicherweise wurde sie mit einer neueren Version von\r\n")},
        {missing, QStringLiteral("Die Datei \"") + missing + QStringLiteral("\"\r\nkonnte nicht gefunden werden!")},
        {broken, QStringLiteral("Die Datei \"") + broken},
        {unclear, QStringLiteral("Die Datei \"") + unclear +
                      QStringLiteral("\"\r\nenthält keine korrekten Planora-Daten (Herkunft unklar)!")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ui.Reset();
        ui.ExpectMessage(ModalResult::OK);
        w.DoLoadGeoFile(c.file);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
        EXPECT_TRUE(ui.Messages()[0].text.startsWith(c.message)) << ui.Messages()[0].text.toStdString();
        EXPECT_EQ(w.Drawing(), before);
        EXPECT_EQ(w.Drawing()->Count(), count);
        EXPECT_EQ(w.ActGeoFileName(), file);
        EXPECT_EQ(w.RecentFiles().value(0), file);
    }
    // F2 writes the old drawing to its own file, never another drawing.
    ui.Reset();
    w.Speichern1Click();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(Bytes(file).size(), stored.size());
}

// The value table of the drawing before never covers what a load tells: hidden while the next
// file loads, gone with its drawing, and back when the drawing before stays.
TEST_F(MainWinFilesTest, TheValueTableBeforeIsOutOfTheWayWhileTheNextFileLoads)
{
    class TableWatchingUi : public ScriptedUiService {
    public:
        std::function<bool()> tableShown;
        std::vector<bool> shownAtMessage;
        ModalResult ShowMessage(const MessageBoxRequest& request) override
        {
            shownAtMessage.push_back(tableShown());
            return ScriptedUiService::ShowMessage(request);
        }
    } watching;
    const UiServiceGuard guard(watching);
    THauptfenster& w = StartShown();
    watching.tableShown = [&w] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (dynamic_cast<TFunkTableWin*>(top) && top->isVisible())
                return true;
        return false;
    };
    const QString withTable = test::FixturesDir() + QStringLiteral("/repro/valtab-follows-drag.geo");
    w.DoLoadGeoFile(withTable);
    ASSERT_NE(w.FunkTabelle(), nullptr);
    ASSERT_TRUE(watching.tableShown());

    // A read that fails tells it with the table out of the way; the drawing and its table stay.
    watching.ExpectMessage(ModalResult::OK);
    w.DoLoadGeoFile(Path(QStringLiteral("fehlt.geo")));
    EXPECT_EQ(watching.shownAtMessage, std::vector<bool>{false});
    EXPECT_EQ(w.ActGeoFileName(), withTable);
    EXPECT_TRUE(watching.tableShown());

    // A read that warns while it reads, and tells after it what it dropped: the table of the
    // drawing before covers neither and shows no more.
    watching.Reset();
    watching.shownAtMessage.clear();
    watching.ExpectMessage(ModalResult::OK);
    watching.ExpectMessage(ModalResult::OK);
    w.DoLoadGeoFile(test::FixturesDir() + QStringLiteral("/repro/segment-unknown-parent.geo"));
    ASSERT_EQ(watching.Messages().size(), 2u);
    EXPECT_EQ(watching.shownAtMessage, (std::vector<bool>{false, false}));
    QApplication::processEvents();
    EXPECT_FALSE(watching.tableShown());
    EXPECT_EQ(w.FunkTabelle(), nullptr);
}

// An empty file, random bytes, plain text and a folder each get the reader's own message; the
// drawing on screen stays.
TEST_F(MainWinFilesTest, FilesThatAreNoDrawingSayWhatTheyAreAndKeepTheDrawing)
{
    THauptfenster& w = StartShown();
    AddPoint(1.0, 1.0, QStringLiteral("P"));
    const QString file = SaveAndOpen(QStringLiteral("gut.geo"));
    TGeoObjListe* const before = w.Drawing();
    QByteArray random;
    for (int i = 0; i < 300; ++i)
        random.append(static_cast<char>((i * 131 + 7) % 256));
    const QString folder = Path(QStringLiteral("ordner.geo"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString file;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {Path(QStringLiteral("leer.geo")), QByteArray(), "\"\r\nist leer"},
        {Path(QStringLiteral("zufall.geo")), random, "\"\r\nist keine Planora-Zeichnung."},
        {Path(QStringLiteral("text.geo")), "Liebe Grüße\r\n", "\"\r\nist keine Planora-Zeichnung."},
        {folder, QByteArray(), "\"\r\nist ein Ordner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        if (c.file != folder)
            WriteBytes(c.file, c.bytes);
        ui.Reset();
        ui.ExpectMessage(ModalResult::OK);
        w.DoLoadGeoFile(c.file);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
        EXPECT_TRUE(ui.Messages()[0].text.contains(c.file + QString::fromUtf8(c.message)))
            << ui.Messages()[0].text.toStdString();
        EXPECT_EQ(w.Drawing(), before);
        EXPECT_EQ(w.ActGeoFileName(), file);
    }
    // A folder typed into the open dialog is reported the same way.
    ui.Reset();
    ui.ExpectOpenFile(folder);
    ui.ExpectMessage(ModalResult::OK);
    w.Laden1Click();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.startsWith(QLatin1Char('"') + folder + QStringLiteral("\"\r\nist ein Ordner")));
    EXPECT_EQ(w.Drawing(), before);
}

TEST_F(MainWinFilesTest, ExtensionChoosesTheWriterAndAnyOtherIsUnknown)
{
    THauptfenster& w = StartShown();
    AddPoint(2.0, 1.0, QStringLiteral("Q"));
    const QString geo = Path(QStringLiteral("a.geo"));
    ASSERT_EQ(w.DoSaveGeoFile(geo), 0);
    EXPECT_TRUE(Bytes(geo).startsWith("TARVIK") || Bytes(geo).startsWith("<?xml"));

    for (const QString& name : {QStringLiteral("b.i2g"), QStringLiteral("c.ZIP")}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = Path(name);
        ASSERT_EQ(w.DoSaveGeoFile(file), 0);
        EXPECT_TRUE(Bytes(file).startsWith("PK"));
        EXPECT_TRUE(ReadI2GEntry(file, "construction/intergeo.xml").contains("construction"));
        const QImage preview = QImage::fromData(ReadI2GEntry(file, "construction/preview.png"), "PNG");
        ASSERT_FALSE(preview.isNull());
        EXPECT_EQ(preview.size(), QSize(w.PaintBox1().width() - 1, w.PaintBox1().height() - 1));
    }
    for (const QString& name : {QStringLiteral("d.txt"), QStringLiteral("e.geox"), QStringLiteral("f")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(w.DoSaveGeoFile(Path(name)), 4);
        EXPECT_FALSE(QFileInfo::exists(Path(name)));
    }
}

TEST_F(MainWinFilesTest, SaveAsUnderAnUnknownTypeWarnsAndKeepsTheName)
{
    THauptfenster& w = StartShown();
    AddPoint(0.5, 0.5, QStringLiteral("R"));
    const QString target = Path(QStringLiteral("liste.txt"));
    ui.ExpectSaveFile(target);
    ui.ExpectMessage(ModalResult::No);   // keep the typed extension
    ui.ExpectMessage(ModalResult::OK);
    w.Speichernunter1Click();
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].type, MsgDlgType::Warning);
    EXPECT_EQ(ui.Messages()[1].text, QStringLiteral("Der Typ der Datei \"") + target +
                                         QStringLiteral("\"\r\nist unbekannt.\r\n\nPlanora kann keine Dateien dieses Typs schreiben."));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(w.ActGeoFileName(), QStringLiteral("KEINNAME.GEO"));
    EXPECT_TRUE(w.Drawing()->IsDirty);
}

TEST_F(MainWinFilesTest, WindowObjectsBeyondThisScreenAreMovedInsideAfterLoading)
{
    THauptfenster& w = StartShown();
    auto slider = std::make_unique<TGNumberObj>();
    slider->Init(w.Drawing(), 150, 0.0, 1.0, 2.0, true);
    auto* S = static_cast<TGNumberObj*>(w.Drawing()->InsertObject(std::move(slider)));
    S->PatchName(QStringLiteral("s"));
    const int width = S->ObjRect.Right - S->ObjRect.Left;
    S->X += 1000.0;   // far beyond any screen
    S->UpdateScreenCoords();
    ASSERT_GT(S->ObjRect.Left, 10000);
    const QString file = Path(QStringLiteral("breit.geo"));
    ASSERT_EQ(w.DoSaveGeoFile(file), 0);
    ui.ExpectMessage(ModalResult::OK);
    w.DoLoadGeoFile(file);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Information);
    EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral("größeren Bildschirm"))) << ui.Messages()[0].text.toStdString();
    const auto* loaded = dynamic_cast<TGNumberObj*>(w.Drawing()->GetGeoObjByName(QStringLiteral("s")));
    ASSERT_NE(loaded, nullptr);
    EXPECT_LT(loaded->ObjRect.Left, w.screen()->availableGeometry().width());
    EXPECT_EQ(loaded->ObjRect.Right - loaded->ObjRect.Left, width);
    EXPECT_EQ(w.ActGeoFileName(), file);
}

TEST_F(MainWinFilesTest, ObjectsRememberedInTheOldDrawingAreForgottenWithIt)
{
    THauptfenster& w = StartShown();
    AddPoint(1.0, 1.0, QStringLiteral("P"));
    const QString file = SaveAndOpen(QStringLiteral("alt.geo"));
    // The numbers of the old drawing would name unrelated objects of the next one.
    const auto remember = [&w](TGeoObj* GO) {
        TCommandMode& m = w.Mode();
        m.PreselectedObjNum = m.ActPopupObjNum = m.LastSelectedObjNum = m.LastMappingNum = GO->GeoNum();
        m.Selected = {GO};
    };
    const auto forgotten = [&w] {
        const TCommandMode& m = w.Mode();
        return m.Selected.empty() && m.PreselectedObjNum == 0 && m.ActPopupObjNum == 0 && m.LastSelectedObjNum == 0 &&
               m.LastMappingNum == 0;
    };
    remember(w.Drawing()->GetGeoObjByName(QStringLiteral("P")));
    w.DoLoadGeoFile(file);
    EXPECT_TRUE(forgotten());
    remember(w.Drawing()->GetGeoObjByName(QStringLiteral("P")));
    w.Neu1Click();
    EXPECT_TRUE(forgotten());
}

// An old binary drawing whose point names a parent that is not there is opened with the link
// dropped, and the user is told that the file was damaged and repaired.
TEST_F(MainWinFilesTest, RepairedOldDrawingOpensWithItsNote)
{
    THauptfenster& w = StartShown();
    const QString file = Path(QStringLiteral("alt.geo"));
    WriteBytes(file, legacytest::Gen2("TARVIK 2.5", legacytest::WithCoordSys({{"TGPoint", 6, {42}, 1, 1}})));
    ui.Reset();
    ui.ExpectMessage(ModalResult::OK);
    w.DoLoadGeoFile(file);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral("war beschädigt"))) << ui.Messages()[0].text.toStdString();
    EXPECT_TRUE(ui.Messages()[0].text.contains(file));
    EXPECT_EQ(w.ActGeoFileName(), file);
    const TGeoObj* P = w.Drawing()->GetGeoObjByName(QStringLiteral("O6"));
    ASSERT_NE(P, nullptr);
    EXPECT_TRUE(P->Parent.IsEmpty());
    EXPECT_TRUE(w.Drawing()->CheckLinks().isEmpty());
}

// Drawings whose term or graphs name a distance or an angle without the measurement the file would
// hold open without a message, their terms valid and shown, and save the measurement beside them.
TEST_F(MainWinFilesTest, TermsWithoutTheirMeasurementsOpenValidAndSaveThem)
{
    THauptfenster& w = StartShown();
    const struct {
        const char* name;
        const char* owner;
        const char* measurement;
    } cases[] = {
        {"term-distance-without-its-measurement.geo", "T1", "<MeasureDistance "},
        {"graph-distance-without-its-measurement.geo", "g2", "<MeasureDistance "},
        {"graph-angle-without-its-measurement.geo", "g1", "<MeasureAngle "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = planora::test::FixturesDir() + QStringLiteral("/repro/") + QLatin1String(c.name);
        ui.Reset();
        w.DoLoadGeoFile(file);
        EXPECT_TRUE(ui.Messages().empty());
        EXPECT_EQ(w.ActGeoFileName(), file);
        const TGeoObj* owner = w.Drawing()->GetGeoObjByName(QLatin1String(c.owner));
        ASSERT_NE(owner, nullptr);
        EXPECT_TRUE(owner->DataValid());
        EXPECT_TRUE(owner->ReadIsVisible());
        const QString saved = Path(QStringLiteral("saved.geo"));
        ASSERT_EQ(w.DoSaveGeoFile(saved), 0);
        EXPECT_TRUE(Bytes(saved).contains(c.measurement));
    }
}

// Drawings whose reading leaves something out that is no object open with one warning that names
// what it is, never with the count of objects not imported: terms that do not compile (kept,
// invalid, and saved back), a macro that cannot be read, a group condition that does not compile.
TEST_F(MainWinFilesTest, WhatAReadLeavesOutIsNamedAndNoObjectIsCounted)
{
    THauptfenster& w = StartShown();
    const struct {
        const char* name;
        const char* named;
        const char* saved;   // what the save writes back, when the drawing keeps it
    } cases[] = {
        {"terms-that-do-not-compile-and-a-13-digit-number.geo", "Objekte konnten nicht gelesen werden:\r\nT10, T11, T12",
         "term=\"2pi\""},
        {"ellipse-area-and-length-terms.geo", nullptr, "term=\"area(e)\""},
        {"unreadable-macro-in-a-drawing.geo", ":\r\nM1", nullptr},
        {"group-condition-that-does-not-compile.geo", ":\r\n\"Kaputt\"", nullptr},
    };
    // A drawing made for a larger window is told of by a note of its own: boxes are answered, the
    // warnings and errors held.
    ui.SetFailureHandler([](const QString&) {});
    const auto warnings = [&] {
        std::vector<MessageBoxRequest> shown;
        for (const MessageBoxRequest& m : ui.Messages())
            if (m.type != MsgDlgType::Information)
                shown.push_back(m);
        return shown;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = planora::test::FixturesDir() + QStringLiteral("/repro/") + QLatin1String(c.name);
        ui.Reset();
        w.DoLoadGeoFile(file);
        EXPECT_EQ(w.ActGeoFileName(), file);
        const std::vector<MessageBoxRequest> boxes = warnings();
        ASSERT_EQ(boxes.size(), c.named != nullptr ? 1u : 0u);
        if (c.named != nullptr) {
            const QString& shown = boxes[0].text;
            EXPECT_EQ(boxes[0].type, MsgDlgType::Warning);
            EXPECT_TRUE(shown.contains(QString::fromUtf8(c.named))) << shown.toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("nicht korrekt importiert"))) << shown.toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("Objekten erfolgreich"))) << shown.toStdString();
        }
        if (c.saved != nullptr) {
            const QString saved = Path(QStringLiteral("saved.geo"));
            ASSERT_EQ(w.DoSaveGeoFile(saved), 0);
            EXPECT_TRUE(Bytes(saved).contains(c.saved));
        }
    }
}

// A drawing from a deep folder names its long path in the status line while it loads, and in the
// window's title: the line cuts the text, the title bar shortens the title, and neither the window
// nor its drawing area grows for them (which would also repaint the drawing once more for the new
// size), as the program's windows are kept as wide as their titles.
TEST_F(MainWinFilesTest, ALongPathInTheStatusLineKeepsTheWindowsSize)
{
    const std::unique_ptr<QObject> titles = KeepEveryTitleVisible();
    THauptfenster& w = Start();
    w.resize(640, 480);
    w.show();
    QApplication::processEvents();
    QString folder = Path(QString());
    for (int i = 0; i < 6; ++i)
        folder += QStringLiteral("/ein-recht-langer-ordnername-fuer-die-statuszeile-%1").arg(i);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/punkte.geo");
    ASSERT_TRUE(QFile::copy(planora::test::FixturesDir() + QStringLiteral("/golden/graphs_areas.geo"), file));
    const QSize area = w.PaintBox1().size();
    w.DoLoadGeoFile(file);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(w.ActGeoFileName(), file);
    EXPECT_EQ(w.size(), QSize(640, 480));
    EXPECT_EQ(w.PaintBox1().size(), area);
}

} // namespace mainwintest
