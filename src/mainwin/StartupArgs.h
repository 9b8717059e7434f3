#pragma once
// The editor's command line: every argument that is not a switch names (a part of) the file to
// open at the first paint.
#include <QString>
#include <QStringList>

namespace planora {

// A switch is a "/" followed by a plain word ("/debug"). Absolute paths start with "/" here too,
// so an argument whose rest holds a further "/" or a "." is a path, not a switch.
[[nodiscard]] bool IsSwitchArgument(const QString& arg);

// The arguments after the program name, each without quotation marks and equals signs; those
// shorter than 2 characters and the switches are skipped; the rest are joined with one blank, so
// that a path the shell split at its blanks is whole again.
[[nodiscard]] QString JoinFileArguments(const QStringList& arguments);

} // namespace planora
