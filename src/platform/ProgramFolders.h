#pragma once
// Where the files that ship with the program are: beside the program (the build tree, a copy
// unpacked into one folder) or, for an installed program in <prefix>/bin, in <prefix>/share/planora.
#include <QString>
#include <QStringList>

namespace planora {

// The folders searched for shipped files, in order: the program's folder, then ../share/planora.
[[nodiscard]] QStringList ShippedFileFolders(const QString& programDir);
// The first existing file or folder of that name in those folders; the name beside the program
// when none exists.
[[nodiscard]] QString FindShippedFile(const QString& programDir, const QString& name);

} // namespace planora
