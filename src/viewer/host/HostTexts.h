#pragma once
// The page host's own German texts (resource strings 25500-25549); "%1" takes the address.
#include <QString>

namespace planora {

enum THostTextId : int {
    HX_Properties = 25500,      // menu: the control's property page
    HX_About = 25501,           // menu: the control's about box
    HX_LinkRefused = 25502,     // status: a link that leaves the page's origin
    HX_Usage = 25503,           // the program's arguments
    HX_SchemeRefused = 25504,   // an address the host does not show
    HX_NoLibrary = 25505,       // the viewer library could not be loaded
    HX_PageFailed = 25506,      // the page could not be loaded
    HX_LinkAsk = 25507,         // question: open a link that leaves the page's site in the browser
    HX_LinkOpened = 25508,      // status: the link went to the desktop's browser
    HX_LinkNotOpened = 25509,   // status: the desktop has no browser for it
    HX_RootSandbox = 25510,     // started as root with the web engine's sandbox on
};

void RegisterHostTexts();
[[nodiscard]] QString HostText(THostTextId id);
[[nodiscard]] QString HostText(THostTextId id, const QString& arg);

} // namespace planora
