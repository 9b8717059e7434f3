#pragma once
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

// Command numbers of the primitives' context menus.
inline constexpr int CMD_POINT_SHAPE_MENU = 62;
inline constexpr int CMD_LINE_STYLE_MENU = 63;
inline constexpr int CMD_EDIT_SEGMENT_LENGTH = 68;
inline constexpr int CMD_STANDARD_CURVE = 75;
inline constexpr int CMD_SET_TRACE_POINT = 97;
inline constexpr int CMD_BIND_POINT = 152;
inline constexpr int CMD_RELEASE_POINT = 153;
inline constexpr int CMD_POINT_STEP = 239;
inline constexpr int CMD_FIX_POINT = 242;
inline constexpr int CMD_HIDE_DATA = 257;
inline constexpr int CMD_SHOW_DATA = 258;
inline constexpr int CMD_EDIT_X_COORD = 280;

// Cursors (the main window maps them to shapes).
inline constexpr int crDefault = 0;
inline constexpr int crPliers = 1;

void RegisterPrimitiveTexts();

} // namespace planora
