#pragma once
// Resource-string ids of the text objects, name labels, text boxes and the link check.

namespace planora {

inline constexpr int RS_LinkAskWebPage = 31361;
inline constexpr int RS_LinkAskConstruction = 31362;
inline constexpr int RS_LinkRefused = 31363;
inline constexpr int RS_TextBoxInfo = 31364;
inline constexpr int RS_TextBoxHide = 31365;
inline constexpr int RS_TextBoxColour = 31366;
inline constexpr int RS_TextBoxEdit = 31367;
inline constexpr int RS_TextBoxBind = 31368;
inline constexpr int RS_TextBoxRelease = 31369;
inline constexpr int RS_NameHide = 31370;
inline constexpr int RS_NameEdit = 31371;

// Registers the texts above (idempotent).
void RegisterTextObjTexts();

} // namespace planora
