/*
 * Serves code written against THtmlExportHost without a main window. The host answers queries from
 * public fields the test sets and writes each request into other fields the test reads afterwards.
 * The fixture builds the engine, canvas and drawing in SetUp, hands the drawing to the host as a
 * plain pointer and puts a small file on disk under the host's file name. The scripted UI service
 * is installed through a guard for the life of the fixture, and its complaints become test
 * failures.
 */
#pragma once
// A main window stand-in for the HTML export dialogs: a real drawing saved in a temporary folder,
// the selection and window state the test sets, a record of what was saved, and a scripted
// UiService that fails the test on any box it was not told about.
#include "dialogs/HtmlExportHost.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "platform/UiService.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace htmlexporttest {

using namespace planora;

class TestExportHost : public THtmlExportHost {
public:
    bool HasSelectionRect() const override { return hasSelection; }
    TRect SelectionRect() const override { return selection; }
    TRect DrawingAreaRect() const override { return area; }
    bool IsWindowNormal() const override { return normal; }
    TGeoObjListe& ExportDrawing() override { return *drawing; }
    QString DrawingFileName() const override { return fileName; }
    bool DrawingChanged() const override { return changed; }
    void SetDrawingChanged() override { changed = true; }
    QString NoNameText() const override { return QStringLiteral("KEINNAME"); }
    void MoveSelectionToUpperLeft() override { ++moves; }
    int SaveDrawingFile(const QString& path, bool forApplet) override
    {
        // The path is noted before the answer is given, so a save that returns a failure code is
        // recorded too. The applet flag keeps the last call's value, not one per path.
        saved << path;
        savedForApplet = forApplet;
        return saveCode;
    }
    void ReportSaveFailure(int code, const QString& path) override { failures << QPair<int, QString>(code, path); }
    void MakeCurrentFile(const QString& path) override { current = path; }
    void ShowStatusText(const QString& text) override { status << text; }

    // Not owned. ExportDrawing dereferences it, so it must be set before an export starts.
    TGeoObjListe* drawing = nullptr;
    bool hasSelection = false;
    TRect selection{10, 20, 309, 219};
    TRect area{0, 0, 799, 599};
    bool normal = true;
    QString fileName;
    bool changed = false;
    int moves = 0;
    QStringList saved;
    bool savedForApplet = false;
    int saveCode = 0;                      // what saving the drawing answers
    QList<QPair<int, QString>> failures;   // reported save failures
    QString current;
    QStringList status;
};

class HtmlExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        InitEngine();
        screen = QImage(400, 300, QImage::Format_RGB32);
        canvas = std::make_unique<TPainterCanvas>(screen);
        // The list receives the canvas as a raw pointer, so the canvas is built first and must
        // outlive the list.
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        list->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        host.drawing = list.get();
        host.fileName = Path("zeichnung.geo");
        WriteFile(host.fileName, "<geo/>");
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    }
    void TearDown() override
    {
        // An answer still pending means that a box the test announced never appeared.
        EXPECT_EQ(ui.PendingAnswers(), 0);
        host.drawing = nullptr;
        list.reset();
        ResetSettings();
    }
    [[nodiscard]] QString Path(const QString& name) const { return dir.filePath(name); }
    static void WriteFile(const QString& path, const QString& text)
    {
        QFile f(path);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    [[nodiscard]] QStringList MessageTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest& m : ui.Messages())
            texts << m.text;
        return texts;
    }

    QTemporaryDir dir;
    QImage screen;
    std::unique_ptr<TPainterCanvas> canvas;
    std::unique_ptr<TGeoObjListe> list;
    TestExportHost host;
    ScriptedUiService ui;
    UiServiceGuard uiGuard{ui};
};

} // namespace htmlexporttest
