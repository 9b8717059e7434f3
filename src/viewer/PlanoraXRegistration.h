#pragma once
// Registration of the viewer library: the manifest that stands in for the class entries, written
// per user ($XDG_DATA_HOME/planora/controls) and removed only when it names this library.
#include "support/GlobVars.h"

#include <QJsonObject>
#include <QString>

namespace planora {

// The library this code is linked into (its absolute path); empty when it cannot be told.
[[nodiscard]] QString ViewerLibraryPath();
// "3.8.0.0": the version compiled into the library.
[[nodiscard]] QString ViewerLibraryVersion();
// The manifest's fields for the library at path.
[[nodiscard]] QJsonObject ViewerManifest(const QString& libraryPath, const QString& version);
// Writes the manifest into folder (created as needed) through a temporary file; false on failure.
bool RegisterViewer(const QString& folder, const QString& libraryPath, const QString& version);
// Removes the manifest in folder when it names libraryPath; true when none is left that does.
bool UnregisterViewer(const QString& folder, const QString& libraryPath);
// The per-user manifest folder.
[[nodiscard]] QString UserViewerManifestFolder();

} // namespace planora
