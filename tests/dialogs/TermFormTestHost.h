#pragma once
// A main window stand-in for the term dialogs: a real drawing with its coordinate system, the
// command table and input collection of a running command, the six answer strings, a recording
// host window for the results, and a scripted UiService that fails the test on any box it was not
// told about.
#include "dialogs/TermForm.h"
#include "dialogs/ValueDlg.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/EngineStartup.h"
#include "mainwin/shared/Messages.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"
#include "model/ObjPtrList.h"

#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace termformtest {

using namespace planora;

class TestHost : public TTermFormHost {
public:
    TGeoObjListe* HostDrawing() override { return drawing; }
    TTermForm* ActiveTermWin() const override { return active; }
    void SetActiveTermWin(TTermForm* form) override { active = form; }
    int Modus() const override { return modus; }
    TGeoObj* ActPopupObj() override { return popupObj; }
    TObjPtrList& Start() override { return start; }
    const TCommandTable& CommandTable() override { return table; }
    QString LastValueWStr(int index) const override
    {
        return index >= 0 && index < 6 ? values[std::size_t(index)] : QString();
    }
    void SetLastValueWStr(int index, const QString& text) override
    {
        if (index >= 0 && index < 6)
            values[std::size_t(index)] = text;
    }
    void ShowMyHint(int hintId) override { hints.push_back(hintId); }
    void SetAutoRepeat(bool on) override { autoRepeat = on; }
    void Reset2DragMode() override
    {
        ++resets;
        modus = 0;
    }
    void RepaintDrawing() override { ++repaints; }
    double& TPt() override { return length; }
    HostWindow* MainWindowHandle() override { return &window; }

    // Enters cmd as the modes do: its row, its first input kind, its input count.
    void Enter(int cmd)
    {
        modus = cmd;
        const int row = table.FindRow(cmd);
        ASSERT_GE(row, 0);
        start.Clear();
        start.IL_Line = row;
        start.IL_Row = 1;
        start.ExpectedType = table.Row(row).Input[0];
        start.ExpectedCount = ExpectedInputCount(table.Row(row));
    }

    TGeoObjListe* drawing = nullptr;
    TTermForm* active = nullptr;
    int modus = 0;
    TGeoObj* popupObj = nullptr;
    TObjPtrList start;
    TCommandTable table;
    std::array<QString, 6> values;
    std::vector<int> hints;
    bool autoRepeat = true;
    int resets = 0;
    int repaints = 0;
    double length = 0.0;
    RecordingHostWindow window;
};

class TermFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        InitEngine();
        GlobalRandom().Seed(4711);
        screen = QImage(400, 300, QImage::Format_RGB32);
        canvas = std::make_unique<TPainterCanvas>(screen);
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        list->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        host.drawing = list.get();
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    }
    void TearDown() override
    {
        EXPECT_EQ(ui.PendingAnswers(), 0);
        host.drawing = nullptr;
        list.reset();
        ResetSettings();
    }

    // A free point, named when a name is given (terms refer to it by name).
    TGPoint* Pt(double x, double y, const QString& name = QString())
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, true);
        if (!name.isEmpty())
            P->PatchName(name);
        return static_cast<TGPoint*>(list->InsertObject(std::move(P)));
    }
    TGTermObj* Term(const QString& text)
    {
        return static_cast<TGTermObj*>(
            list->InsertObject(NewGeoObj<TGTermObj>(list.get(), text, QString(), false, true)));
    }
    // The texts of the message boxes shown so far.
    [[nodiscard]] QStringList MessageTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest& m : ui.Messages())
            texts << m.text;
        return texts;
    }
    // The messages sent to the main window.
    [[nodiscard]] const std::vector<RecordingHostWindow::Message>& Sent() const { return host.window.Messages(); }

    QImage screen;
    std::unique_ptr<TPainterCanvas> canvas;
    std::unique_ptr<TGeoObjListe> list;
    TestHost host;
    ScriptedUiService ui;
    UiServiceGuard uiGuard{ui};
};

// The fixture with one value dialog on the test host.
class ValueDlgFixture : public TermFormTest {
protected:
    void SetUp() override
    {
        TermFormTest::SetUp();
        dlg = std::make_unique<TWertEingabeDlg>(host, nullptr);
    }
    void TearDown() override
    {
        dlg.reset();
        TermFormTest::TearDown();
    }
    std::unique_ptr<TWertEingabeDlg> dlg;
};

} // namespace termformtest
