/*
 * Decides at start-up whether a diagnostic log is written and, if so, opens it and writes a header
 * about the program and its surroundings. InitDebugLog without arguments collects the running
 * program's path and command line and passes them to the overload that does the work. That one
 * resets the log, asks LogRequested, picks a folder from the candidates and writes the header only
 * when the file could be started.
 */
#include "support/DebugLogSetup.h"

#include "platform/DebugLog.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "support/FileHelpers.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>

namespace planora {

namespace {

// The whole argument has to match, in any letter case: "/DEBUG" counts, "/debug=1" does not.
bool IsDebugSwitch(const QString& arg)
{
    return SameTextNoCase(arg, QStringLiteral("/debug")) || SameTextNoCase(arg, QStringLiteral("-debug"));
}

bool LogRequested(const TDebugLogSetup& setup)
{
    // The marker file beside the program switches the log on without any command line. A folder of
    // that name does not count.
    if (QFileInfo(ModuleDir() + QStringLiteral("/debug.debug")).isFile())
        return true;
    // Starts at 1 because the first argument is the program path.
    for (int i = 1; i < setup.arguments.size(); ++i)
        if (IsDebugSwitch(setup.arguments[i]))
            return true;
    return false;
}

void WriteHeader(const TDebugLogSetup& setup)
{
    const QLocale locale = QLocale::system();
    WriteLogLine(QStringLiteral("!Filename:             ") + DebugLogFile());
    WriteLogLine(QStringLiteral("!Date:                 ") +
                 locale.toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    WriteLogLine(QStringLiteral("!Operating System:      ") + QSysInfo::prettyProductName() +
                 QLatin1Char(' ') + QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion());
    WriteLogLine(QStringLiteral("!SysLocale:             ") + locale.name());
    WriteLogLine(QStringLiteral("!DecimalSeparator:      ") + DecimalSeparator());
    WriteLogLine(QStringLiteral("-"));
    WriteLogLine(QStringLiteral("!EXE Path =          ") + setup.moduleFile);
    WriteLogLine(QStringLiteral("!EXE Version =       ") + GetFileVersionStr(setup.moduleFile));
    const QString viewer = Settings().RegisteredViewerPath;
    WriteLogLine(QStringLiteral("!OCX Path =          ") + viewer);
    if (!viewer.isEmpty())
        WriteLogLine(QStringLiteral("!OCX Version =       ") + GetFileVersionStr(viewer));
    WriteLogLine(QStringLiteral("!Cmdline Param(s) =  ") + setup.arguments.mid(1).join(QStringLiteral(" | ")));
    WriteLogLine(QStringLiteral("!_RunDir =           ") + RunDir());
    WriteLogLine(QStringLiteral("!_ModuleName =       ") + ModuleName());
    WriteLogLine(QStringLiteral("!_ModuleDir =        ") + ModuleDir());
    WriteLogLine(QStringLiteral("!_DebugDir =         ") + DebugDir());
    WriteLogLine(QStringLiteral("="));
}

} // namespace

QStringList DefaultDebugDirCandidates()
{
    QStringList dirs;
    dirs.append(GetDocumentsTempFolder());
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // mkpath also succeeds when the folder exists already. A cache folder that cannot be created
    // is left out of the candidates.
    if (!cache.isEmpty() && QDir().mkpath(cache + QStringLiteral("/planora")))
        dirs.append(cache + QStringLiteral("/planora"));
    dirs.append(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    return dirs;
}

void InitDebugLog(const TDebugLogSetup& setup)
{
    // Runs even when no log is wanted. The second value is the folder part of the program path as
    // it was typed, empty without arguments.
    ResetDebugLog(setup.moduleFile,
                  setup.arguments.isEmpty() ? QString() : QFileInfo(setup.arguments.first()).path());
    if (!LogRequested(setup))
        return;
    if (StartDebugLogFile(ChooseDebugDir(setup.candidateDirs.isEmpty() ? DefaultDebugDirCandidates()
                                                                       : setup.candidateDirs)))
        WriteHeader(setup);
}

void InitDebugLog()
{
    // Needs the QCoreApplication object to exist, as Qt takes both path and arguments from it. The
    // empty folder list selects the default candidates.
    InitDebugLog({QCoreApplication::applicationFilePath(), QCoreApplication::arguments(), {}});
}

} // namespace planora
