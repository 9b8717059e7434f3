#pragma once
// A main window started in a temporary program folder with its own per-user folder, a scripted
// UiService that fails the test on any unexpected box, and the engine registered.
#include "dialogs/ValueDlg.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/shared/EngineStartup.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace mainwintest {

using namespace planora;

class MainWinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        InitEngine();
        ASSERT_TRUE(m_tmp.isValid());
        QDir(m_tmp.path()).mkpath(QStringLiteral("prog/help"));
        // The program's help is there: a missing one is told at start-up.
        QFile contents(m_tmp.path() + QStringLiteral("/prog/help/index.html"));
        ASSERT_TRUE(contents.open(QIODevice::WriteOnly));
        contents.write("<html><head><title>Inhaltsverzeichnis</title></head></html>");
        contents.close();
        m_places.ProgramDir = m_tmp.path() + QStringLiteral("/prog");
        m_places.ProgramFile = m_places.ProgramDir + QStringLiteral("/planora");
        m_places.UserDataDir = m_tmp.path() + QStringLiteral("/config/Planora");
        m_places.ProgramVersion = ProgramVersion();
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    }
    void TearDown() override
    {
        if (window) {
            window->OnTerminate = [] {};
            window.reset();
        }
        // A key press sent with modifiers leaves them as the application's state until the next
        // press; the next test's clicks must not see Ctrl or Shift held.
        QWidget sink;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
        QApplication::sendEvent(&sink, &press);
        EXPECT_EQ(ui.PendingAnswers(), 0);
        ResetSettings();
    }

    THauptfenster& Start(const QStringList& arguments = {})
    {
        TMainWindowSetup setup;
        setup.Arguments = arguments;
        setup.Places = m_places;
        window = std::make_unique<THauptfenster>(setup);
        window->OnTerminate = [this] { ++terminations; };
        // A modal dialog never blocks a test: an unexpected one fails it.
        window->RunVertexCountDialog = [](TWertEingabeDlg&) {
            ADD_FAILURE() << "unexpected vertex-count dialog";
            return false;
        };
        return *window;
    }
    // The window started and shown at 640 x 480, its first events processed.
    THauptfenster& StartShown()
    {
        THauptfenster& w = Start();
        w.resize(640, 480);
        w.show();
        QApplication::processEvents();
        return w;
    }
    [[nodiscard]] QString Path(const QString& name) const { return m_tmp.path() + QLatin1Char('/') + name; }
    [[nodiscard]] QString UserIniPath() const { return m_places.UserDataDir + QStringLiteral("/wqx_user.ini"); }

    // The texts of the message boxes shown so far.
    [[nodiscard]] QStringList MessageTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest& m : ui.Messages())
            texts << m.text;
        return texts;
    }

    QTemporaryDir m_tmp;
    TMyIniPlaces m_places;
    ScriptedUiService ui;
    UiServiceGuard uiGuard{ui};
    std::unique_ptr<THauptfenster> window;
    int terminations = 0;
};

} // namespace mainwintest
