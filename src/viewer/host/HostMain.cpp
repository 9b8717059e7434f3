// planorax-host: shows a page with the viewer control laid over its object elements, or one
// control with a drawing (--data-file FILE).
#include "platform/PlatformTexts.h"
#include "support/GlobVars.h"
#include "viewer/host/HostStart.h"
#include "viewer/host/HostTexts.h"
#include "viewer/host/HostUrls.h"
#include "viewer/host/HostWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <cstdio>

using namespace planora;

int main(int argc, char** argv)
{
    // Both must precede the application object. Chromium's sandbox stays as it is.
    RegisterHostSchemes();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", HostChromiumFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    RegisterPlatformTexts();
    PrepareHostApplication(app);
    const THostArgs args = ParseHostArgs(app.arguments().mid(1), QDir::currentPath());
    if (!args.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", args.error.toLocal8Bit().constData());
        return 2;
    }
    // As root Chromium would end the process at its first page, with the cause in its log only.
    if (const QString problem = HostStartProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        std::fflush(stderr);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("planorax-host"), problem, QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(PlatformText(PT_BUTTON_OK));
        box.exec();
        return 1;
    }
    THostWindow window(ViewerLibraryFor(ReadRegisteredViewerPath(), QCoreApplication::applicationDirPath()));
    window.resize(900, 700);
    window.show();
    if (args.dataFile.isEmpty())
        window.OpenPage(args.page);
    else
        window.OpenDataFile(args.dataFile);
    return app.exec();
}
