#pragma once
// The shared vocabulary of the drawing model: status bits, class groups, value selectors, colours,
// pen and brush styles, and the message numbers the model sends to its host window (with the
// command numbers of model/CommandNumbers.h).
#include "model/CommandNumbers.h"
#include "platform/Color.h"
#include "platform/HostMessages.h"

#include <array>
#include <cstdint>

namespace planora {

// --- status bits of TGeoObj::FStatus ---
inline constexpr int gsFlagged = 0x0001;
inline constexpr int gsReversed = 0x0002;
inline constexpr int gsHasNameObj = 0x0004;
inline constexpr int gsMarked = 0x0010;
inline constexpr int gsMakMarked = 0x0020;
inline constexpr int gsBlinking = 0x0040;
inline constexpr int gsMoving = 0x0080;
inline constexpr int gsShowsOnlyNow = 0x0100;
inline constexpr int gsShowsAlways = 0x0200;
inline constexpr int gsGrouped = 0x0400;
inline constexpr int gsWaiting = 0x0800;
inline constexpr int gsDataCanShow = 0x1000;
inline constexpr int gsDataValid = 0x2000;
// Every bit above; statuses read from files are masked to these.
inline constexpr int gsKnownBits = 0x3FF7;
// Any one of these makes a valid, showable object visible.
inline constexpr int gsShowBits = gsShowsOnlyNow | gsShowsAlways | gsGrouped | gsWaiting;
// Start status of a new visible and a new hidden object.
inline constexpr int gsNewVisible = 0x3200;
inline constexpr int gsNewHidden = 0x3000;

// --- class groups, the argument of IsCompatibleWith ---
inline constexpr int CG_DRAGGABLE = 1;
inline constexpr int CG_PLAIN_POINT = 10;
inline constexpr int CG_NAMEABLE = 11;
inline constexpr int CG_FIXED_POINT = 16;
inline constexpr int CG_GRID_SNAPPABLE = 17;
inline constexpr int CG_CURVE_POINT = 18;
inline constexpr int CG_DEPENDENT_POINT = 19;
inline constexpr int CG_POINT = 29;
inline constexpr int CG_SEGMENT_OR_POINT = 31;
inline constexpr int CG_VECTOR_OR_POINT = 32;
inline constexpr int CG_CIRCLE_OR_POINT = 34;
inline constexpr int CG_VECTOR = 36;
inline constexpr int CG_SEGMENT = 37;
inline constexpr int CG_POINT_OR_STRAIGHT = 38;
inline constexpr int CG_STRAIGHT_LINE = 39;
inline constexpr int CG_MAPPABLE = 44;
inline constexpr int CG_MACRO_START = 45;
inline constexpr int CG_POINT_OR_LINE = 47;
inline constexpr int CG_LINE = 48;
inline constexpr int CG_CIRCLE = 49;
inline constexpr int CG_POLYGON = 51;
inline constexpr int CG_CUTTING_LINE = 52;
inline constexpr int CG_INTERSECTABLE = 53;
inline constexpr int CG_CONIC_OR_CIRCLE = 56;
inline constexpr int CG_CONIC = 57;
inline constexpr int CG_TANGENT_CURVE = 58;  // curves to which a tangent or normal can be laid
inline constexpr int CG_ANGLE_OR_POINT = 59;
inline constexpr int CG_PARENT_OBJ = 69;
inline constexpr int CG_ANGLE_VALUE = 85;
inline constexpr int CG_TEXTBOX = 88;
inline constexpr int CG_NUMBER_VALUE = 89;
inline constexpr int CG_AREA = 90;
inline constexpr int CG_AREA_BOUNDARY = 91;
inline constexpr int CG_NUMBER_OBJECT = 93;
inline constexpr int CG_TERM_OBJECT = 94;
inline constexpr int CG_FUNCTION_GRAPH = 95;
inline constexpr int CG_GRAPH_OR_AXIS = 96;
inline constexpr int CG_STYLED = 98;
inline constexpr int CG_ANY = 100;

// --- value selectors, the argument of GetValue ---
inline constexpr int gvValue = 0;
inline constexpr int gvX = 1;
inline constexpr int gvY = 2;
inline constexpr int gvLength = 3;
inline constexpr int gvRadius = 4;
inline constexpr int gvArea = 5;
inline constexpr int gvMin = 6;
inline constexpr int gvMax = 7;
inline constexpr int gvQuant = 8;
inline constexpr int gvSlope = 9;

// The nine standard colours: black, light grey, red, blue, yellow, magenta, brown, green, white.
inline constexpr std::array<TColor, 9> StdColours = {0x000000, 0xC0C0C0, 0x0000FF, 0xFF0000, 0x00FFFF,
                                                     0xFF00FF, 0x003F7F, 0x00CC00, 0xFFFFFF};

// --- messages to the host window ---
inline constexpr unsigned MSG_OBJ_COMMAND = 33979;
inline constexpr unsigned MSG_GEO_COMMAND = 33980;
inline constexpr int LP_RESCALE_REPAINT = 1;
inline constexpr int LP_ANI_SOURCE_CHANGED = 212;
// wParam of MSG_GEO_COMMAND: refresh parts of the window, lParam a set of RF_* bits.
inline constexpr MsgParam NC_REFRESH = 0x103;       // 259
inline constexpr MsgParam RF_GROUP_MENU = 1;        // rebuild the group submenu
inline constexpr MsgParam RF_STATUSBAR_SIZE = 2;    // lay out the status bar again
inline constexpr MsgParam RF_STATUSBAR_PAINT = 4;   // repaint the status bar
// An object erased itself from the screen: the host flushes the drawing (FlushBackBuffer) once the
// command that erased is done, so that no erase stays on screen until some later repaint.
inline constexpr MsgParam RF_DRAWING_ERASED = 8;
// wParam of MSG_GEO_COMMAND: the kind of a mapping changed, the mapping menus are rebuilt (lParam 0).
inline constexpr MsgParam NC_MAPPINGS_CHANGED = 0x84C3;

} // namespace planora
