/*
 * Serves texts by table and index, parses and packs versions, finds the viewer control and loads
 * language modules. Version text from a manifest becomes a TFileVersion in ParseVersion;
 * GetViewerControlInfo stores it in the settings as a packed int, next to the library's path.
 * Files are told apart by canonical path, so a symbolic link counts as its target. InitGlobVars
 * has to run before the start messages and support texts are shown, because it registers their
 * defaults, and after RunningInViewer is set, because that flag decides whether viewer libraries
 * are looked for.
 */
#include "support/GlobVars.h"
#include "platform/SafeFile.h"

#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace planora {

namespace {

// The array's size is fixed, so a literal that is too short would compile and be padded with
// zeros. The measured length stops at the first zero, so a lost character fails here instead of
// shifting the pairs with SymbolUnicodeTable.
static_assert(std::char_traits<char16_t>::length(SymbolFontChars) == SymbolTableSize);

constexpr TextTableDefault startMsgDefaults[] = {
    {8, u"TARVIK Planora - [ "},
};

constexpr ResourceText supportTexts[] = {
    {ST_ENDLESS_REPLACE,
     u"\"%s\" kann nicht durch \"%s\" ersetzt werden,\r\nda dies zu einer Endlosschleife f\u00FChren w\u00FCrde."},
    {ST_COPYRIGHT_LINE, u"  \u00A9 Planora-Projekt"},
};

// A manifest is a few hundred bytes; anything far larger is not one.
constexpr qint64 MaxManifestBytes = 64 * 1024;

// An unreadable or oversized file, a syntax error and a root that is no object (an array, say) all
// give nullopt, so callers treat each of them as "no manifest".
std::optional<QJsonObject> ReadJsonObject(const QString& file)
{
    QByteArray bytes;
    if (ReadRegularFile(file, MaxManifestBytes, bytes) != FileRead::Ok)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// Qt gives an empty canonical path for a file that does not exist. Two missing files would
// therefore compare equal, so a caller must rule out the empty result before comparing.
QString CanonicalPath(const QString& file)
{
    return file.isEmpty() ? QString() : QFileInfo(file).canonicalFilePath();
}

} // namespace

// --- text tables ----------------------------------------------------------------------------

QString TextTableEntry(TextTable t, int index)
{
    // Without this check an index past the end could silently read a neighbouring table: Msg index
    // 200 would be id 20200, which is entry 0 of MacroMsg.
    GEO_ASSERT(IsTextTableIndex(t, index), "GlobVars", "Text table index out of range");
    return ResStr(TextTableId(t, index));
}

void RegisterTextTableDefaults(TextTable t, const TextTableDefault* begin, const TextTableDefault* end)
{
    std::vector<ResourceText> texts;
    for (const TextTableDefault* e = begin; e != end; ++e) {
        GEO_ASSERT(IsTextTableIndex(t, e->index), "GlobVars", "Text table index out of range");
        texts.push_back({TextTableId(t, e->index), e->text});
    }
    ResourceStrings::RegisterDefaults(texts.data(), texts.data() + texts.size());
}

// --- character tables -----------------------------------------------------------------------

const QString& SymbolUnicodeChars()
{
    // Built once, at the first call. The test for codes above 255 drops the SymbolNone marker
    // (21), the blanks and Latin-1 signs such as the plus-minus sign; the loop bound leaves out
    // the two arrows.
    static const QString chars = [] {
        QString s;
        for (int i = 0; i < SymbolLetterCount; ++i) {
            const char16_t u = SymbolUnicodeTable[size_t(i)];
            if (u > 255 && !s.contains(QChar(u)))
                s.append(QChar(u));
        }
        return s;
    }();
    return chars;
}

const QString& NameChars()
{
    static const QString chars = QStringLiteral(
        "#'0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_`abcdefghijklmnopqrstuvwxyz\u00B4"
        "\u00C0\u00C1\u00C2\u00C4\u00C7\u00C8\u00C9\u00CA\u00CC\u00CD\u00CE\u00D2\u00D3\u00D4\u00D6"
        "\u00D9\u00DA\u00DB\u00DC\u00DF"
        "\u00E0\u00E1\u00E2\u00E4\u00E7\u00E8\u00E9\u00EA\u00EC\u00ED\u00EE\u00F2\u00F3\u00F4\u00F6"
        "\u00F9\u00FA\u00FB\u00FC");
    return chars;
}

const QString& NameCharStr()
{
    // The same 106 characters as in NameChars, but in another order, so a position found in one
    // string means nothing in the other.
    static const QString chars = QStringLiteral(
        "_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        "\u00E4\u00F6\u00FC\u00C4\u00D6\u00DC\u00DF'\u00B4`#\u00E7\u00C7"
        "\u00E1\u00E0\u00E2\u00C1\u00C0\u00C2\u00E9\u00E8\u00EA\u00C9\u00C8\u00CA"
        "\u00ED\u00EC\u00EE\u00CD\u00CC\u00CE\u00F3\u00F2\u00F4\u00D3\u00D2\u00D4"
        "\u00FA\u00F9\u00FB\u00DA\u00D9\u00DB");
    return chars;
}

const QString& SeparatorChars()
{
    static const QString chars = QStringLiteral(" .,:;+-()[]{}?!\"/\\");
    return chars;
}

// --- versions -------------------------------------------------------------------------------

QString TFileVersion::ToString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Release).arg(Build);
}

TFileVersion ParseVersion(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QStringList parts = trimmed.split(QLatin1Char('.'));
    int nums[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        int n = 0;
        if (TryStrToInt(parts[i].trimmed(), n) && n >= 0)
            nums[i] = n;
    }
    return {nums[0], nums[1], nums[2], nums[3]};
}

TFileVersion ProgramVersion() { return ParseVersion(QStringLiteral(PLANORA_VERSION_STRING)); }

// The sources are tried in a fixed order: the running program, the viewer registration, then the
// manifest beside the file. A file that does not exist is unknown even if a manifest for it lies
// there.
TFileVersion GetFileVersion(const QString& file)
{
    const QString canonical = CanonicalPath(file);
    if (canonical.isEmpty())
        return {};
    if (canonical == CanonicalPath(QCoreApplication::applicationFilePath()))
        return ProgramVersion();
    const TViewerRegistration reg = ReadViewerRegistration(ViewerManifestFolders());
    // A matching registration settles the answer, even when its own version is empty and the
    // result is therefore unknown.
    if (!reg.path.isEmpty() && CanonicalPath(reg.path) == canonical)
        return reg.version;
    // The name is formed from the path as given, not the canonical one, so for a symbolic link the
    // manifest is looked for beside the link.
    if (const auto manifest = ReadJsonObject(file + QStringLiteral(".json")))
        return ParseVersion(manifest->value(QStringLiteral("version")).toString());
    return {};
}

void GetFileVersionNums(const QString& file, int& major, int& minor, int& release, int& build)
{
    const TFileVersion v = GetFileVersion(file);
    major = v.Major;
    // For an unknown version major is -1 and the other three arguments keep the caller's values,
    // so major has to be tested before they are used.
    if (!v.IsKnown())
        return;
    minor = v.Minor;
    release = v.Release;
    build = v.Build;
}

QString GetFileVersionStr(const QString& file)
{
    const TFileVersion v = GetFileVersion(file);
    return v.Major > 0 ? v.ToString() : QStringLiteral("1.0.0.0");
}

int PackVersionNumber(const TFileVersion& v)
{
    if (v.Major <= 0)
        return -1;
    return (std::min(v.Major, 127) << 24) | (std::clamp(v.Minor, 0, 255) << 16) |
           (std::clamp(v.Release, 0, 255) << 8) | std::clamp(v.Build, 0, 255);
}

int GetFileVersionNumber(const QString& file) { return PackVersionNumber(GetFileVersion(file)); }

bool IsOlderVersion(const QString& a, const QString& b)
{
    // Empty text would parse to Major -1 and sort below every real version, so it is ruled out
    // first. The comparison is numeric: "3.8" is older than "3.10".
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return false;
    return ParseVersion(a) < ParseVersion(b);
}

QString ProgVersionStrOf(const TFileVersion& v)
{
    if (v.Major <= 0)
        return QStringLiteral("2.3");
    QString s = QStringLiteral("%1.%2").arg(v.Major).arg(v.Minor);
    if (v.Release >= 1 && v.Release <= 26)
        s.append(QChar(u'a' + v.Release - 1));
    return s;
}

QString GetProgVersionStr() { return ProgVersionStrOf(ProgramVersion()); }

QString GetProgVersionLine()
{
    const QString lead = Settings().LanguageCode == QLatin1String("DEU") ? QStringLiteral("Version ")
                                                                           : QStringLiteral("vers. ");
    return lead + GetProgVersionStr() + ResStr(ST_COPYRIGHT_LINE);
}

// --- platform and viewer --------------------------------------------------------------------

void InitPlatformLimits()
{
    // Qt's raster painter takes the 32-bit coordinate range of the NT family.
    GlobalSettings& s = Settings();
    s.IsWinNT = true;
    s.MaxGDICoord = 0x3ffffff;
    s.MaxEllipseRadius = 13421;
}

QString ViewerManifestName()
{
    QString id = QString::fromUtf16(ViewerClassId);
    id.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return id.toLower() + QStringLiteral(".json");
}

QStringList ViewerManifestFolders()
{
    QStringList folders;
    for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(base + QStringLiteral("/planora/controls"));
    return folders;
}

TViewerRegistration ReadViewerRegistration(const QStringList& folders)
{
    const QString classId = QString::fromUtf16(ViewerClassId);
    for (const QString& folder : folders) {
        const auto manifest = ReadJsonObject(folder + QLatin1Char('/') + ViewerManifestName());
        if (!manifest)
            continue;
        const QString id = manifest->value(QStringLiteral("clsid")).toString();
        const QString path = manifest->value(QStringLiteral("path")).toString();
        // A relative path would depend on the working directory, so it is refused. A manifest that
        // fails here does not end the search; the next folder is tried. Whether the library exists
        // is left to the caller.
        if (id.compare(classId, Qt::CaseInsensitive) != 0 || !QDir::isAbsolutePath(path))
            continue;
        return {QDir::cleanPath(path), ParseVersion(manifest->value(QStringLiteral("version")).toString())};
    }
    return {};
}

QString ReadRegisteredViewerPath() { return ReadViewerRegistration(ViewerManifestFolders()).path; }

QString LocalViewerFile(const QString& programDir)
{
    return programDir + QStringLiteral("/Viewer/libplanorax3.so");
}

// Both branches of each test write path and version together, so nothing from an earlier call
// survives. A registration whose library is gone counts as none.
void GetViewerControlInfo(const QStringList& manifestFolders, const QString& programDir)
{
    GlobalSettings& s = Settings();
    const TViewerRegistration reg = ReadViewerRegistration(manifestFolders);
    if (!reg.path.isEmpty() && QFileInfo(reg.path).isFile()) {
        s.RegisteredViewerPath = reg.path;
        s.RegisteredViewerVersion = PackVersionNumber(reg.version);
    } else {
        s.RegisteredViewerPath.clear();
        s.RegisteredViewerVersion = -1;
    }
    const QString local = LocalViewerFile(programDir);
    if (QFileInfo(local).isFile()) {
        s.LocalViewerPath = local;
        // The version comes from GetFileVersion: from a registration in the standard folders that
        // names this very library, else from libplanorax3.so.json beside it.
        s.LocalViewerVersion = GetFileVersionNumber(local);
    } else {
        s.LocalViewerPath.clear();
        s.LocalViewerVersion = -1;
    }
}

void GetViewerControlInfo()
{
    GetViewerControlInfo(ViewerManifestFolders(), QCoreApplication::applicationDirPath());
}

void DetectViewerControls()
{
    if (!Settings().RunningInViewer)
        GetViewerControlInfo();
}

// --- language -------------------------------------------------------------------------------

QString LanguageModuleFile(const QString& programFile, const QString& lang)
{
    const QFileInfo program(programFile);
    // Only the part after the last dot is replaced: "/opt/p/planora" and "ENG" give
    // "/opt/p/planora.ENG", and "planora.bin" leads to the same name.
    return program.path() + QLatin1Char('/') + program.completeBaseName() + QLatin1Char('.') + lang;
}

bool LoadLanguageModuleFor(const QString& programFile, const QString& lang)
{
    // The code comes from an INI file: it names a file beside the program and nothing else.
    if (lang.isEmpty() || lang.contains(QLatin1Char('/')) || lang.contains(QLatin1Char('\\')) ||
        lang.contains(QLatin1String("..")))
        return false;
    // File names may be case-sensitive, so the code is tried as given, in upper case and in lower
    // case.
    for (const QString& code : {lang, lang.toUpper(), lang.toLower()}) {
        const QString file = LanguageModuleFile(programFile, code);
        if (!QFileInfo(file).isFile())
            continue;
        // The first file that exists decides: if it cannot be loaded, the other spellings are not
        // tried and LanguageCode keeps its value.
        if (!ResourceStrings::LoadLanguageFile(file))
            return false;
        Settings().LanguageCode = QFileInfo(file).fileName().right(3).toUpper();
        return true;
    }
    return false;
}

bool LoadLanguageModule(const QString& lang)
{
    return LoadLanguageModuleFor(QCoreApplication::applicationFilePath(), lang);
}

bool ApplyLanguageSettings(const QString& lang, TZoomShortcuts& shortcuts)
{
    QString code = lang;
    code.remove(QLatin1Char(' ')).remove(QLatin1Char('.'));
    code = code.toUpper();
    if (code == QLatin1String("DEU")) {
        shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_G), QKeySequence(Qt::CTRL | Qt::Key_K)};
        return true;
    }
    if (code == QLatin1String("ENG")) {
        shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_E), QKeySequence(Qt::CTRL | Qt::Key_D)};
        return true;
    }
    return false;
}

// --- other ----------------------------------------------------------------------------------

QFont& DefStartFont()
{
    // Created at the first call rather than at program load, because a QFont needs the
    // QGuiApplication to exist. Callers share this one object and may change it through the
    // reference.
    static std::optional<QFont> font;
    if (!font)
        font.emplace();
    return *font;
}

void WaitWithMessages(int ms, QObject* context, std::function<void()> continuation)
{
    // Calling an empty std::function would throw from inside the event loop, so nothing is
    // scheduled. Otherwise the function returns at once, and code behind the call runs before the
    // continuation; a negative ms counts as 0.
    if (!continuation)
        return;
    if (context)
        QTimer::singleShot(std::max(ms, 0), context, std::move(continuation));
    else
        QTimer::singleShot(std::max(ms, 0), std::move(continuation));
}

void InitGlobVars()
{
    // Guards only the registration. The steps below run at each call, so a second call sets
    // DefStartFont back to the platform's font and detects the viewer libraries again.
    static bool textsRegistered = false;
    if (!textsRegistered) {
        ResourceStrings::RegisterDefaults(supportTexts);
        RegisterTextTableDefaults(TextTable::StartMsg, startMsgDefaults);
        textsRegistered = true;
    }
    DefStartFont() = QFont();
    InitPlatformLimits();
    DetectViewerControls();
}

} // namespace planora
