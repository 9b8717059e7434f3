// The menu configurations of the settings object: names in "PROFILNAMEN", the disabled command
// numbers in "PROFILE" lines key+"01", key+"02", ..., global ones in the global INI, private ones
// in the per-user INI.
#include "dialogs/MyIniFile.h"

#include "math/MathBasics.h"
#include "platform/Errors.h"
#include "platform/Settings.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace planora {

namespace {

// A configuration exists in a file exactly when this section names its key. HasKey, NamedKeys and
// FirstFreeKey look here alone, so data lines whose key has no name count for none of them.
const QString kNames = QStringLiteral("PROFILNAMEN");
const QString kData = QStringLiteral("PROFILE");
const QString kStandardSection = QStringLiteral("STANDARD");
const QString kProfileNumber = QStringLiteral("Profilnummer");
constexpr int kLineLength = 40;

// Sorted for display, not by number. Code and Command must give the same number: ApplyMenuCfgData
// reads the stored text "042" back as 42.
constexpr TMenuCfgCommand menuCfgCommands[] = {
    {u"102", 102, u"Zeichnung laden"},
    {u"103", 103, u"Zeichnung speichern"},
    {u"104", 104, u"Zeichnung speichern unter"},
    {u"105", 105, u"Drucker-Optionen"},
    {u"106", 106, u"Drucken"},
    {u"115", 115, u"Zeichnung vergrößern"},
    {u"116", 116, u"Zeichnung verkleinern"},
    {u"117", 117, u"Zeichenblatt verschieben"},
    {u"152", 152, u"Punkt an Linie binden"},
    {u"153", 153, u"Bindung eines Punktes lösen"},
    {u"109", 109, u"Punkt auf einer Linie erzeugen"},
    {u"042", 42, u"Punkt mit Koordinaten (x|y) erzeugen"},
    {u"126", 126, u"Gerade aufziehen"},
    {u"127", 127, u"Kreislinie aufziehen"},
    {u"125", 125, u"Dreieck erzeugen"},
    {u"131", 131, u"N-Eck erzeugen"},
    {u"158", 158, u"Ortslinie aufzeichnen"},
    {u"133", 133, u"Mittelpunkt konstruieren"},
    {u"128", 128, u"Strecke bestimmter Länge zeichnen"},
    {u"135", 135, u"Mittelsenkrechte konstruieren"},
    {u"136", 136, u"Winkelhalbierende konstruieren"},
    {u"137", 137, u"Parallele konstruieren"},
    {u"138", 138, u"Lot / Senkrechte konstruieren"},
    {u"139", 139, u"Gerade in bestimmtem Winkel antragen"},
    {u"129", 129, u"Kreis mit bestimmtem Radius zeichnen"},
    {u"045", 45, u"Vektor erzeugen"},
    {u"047", 47, u"Objekt an Achse spiegeln"},
    {u"049", 49, u"Objekt an Punkt spiegeln"},
    {u"051", 51, u"Objekt verschieben"},
    {u"053", 53, u"Objekt drehen"},
    {u"055", 55, u"Objekt zentrisch strecken"},
    {u"056", 56, u"Objekt an Kreis spiegeln"},
    {u"156", 156, u"Abstand messen"},
    {u"155", 155, u"Winkelweite messen"},
    {u"159", 159, u"Flächeninhalt messen"},
    {u"079", 79, u"Termobjekt erstellen"},
    {u"078", 78, u"Zahlobjekt erstellen"},
    {u"154", 154, u"Winkel markieren"},
    {u"242", 242, u"Punkt fixieren"},
    {u"244", 244, u"Punkt auf Gitterpunkt schieben"},
    {u"243", 243, u"Punktfixierung aufheben"},
    {u"241", 241, u"Koordinatensystem ändern"},
    {u"141", 141, u"Neues Makro erstellen"},
    {u"146", 146, u"Makrobeschreibung editieren"},
    {u"142", 142, u"Vorhandenes Makro löschen"},
    {u"143", 143, u"Makro laden"},
    {u"144", 144, u"Makro speichern"},
    {u"092", 92, u"Konstruktionstext zeigen"},
    {u"230", 230, u"Funktions-Schaubild zeichnen"},
    {u"231", 231, u"Tangente in einem Kurvenpunkt"},
    {u"233", 233, u"Integralfläche markieren"},
    {u"222", 222, u"Ellipse aus 2 Brennpunkten und 1 Punkt"},
    {u"223", 223, u"Ellipse aus Mittelpunkt und 2 Scheiteln"},
    {u"224", 224, u"Ellipse aus Mittelpunkt und 2 konj. Durchm."},
    {u"225", 225, u"Parabel aus Brennpunkt und Leitgerade"},
    {u"226", 226, u"Parabel aus 2 Tangenten und Berührpunkten"},
    {u"228", 228, u"Hyperbel aus 2 Brennpunkten und 1 Punkt"},
    {u"227", 227, u"Hyperbel aus Asymptoten und 1 Punkt"},
    {u"221", 221, u"Kegelschnitt durch 5 Punkte"},
    {u"034", 34, u"Polare"},
    {u"035", 35, u"Pol"},
};

// Each element of Lines becomes one data line as it stands, without passing through SplitCfgLines,
// so the texts are kept short here by hand.
struct PresetCfg {
    const char16_t* Key;
    const char16_t* Name;
    std::initializer_list<const char16_t*> Lines;
};

const PresetCfg presetCfgs[] = {
    {u"P01", u"Nur Zirkel und Lineal",
     {u"041 042 047 049 051 053 055 056 057", u"058 059 078 079 133 134 128 135 136",
      u"137 138 139 129 154 155 156 157 159", u"222 223 224 225 226 227 228 221 230",
      u"231 233 241 242 243 244 034 035"}},
    {u"P02", u"Nur affine Objekte",
     {u"041 042 056 078 079 128 129 139 154", u"155 156 157 159 241 242 243 244"}},
    {u"P03", u"Keine Abbildungen, keine Kegelschnitte",
     {u"047 049 051 053 055 056 057 058 059", u"221 222 223 224 225 226 227 228 034", u"035"}},
    {u"P04", u"Keine Kegelschnitte", {u"221 222 223 224 225 226 227 228 034", u"035"}},
};

// Takes ASCII digits alone, unlike QChar::isDigit, so a digit of another script separates numbers
// in ApplyMenuCfgData.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Keys ascending by their number ("P9" before "P10"), equal numbers by text; each comparison of
// two keys counts in tally.
void SortKeys(QStringList& keys, TWorkTally* tally)
{
    std::sort(keys.begin(), keys.end(), [tally](const QString& a, const QString& b) {
        CountWork(tally, &TWorkTally::menuKeysCompared, 1);
        const int na = ProfileNumFromKey(a);
        const int nb = ProfileNumFromKey(b);
        // The text decides between keys of one number, so the order does not depend on the file:
        // "P01" and "P1" both give 1, and "P01" comes first because '0' sorts before '1'.
        return na != nb ? na < nb : a < b;
    });
}

// A file's keys (in any letter case) with a value each, found by key. Each comparison of two keys
// counts in tally: a look-up compares about one, a search through the keys all of them.
class TKeyIndex {
public:
    // The tally pointer travels inside the equality object, because that is where the map compares
    // two keys; a null pointer counts nothing.
    explicit TKeyIndex(TWorkTally* tally) : m_keys(0, Hash{}, Same{tally}) {}
    // False (nothing changed) when a key of the same letters is there.
    bool Insert(const QString& key, const QString& value = {}) { return m_keys.emplace(key, value).second; }
    [[nodiscard]] bool Contains(const QString& key) const { return m_keys.find(key) != m_keys.end(); }
    // A missing key and a key with an empty value give the same empty string; use Contains where
    // the difference matters.
    [[nodiscard]] QString Value(const QString& key) const
    {
        const auto it = m_keys.find(key);
        return it != m_keys.end() ? it->second : QString();
    }

private:
    // Keys that Same calls equal must hash alike, so both fold the letters with toUpper: "p05" and
    // "P05" meet in one bucket. Changing one of the two without the other would break the look-up.
    struct Hash {
        std::size_t operator()(const QString& key) const { return qHash(key.toUpper()); }
    };
    struct Same {
        TWorkTally* tally;
        bool operator()(const QString& a, const QString& b) const
        {
            CountWork(tally, &TWorkTally::menuKeysCompared, 1);
            return a.toUpper() == b.toUpper();
        }
    };
    std::unordered_map<QString, QString, Hash, Same> m_keys;
};

// The configurations of a file in one pass over its names: each key once (the first of keys
// that differ only in letter case, as the file reads them) with its name.
struct TNamedKeys {
    QStringList keys;   // ascending by number
    TKeyIndex names;    // key -> name
};

TNamedKeys NamedKeys(const IniFile& file, TWorkTally* tally)
{
    TNamedKeys out{{}, TKeyIndex(tally)};
    for (const QString& line : file.ReadSectionValues(kNames)) {
        // The first "=" separates key and name, so a name may hold further ones: "P05=a=b" gives
        // the key "P05" and the name "a=b".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq);
        // Insert refuses a key already there in another letter case, which keeps keys and names in
        // step: one list entry for each indexed key, with the first name.
        if (out.names.Insert(key, line.mid(eq + 1)))
            out.keys << key;
    }
    SortKeys(out.keys, tally);
    return out;
}

// The empty key is the standard entry, which has no configuration in either file, and a null file
// holds nothing. Callers can therefore pass m_privat.get() unchecked.
bool HasKey(const IniFile* file, const QString& key)
{
    return file && !key.isEmpty() && file->ValueExists(kNames, key);
}

// The data lines of a configuration are its key and two digits, 01..99. A hundredth line would
// count on into the key's digits ("P4199", "P4200", then "P4201", the first line of P42), so no
// configuration has one: it is neither read, written nor deleted.
constexpr int kMaxLines = 99;

QString LineName(const QString& key, int n)
{
    return key + QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Changes the memory copy without flushing it. The walk ends at the first missing line, just as
// ReadMenuCfgLines does, so it removes the lines a reader would have seen; lines behind a gap
// stay.
void KillIn(IniFile& file, const QString& key)
{
    file.DeleteKey(kNames, key);
    for (int n = 1; n <= kMaxLines && file.ValueExists(kData, LineName(key, n)); ++n)
        file.DeleteKey(kData, LineName(key, n));
}

// The first key from start (counted up) that file does not name; empty once past last (0: no
// end). One pass over the names, then a look-up per key tried.
QString FirstFreeKey(const IniFile& file, int start, int last, TWorkTally* tally)
{
    TKeyIndex taken(tally);
    for (const QString& key : file.ReadSection(kNames))
        taken.Insert(key);
    // Gaps are filled first: with P01, P02 and P04 taken the result is "P03". Without an end the
    // loop still stops, because the file names a finite number of keys.
    for (int n = start; last <= 0 || n <= last; ++n) {
        const QString key = ProfileKeyFromNum(n);
        if (!taken.Contains(key))
            return key;
    }
    return {};
}

// The lines data is written in: about 40 characters each, split before a blank.
QStringList SplitCfgLines(const QString& data)
{
    QStringList lines;
    QString rest = data;
    while (!rest.isEmpty()) {
        QString part = rest;
        // Stays empty unless a split below refills it, and that ends the loop after the last
        // piece.
        rest.clear();
        if (part.size() > kLineLength) {
            // The search starts at index 39 and goes forward, so a number is not cut, and a line
            // grows past 40 when no blank comes sooner. Eleven three-digit codes with a trailing
            // blank each make 44 characters: the blank at index 39 ends a line of ten codes, and
            // the eleventh goes into the next line.
            const qsizetype blank = part.indexOf(QLatin1Char(' '), kLineLength - 1);
            if (blank >= 0) {
                rest = part.mid(blank + 1);
                part.truncate(blank);
                // Further blanks at the split are dropped, so that data whose remainder is blanks
                // alone adds no empty line.
                while (rest.startsWith(QLatin1Char(' ')))
                    rest.remove(0, 1);
            }
        }
        // Stored without outer blanks: the file would otherwise quote the line.
        lines << part.trimmed();
    }
    return lines;
}

} // namespace

QString ReadMenuCfgLines(const IniFile& file, const QString& key)
{
    QStringList parts;
    for (int n = 1; n <= kMaxLines && file.ValueExists(kData, LineName(key, n)); ++n)
        parts << file.ReadString(kData, LineName(key, n), QString());
    // The blank replaces the one dropped at the split; without it the last number of a line and
    // the first of the next would run together, "136" and "137" into "136137".
    return parts.join(QLatin1Char(' '));
}

bool WriteMenuCfgLines(IniFile& file, const QString& key, const QString& data)
{
    const QStringList lines = SplitCfgLines(data);
    // Checked before the first write, so refused data leaves the lines in file as they were.
    if (lines.size() > kMaxLines)
        return false;
    // Three old lines and one new one leave the old second and third to be read behind it. A
    // caller that wants a replacement must delete first, as ReplaceMenuConfig does with KillIn.
    for (int n = 1; n <= int(lines.size()); ++n)
        file.WriteString(kData, LineName(key, n), lines[n - 1]);
    return true;
}

std::span<const TMenuCfgCommand> MenuCfgCommandCodes()
{
    // The span points at a static table and stays valid for the whole run.
    return menuCfgCommands;
}

QString MenuCfgKey()
{
    // The key is rebuilt from the number and may differ in letter case from the one in the file,
    // so comparisons with it ignore case.
    return ProfileKeyFromNum(Settings().MenuProfileNumber);
}

void SetMenuCfgKey(const QString& key)
{
    Settings().MenuProfileNumber = ProfileNumFromKey(key);
}

// The text "041 042,x56" calls disable with 41, 42 and 56. Data without a digit is valid, disables
// nothing and gives true.
bool ApplyMenuCfgData(const QString& data, const std::function<void(int)>& disable)
{
    // Read whole before anything is disabled: a broken configuration applies nothing.
    std::vector<int> commands;
    qsizetype i = 0;
    const qsizetype n = data.size();
    // Skips to the first digit, so each round of the main loop starts on one and its run is not
    // empty. The conversion can then fail through overflow alone, as with "2147483648".
    while (i < n && !IsDigit(data.at(i)))
        ++i;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && IsDigit(data.at(i)))
            ++i;
        bool ok = false;
        // The conversion uses base 10, so the leading zero of "042" is harmless and gives 42.
        commands.push_back(data.mid(start, i - start).toInt(&ok));
        if (!ok)
            return false;
        while (i < n && !IsDigit(data.at(i)))
            ++i;
    }
    for (int cmd : commands)
        disable(cmd);
    return true;
}

// --- the files ---

bool TMyIniFile::WriteMenuCfg(IniFile& file, const std::function<bool(IniFile&)>& change)
{
    // The whole file is copied, because change may delete and write many keys before it refuses or
    // the flush fails.
    const IniFile before = file;
    try {
        // The flush runs only after change has agreed, so refused data does not reach the disk.
        if (change(file) && Flush(file))
            return true;
    } catch (const PlanoraError&) {
    }
    // Without this the failed change would stay in memory and go to disk with the next successful
    // write of another one.
    file = before;
    return false;
}

IniFile* TMyIniFile::MenuCfgTarget(bool privat)
{
    // Null here means there is no per-user file; the right to write the global INI plays no part
    // for private configurations.
    if (privat)
        return m_privat.get();
    return Settings().GlobalIniWritable ? m_global.get() : nullptr;
}

IniFile* TMyIniFile::MenuCfgHolder(const QString& key)
{
    // When both files name the key, the private configuration hides the global one for reading
    // name and data.
    if (HasKey(m_privat.get(), key))
        return m_privat.get();
    return HasKey(m_global.get(), key) ? m_global.get() : nullptr;
}

void TMyIniFile::WritePresetMenuConfigs(IniFile& file)
{
    for (const PresetCfg& p : presetCfgs) {
        const QString key = QString::fromUtf16(p.Key);
        // Needed because a preset may be shorter than what the key held: "P04" has two lines, and
        // an old "P0403" would otherwise be read on as part of it.
        KillIn(file, key);
        file.WriteString(kNames, key, QString::fromUtf16(p.Name));
        int n = 1;
        for (const char16_t* text : p.Lines)
            file.WriteString(kData, LineName(key, n++), QString::fromUtf16(text));
    }
}

bool TMyIniFile::SavePresetMenuConfigs()
{
    IniFile* file = MenuCfgTarget(false);
    // All presets go through one change, so a failure puts back the configurations they would have
    // replaced.
    return file && WriteMenuCfg(*file, [](IniFile& f) {
        WritePresetMenuConfigs(f);
        return true;
    });
}

bool TMyIniFile::LoadMenuConfigNames(std::vector<TMenuCfgEntry>& list, int& selected, int& globalCount)
{
    list.clear();
    // This entry holds index 0 for good, which lets selected use 0 both for it and for "not
    // found".
    list.push_back({QStringLiteral("Standard  ( Alle Befehle verfügbar )"), QString()});
    const QString active = MenuCfgKey();
    selected = 0;
    auto addFrom = [&](const IniFile* file) {
        if (!file)
            return;
        const TNamedKeys named = NamedKeys(*file, m_tally);
        for (const QString& key : named.keys) {
            const QString name = named.names.Value(key);
            // The key stays in the file, and LoadMenuConfigKeys still returns it; positions in the
            // two results therefore need not agree.
            if (name.isEmpty())
                continue;
            // The test for 0 keeps the first match. The size before the push is the index the
            // entry will get: after the standard entry and two names it is 3.
            if (selected == 0 && key.compare(active, Qt::CaseInsensitive) == 0)
                selected = int(list.size());
            list.push_back({name, key});
        }
    };
    addFrom(m_global.get());
    // Counts the standard entry too: three named global configurations give 4, which is also the
    // index where the private ones begin.
    globalCount = int(list.size());
    addFrom(m_privat.get());
    return true;
}

bool TMyIniFile::LoadMenuConfigKeys(bool privat, QStringList& keys)
{
    keys.clear();
    const IniFile* file = privat ? m_privat.get() : m_global.get();
    if (!file)
        return false;
    // Keys with an empty name are included, and TNetOptionsDlg relies on getting one row for each
    // key.
    keys = NamedKeys(*file, m_tally).keys;
    return true;
}

QString TMyIniFile::LoadMenuConfigName(const QString& key)
{
    const IniFile* file = MenuCfgHolder(key);
    return file ? file->ReadString(kNames, key, QString()) : QString();
}

bool TMyIniFile::SaveMenuConfigName(const QString& key, const QString& name, bool privat)
{
    // Writing a name for a new key brings the configuration into being; data lines already under
    // the key are left alone.
    IniFile* file = MenuCfgTarget(privat);
    return file && WriteMenuCfg(*file, [&](IniFile& f) {
        f.WriteString(kNames, key, name);
        return true;
    });
}

QString TMyIniFile::LoadMenuConfigData(const QString& key)
{
    const IniFile* file = MenuCfgHolder(key);
    return file ? ReadMenuCfgLines(*file, key) : QString();
}

bool TMyIniFile::SaveMenuConfigData(const QString& key, const QString& data, bool privat)
{
    IniFile* file = MenuCfgTarget(privat);
    // A refusal by WriteMenuCfgLines passes through as the result of change, so nothing is
    // flushed.
    return file && WriteMenuCfg(*file, [&](IniFile& f) { return WriteMenuCfgLines(f, key, data); });
}

bool TMyIniFile::ReplaceMenuConfig(const QString& key, const QString& name, const QString& data, bool privat)
{
    IniFile* file = MenuCfgTarget(privat);
    // The old configuration is already deleted in memory when data proves too long; the copy kept
    // by WriteMenuCfg brings it back.
    return file && !key.isEmpty() && WriteMenuCfg(*file, [&](IniFile& f) {
        KillIn(f, key);
        f.WriteString(kNames, key, name);
        return WriteMenuCfgLines(f, key, data);
    });
}

bool TMyIniFile::KillMenuConfig(const QString& key)
{
    IniFile* file = nullptr;
    // MenuCfgHolder is not used, because a global configuration may be deleted only while the
    // global INI is writable. With the key in both files the private one goes, and the global one
    // shows again.
    if (HasKey(m_privat.get(), key))
        file = m_privat.get();
    else if (Settings().GlobalIniWritable && HasKey(m_global.get(), key))
        file = m_global.get();
    return file && WriteMenuCfg(*file, [&](IniFile& f) {
        KillIn(f, key);
        return true;
    });
}

bool TMyIniFile::ShiftMenuConfig(const QString& key, bool toPrivat)
{
    IniFile* target = toPrivat ? m_privat.get() : m_global.get();
    // Both directions change the global INI, either as the target or as the place to delete from,
    // so both need it writable. A target that names the key already is refused.
    if (!Settings().GlobalIniWritable || !target || HasKey(target, key))
        return false;
    // The target does not name the key, so name and data can come only from the other file.
    const QString data = LoadMenuConfigData(key);
    QString name = LoadMenuConfigName(key);
    // The configuration gets a new key to suit its new file: "P41" moved into a global list
    // holding P01 to P03 becomes "P04". The limit 0 lets private keys count on without an end.
    const QString newKey = toPrivat ? FirstFreeKey(*target, FirstPrivateMenuCfgNum, 0, m_tally)
                                    : FirstFreeKey(*target, 1, LastGlobalMenuCfgNum, m_tally);
    // Empty data also covers a key that neither file names.
    if (data.isEmpty() || newKey.isEmpty())
        return false;
    if (name.isEmpty())
        name = (toPrivat ? QStringLiteral("Private menu configuration (") : QStringLiteral("Global menu configuration (")) +
               newKey + QLatin1Char(')');
    // The configuration is deleted at its old place only once it stands in its new one.
    if (!WriteMenuCfg(*target, [&](IniFile& f) {
            f.WriteString(kNames, newKey, name);
            return WriteMenuCfgLines(f, newKey, data);
        }))
        return false;
    const bool wasActive = MenuCfgKey().compare(key, Qt::CaseInsensitive) == 0;
    KillMenuConfig(key);
    // The setting holds a number, which would still mean the old key; this makes the active
    // configuration follow the move.
    if (wasActive)
        SetMenuCfgKey(newKey);
    return true;
}

bool TMyIniFile::ShiftToGlobalMenuList(const QString& key)
{
    return ShiftMenuConfig(key, false);
}

bool TMyIniFile::ShiftToPrivatMenuList(const QString& key)
{
    return ShiftMenuConfig(key, true);
}

QString TMyIniFile::GetNewKeyStr(bool privat)
{
    // The key is looked up, not reserved: a second call gives the same one until something is
    // stored under it.
    if (privat)
        return m_privat ? FirstFreeKey(*m_privat, FirstPrivateMenuCfgNum, 0, m_tally) : QString();
    return FirstFreeKey(*m_global, 1, LastGlobalMenuCfgNum, m_tally);
}

int TMyIniFile::LoadStandardMenuIndex()
{
    // The result -1 keeps "not writable" apart from 0, the standard entry.
    if (!Settings().GlobalIniWritable)
        return -1;
    return m_global->ReadInteger(kStandardSection, kProfileNumber, 0);
}

bool TMyIniFile::SaveStandardMenuIndex(int n)
{
    IniFile* file = MenuCfgTarget(false);
    return file && WriteMenuCfg(*file, [&](IniFile& f) {
        f.WriteInteger(kStandardSection, kProfileNumber, n);
        return true;
    });
}

} // namespace planora
