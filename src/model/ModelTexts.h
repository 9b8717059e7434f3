#pragma once
// Resource-string ids of the drawing model's texts (registered by RegisterModelTexts).

namespace planora {

inline constexpr int RS_FatalRelationError = 3001;
inline constexpr int RS_AbstractMethod = 3002;
inline constexpr int RS_NameLabelInfoPrefix = 3003;
inline constexpr int RS_UnexpectedObjectFlag = 3004;
// What a mapping's description says before its noun phrase (the mapped objects' descriptions cut there).
inline constexpr int RS_MapInfoMarker = 3010;

} // namespace planora
