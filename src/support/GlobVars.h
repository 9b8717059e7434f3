#pragma once
// Process-wide values of the support layer that are not options: the German text tables (read
// live from the resource strings, so a loaded language file shows at once), the character tables
// of names and of the Symbol font, versions, viewer detection, platform limits, the language
// module, the default font, and a wait that keeps the window responsive. The option variables
// themselves are the settings structure (platform/Settings.h).
#include "platform/Rect.h"

#include <QFont>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <array>
#include <compare>
#include <functional>

class QObject;

namespace planora {

// ---------------------------------------------------------------------------------------------
// Text tables. Entry i of a table is the resource string TextTableId(table, i). A subsystem that
// shows entries registers their German defaults with RegisterTextTableDefaults from a static
// table in its own .cpp, called from its init function:
//     constexpr TextTableDefault objInfo[] = {{10, u"?  ist der Winkel  ( ? ; ? ; ? )"}};
//     RegisterTextTableDefaults(TextTable::ObjInfo, objInfo);
enum class TextTable { Msg, MacroMsg, FileMsg, OptionMsg, StartMsg, ObjInfo, Hint };

[[nodiscard]] constexpr int TextTableSize(TextTable t)
{
    switch (t) {
    case TextTable::Msg: return 160;
    case TextTable::MacroMsg: return 49;
    case TextTable::FileMsg: return 40;
    case TextTable::OptionMsg: return 14;
    case TextTable::StartMsg: return 33;
    case TextTable::ObjInfo: return 120;
    case TextTable::Hint: return 120;
    }
    return 0;
}

// Resource ids 20000..20919: each table has a block of 100 or 200 ids.
[[nodiscard]] constexpr int TextTableBaseId(TextTable t)
{
    switch (t) {
    case TextTable::Msg: return 20000;
    case TextTable::MacroMsg: return 20200;
    case TextTable::FileMsg: return 20300;
    case TextTable::OptionMsg: return 20400;
    case TextTable::StartMsg: return 20500;
    case TextTable::ObjInfo: return 20600;
    case TextTable::Hint: return 20800;
    }
    return 0;
}

[[nodiscard]] constexpr bool IsTextTableIndex(TextTable t, int index)
{
    return index >= 0 && index < TextTableSize(t);
}
[[nodiscard]] constexpr int TextTableId(TextTable t, int index) { return TextTableBaseId(t) + index; }

// The entry's current text (language file first, then the default, else empty). An index outside
// the table is a programming error (EConsistencyError).
[[nodiscard]] QString TextTableEntry(TextTable t, int index);

[[nodiscard]] inline QString MsgTexts(int i) { return TextTableEntry(TextTable::Msg, i); }
[[nodiscard]] inline QString MacroMsgTexts(int i) { return TextTableEntry(TextTable::MacroMsg, i); }
[[nodiscard]] inline QString FileMsgTexts(int i) { return TextTableEntry(TextTable::FileMsg, i); }
[[nodiscard]] inline QString OptionMsgTexts(int i) { return TextTableEntry(TextTable::OptionMsg, i); }
[[nodiscard]] inline QString StartMsgTexts(int i) { return TextTableEntry(TextTable::StartMsg, i); }
[[nodiscard]] inline QString ObjInfoTexts(int i) { return TextTableEntry(TextTable::ObjInfo, i); }
[[nodiscard]] inline QString HintTexts(int i) { return TextTableEntry(TextTable::Hint, i); }

struct TextTableDefault {
    int index;
    const char16_t* text;
};
// Registers default texts of table entries (an index outside the table throws EConsistencyError
// before anything is registered).
void RegisterTextTableDefaults(TextTable t, const TextTableDefault* begin, const TextTableDefault* end);
template <std::size_t N>
void RegisterTextTableDefaults(TextTable t, const TextTableDefault (&entries)[N])
{
    RegisterTextTableDefaults(t, entries, entries + N);
}

// The support layer's own texts (resource ids 21000..21099).
enum SupportTextId : int {
    ST_ENDLESS_REPLACE = 21000,  // ReplaceAllText refusal, %s old and %s new
    ST_COPYRIGHT_LINE = 21001,   // the product's copyright line of GetProgVersionLine
};

// ---------------------------------------------------------------------------------------------
// Character tables of names and of the Symbol font.
// The first SymbolLetterCount entries are the letters and signs that names may hold; the arrows
// behind them are glyphs of the text boxes' paragraph markers only.
inline constexpr int SymbolLetterCount = 64;
inline constexpr int SymbolTableSize = SymbolLetterCount + 2;
inline constexpr char16_t SymbolNone = 21;   // table value "no Unicode letter for this character"

// The Symbol-font characters, position i standing for SymbolUnicodeTable[i]; four parts of 16, then
// the two arrows.
inline constexpr char16_t SymbolFontChars[SymbolTableSize + 1] =
    u"abgdehfjklmnopqr"
    u"stuwxyczGDFJLPWY"
    u"Q|\u00D0\u00C7\u00C8\u00CC\u00CD\u00CE\u00CF\u00A3\u00B3\u00B9\u00C6\u00A5$\""
    u"\u00D7\u00B7\u00B4*\u00B1\u00AE\u00DE\u00DB\u00AC\u00D6\u00E5\u00F2\u00BF\u00BB  "
    u"\u00DF\u00DD";

// The standard Symbol encoding: f = phi, j = phi symbol, F = Phi, q = theta, J = theta symbol,
// Q = Theta. ("^" has no letter, as every character outside the table that is no name character.)
inline constexpr std::array<char16_t, SymbolTableSize> SymbolUnicodeTable = {
    u'\u03B1', u'\u03B2', u'\u03B3', u'\u03B4', u'\u03B5', u'\u03B7', u'\u03C6', u'\u03D5',
    u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BF', u'\u03C0', u'\u03B8', u'\u03C1',
    u'\u03C3', u'\u03C4', u'\u03C5', u'\u03C9', u'\u03BE', u'\u03C8', u'\u03C7', u'\u03B6',
    u'\u0393', u'\u0394', u'\u03A6', u'\u03D1', u'\u039B', u'\u03A0', u'\u03A9', u'\u03A8',
    u'\u0398', u'\u2551', SymbolNone, SymbolNone, SymbolNone, SymbolNone, SymbolNone, SymbolNone,
    SymbolNone, u'\u2264', u'\u2265', u'\u2260', u'\u00D8', u'\u221E', SymbolNone, SymbolNone,
    SymbolNone, SymbolNone, SymbolNone, SymbolNone, u'\u00B1', SymbolNone, SymbolNone, SymbolNone,
    SymbolNone, u'\u221A', u'\u2211', SymbolNone, SymbolNone, u'\u2248', u' ', u' ',
    u'\u21D3', u'\u21D1',   // double arrows down and up
};

// The Unicode characters above 255 of the Symbol table's letters (the first SymbolLetterCount
// entries), each once, in table order.
[[nodiscard]] const QString& SymbolUnicodeChars();
// The characters up to 255 allowed in object names (106 characters).
[[nodiscard]] const QString& NameChars();
// The name characters of the term parser and the naming (see IsNameChar).
[[nodiscard]] const QString& NameCharStr();
// Blank and . , : ; + - ( ) [ ] { } ? ! " / \ .
[[nodiscard]] const QString& SeparatorChars();

struct ObjKind {
    const char16_t* name;
    int code;
};
inline constexpr std::array<ObjKind, 5> ObjKinds = {{
    {u"Punkt", 29}, {u"Strecke", 37}, {u"Gerade", 39}, {u"Kreis", 49}, {u"Kegelschnitt", 57},
}};

// ---------------------------------------------------------------------------------------------
// Versions: four components, compared component by component (never packed into one number for
// comparing: 3.10.0.0 is older than 4.0.0.0).
struct TFileVersion {
    int Major = -1;   // -1: no version known
    int Minor = 0;
    int Release = 0;
    int Build = 0;

    [[nodiscard]] bool IsKnown() const { return Major >= 0; }
    [[nodiscard]] QString ToString() const;  // "3.8.0.0"
    friend auto operator<=>(const TFileVersion&, const TFileVersion&) = default;
};

// "3.10" -> 3.10.0.0: split at "." into at most four integers (missing or unreadable ones 0,
// further ones ignored). An empty text gives an unknown version.
[[nodiscard]] TFileVersion ParseVersion(const QString& text);
// The version compiled into the program.
[[nodiscard]] TFileVersion ProgramVersion();

// The version of a file: the program's own version for the running program; for a library, the
// "version" of a manifest naming it (the registration manifest, or "<file>.json" beside it).
// Unknown (Major -1) otherwise.
[[nodiscard]] TFileVersion GetFileVersion(const QString& file);
void GetFileVersionNums(const QString& file, int& major, int& minor, int& release, int& build);
// "Major.Minor.Release.Build"; "1.0.0.0" when Major is not above 0.
[[nodiscard]] QString GetFileVersionStr(const QString& file);
// An int that orders like the version (7 bits major, 8 bits each for the others, each clamped);
// -1 when Major is not above 0. Compare TFileVersion values where the exact order matters.
[[nodiscard]] int GetFileVersionNumber(const QString& file);
[[nodiscard]] int PackVersionNumber(const TFileVersion& v);
// True when A is older than B; false when either is empty or both are equal.
[[nodiscard]] bool IsOlderVersion(const QString& a, const QString& b);

// "3.8", with the letter of Release appended when it is 1..26 ("3.8b" for 3.8.2.x).
[[nodiscard]] QString ProgVersionStrOf(const TFileVersion& v);
[[nodiscard]] QString GetProgVersionStr();   // of the program; "2.3" when it has no version
// "Version 3.8" (or "vers. 3.8" unless LanguageCode is "DEU") and the copyright line.
[[nodiscard]] QString GetProgVersionLine();

// ---------------------------------------------------------------------------------------------
// Platform limits and the installed viewer control.
void InitPlatformLimits();

// The viewer control's class identifier (also written into exported pages).
inline constexpr char16_t ViewerClassId[] = u"{3F2E8A61-5C7D-4B19-9E0A-7D4C1B2A6F58}";
// The class identifier of the control's property page.
inline constexpr char16_t ViewerPropPageClassId[] = u"{8B0D4C37-2E61-4F5A-A9C8-3D71E5B2F094}";
// The registration manifest of the control: "<class id without braces, lower case>.json" with
// {"clsid": "{...}", "path": "/abs/libplanorax3.so", "version": "3.8.0.0"}.
[[nodiscard]] QString ViewerManifestName();
// The folders searched, per user first: $XDG_DATA_HOME/planora/controls, then planora/controls
// under each of $XDG_DATA_DIRS.
[[nodiscard]] QStringList ViewerManifestFolders();

struct TViewerRegistration {
    QString path;           // empty when no valid manifest was found
    TFileVersion version;
};
// The first manifest in folders that parses, names this class id and gives an absolute path.
[[nodiscard]] TViewerRegistration ReadViewerRegistration(const QStringList& folders);
[[nodiscard]] QString ReadRegisteredViewerPath();
// The local viewer library beside the program: "<dir>/Viewer/libplanorax3.so".
[[nodiscard]] QString LocalViewerFile(const QString& programDir);

// Fills RegisteredViewerPath/Version and LocalViewerPath/Version of the settings (empty path and
// -1 when the file is missing), from the manifests in manifestFolders and the Viewer folder in
// programDir; the short form uses the standard folders and the program's own folder.
void GetViewerControlInfo(const QStringList& manifestFolders, const QString& programDir);
void GetViewerControlInfo();
// Runs GetViewerControlInfo unless the process is the viewer itself (Settings().RunningInViewer,
// which the viewer sets before its start-up).
void DetectViewerControls();

// ---------------------------------------------------------------------------------------------
// Language module: a text file of "id=text" lines beside the program, named like the program with
// the language code as extension ("planora.ENG").
[[nodiscard]] QString LanguageModuleFile(const QString& programFile, const QString& lang);
// Loads the module of lang beside programFile; on success LanguageCode := the last three
// characters of its name in upper case and every text table shows the module's texts. A missing
// or unreadable file changes nothing.
bool LoadLanguageModuleFor(const QString& programFile, const QString& lang);
bool LoadLanguageModule(const QString& lang);

// The language-dependent shortcuts of the main window's zoom items.
struct TZoomShortcuts {
    QKeySequence zoomIn;
    QKeySequence zoomOut;
};
// Blanks and dots are removed from lang and it is upper-cased: "DEU" gives Ctrl+G / Ctrl+K, "ENG"
// Ctrl+E / Ctrl+D (true); any other code leaves shortcuts unchanged (false).
bool ApplyLanguageSettings(const QString& lang, TZoomShortcuts& shortcuts);

// ---------------------------------------------------------------------------------------------
// The default font of new drawings and text boxes (the platform's default until the settings
// object reads it).
[[nodiscard]] QFont& DefStartFont();

// The saved state of a value-table window.
struct TValTabData {
    bool vis = false;
    QString xmin;
    QString dx;
    QString xmax;
    QString marked;
    TRect rect;
};

// Runs continuation after ms milliseconds while the event loop goes on (a timer, no busy wait).
// The continuation is dropped when context is destroyed before; the caller guards re-entry.
void WaitWithMessages(int ms, QObject* context, std::function<void()> continuation);

// Start-up of this unit (idempotent): registers the support texts, creates DefStartFont, sets the
// platform limits and detects the viewer controls. The random generator is seeded by the program.
void InitGlobVars();

} // namespace planora
