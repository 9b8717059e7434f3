// Start-up to the first painted window, in a fresh process each time (the icon and font caches of
// a running process would hide what a real start pays): the editor as its program entry starts it,
// against the bare work every desktop program does, a Qt main window with a menu bar, a tool bar and
// a status bar. Each child process measures from its entry to the end of the first paint of its
// window and prints the figure; the parent alternates the two and reports the median ratio.
#include "BenchReport.h"
#include "BenchWindow.h"
#include "dialogs/QtUiService.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/QtTranslations.h"
#include "platform/Settings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

using namespace planora;

namespace {

using Clock = std::chrono::steady_clock;

// Notes the end of the first paint event that reaches the window or one of its children.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QWidget* window) : m_window(window) {}
    bool painted = false;
    bool drawingPainted = false;
    QWidget* drawing = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && obj->isWidgetType()) {
            auto* w = static_cast<QWidget*>(obj);
            if (w == m_window || m_window->isAncestorOf(w)) {
                painted = true;
                if (drawing && (w == drawing || drawing->isAncestorOf(w)))
                    drawingPainted = true;
            }
        }
        return false;
    }

private:
    QWidget* m_window;
};

// Runs the event loop until the window (and the drawing area, where there is one) has painted.
bool WaitForFirstPaint(QWidget& window, QWidget* drawing)
{
    FirstPaint watch(&window);
    watch.drawing = drawing;
    qApp->installEventFilter(&watch);
    window.show();
    QElapsedTimer guard;
    guard.start();
    while (!(watch.painted && (drawing == nullptr || watch.drawingPainted)) && guard.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&watch);
    return watch.painted && (drawing == nullptr || watch.drawingPainted);
}

int RunMinimal(int argc, char** argv, Clock::time_point t0)
{
    QApplication app(argc, argv);
    QMainWindow window;
    const char* menus[] = {"&Datei", "&Bearbeiten", "&Ansicht", "&Konstruieren", "&Fenster", "&Hilfe"};
    for (const char* m : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(m));
        for (int i = 0; i < 12; ++i)
            menu->addAction(QStringLiteral("Eintrag %1").arg(i));
    }
    QToolBar* bar = window.addToolBar(QStringLiteral("Werkzeuge"));
    for (int i = 0; i < 20; ++i)
        bar->addAction(QStringLiteral("W%1").arg(i));
    window.statusBar()->showMessage(QStringLiteral("Bereit"));
    window.setCentralWidget(new QLabel(QStringLiteral(" ")));
    window.resize(906, 604);
    if (!WaitForFirstPaint(window, nullptr))
        return 3;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("%.3f\n", ms);
    std::fflush(stdout);
    _exit(0);
}

int RunEditor(int argc, char** argv, const QString& folder, Clock::time_point t0)
{
    QApplication app(argc, argv);
    InstallQtGermanTranslations(app);
    InitEngine();
    QApplication::setApplicationName(QStringLiteral("Planora"));
    SetDecimalSeparator(QLocale::system().decimalPoint().front());
    QtUiService ui;
    UiServiceGuard uiGuard(ui);
    // Started from the parent's program folder with its help (a missing help is told in a box that
    // waits) and its settings files, written by the first start and read by every later one.
    THauptfenster window(BenchProgramFolder::SetupIn(folder));
    if (window.StartFailed())
        return 2;
    ui.SetParentWindow(&window);
    ui.SetSelectDialog(window.Windows().SelectDlg);
    if (!WaitForFirstPaint(window, &window.PaintBox1()))
        return 3;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // The premise: the window showed its drawing with the coordinate system.
    if (window.Drawing() == nullptr || window.Drawing()->Count() == 0)
        return 4;
    std::printf("%.3f\n", ms);
    std::fflush(stdout);
    _exit(0);
}

double RunChild(const QString& self, const QString& mode, const QString& home, const QString& folder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    p.setProcessEnvironment(env);
    p.start(self, {QStringLiteral("--child"), mode, folder});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QTextStream(stderr) << "bench_first_window: the " << mode << " child failed (exit " << p.exitCode()
                            << "): " << p.readAllStandardError() << "\n";
        return -1;
    }
    bool ok = false;
    const double ms = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const auto t0 = Clock::now();
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        if (std::strcmp(argv[2], "minimal") == 0)
            return RunMinimal(argc, argv, t0);
        return RunEditor(argc, argv, QString::fromLocal8Bit(argv[3]), t0);
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    const BenchProgramFolder folder;
    if (!home.isValid() || !folder.Ready()) {
        QTextStream(stderr) << "bench_first_window: premise failed: the home and program folders are made\n";
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    const int rounds = 7;
    auto run = [&](const QString& mode) { return RunChild(self, mode, home.path(), folder.Path()); };
    // One start of each first: the file caches of the system, not the program, are warmed.
    if (run(QStringLiteral("editor")) < 0 || run(QStringLiteral("minimal")) < 0)
        return 1;
    std::vector<double> editor, minimal, ratios;
    for (int r = 0; r < rounds; ++r) {
        const double e = run(QStringLiteral("editor"));
        const double m = run(QStringLiteral("minimal"));
        if (e < 0 || m <= 0)
            return 1;
        editor.push_back(e);
        minimal.push_back(m);
        ratios.push_back(e / m);
    }
    QTextStream out(stdout);
    out << "First painted window, median of " << rounds << " fresh starts: editor "
        << QString::number(Median(editor), 'f', 1) << " ms, minimal main window "
        << QString::number(Median(minimal), 'f', 1) << " ms\n";
    out.flush();
    BenchReport report;
    report.Figure("first painted window: editor / minimal main window", Median(ratios), 2.0);
    return report.Finish();
}
