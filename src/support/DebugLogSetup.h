#pragma once
// Start-up of the diagnostic log (platform/DebugLog.h): whether support staff asked for it, the
// per-user folder it goes to, and the header that says which program wrote it.
#include <QString>
#include <QStringList>

namespace planora {

struct TDebugLogSetup {
    QString moduleFile;          // the program file
    QStringList arguments;       // as started, the program path first
    QStringList candidateDirs;   // folders for the log in order of preference; empty: the defaults
};

// The per-user folders tried for the log: the documents "temp" folder, the user's cache folder
// for the program, the user's runtime folder. Computed (and created) only when the log is on.
[[nodiscard]] QStringList DefaultDebugDirCandidates();

// Decides once whether the log is on and, when it is, starts a new log file with its header.
void InitDebugLog(const TDebugLogSetup& setup);
void InitDebugLog();   // for the running program

} // namespace planora
