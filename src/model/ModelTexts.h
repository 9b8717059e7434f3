#pragma once
// Resource-string ids of the drawing model's texts (registered by RegisterModelTexts).
#include <QString>
#include <QStringList>

namespace planora {

inline constexpr int RS_FatalRelationError = 3001;
inline constexpr int RS_AbstractMethod = 3002;
inline constexpr int RS_NameLabelInfoPrefix = 3003;
inline constexpr int RS_UnexpectedObjectFlag = 3004;
// What a mapping's description says before its noun phrase (the mapped objects' descriptions cut there).
inline constexpr int RS_MapInfoMarker = 3010;
// What the user is told of objects that an update's work budget cut: after reading a file (a
// warning), after a drag, an animation step or a change (the status line), and after a picture,
// a copy or a print that lacks them (a warning).
inline constexpr int RS_WorkCutAfterReading = 3011;
inline constexpr int RS_WorkCutStatus = 3012;
inline constexpr int RS_WorkCutMore = 3013;
inline constexpr int RS_WorkCutInOutput = 3014;

enum class TWorkCutPlace { AfterReading, StatusLine, Output };

// The notice of the cut objects named (empty for none) for where it is shown. A long list names
// the first ten and counts the others.
[[nodiscard]] QString WorkCutNotice(const QStringList& names, TWorkCutPlace place);
// Names as a notice lists them: the first ten joined by ", ", and how many others there are.
[[nodiscard]] QString NoticeNameList(const QStringList& names);

} // namespace planora
