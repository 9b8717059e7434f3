#pragma once
// The one place that decides whether a link address taken from a drawing may be opened. Link
// addresses come from files, so they are untrusted: only web pages (http, https) and construction
// files that lie beside the current drawing are allowed, leaving the drawing is confirmed by the
// user first (the viewer's links within its page's own site excepted), and nothing is ever
// handed to the system as a program to run. The editor and the viewer call OpenLink and supply
// how to ask and how to open; they never open a link address themselves.
#include <QString>
#include <functional>

namespace planora {

enum class TLinkKind {
    Refused,       // not opened: unknown scheme, a program, a path that leaves the folder, ...
    WebPage,       // an http or https address, opened in the browser
    Construction,  // a construction file in the current drawing's folder
};

struct TLinkDecision {
    TLinkKind Kind = TLinkKind::Refused;
    // What to open: the normalised web address, or the absolute path of the construction file.
    QString Target;
    // The viewer's link stays on its page's site (same origin, or a local page for a file page): it
    // is opened without asking.
    bool OwnSite = false;
};

// Classifies a link address. currentFile is the path of the drawing the link stands in (empty for
// a drawing that was never saved: then no construction file can be "beside" it).
[[nodiscard]] TLinkDecision ClassifyLinkAddress(const QString& address, const QString& currentFile);

// The host's two services: confirm(question) asks the user (true: go on), open(decision) opens
// the classified target.
struct TLinkHost {
    std::function<bool(const QString& question)> Confirm;
    std::function<void(const TLinkDecision& decision)> Open;
};

// Classifies, asks before leaving the drawing, and opens. Returns true when the link was opened.
bool OpenLink(const QString& address, const QString& currentFile, const TLinkHost& host);

// The viewer's branch: the address of a page that a drawing's link leads to, for the control on
// the page pageUrl. Web pages (http, https) pass, and local HTML pages on a file page, all as web
// pages; one of the page's own scheme, host and port, or any local page for a file page (as the
// page host loads them in place), is on the page's own site.
[[nodiscard]] TLinkDecision ClassifyViewerLink(const QString& address, const QString& pageUrl);
// Classifies and opens: a link on the page's own site at once, any other after a question that
// shows the address. Returns true when it was opened.
bool OpenViewerLink(const QString& address, const QString& pageUrl, const TLinkHost& host);

// Registers the German question texts (called from the model's text initialisation).
void RegisterLinkPolicyTexts();

} // namespace planora
