#pragma once
#include "model/GeoConstants.h"

// Resource-string ids of the primitives' texts (registered by RegisterPrimitiveTexts) and the
// cursor numbers that the primitives answer in GetMatchingCursor.
namespace planora {

// Object descriptions.
inline constexpr int RS_InfoFreeBasePoint = 4101;
inline constexpr int RS_InfoBoundBasePoint = 4102;
inline constexpr int RS_InfoSegment = 4103;
inline constexpr int RS_InfoStick = 4104;
inline constexpr int RS_InfoNullVector = 4105;
inline constexpr int RS_InfoVector = 4106;
inline constexpr int RS_InfoVectorInstance = 4107;
inline constexpr int RS_InfoRay = 4108;
inline constexpr int RS_InfoLine = 4109;
inline constexpr int RS_InfoBaseLine = 4110;
inline constexpr int RS_InfoMappedLine = 4111;
inline constexpr int RS_InfoLocusLine = 4112;
inline constexpr int RS_InfoLocusLineInvalid = 4113;
inline constexpr int RS_InfoObsolete = 4114;
inline constexpr int RS_AniCtrlName = 4115;
// Context-menu captions.
inline constexpr int RS_MenuPointShape = 4130;
inline constexpr int RS_MenuHideCoords = 4131;
inline constexpr int RS_MenuShowCoords = 4132;
inline constexpr int RS_MenuRelease = 4133;
inline constexpr int RS_MenuBind = 4134;
inline constexpr int RS_MenuFix = 4135;
inline constexpr int RS_MenuStep = 4136;
inline constexpr int RS_MenuTracePoint = 4137;
inline constexpr int RS_MenuEditX = 4138;
inline constexpr int RS_MenuLineStyle = 4139;
inline constexpr int RS_MenuHideEquation = 4140;
inline constexpr int RS_MenuShowEquation = 4141;
inline constexpr int RS_MenuSegmentLength = 4142;
inline constexpr int RS_MenuStandardCurve = 4143;

// The command numbers of the context menus stand with the model's constants.

// Cursors: the main window maps them to shapes by the numbers of its own cursor table, where the
// pliers are 5 (1 is the hand).
inline constexpr int crDefault = 0;
inline constexpr int crPliers = 5;
// The move and the four size cursors (pictures).
inline constexpr int crSizeAll = 10;
inline constexpr int crSizeNESW = 11;
inline constexpr int crSizeNWSE = 12;
inline constexpr int crSizeNS = 13;
inline constexpr int crSizeWE = 14;

void RegisterPrimitiveTexts();

} // namespace planora
