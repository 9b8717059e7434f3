/*
 * Loads and stores the program's options in two INI files: a global one beside the program and a
 * private one for the user. The constructor reads or creates the global file first, then opens the
 * user file, because the network options in the global file decide where the user file lies and
 * whether its options are read. Option tables pair each key with a member of the shared settings
 * object, and the load and save loops both walk these tables, so the two directions stay in step.
 * Reading "STANDARD" sets a base that reading "USER" then overlays. The outcome of a load or save
 * is a bool; a user file that could not be opened makes the later user calls return false.
 */
#include "dialogs/MyIniFile.h"

#include "math/MathBasics.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/ProgramFolders.h"
#include "platform/Random.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "support/FileHelpers.h"
#include "support/RecentFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <numbers>

namespace planora {

namespace {

// A copy that is complete or not there at all (a full disk leaves no cut file).
bool CopyFileSafely(const QString& from, const QString& to)
{
    // The whole file goes through memory, and a read that does not end with Ok, such as one over
    // kMaxIniFileSize, stops the copy before the target is touched.
    QByteArray bytes;
    return ReadRegularFile(from, kMaxIniFileSize, bytes) == FileRead::Ok && WriteFileSafely(to, bytes);
}

const QString kStandard = QStringLiteral("STANDARD");
const QString kUser = QStringLiteral("USER");
const QString kNet = QStringLiteral("NET");
const QString kLizenz = QStringLiteral("Lizenz");
const QString kUserColours = QStringLiteral("User-Farben");
const QString kRecent = QStringLiteral("LRU-Liste");
const QString kWriteTest = QStringLiteral("WriteTest");
// Stored as the value of a recent-file entry to say that its key is percent-encoded; an empty
// value means the key is the plain path.
const QString kRecentEscaped = QStringLiteral("%");

// How reading "USER" treats a key: the value in force stays when the key is missing (Current),
// or the key has a default of its own (Default). Reading "STANDARD" always uses the standard
// default.
enum class UserRule { Current, Default };

// One row serves loading and saving alike, so a further flag needs a row here and no code in
// LoadOptions or SaveOptions.
struct BoolOption {
    const char16_t* key;
    bool GlobalSettings::*var;
    bool standard;
    UserRule user;
    // Looked at only when the user rule is Default; rows with Current carry a filler value here.
    bool userDefault;
};

struct IntOption {
    const char16_t* key;
    int GlobalSettings::*var;
    int standard;
    UserRule user;
    int userDefault;
    // Applied to the value read and to the default alike. A number outside it is moved to the
    // nearer limit and does not count as malformed.
    TIntRange range;
};

struct RealOption {
    const char16_t* key;       // read under this key
    const char16_t* saveKey;   // written under this one (the same key in another letter case)
    double GlobalSettings::*var;
    const char16_t* standard;
    // Rounding happens on loading, in the unit of the file and before the range is applied; saving
    // is governed by saveDigits instead.
    int roundDecimals;         // -1: not rounded
    bool degrees;              // the file holds degrees, the variable radians
    int saveDigits;            // significant digits written; 15 for the clipboard reals
    UserRule user;
    TRealRange range;          // of the value in the file (degrees for the angle)
};

// No user rule is needed here: "USER" keeps the unit in force when the key is missing, and
// "STANDARD" falls back to the text in this row.
struct UnitOption {
    const char16_t* key;
    QString GlobalSettings::*var;
    const char16_t* standard;
};

using S = GlobalSettings;
using U = UserRule;
// A short alias for the shared range table, so that the rows below stay readable.
constexpr const TOptionRanges& R = OptionRanges;

// The columns are key, variable, standard default, user rule and user default. The keys are part
// of the file format: a changed spelling would make existing files fall back to defaults.
constexpr BoolOption boolOptions[] = {
    {u"GefüllteWinkel", &S::FilledAngles, true, U::Current, false},
    {u"Use_Fat_Cursors", &S::UseFatCursors, false, U::Current, false},
    {u"Smart_PointCmd", &S::SmartPointCmd, false, U::Default, false},
    {u"Show_OkCheckSim", &S::ShowOkCheckSim, false, U::Current, false},
    {u"Recursion_Allowed", &S::RecursionAllowed, false, U::Default, false},
    {u"Int_Geradenstil_Prn", &S::IntLineStylePrn, false, U::Current, false},
    {u"Int_Kurvenstil_Prn", &S::IntCurveStylePrn, false, U::Current, false},
    {u"HatchedFill_Prn", &S::HatchedFillPrn, false, U::Current, false},
    {u"UserDefBrush_Prn", &S::UserDefBrushPrn, false, U::Current, false},
    {u"Int_Geradenstil_Clipboard", &S::IntLineStyleClipboard, false, U::Current, false},
    {u"Int_Kurvenstil_Clipboard", &S::IntCurveStyleClipboard, false, U::Current, false},
    {u"AutoNamenfarbe", &S::AutoNameColour, true, U::Current, false},
    {u"MaßeUmrahmen", &S::FrameMeasures, false, U::Current, false},
    {u"KeineNamenImKonstrText", &S::NoNamesInConstrText, true, U::Current, false},
    {u"PolygonAutoFill", &S::PolygonAutoFill, false, U::Current, false},
    {u"AutoSpurenBeiAchsenspiegelungen", &S::AutoTraceReflections, true, U::Current, false},
    {u"AutoSpurenBeiPunktspiegelungen", &S::AutoTracePointReflections, true, U::Current, false},
    {u"AutoSpurenBeiVerschiebungen", &S::AutoTraceTranslations, true, U::Current, false},
    {u"AutoSpurenBeiDrehungen", &S::AutoTraceRotations, true, U::Current, false},
    {u"AutoSpurenBeiStreckungen", &S::AutoTraceDilations, true, U::Current, false},
    {u"EnvDynamic", &S::EnvelopesDynamic, true, U::Default, true},
    {u"EnvShowCurve", &S::EnvShowCurve, true, U::Default, true},
    {u"EnvShowLines", &S::EnvShowLines, false, U::Default, false},
    {u"AllAreasSigned", &S::AllAreasSigned, false, U::Current, false},
};

// In the order of the option table; "DefLocLineStyle" comes before the locus status it feeds.
constexpr IntOption intOptions[] = {
    {u"ExportBitmap_dpi", &S::ExportBitmapDpi, 0, U::Default, 0, R.ExportBitmapDpi},
    {u"DefBasePointStyle", &S::DefBasePointStyle, 1, U::Current, 0, R.PointStyle},
    {u"DefCoordPointStyle", &S::DefCoordPointStyle, 3, U::Current, 0, R.PointStyle},
    {u"DefConstrPointStyle", &S::DefConstrPointStyle, 0, U::Current, 0, R.PointStyle},
    {u"DefNormalLineStyle", &S::DefNormalLineStyle, 0, U::Current, 0, R.LineStyle},
    {u"DefLocLineStyle", &S::DefLocLineStyle, 1, U::Default, 1, R.LocLineStyle},
    {u"Punktgröße", &S::PointRadius, 4, U::Current, 0, R.PointRadius},
    {u"Fangbereich", &S::CatchDistance, 5, U::Current, 0, R.CatchDistance},
    {u"DruckFormat", &S::PrintFormat, 0, U::Current, 0, R.PrintFormat},
    {u"LängenDezimalen", &S::LengthDecimals, 3, U::Current, 0, R.LengthDecimals},
    {u"WinkelDezimalen", &S::AngleDecimals, 0, U::Current, 0, R.AngleDecimals},
    {u"FlächenDezimalen", &S::AreaDecimals, 2, U::Current, 0, R.AreaDecimals},
    {u"MaxRiemannIntervalCount", &S::MaxRiemannIntervals, 256, U::Current, 0, R.MaxRiemannIntervals},
    {u"TermStellenzahl", &S::TermDigits, 4, U::Current, 0, R.TermDigits},
    {u"GeradenGleichungsTyp", &S::LineEquationType, 0, U::Current, 0, R.LineEquationType},
    {u"Koordsystem_Typ", &S::CoordSysType, 1, U::Current, 0, R.CoordSysType},
};

// Kept apart from the other reals and stored with 15 digits and no rounding. With the rule
// Default, a "USER" section without these keys puts both back to 1.00, whatever "STANDARD" held.
constexpr RealOption clipboardReals[] = {
    {u"SkalFaktorX_Clipboard", u"SkalFaktorX_Clipboard", &S::ClipboardScaleX, u"1.00", -1, false, 15, U::Default,
     R.ClipboardScale},
    {u"YXAspekt_Clipboard", u"YXAspekt_Clipboard", &S::ClipboardYXAspect, u"1.00", -1, false, 15, U::Default,
     R.ClipboardScale},
};

// The small distance tolerance is left unrounded: rounding 1e-4 to three places, for example,
// would turn it into 0.
constexpr RealOption realOptions[] = {
    {u"ZoomFaktor", u"Zoomfaktor", &S::ZoomFactor, u"1.5", 2, false, 10, U::Current, R.ZoomFactor},
    {u"Winkelgenauigkeit", u"Winkelgenauigkeit", &S::AngleEps, u"0.5", 5, true, 10, U::Current, R.AngleEpsDegrees},
    {u"Distanzgenauigkeit", u"Distanzgenauigkeit", &S::DistEps, u"1e-4", -1, false, 2, U::Current, R.DistEps},
    {u"OL_Punktabstand", u"OL_Punktabstand", &S::LocusPointDist, u"10.0", 1, false, 10, U::Current,
     R.LocusPointDist},
    {u"DruckerSkalierung", u"DruckerSkalierung", &S::PrinterScale, u"1.000", 3, false, 10, U::Current,
     R.PrinterScale},
    {u"DruckerRandbreite", u"DruckerRandbreite", &S::PrinterBorderWidth, u"0.0", 1, false, 10, U::Current,
     R.PrinterBorderWidth},
};

// The units stand here without blanks, as in the file; LoadOptions pads them through TrimUnit
// before they reach the settings.
const UnitOption unitOptions[] = {
    {u"Längeneinheit", &S::DefLengthUnit, u"cm"},
    {u"Winkeleinheit", &S::DefAngleUnit, u"\u00B0"},
    {u"Flächeneinheit", &S::DefAreaUnit, u"cm\u00B2"},
};

// Options from the "NET" section of the global file. They are plain flags without a user rule,
// since they are not read from the user file.
struct NetOption {
    const char16_t* key;
    bool GlobalSettings::*var;
};
constexpr NetOption netOptions[] = {
    {u"CanEditOptions", &S::CanEditOptions},
    {u"CanSaveOptions", &S::CanSaveOptions},
    {u"CanChooseMenu", &S::CanChooseMenu},
    {u"CanEditMenues", &S::CanEditMenues},
    {u"UserOptFileInExeDir", &S::UserOptFileInExeDir},
};

// The four window arrays run in parallel: index 0 is left, 1 top, 2 width and 3 height.
// SaveOptions builds its values in the same order, so a reordering must be made in all of them.
constexpr const char16_t* windowKeys[] = {u"FensterLinks", u"FensterOben", u"FensterBreite", u"FensterHöhe"};
constexpr int windowDefaults[] = {80, 80, 480, 320};
constexpr TIntRange windowRanges[] = {R.WindowPlace, R.WindowPlace, R.WindowExtent, R.WindowExtent};
constexpr int S::*windowVars[] = {&S::StartWindowLeft, &S::StartWindowTop, &S::StartWindowWidth,
                                   &S::StartWindowHeight};

constexpr int UserRightAngleDefault = -2;   // "USER": a value below 0 changes nothing
constexpr std::uint32_t UserCoordSysColour = 12632256;   // silver
// Added on top of the small status values, so a status of at least this number carries the flag:
// 32771 is 32768 + 3.
constexpr int LocStatusStdCurves = 32768;

QString K(const char16_t* key) { return QString::fromUtf16(key); }

// Rounds by scaling: 1.456 with 2 decimals becomes 145.6, then 146, then 1.46. A negative count
// means the value is left as it is.
double RoundToDecimals(double x, int decimals)
{
    if (decimals < 0)
        return x;
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(x * scale) / scale;
    // Scaling a huge value can overflow to infinity; the unrounded value is returned then.
    return std::isfinite(r) ? r : x;
}

// Reads the keys of one section. A missing or empty value gives the default; a malformed one the
// default too, and it is remembered so that the caller can say the reading was not clean.
class OptionReader {
public:
    // Only a reference to the file is held, so the reader must not outlive it. LoadOptions creates
    // one per call, which also starts the malformed mark afresh.
    OptionReader(const IniFile& file, const QString& section, bool user)
        : m_file(file), m_section(section), m_user(user) {}

    [[nodiscard]] bool User() const { return m_user; }
    [[nodiscard]] bool Malformed() const { return m_malformed; }
    // A key that holds nothing but blanks counts as missing, so it gives the default and is not
    // reported as malformed.
    [[nodiscard]] bool Present(const QString& key) const
    {
        return !m_file.ReadString(m_section, key, QString()).trimmed().isEmpty();
    }
    // Text has no malformed form: whatever is present is taken.
    [[nodiscard]] QString Text(const QString& key, const QString& def) const
    {
        return Present(key) ? m_file.ReadString(m_section, key, def) : def;
    }
    int Int(const QString& key, int def)
    {
        if (!Present(key))
            return def;
        const QString t = m_file.ReadString(m_section, key, QString()).trimmed();
        int v = 0;
        if (TryStrToInt(t, v))
            return v;
        bool ok = false;
        // Hexadecimal is tried after the usual conversion has refused the text: "0x1F" gives 31. A
        // hexadecimal number too large for an int fails here as well and ends as malformed.
        if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            v = t.mid(2).toInt(&ok, 16);
            if (ok)
                return v;
        }
        m_malformed = true;
        return def;
    }
    // The value held to range (a default outside it too).
    int Int(const QString& key, int def, TIntRange range) { return range.Clamp(Int(key, def)); }
    // Anything other than 0 is true, so 2 or -1 switch an option on. A word in place of a number
    // is malformed and gives the default.
    bool Bool(const QString& key, bool def) { return Int(key, def ? 1 : 0) != 0; }
    double Real(const QString& key, double def)
    {
        if (!Present(key))
            return def;
        // A failed conversion and a result that is infinite or not a number both fall through to
        // the malformed case below, so no caller receives a non-finite value from the file.
        try {
            const double v = StrToFloatAnySep(m_file.ReadString(m_section, key, QString()).trimmed());
            if (std::isfinite(v))
                return v;
        } catch (const EConvertError&) {
        }
        m_malformed = true;
        return def;
    }

private:
    const IniFile& m_file;
    QString m_section;
    bool m_user;
    bool m_malformed = false;
};

double RealFromText(const char16_t* text) { return StrToFloatAnySep(K(text)); }

// Works in the unit of the file and converts at the end: a stored angle of 0.5 degrees is rounded
// and clamped as 0.5, then multiplied by pi / 180 to about 0.00873 radians.
void ReadReal(OptionReader& in, const RealOption& o)
{
    GlobalSettings& set = Settings();
    const double toVar = o.degrees ? std::numbers::pi / 180.0 : 1.0;
    const bool keepCurrent = in.User() && o.user == U::Current;
    // Dividing brings the value in force back to degrees, so that it can stand in as default for a
    // malformed entry and pass through the same rounding and range as a read value.
    const double current = set.*o.var / toVar;
    const double def = keepCurrent ? current : RealFromText(o.standard);
    const double read = in.Real(K(o.key), def);
    // With the key missing the variable is not written at all. Writing it back would round and
    // convert the value in force and could shift it slightly on each load.
    if (keepCurrent && !in.Present(K(o.key)))
        return;
    set.*o.var = o.range.Clamp(RoundToDecimals(read, o.roundDecimals)) * toVar;
}

// The digits are significant ones, not decimal places, so small tolerances keep their leading
// figures: two digits are enough for 0.00012.
QString RealText(double value, int digits)
{
    return FloatToStrF(value, FloatFormat::General, digits, 0);
}

// Percent-encoding of recent-file keys.
bool NeedsEscape(const QString& path)
{
    // Blanks at either end and an empty path cannot be relied on to come back unchanged as the key
    // of an INI line.
    if (path.isEmpty() || path.trimmed() != path)
        return true;
    // At the start of a line these signs mark a section or a comment.
    if (path.startsWith(QLatin1Char('[')) || path.startsWith(QLatin1Char(';')))
        return true;
    // An equals sign would end the key too early and a line break would split the entry. The
    // percent sign is included because it introduces an escape.
    for (QChar c : path)
        if (c == QLatin1Char('=') || c == QLatin1Char('%') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}

// Encodes only what the position requires: a bracket or semicolon matters at the start, a blank at
// either end. "a=b" becomes "a%3Db"; with upperCase set, "A=b" becomes "%41%3Db". Unescape turns
// both back.
QString Escape(const QString& path, bool upperCase)
{
    QString out;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        const bool atEnd = i == 0 || i == path.size() - 1;
        const bool escape = c == QLatin1Char('=') || c == QLatin1Char('%') || c == QLatin1Char('\n') ||
                            c == QLatin1Char('\r') || (i == 0 && (c == QLatin1Char('[') || c == QLatin1Char(';'))) ||
                            (atEnd && c.isSpace()) || (upperCase && c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        // Only characters below 0x80 are encoded, so two hexadecimal digits are enough. The
        // padding matters for line breaks: a line feed has the value 10 and must be written as
        // "%0A", since Unescape expects two digits.
        if (escape && c.unicode() < 0x80)
            out += QLatin1Char('%') + QString::number(c.unicode(), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString Unescape(const QString& key)
{
    QString out;
    for (qsizetype i = 0; i < key.size(); ++i) {
        bool ok = false;
        // The bound admits a percent sign with at least one character after it; the size test
        // below then requires two. "%41" gives "A", while "%4" at the end or "%zz" is copied as it
        // stands.
        const int code = key[i] == QLatin1Char('%') && i + 2 < key.size() + 1 ? key.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok && key.mid(i + 1, 2).size() == 2) {
            out += QChar(code);
            // Steps over the two digits; the loop itself steps over the percent sign.
            i += 2;
        } else {
            out += key[i];
        }
    }
    return out;
}

} // namespace

// --- free helpers ---

int XMLFormatFromIni(int iniValue)
{
    // The file swaps the meanings of 0 and 1 against the internal numbering, 3 is the same in
    // both, and any other number becomes 2.
    switch (iniValue) {
    case 0: return 1;
    case 1: return 0;
    case 3: return 3;
    default: return 2;
    }
}

// The mapping is its own inverse: internal 0 is written as 1, and XMLFormatFromIni reads 1 as 0
// again. Change both functions together.
int XMLFormatToIni(int internal)
{
    switch (internal) {
    case 0: return 1;
    case 1: return 0;
    case 3: return 3;
    default: return 2;
    }
}

// One digit is padded to two: 7 gives "P07" and 12 gives "P12". Zero and negative numbers have no
// key and give an empty text.
QString ProfileKeyFromNum(int n)
{
    if (n <= 0)
        return {};
    if (n <= 9)
        return QStringLiteral("P0") + QString::number(n);
    return QStringLiteral("P") + QString::number(n);
}

// The first character is dropped without a look at it, so "P07" gives 7. An empty key, other
// characters or a number too large for an int give 0, which stands for no profile key.
int ProfileNumFromKey(const QString& key)
{
    const QString digits = key.mid(1);
    if (digits.isEmpty())
        return 0;
    // isDigit also accepts digits of other scripts, so the second test narrows it to 0 to 9; signs
    // and blanks are refused too.
    for (QChar c : digits)
        if (!c.isDigit() || c.unicode() > '9')
            return 0;
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? n : 0;
}

// Leaves exactly one blank on each side: "cm" and " cm " both give " cm ", so applying it again
// changes nothing. SaveOptions strips the blanks before writing.
QString TrimUnit(const QString& unit)
{
    return QLatin1Char(' ') + unit.trimmed() + QLatin1Char(' ');
}

// Most of the choice lies in the value: an ordinary path is its own key with an empty value, and
// an encoded key carries the percent mark that tells RecentFilePath to decode it. Escaping of
// capitals forces the encoded form.
TRecentFileEntry RecentFileEntry(const QString& path, bool escapeUpperCase)
{
    if (!escapeUpperCase && !NeedsEscape(path))
        return {path, QString()};
    return {Escape(path, escapeUpperCase), kRecentEscaped};
}

QString RecentFilePath(const QString& key, const QString& value)
{
    if (value == kRecentEscaped)
        return Unescape(key);
    // The key is taken literally here, even if it contains percent signs, because only the mark in
    // the value calls for decoding.
    if (value.isEmpty())
        return key;
    // A line "a=b=" of another writer: the path is everything before the last "=".
    QString rest = value;
    // Reading "a=b=" splits at the first equals sign into key "a" and value "b="; dropping the
    // last sign and joining them gives "a=b".
    if (rest.endsWith(QLatin1Char('=')))
        rest.chop(1);
    return key + QLatin1Char('=') + rest;
}

// An existing INI file decides alone, and without a language entry it counts as German. Only when
// there is no such file does the presence of an English language module decide.
bool UseEnglishLanguage(const QString& programFile)
{
    const QFileInfo program(programFile);
    const QString ini = FindShippedFile(program.path(), program.completeBaseName() + QStringLiteral(".ini"));
    if (QFileInfo(ini).isFile())
        return IniFile(ini).ReadString(kLizenz, QStringLiteral("Sprache"), QStringLiteral("DEU")).toUpper() ==
               QLatin1String("ENG");
    // Both spellings are tried because file names can be case-sensitive.
    return QFileInfo(LanguageModuleFile(programFile, QStringLiteral("eng"))).isFile() ||
           QFileInfo(LanguageModuleFile(programFile, QStringLiteral("ENG"))).isFile();
}

// The program folder and file come from Qt, which needs an existing QCoreApplication object for
// them.
TMyIniPlaces TMyIniPlaces::Default()
{
    TMyIniPlaces p;
    p.ProgramDir = QCoreApplication::applicationDirPath();
    p.ProgramFile = QCoreApplication::applicationFilePath();
    p.UserDataDir = GetAppDataFolder(QStringLiteral("Planora"));
    p.ProgramVersion = planora::ProgramVersion();
    return p;
}

QString TMyIniPlaces::GlobalIniPath() const
{
    // Beside the program, or where an installed program keeps its shipped files; a first start
    // without either creates it beside the program.
    const QString base = QFileInfo(ProgramFile).completeBaseName();
    // The base name keeps inner dots: a program file "plan.v2.exe" looks for "plan.v2.ini".
    // Without a program file name "planora.ini" is used.
    return FindShippedFile(ProgramDir, (base.isEmpty() ? QStringLiteral("planora") : base) + QStringLiteral(".ini"));
}

// --- start-up ---

TMyIniFile::TMyIniFile(const QString& globalIniPath, const TMyIniPlaces& places, TMyIniHooks hooks)
    : m_places(places), m_hooks(std::move(hooks))
{
    // An empty hook gets the built-in writer, so the two calls below need no test.
    if (!m_hooks.SavePresetMenuConfigs)
        m_hooks.SavePresetMenuConfigs = [](IniFile& file) { WritePresetMenuConfigs(file); };
    GlobalSettings& set = Settings();
    // Must be determined before the file object is made and written to, since the choice between
    // reading and first creation depends on it.
    const bool existed = QFileInfo(globalIniPath).isFile();
    m_global = std::make_unique<IniFile>(globalIniPath);
    if (existed) {
        set.LanguageCode = m_global->ReadString(kLizenz, QStringLiteral("Sprache"), set.LanguageCode).toUpper();
        // The write test comes before LoadNetOptions because that method uses its result to decide
        // whether the options menu is enabled.
        set.GlobalIniWritable = WriteTest(*m_global);
        LoadNetOptions();
        LoadOptions(kStandard);
        // A file from an older program version gets fresh menu configurations and the current
        // version number, and loses its user sections. If the file is not writable, nothing is
        // changed and FUp2date stays false.
        if (IsOlderThanExe()) {
            FUp2date = false;
            if (set.GlobalIniWritable) {
                m_hooks.SavePresetMenuConfigs(*m_global);
                SaveVersion();
                for (const char* s : {"USER", "MAKROS", "LRU-LISTE", "USER-FARBEN"})
                    m_global->EraseSection(QString::fromLatin1(s));
                FUp2date = Flush(*m_global);
            }
        }
    } else {
        // The values in force (the start values) become the standard section.
        set.GlobalIniWritable = true;
        // The writable flag is already true here because SaveNetOptions refuses to write without
        // it. The steps stop at the first failure, and the flag then records whether the whole
        // file could be created.
        try {
            bool ok = SaveLangInfo() && SaveVersion() && SaveOptions(kStandard);
            if (ok)
                m_hooks.SavePresetMenuConfigs(*m_global);
            ok = ok && SaveNetOptions();
            set.GlobalIniWritable = ok;
        } catch (const PlanoraError&) {
            set.GlobalIniWritable = false;
        }
    }
    // Writes out changes that an earlier step left pending; without pending changes the file is
    // not touched.
    if (m_global->Modified())
        Flush(*m_global);
    // Comes last: it needs the network options, and the values of "STANDARD" must be in force
    // before "USER" overlays them.
    OpenUserFile(globalIniPath);
}

TMyIniFile::~TMyIniFile() = default;

// Creates the folder if it is missing, so asking for the path has an effect on disk. An empty
// result means that no folder is known or it could not be made.
QString TMyIniFile::UserIniPathFor(bool inExeDir) const
{
    const QString folder = inExeDir ? m_places.ProgramDir : m_places.UserDataDir;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return folder + QLatin1Char('/') + QString::fromUtf16(UserIniFileName);
}

bool TMyIniFile::ReplaceUserFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    // The old file object is set aside and not destroyed, so that a failed change can be undone.
    // The new one has to be in place before saving, since SaveOptions writes to whatever m_privat
    // holds.
    std::unique_ptr<IniFile> old = std::move(m_privat);
    const QString oldPath = m_userIniPath;
    bool ok = false;
    try {
        m_privat = std::make_unique<IniFile>(path);
        m_userIniPath = path;
        ok = SaveOptions(kUser);
    } catch (const PlanoraError&) {
        ok = false;
    }
    // After a failure the previous object and its path return together; they must keep naming the
    // same file.
    if (!ok) {
        m_privat = std::move(old);
        m_userIniPath = oldPath;
    }
    return ok;
}

void TMyIniFile::OpenUserFile(const QString& globalIniPath)
{
    const GlobalSettings& set = Settings();
    // Relies on LoadNetOptions having set the flag that chooses between the program folder and the
    // user's data folder.
    m_userIniPath = UserIniPathFor(set.UserOptFileInExeDir);
    if (m_userIniPath.isEmpty())
        return;
    // Asked before the copy, because afterwards the file exists and could no longer be told from
    // an old one.
    const bool isNew = !QFileInfo::exists(m_userIniPath);
    // The new file is seeded from the global INI that was resolved, never from the current folder.
    if (isNew && QFileInfo(globalIniPath).isFile() && CopyFileSafely(globalIniPath, m_userIniPath))
        QFile::setPermissions(m_userIniPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther);
    try {
        m_privat = std::make_unique<IniFile>(m_userIniPath);
        if (isNew) {
            // These sections belong to the global file and came along with the copy. What remains,
            // such as user options or colours, becomes the start content of the user file.
            for (const char* s : {"LIZENZ", "STANDARD", "PROFILNAMEN", "PROFILE"})
                m_privat->EraseSection(QString::fromLatin1(s));
            // A new file is read for these sections regardless of CanEditOptions; an existing file
            // is read only if that option is on.
            if (m_privat->SectionExists(kUser))
                LoadOptions(kUser);
            if (m_privat->SectionExists(kUserColours))
                LoadUserCols();
        } else if (set.CanEditOptions) {
            LoadOptions(kUser);
            LoadUserCols();
        }
        // Refreshed on each opening, so the entry follows a program folder that has moved.
        m_privat->WriteString(kLizenz, QStringLiteral("Path"), m_places.ProgramDir + QLatin1Char('/'));
        Flush(*m_privat);
    } catch (const PlanoraError&) {
        // Without the object, user loads and saves return false and the program runs on the global
        // values. The path is cleared with it so that it does not name a file that is not open.
        m_privat.reset();
        m_userIniPath.clear();
    }
}

void TMyIniFile::CountWorkIn(TWorkTally* tally) noexcept
{
    // The pointer is kept without taking ownership. Either file object may be absent, the private
    // one after a failed opening.
    m_tally = tally;
    for (IniFile* file : {m_global.get(), m_privat.get()})
        if (file)
            file->CountWorkIn(tally);
}

bool TMyIniFile::Flush(IniFile& file)
{
    return file.UpdateFile();
}

// Proves that writing works by a round trip: a random number is stored, flushed, read back and
// removed again. The result is true only if the removal could be flushed as well.
bool TMyIniFile::WriteTest(IniFile& file)
{
    // Adding 1 keeps a drawn 0 apart from the default 0 that the read below gives for a missing
    // key. A random value also makes a match with a leftover entry unlikely.
    const int written = 1 + GlobalRandom().RandomInt(999999);
    bool ok = false;
    try {
        file.WriteInteger(kWriteTest, QStringLiteral("wt1"), written);
        if (file.UpdateFile())
            ok = IniFile(file.FileName()).ReadInteger(kWriteTest, QStringLiteral("wt1"), 0) == written;
        file.EraseSection(kWriteTest);
        // The update stands before the && so that it runs even when the comparison failed;
        // otherwise the test section could stay in the file.
        ok = file.UpdateFile() && ok;
    } catch (const PlanoraError&) {
        // Takes the section out of the object so that a later flush does not write it.
        file.EraseSection(kWriteTest);
        ok = false;
    }
    return ok;
}

bool TMyIniFile::IsOlderThanExe() const
{
    // A file without any version entry counts as 1.0.0.0.
    int stored[4] = {1, 0, 0, 0};
    const QString version = m_global->ReadString(kLizenz, QStringLiteral("Version"), QString());
    if (m_global->ValueExists(kLizenz, QStringLiteral("Version"))) {
        const QStringList parts = version.split(QLatin1Char('.'));
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            const int v = i < parts.size() ? parts[i].trimmed().toInt(&ok) : 0;
            stored[i] = ok ? v : (i == 0 ? 1 : 0);
        }
    } else {
        // The form with four separate keys is consulted only if the single version key does not
        // exist.
        const char* keys[] = {"VersMajor", "VersMinor", "VersDebug", "VersBuild"};
        for (int i = 0; i < 4; ++i)
            stored[i] = m_global->ReadInteger(kLizenz, QString::fromLatin1(keys[i]), stored[i]);
    }
    const TFileVersion& p = m_places.ProgramVersion;
    // Without a known program version there is nothing to compare with, so the file is not treated
    // as old and its user sections stay.
    if (!p.IsKnown())
        return false;
    const TFileVersion s{stored[0], stored[1], stored[2], stored[3]};
    return s < p;
}

// Replaces the separate number keys with the single version text. It does not flush; the
// constructor does that, directly or through SaveOptions.
bool TMyIniFile::SaveVersion()
{
    try {
        const TFileVersion& v = m_places.ProgramVersion;
        m_global->WriteString(kLizenz, QStringLiteral("Version"),
                              v.Major > 0 ? v.ToString() : QStringLiteral("1.0.0.0"));
        for (const char* k : {"Version32", "VersMajor", "VersMinor", "VersDebug", "VersBuild"})
            m_global->DeleteKey(kLizenz, QString::fromLatin1(k));
        return true;
    } catch (const PlanoraError&) {
        return false;
    }
}

bool TMyIniFile::SaveLangInfo()
{
    // An English module beside the program overrides the language in force; without one the
    // present code is written. The setting itself changes too, not just the file.
    GlobalSettings& set = Settings();
    if (QFileInfo(LanguageModuleFile(m_places.ProgramFile, QStringLiteral("eng"))).isFile() ||
        QFileInfo(LanguageModuleFile(m_places.ProgramFile, QStringLiteral("ENG"))).isFile())
        set.LanguageCode = QStringLiteral("ENG");
    try {
        m_global->WriteString(kLizenz, QStringLiteral("Sprache"), set.LanguageCode);
        return true;
    } catch (const PlanoraError&) {
        return false;
    }
}

// --- options ---

void TMyIniFile::SetRecentList(TLRUList* list)
{
    // The list is not owned and must be detached with null before it goes away. Its length is set
    // at once, since the options may have been loaded before there was a list.
    m_recent = list;
    if (m_recent)
        m_recent->SetLRUCount(m_lruCount);
}

int TMyIniFile::LRUCount() const
{
    // The attached list has the final say on its length; the stored number serves only while there
    // is none.
    return m_recent ? m_recent->LRUCount() : m_lruCount;
}

void TMyIniFile::SetLRUCount(int count)
{
    // A negative count is ignored and leaves the present length, whereas other values are brought
    // into range.
    if (count < 0)
        return;
    m_lruCount = ClampedLRUCount(count);
    if (m_recent)
        m_recent->SetLRUCount(count);
}

bool TMyIniFile::LoadOptions(const QString& section)
{
    // Any name other than "USER", in whatever letter case, is treated as "STANDARD".
    const bool user = section.toUpper() == kUser;
    IniFile* file = user ? m_privat.get() : m_global.get();
    if (!file)
        return false;
    GlobalSettings& set = Settings();
    OptionReader in(*file, user ? kUser : kStandard, user);
    try {
        // Right-angle dot and angle orientation: "USER" has -2 as default, and below 0 nothing
        // changes.
        const auto readFlag = [&](const char16_t* key, bool& var, int standard) {
            // Exactly 1 sets the flag; 0 and numbers above 1 clear it. In "USER" a missing key
            // gives -2 and so keeps the value in force.
            const int v = in.Int(K(key), user ? UserRightAngleDefault : standard);
            if (v >= 0)
                var = v == 1;
        };
        readFlag(u"RechterWinkelPunkt", set.RightAngleDot, 0);
        readFlag(u"Winkelorientierung", set.OrientedAngles, 1);

        for (const BoolOption& o : boolOptions) {
            // If "USER" lacks the key, Show_OkCheckSim keeps what "STANDARD" gave, while
            // Smart_PointCmd becomes false even if "STANDARD" had it true.
            const bool def = !user ? o.standard : (o.user == U::Default ? o.userDefault : set.*o.var);
            set.*o.var = in.Bool(K(o.key), def);
        }
        set.XMLOutputFormat = std::uint8_t(XMLFormatFromIni(in.Int(QStringLiteral("XMLOutputFormat"), 2)));
        for (const RealOption& o : clipboardReals)
            ReadReal(in, o);
        for (const IntOption& o : intOptions) {
            const int def = !user ? o.standard : (o.user == U::Default ? o.userDefault : set.*o.var);
            set.*o.var = in.Int(K(o.key), def, o.range);
        }
        // Unlike most options, a missing key in "USER" does not keep the colour of "STANDARD" but
        // sets the fixed user colour.
        set.CoordSysColour = std::uint32_t(in.Int(QStringLiteral("Koordsystem_Col"),
                                                  user ? int(UserCoordSysColour) : 8421504, R.ColourValue));

        // Locus status: the status key when present, else built from the older keys.
        if (in.Present(QStringLiteral("DefLocLineStatus"))) {
            // The key is present here, so the default 7 is used only for a malformed value. Bit 0
            // is the dynamic flag: 32771 gives dynamic and standard curves both on.
            set.DefLocLineStatus = in.Int(QStringLiteral("DefLocLineStatus"), 7, R.LocLineStatus);
            set.LocLinesDynamic = (set.DefLocLineStatus & 1) != 0;
            set.LocLinesToStdCurves = set.DefLocLineStatus >= LocStatusStdCurves;
        } else {
            // Rebuilds the same number from parts: style 1 gives 2, dynamic adds 1 and standard
            // curves add 32768, which makes 32771. The line style must therefore have been read
            // already.
            int status = set.DefLocLineStyle < 2 ? 2 : 0;
            set.LocLinesDynamic = in.Bool(QStringLiteral("OLDynamic"), true);
            if (set.LocLinesDynamic)
                status += 1;
            set.LocLinesToStdCurves = in.Bool(QStringLiteral("OLStandard"), false);
            if (set.LocLinesToStdCurves)
                status += LocStatusStdCurves;
            set.DefLocLineStatus = status;
        }

        QFont& font = DefStartFont();
        font.setFamily(in.Text(QStringLiteral("DefFontName"), user ? font.family() : QStringLiteral("Arial")));
        // The character set is held in a member of its own because QFont has no place for it.
        m_fontCharSet = in.Int(QStringLiteral("DefFontCharSet"), user ? m_fontCharSet : 1, R.FontCharSet);
        const int size = in.Int(QStringLiteral("DefFontSize"), user ? font.pointSize() : 12);
        // QFont reports -1 as point size when its size was set in pixels. With no key in the file
        // such a font is left alone instead of being forced to the smallest allowed size.
        if (size > 0 || in.Present(QStringLiteral("DefFontSize")))
            font.setPointSize(R.FontSize.Clamp(size));
        if (!user || in.Present(QStringLiteral("DefFontStyleBold")))
            font.setBold(in.Bool(QStringLiteral("DefFontStyleBold"), false));
        if (!user || in.Present(QStringLiteral("DefFontStyleItalic")))
            font.setItalic(in.Bool(QStringLiteral("DefFontStyleItalic"), false));

        for (const RealOption& o : realOptions)
            ReadReal(in, o);
        for (const UnitOption& o : unitOptions)
            set.*o.var = TrimUnit(in.Text(K(o.key), user ? set.*o.var : K(o.standard)));

        SetLRUCount(in.Int(QStringLiteral("LRUCount"), user ? LRUCount() : 4, R.LRUCount));
        // The way through the key and back turns negative numbers into 0. "USER" may change the
        // profile only if the network options allow the choice of menu, so those must be loaded
        // first.
        if (!user)
            set.MenuProfileNumber = ProfileNumFromKey(ProfileKeyFromNum(in.Int(QStringLiteral("Profilnummer"), 0)));
        else if (set.CanChooseMenu && in.Present(QStringLiteral("Profilnummer")))
            set.MenuProfileNumber =
                ProfileNumFromKey(ProfileKeyFromNum(in.Int(QStringLiteral("Profilnummer"), set.MenuProfileNumber)));

        set.StartWindowMode = in.Int(QStringLiteral("StartFenster"), user ? set.StartWindowMode : 0, R.StartWindowMode);
        // Position and size count only in mode 2; in other modes the four variables keep their
        // values.
        if (set.StartWindowMode == 2)
            for (int i = 0; i < 4; ++i)
                set.*windowVars[i] =
                    in.Int(K(windowKeys[i]), user ? set.*windowVars[i] : windowDefaults[i], windowRanges[i]);
    } catch (const PlanoraError&) {
        // Options read before the exception stay in force; there is no return to the earlier
        // settings.
        return false;
    }
    // False can also mean that some entry was malformed. All options have been set in that case,
    // the bad ones from their defaults.
    return !in.Malformed();
}

// Mirrors LoadOptions with the same tables and section choice. The values in force are written to
// either section, so saving "STANDARD" makes the present state the base for later starts.
bool TMyIniFile::SaveOptions(const QString& section)
{
    const bool user = section.toUpper() == kUser;
    IniFile* file = user ? m_privat.get() : m_global.get();
    if (!file)
        return false;
    const GlobalSettings& set = Settings();
    const QString sec = user ? kUser : kStandard;
    try {
        file->WriteInteger(sec, QStringLiteral("Winkelorientierung"), set.OrientedAngles ? 1 : 0);
        file->WriteInteger(sec, QStringLiteral("RechterWinkelPunkt"), set.RightAngleDot ? 1 : 0);
        for (const BoolOption& o : boolOptions)
            file->WriteBool(sec, K(o.key), set.*o.var);
        file->WriteInteger(sec, QStringLiteral("XMLOutputFormat"), XMLFormatToIni(set.XMLOutputFormat));
        for (const RealOption& o : clipboardReals)
            file->WriteString(sec, K(o.saveKey), RealText(set.*o.var, o.saveDigits));
        for (const IntOption& o : intOptions)
            file->WriteInteger(sec, K(o.key), set.*o.var);
        file->WriteInteger(sec, QStringLiteral("Koordsystem_Col"), int(set.CoordSysColour));
        file->WriteInteger(sec, QStringLiteral("DefLocLineStatus"), set.DefLocLineStatus);
        // LoadOptions ignores these older keys once the status key exists, so leaving them would
        // only keep outdated values in the file.
        file->DeleteKey(sec, QStringLiteral("OLDynamic"));
        file->DeleteKey(sec, QStringLiteral("OLStandard"));

        const QFont& font = DefStartFont();
        file->WriteString(sec, QStringLiteral("DefFontName"), font.family());
        file->WriteInteger(sec, QStringLiteral("DefFontCharSet"), m_fontCharSet);
        file->WriteInteger(sec, QStringLiteral("DefFontSize"), font.pointSize());
        file->WriteBool(sec, QStringLiteral("DefFontStyleBold"), font.bold());
        file->WriteBool(sec, QStringLiteral("DefFontStyleItalic"), font.italic());

        for (const RealOption& o : realOptions) {
            // Turns radians back into degrees, the reverse of the factor in ReadReal.
            const double value = o.degrees ? set.*o.var * 180.0 / std::numbers::pi : set.*o.var;
            file->WriteString(sec, K(o.saveKey), RealText(value, o.saveDigits));
        }
        for (const UnitOption& o : unitOptions)
            file->WriteString(sec, K(o.key), (set.*o.var).trimmed());
        file->WriteInteger(sec, QStringLiteral("LRUCount"), LRUCount());
        // Without permission to choose a menu, a profile number already in the user section is
        // neither changed nor removed.
        if (!user || set.CanChooseMenu)
            file->WriteInteger(sec, QStringLiteral("Profilnummer"),
                               ProfileNumFromKey(ProfileKeyFromNum(set.MenuProfileNumber)));
        file->WriteInteger(sec, QStringLiteral("StartFenster"), set.StartWindowMode);
        if (set.StartWindowMode == 2) {
            // The hook supplies the bounds of the window as it is now; without it the bounds from
            // the settings are written again. The settings themselves are not updated here.
            const QRect r = m_hooks.WindowBounds
                                ? m_hooks.WindowBounds()
                                : QRect(set.StartWindowLeft, set.StartWindowTop, set.StartWindowWidth,
                                        set.StartWindowHeight);
            const int values[] = {r.left(), r.top(), r.width(), r.height()};
            for (int i = 0; i < 4; ++i)
                file->WriteInteger(sec, K(windowKeys[i]), values[i]);
        }
        if (user)
            file->WriteString(kLizenz, QStringLiteral("Path"), m_places.ProgramDir + QLatin1Char('/'));
    } catch (const PlanoraError&) {
        return false;
    }
    return Flush(*file);
}

bool TMyIniFile::LoadNetOptions()
{
    GlobalSettings& set = Settings();
    // A missing key grants the right, with one exception: storing the user file in the program
    // folder must be switched on explicitly.
    for (const NetOption& o : netOptions)
        set.*o.var = m_global->ReadBool(kNet, K(o.key), o.var != &S::UserOptFileInExeDir);
    // The menu stays enabled for someone who can write the global file, even if editing options is
    // switched off there.
    if (m_hooks.EnableOptionsMenu)
        m_hooks.EnableOptionsMenu(set.CanEditOptions || set.GlobalIniWritable);
    return true;
}

bool TMyIniFile::SaveNetOptions()
{
    const GlobalSettings& set = Settings();
    // Relies on the result of the write test or, for a new file, on the value the constructor sets
    // beforehand.
    if (!set.GlobalIniWritable)
        return false;
    try {
        for (const NetOption& o : netOptions)
            m_global->WriteBool(kNet, K(o.key), set.*o.var);
    } catch (const PlanoraError&) {
        return false;
    }
    return Flush(*m_global);
}

// --- custom colours and recent files ---

bool TMyIniFile::LoadUserCols()
{
    if (!m_privat)
        return false;
    // Without the section the colours in memory stay, and the call still counts as a success.
    if (m_privat->SectionExists(kUserColours))
        m_customColors = m_privat->ReadSectionValues(kUserColours);
    return true;
}

bool TMyIniFile::SaveUserCols()
{
    if (!m_privat)
        return false;
    try {
        // Erased first, so that a shorter list leaves no old colours behind.
        m_privat->EraseSection(kUserColours);
        // The letters run without gaps: with entries for A, B and D, writing ends after B. The
        // lines have the form "ColorA=value", and a value is cut to 20 characters.
        for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
            const QString name = QStringLiteral("Color") + QChar(letter);
            const QString prefix = name + QLatin1Char('=');
            const auto it = std::find_if(m_customColors.begin(), m_customColors.end(), [&](const QString& l) {
                return l.startsWith(prefix, Qt::CaseInsensitive);
            });
            if (it == m_customColors.end())
                break;
            m_privat->WriteString(kUserColours, name, it->mid(prefix.size()).left(20));
        }
    } catch (const PlanoraError&) {
        return false;
    }
    return Flush(*m_privat);
}

bool TMyIniFile::LoadLRUList(TLRUList& list)
{
    if (!m_privat) {
        // Without a user file the list is emptied, so it shows no paths from before.
        list.SetPaths({});
        return false;
    }
    // All at once: the menu that mirrors the list is built once, not per entry.
    const QStringList keys = m_privat->ReadSection(kRecent);
    QStringList paths;
    // Takes entries in file order up to the length of the list; surplus ones are passed over but
    // remain in the file until the next save.
    for (int i = 0; i < std::min(list.LRUCount(), int(keys.size())); ++i)
        paths.append(RecentFilePath(keys[i], m_privat->ReadString(kRecent, keys[i], QString())));
    list.SetPaths(paths);
    return true;
}

bool TMyIniFile::SaveLRUList(const TLRUList& list)
{
    if (!m_privat)
        return false;
    try {
        // Must come before the loop: the test for an existing key below is then answered by
        // entries of this save alone, not by those of an earlier one.
        m_privat->EraseSection(kRecent);
        const int n = std::min(list.Count(), list.LRUCount());
        for (int i = 0; i < n; ++i) {
            const QString& path = list.Paths()[i];
            TRecentFileEntry e = RecentFileEntry(path);
            // Keys compare without letter case: a second path that differs only in case is
            // written with its capitals escaped, so neither replaces the other.
            if (m_privat->ValueExists(kRecent, e.Key))
                e = RecentFileEntry(path, true);
            m_privat->WriteString(kRecent, e.Key, e.Value);
        }
    } catch (const PlanoraError&) {
        return false;
    }
    return Flush(*m_privat);
}

} // namespace planora
