#pragma once
// The private messages between the drawing, the timer, the dialogs and the window that hosts a
// drawing (the editor's main window or the viewer control), with their parameter codes. They
// travel through platform/HostMessages.h: send for a synchronous call, post to queue them.
// MSG_OBJ_COMMAND, MSG_GEO_COMMAND, CMD_DRAG_MODE, LP_RESCALE_REPAINT, LP_ANI_SOURCE_CHANGED,
// NC_REFRESH and its RF_* bits, NC_MAPPINGS_CHANGED are the model's (model/GeoConstants.h), which sends them (the file
// reader too); they are not repeated here.
#include "model/GeoConstants.h"
#include "platform/HostMessages.h"

namespace planora {

// --- message numbers (WM_APP is 0x8000) ---
inline constexpr unsigned MSG_GEO_LOADING = 0x8066;         // viewer: load its data file
inline constexpr unsigned MSG_VIEWER_EXECUTE = 0x84BA;      // viewer: run command wParam (arg lParam)
inline constexpr unsigned MSG_CONSTR_TEXT_SELECT = 0x84BD;  // construction-text window, to itself
inline constexpr unsigned MSG_VIEWER_ANI_BUTTONS = 0x84BF;  // viewer: animation button state
inline constexpr unsigned MSG_VIEWER_ANIMATE = 0x84C0;      // viewer: next animation step
inline constexpr unsigned MSG_GROUP_DIALOG = 0x84C1;        // editor: group dialog code wParam
inline constexpr unsigned MSG_VIEWER_LINK = 0x84C2;         // viewer: follow a link

// --- lParam of MSG_OBJ_COMMAND ---
inline constexpr MsgParam OC_START = 0;         // start the command (open its dialog if it has one)
inline constexpr MsgParam OC_RESULT_READY = 1;  // the dialog's result is in LastValueWStr

// --- notification codes: wParam of MSG_GEO_COMMAND ---
// (0 is CMD_DRAG_MODE with an LP_* code, 7 is CMD_ADJUST_NUMBER with an object; any other value
// that is not one of these codes is a command number.)
inline constexpr MsgParam NC_SHOW_GROUP_NAME = 0x104;  // 260, lParam: group index
inline constexpr MsgParam NC_HIDE_GROUP_NAME = 0x105;  // 261, lParam: group index or -1

// lParam of MSG_GEO_COMMAND with wParam 0 (drag mode)
inline constexpr int LP_RESCALE_PAINT = 0;

// lParam of NC_HIDE_GROUP_NAME: the name of whichever group shows one.
inline constexpr MsgParam GROUP_NAME_ANY = -1;

// --- wParam of MSG_GROUP_DIALOG ---
inline constexpr MsgParam GD_CLOSE = 1;        // closed with the close button
inline constexpr MsgParam GD_CANCEL = 2;       // cancelled
inline constexpr MsgParam GD_ADD_MEMBERS = 6;  // open the member picking

// --- wParam of MSG_VIEWER_LINK (any other value is a text box's link tag) ---
inline constexpr MsgParam LINK_BACK = 0x514;     // 1300
inline constexpr MsgParam LINK_FORWARD = 0x516;  // 1302

// --- wParam of MSG_VIEWER_ANI_BUTTONS: 0 (drag mode) or the animation mode ---
inline constexpr MsgParam ANI_BUTTONS_DRAG_MODE = 0;

// Every message of the system maps into Qt's user event range.
static_assert(MSG_OBJ_COMMAND == 0x84BB && MSG_GEO_COMMAND == 0x84BC, "message numbers are fixed");
static_assert(LP_RESCALE_REPAINT == 1 && LP_ANI_SOURCE_CHANGED == 212, "drag-mode codes are fixed");
static_assert(MSG_VIEWER_LINK <= MaxHostMessage, "private messages must fit the user event range");

} // namespace planora
