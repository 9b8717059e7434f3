#pragma once
// What the page host does before its window: Qt's German texts for its own dialogs and the web
// view, and the one start it cannot make (as root, Chromium refuses to start with its sandbox).
#include <QByteArray>
#include <QString>

class QCoreApplication;

namespace planora {

// Installs the German catalogs of Qt's dialogs and of the web engine into app, the host's texts
// and the name its captionless windows bear.
void PrepareHostApplication(QCoreApplication& app);

// The German message for a start that cannot show a page, empty when the start can go on: as root,
// Chromium runs only without its sandbox, which the host never turns off by itself; the user
// does, with QTWEBENGINE_DISABLE_SANDBOX=1 or the web engine's --no-sandbox flag.
[[nodiscard]] QString HostStartProblem(bool runsAsRoot, bool disableSandboxSet, const QByteArray& chromiumFlags);
// The same for this process and its environment.
[[nodiscard]] QString HostStartProblem();

} // namespace planora
