#pragma once
// A viewer control on a fake page site, offscreen at 400 x 300: drawings written into a temporary
// folder, the cache folder redirected there, downloads that the test delivers or fails, and the
// deferred load stepped through the control's timer.
#include "constructions/Makro.h"
#include "files/FileIO.h"
#include "mainwin/shared/EngineStartup.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"
#include "support/GlobVars.h"
#include "viewer/PlanoraX.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace viewertest {

using namespace planora;

// The page's side: its URL, navigation and downloads the test completes.
struct FakeSite {
    struct Download {
        QString url;
        std::function<void(const QString&)> done;
    };
    QString page;
    std::vector<Download> downloads;
    std::vector<QString> navigated;
    int cancels = 0;
    bool withCancel = true;

    TPlanoraXSite Site()
    {
        TPlanoraXSite s;
        s.pageUrl = [this] { return page; };
        s.navigate = [this](const QString& url, const QString&) { navigated.push_back(url); };
        s.download = [this](const QString& url, std::function<void(const QString&)> done) {
            downloads.push_back({url, std::move(done)});
            return true;
        };
        if (withCancel)
            s.cancelDownload = [this] { ++cancels; };
        return s;
    }
    // Completes download i with the bytes of file (written into a cache file first), or fails it.
    QString Deliver(std::size_t i, const QString& file)
    {
        QString path;
        if (!file.isEmpty()) {
            path = ViewerCacheFolder() + QStringLiteral("/download%1.geo").arg(i);
            QFile::remove(path);
            EXPECT_TRUE(QFile::copy(file, path));
        }
        auto done = std::move(downloads.at(i).done);
        done(path);
        return path;
    }
};

class PlanoraXEnv : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
        ResetSettings();
        InitEngine();
        InitGlobVars();
        InstallPointConversions();
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        MakeControl();
    }
    void TearDown() override
    {
        control.reset();
        EXPECT_EQ(ui.PendingAnswers(), 0);
        ResetSettings();
    }
    void MakeControl()
    {
        control = std::make_unique<TPlanoraX>(nullptr, site.Site());
        control->RunAboutBox = [this](QDialog&) {
            ++aboutBoxes;
            return 0;
        };
        control->resize(400, 300);
        control->show();
        control->DrawWin()->PaintNow();   // the first paint lays out
    }

    // A drawing of n points on a line, with a tool string; saved into the folder, its path.
    QString WriteDrawing(const QString& name, int n = 3, const QString& cmdString = QString(),
                         const std::function<void(TGeoObjListe&)>& extra = {})
    {
        TGeoObjListe D(nullptr, nullptr, TRect{0, 0, 400, 300});
        D.InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, false);
        for (int i = 0; i < n; ++i) {
            auto P = std::make_unique<TGPoint>();
            P->InitAtWorld(&D, -3.0 + i * 6.0 / std::max(1, n - 1), (i % 5) * 0.5, true);
            D.InsertObject(std::move(P));
        }
        D.CmdString = cmdString;
        if (extra)
            extra(D);
        const QString path = dir.filePath(name);
        EXPECT_EQ(WriteGeoFile(path, D, nullptr, false, 0), wgWritten);
        return path;
    }
    QString WriteBytes(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // The armed load runs (the timer's tick and its posted message).
    void Tick()
    {
        TGeoTimer& timer = control->CommandExecuter()->GeoTimer();
        if (timer.Status() == TGeoTimer::tsLoading)
            timer.TimerEventProc();
        QCoreApplication::sendPostedEvents();
    }
    // The next attempt after a failure comes; its delay.
    int Retry()
    {
        QTimer& t = control->RetryTimer();
        if (!t.isActive())
            return 0;
        const int delay = t.interval();
        t.stop();
        QMetaObject::invokeMethod(&t, "timeout", Qt::DirectConnection);
        QCoreApplication::sendPostedEvents();
        return delay;
    }
    void Load(const QString& name)
    {
        control->Set_DataFile(name);
        Tick();
    }
    [[nodiscard]] TGeoObjListe* Drawing() const { return control->CommandExecuter()->GeoListe(); }
    [[nodiscard]] QStringList CacheFiles() const
    {
        return QDir(dir.filePath(QStringLiteral("cache/planora/planorax3"))).entryList(QDir::Files);
    }
    [[nodiscard]] std::vector<int> ButtonTags() const
    {
        std::vector<int> tags;
        if (control->ToolBar1()->isHidden())
            return tags;
        for (QToolButton* b : control->ToolButtons())
            if (!b->isHidden())
                tags.push_back(b->property("Tag").toInt());
        return tags;
    }

    QTemporaryDir dir;
    ScriptedUiService ui;
    UiServiceGuard uiGuard{ui};
    FakeSite site;
    std::unique_ptr<TPlanoraX> control;
    int aboutBoxes = 0;
};

} // namespace viewertest
