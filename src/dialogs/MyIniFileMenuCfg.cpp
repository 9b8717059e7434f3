// The menu configurations of the settings object: names in "PROFILNAMEN", the disabled command
// numbers in "PROFILE" lines key+"01", key+"02", ..., global ones in the global INI, private ones
// in the per-user INI.
#include "dialogs/MyIniFile.h"

#include "math/MathBasics.h"
#include "platform/Errors.h"
#include "platform/Settings.h"

#include <algorithm>

namespace planora {

namespace {

const QString kNames = QStringLiteral("PROFILNAMEN");
const QString kData = QStringLiteral("PROFILE");
const QString kStandardSection = QStringLiteral("STANDARD");
const QString kProfileNumber = QStringLiteral("Profilnummer");
constexpr int kLineLength = 40;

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

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Keys ascending by their number ("P9" before "P10"), equal numbers by text.
void SortKeys(QStringList& keys)
{
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        const int na = ProfileNumFromKey(a);
        const int nb = ProfileNumFromKey(b);
        return na != nb ? na < nb : a < b;
    });
}

QStringList SortedKeys(const IniFile& file)
{
    QStringList keys = file.ReadSection(kNames);
    keys.removeDuplicates();
    SortKeys(keys);
    return keys;
}

bool HasKey(const IniFile* file, const QString& key)
{
    return file && !key.isEmpty() && file->ValueExists(kNames, key);
}

QString FirstLineName(const QString& key)
{
    return key + QStringLiteral("01");
}

void KillIn(IniFile& file, const QString& key)
{
    file.DeleteKey(kNames, key);
    for (QString line = FirstLineName(key); file.ValueExists(kData, line); IncLastDigit(line))
        file.DeleteKey(kData, line);
}

// The first key from start (counted up) that file does not name; empty once past last (0: no end).
QString FirstFreeKey(const IniFile& file, int start, int last)
{
    QString key = ProfileKeyFromNum(start);
    while (file.ValueExists(kNames, key)) {
        IncLastDigit(key);
        if (last > 0 && ProfileNumFromKey(key) > last)
            return {};
    }
    return key;
}

} // namespace

QString ReadMenuCfgLines(const IniFile& file, const QString& key)
{
    QStringList parts;
    for (QString line = FirstLineName(key); file.ValueExists(kData, line); IncLastDigit(line))
        parts << file.ReadString(kData, line, QString());
    return parts.join(QLatin1Char(' '));
}

void WriteMenuCfgLines(IniFile& file, const QString& key, const QString& data)
{
    QString rest = data;
    for (QString line = FirstLineName(key); !rest.isEmpty(); IncLastDigit(line)) {
        QString part = rest;
        rest.clear();
        if (part.size() > kLineLength) {
            const qsizetype blank = part.indexOf(QLatin1Char(' '), kLineLength - 1);
            if (blank >= 0) {
                rest = part.mid(blank + 1);
                part.truncate(blank);
                while (rest.startsWith(QLatin1Char(' ')))
                    rest.remove(0, 1);
            }
        }
        // Stored without outer blanks: the file would otherwise quote the line.
        file.WriteString(kData, line, part.trimmed());
    }
}

std::span<const TMenuCfgCommand> MenuCfgCommandCodes()
{
    return menuCfgCommands;
}

QString MenuCfgKey()
{
    return ProfileKeyFromNum(Settings().MenuProfileNumber);
}

void SetMenuCfgKey(const QString& key)
{
    Settings().MenuProfileNumber = ProfileNumFromKey(key);
}

bool ApplyMenuCfgData(const QString& data, const std::function<void(int)>& disable)
{
    qsizetype i = 0;
    const qsizetype n = data.size();
    while (i < n && !IsDigit(data.at(i)))
        ++i;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && IsDigit(data.at(i)))
            ++i;
        bool ok = false;
        const int cmd = data.mid(start, i - start).toInt(&ok);
        if (!ok)
            return false;
        disable(cmd);
        while (i < n && !IsDigit(data.at(i)))
            ++i;
    }
    return true;
}

// --- the files ---

bool TMyIniFile::WriteMenuCfg(IniFile& file, const std::function<void(IniFile&)>& change)
{
    const IniFile before = file;
    try {
        change(file);
        if (Flush(file))
            return true;
    } catch (const PlanoraError&) {
    }
    file = before;
    return false;
}

IniFile* TMyIniFile::MenuCfgTarget(bool privat)
{
    if (privat)
        return m_privat.get();
    return Settings().GlobalIniWritable ? m_global.get() : nullptr;
}

IniFile* TMyIniFile::MenuCfgHolder(const QString& key)
{
    if (HasKey(m_privat.get(), key))
        return m_privat.get();
    return HasKey(m_global.get(), key) ? m_global.get() : nullptr;
}

void TMyIniFile::WritePresetMenuConfigs(IniFile& file)
{
    for (const PresetCfg& p : presetCfgs) {
        const QString key = QString::fromUtf16(p.Key);
        KillIn(file, key);
        file.WriteString(kNames, key, QString::fromUtf16(p.Name));
        QString line = FirstLineName(key);
        for (const char16_t* text : p.Lines) {
            file.WriteString(kData, line, QString::fromUtf16(text));
            IncLastDigit(line);
        }
    }
}

bool TMyIniFile::SavePresetMenuConfigs()
{
    IniFile* file = MenuCfgTarget(false);
    return file && WriteMenuCfg(*file, [](IniFile& f) { WritePresetMenuConfigs(f); });
}

bool TMyIniFile::LoadMenuConfigNames(std::vector<TMenuCfgEntry>& list, int& selected, int& globalCount)
{
    list.clear();
    list.push_back({QStringLiteral("Standard  ( Alle Befehle verfügbar )"), QString()});
    const QString active = MenuCfgKey();
    selected = 0;
    auto addFrom = [&](const IniFile* file) {
        if (!file)
            return;
        for (const QString& key : SortedKeys(*file)) {
            const QString name = file->ReadString(kNames, key, QString());
            if (name.isEmpty())
                continue;
            if (selected == 0 && key.compare(active, Qt::CaseInsensitive) == 0)
                selected = int(list.size());
            list.push_back({name, key});
        }
    };
    addFrom(m_global.get());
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
    keys = SortedKeys(*file);
    return true;
}

QString TMyIniFile::LoadMenuConfigName(const QString& key)
{
    const IniFile* file = MenuCfgHolder(key);
    return file ? file->ReadString(kNames, key, QString()) : QString();
}

bool TMyIniFile::SaveMenuConfigName(const QString& key, const QString& name, bool privat)
{
    IniFile* file = MenuCfgTarget(privat);
    return file && WriteMenuCfg(*file, [&](IniFile& f) { f.WriteString(kNames, key, name); });
}

QString TMyIniFile::LoadMenuConfigData(const QString& key)
{
    const IniFile* file = MenuCfgHolder(key);
    return file ? ReadMenuCfgLines(*file, key) : QString();
}

bool TMyIniFile::SaveMenuConfigData(const QString& key, const QString& data, bool privat)
{
    IniFile* file = MenuCfgTarget(privat);
    return file && WriteMenuCfg(*file, [&](IniFile& f) { WriteMenuCfgLines(f, key, data); });
}

bool TMyIniFile::ReplaceMenuConfig(const QString& key, const QString& name, const QString& data, bool privat)
{
    IniFile* file = MenuCfgTarget(privat);
    return file && !key.isEmpty() && WriteMenuCfg(*file, [&](IniFile& f) {
        KillIn(f, key);
        f.WriteString(kNames, key, name);
        WriteMenuCfgLines(f, key, data);
    });
}

bool TMyIniFile::KillMenuConfig(const QString& key)
{
    IniFile* file = nullptr;
    if (HasKey(m_privat.get(), key))
        file = m_privat.get();
    else if (Settings().GlobalIniWritable && HasKey(m_global.get(), key))
        file = m_global.get();
    return file && WriteMenuCfg(*file, [&](IniFile& f) { KillIn(f, key); });
}

bool TMyIniFile::ShiftMenuConfig(const QString& key, bool toPrivat)
{
    IniFile* target = toPrivat ? m_privat.get() : m_global.get();
    if (!Settings().GlobalIniWritable || !target || HasKey(target, key))
        return false;
    const QString data = LoadMenuConfigData(key);
    QString name = LoadMenuConfigName(key);
    const QString newKey = toPrivat ? FirstFreeKey(*target, FirstPrivateMenuCfgNum, 0)
                                    : FirstFreeKey(*target, 1, LastGlobalMenuCfgNum);
    if (data.isEmpty() || newKey.isEmpty())
        return false;
    if (name.isEmpty())
        name = (toPrivat ? QStringLiteral("Private menu configuration (") : QStringLiteral("Global menu configuration (")) +
               newKey + QLatin1Char(')');
    // The configuration is deleted at its old place only once it stands in its new one.
    if (!WriteMenuCfg(*target, [&](IniFile& f) {
            f.WriteString(kNames, newKey, name);
            WriteMenuCfgLines(f, newKey, data);
        }))
        return false;
    const bool wasActive = MenuCfgKey().compare(key, Qt::CaseInsensitive) == 0;
    KillMenuConfig(key);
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
    if (privat)
        return m_privat ? FirstFreeKey(*m_privat, FirstPrivateMenuCfgNum, 0) : QString();
    return FirstFreeKey(*m_global, 1, LastGlobalMenuCfgNum);
}

int TMyIniFile::LoadStandardMenuIndex()
{
    if (!Settings().GlobalIniWritable)
        return -1;
    return m_global->ReadInteger(kStandardSection, kProfileNumber, 0);
}

bool TMyIniFile::SaveStandardMenuIndex(int n)
{
    IniFile* file = MenuCfgTarget(false);
    return file && WriteMenuCfg(*file, [&](IniFile& f) { f.WriteInteger(kStandardSection, kProfileNumber, n); });
}

} // namespace planora
