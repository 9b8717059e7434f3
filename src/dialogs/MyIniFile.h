#pragma once
// The settings object over the two INI files: the global "planora.ini" beside the program
// (standard options, user rights, language, version) and the per-user "wqx_user.ini" (the user's
// options, custom colours, recent files). The option variables themselves are Settings(); this
// object only reads and writes them. Every operation reports failure by its result and shows
// nothing; callers decide whether to report.
#include "platform/IniFile.h"
#include "support/GlobVars.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace planora {

class TLRUList;

// --- menu configurations ---

// One command a configuration can switch off, as the configuration editor lists it.
struct TMenuCfgCommand {
    const char16_t* Code;   // three digits, stored with a trailing blank
    int Command;
    const char16_t* Text;
};
// The 61 commands of the configuration editor in its order.
[[nodiscard]] std::span<const TMenuCfgCommand> MenuCfgCommandCodes();

// An entry of the configuration list: each carries its key (empty for the standard entry), so an
// entry applies exactly its configuration whatever gaps or empty names the lists have.
struct TMenuCfgEntry {
    QString Name;
    QString Key;
    friend bool operator==(const TMenuCfgEntry&, const TMenuCfgEntry&) = default;
};

// Global keys run P01..P40, private keys from P41.
inline constexpr int LastGlobalMenuCfgNum = 40;
inline constexpr int FirstPrivateMenuCfgNum = 41;

// The key of the active configuration (empty: all commands), stored as its number.
[[nodiscard]] QString MenuCfgKey();
void SetMenuCfgKey(const QString& key);

// Calls disable for every digit run of configuration data (anything else separates runs). A run
// that is no number (one too big for an int) refuses the whole data: false, nothing handed over.
bool ApplyMenuCfgData(const QString& data, const std::function<void(int)>& disable);
// The "PROFILE" lines of key, key + "01" .. key + "99": written as lines of about 40 characters
// split before a blank (older lines stay; false and nothing written when data needs more than 99
// lines), read up to the first missing line and joined with one blank.
bool WriteMenuCfgLines(IniFile& file, const QString& key, const QString& data);
[[nodiscard]] QString ReadMenuCfgLines(const IniFile& file, const QString& key);

// Where the files lie and what the program is; injectable for tests.
struct TMyIniPlaces {
    QString ProgramDir;      // the program's folder (the global INI's folder, "Path" of the user INI)
    QString ProgramFile;     // the program file (its language modules lie beside it)
    QString UserDataDir;     // folder of the per-user INI unless UserOptFileInExeDir; empty: none
    TFileVersion ProgramVersion;

    // The running program: its folder, $XDG_CONFIG_HOME/Planora (created when missing), and the
    // version compiled in.
    [[nodiscard]] static TMyIniPlaces Default();
    // "<program name>.ini" in the program's folder.
    [[nodiscard]] QString GlobalIniPath() const;
};

// What the settings object needs of the window and of the menu configurations.
struct TMyIniHooks {
    // Writes the preset menu configurations into the global INI (unset: the four presets).
    std::function<void(IniFile&)> SavePresetMenuConfigs;
    // The options menu item is enabled exactly when this is called with true.
    std::function<void(bool)> EnableOptionsMenu;
    // The main window's current bounds, stored when it starts with its last position.
    std::function<QRect()> WindowBounds;
};

inline constexpr char16_t UserIniFileName[] = u"wqx_user.ini";

// INI value of "XMLOutputFormat" <-> internal output form (0 <-> 1 swapped; unknown -> 2).
[[nodiscard]] int XMLFormatFromIni(int iniValue);
[[nodiscard]] int XMLFormatToIni(int internal);
// "P01".."P09" for 1..9, "P10", "P123" above, empty for n <= 0.
[[nodiscard]] QString ProfileKeyFromNum(int n);
// Every digit after the first character ("P100" -> 100); 0 for an empty key or no number.
[[nodiscard]] int ProfileNumFromKey(const QString& key);
// Blanks at both ends removed, then one blank before and after.
[[nodiscard]] QString TrimUnit(const QString& unit);
// Before the main window exists: the global INI beside programFile says "ENG", or without that
// file a language module "<program>.eng" lies beside it.
[[nodiscard]] bool UseEnglishLanguage(const QString& programFile);

// A recent-file path as an INI key and the value beside it, and back. A plain path is its own key
// with an empty value (the stored form); a path that could not stand as a key ("=", a leading
// "[" or ";", outer blanks, line breaks, "%", or a key the section already holds in another
// letter case) is percent-encoded and marked by the value "%".
struct TRecentFileEntry {
    QString Key;
    QString Value;
};
[[nodiscard]] TRecentFileEntry RecentFileEntry(const QString& path, bool escapeUpperCase = false);
[[nodiscard]] QString RecentFilePath(const QString& key, const QString& value);

class TMyIniFile {
public:
    // Opens (and on a first start creates) both files; see the start-up in the .cpp.
    explicit TMyIniFile(const QString& globalIniPath, const TMyIniPlaces& places = TMyIniPlaces::Default(),
                        TMyIniHooks hooks = {});
    ~TMyIniFile();
    TMyIniFile(const TMyIniFile&) = delete;
    TMyIniFile& operator=(const TMyIniFile&) = delete;

    // "USER" (any letter case) is the per-user file, every other section name the standard one.
    // A malformed value takes its default, the reading goes on, and the result is false.
    bool LoadOptions(const QString& section);
    bool SaveOptions(const QString& section);
    bool LoadNetOptions();
    bool SaveNetOptions();
    bool LoadUserCols();
    bool SaveUserCols();
    bool LoadLRUList(TLRUList& list);
    bool SaveLRUList(const TLRUList& list);

    [[nodiscard]] bool IsUpTodate() const noexcept { return FUp2date; }
    [[nodiscard]] bool IsOlderThanExe() const;
    bool SaveLangInfo();
    bool SaveVersion();
    // Writes, flushes and reads back a random value; false when the file cannot be written.
    static bool WriteTest(IniFile& file);

    // --- menu configurations (names in "PROFILNAMEN", data lines in "PROFILE") ---
    // The four presets into file, each deleted there first (the default of the preset hook).
    static void WritePresetMenuConfigs(IniFile& file);
    // The presets into the global INI; false when it is not writable or the write fails.
    bool SavePresetMenuConfigs();
    // The standard entry, the global names and the private names (empty names skipped), each with
    // its key; selected is the entry of MenuCfgKey() (0 when none), globalCount the number of
    // entries up to and with the last global one.
    bool LoadMenuConfigNames(std::vector<TMenuCfgEntry>& list, int& selected, int& globalCount);
    // The keys of the per-user (false without one) or the global INI, ascending by number.
    bool LoadMenuConfigKeys(bool privat, QStringList& keys);
    [[nodiscard]] QString LoadMenuConfigName(const QString& key);
    bool SaveMenuConfigName(const QString& key, const QString& name, bool privat);
    // The data lines joined with one blank: per-user INI when it names the key, else the global.
    [[nodiscard]] QString LoadMenuConfigData(const QString& key);
    // Lines of at most about 40 characters, split before a blank. Older lines stay. Data of more
    // than 99 lines is refused.
    bool SaveMenuConfigData(const QString& key, const QString& data, bool privat);
    // Name and data replace whatever the key held, in one write: on failure the file keeps the
    // old configuration (and so does the memory copy).
    bool ReplaceMenuConfig(const QString& key, const QString& name, const QString& data, bool privat);
    bool KillMenuConfig(const QString& key);
    bool ShiftToGlobalMenuList(const QString& key);
    bool ShiftToPrivatMenuList(const QString& key);
    // The first free key: from P41 (private; empty without a per-user INI) or from P01 (global;
    // empty when P01..P40 are all taken).
    [[nodiscard]] QString GetNewKeyStr(bool privat);
    // "Profilnummer" of the standard section (0 default), -1 when the global INI is not writable.
    [[nodiscard]] int LoadStandardMenuIndex();
    bool SaveStandardMenuIndex(int n);

    // Counts the menu-configuration keys compared with each other, and the entries the two files
    // open now look at, in tally (WorkTally.h); none (the start) counts nothing.
    void CountWorkIn(TWorkTally* tally) noexcept;

    [[nodiscard]] IniFile& GlobalIF() noexcept { return *m_global; }
    [[nodiscard]] IniFile* PrivatIF() noexcept { return m_privat.get(); }
    [[nodiscard]] const QString& UserIniPath() const noexcept { return m_userIniPath; }

    // The colour dialog's custom colours as "ColorA=value" lines.
    [[nodiscard]] QStringList& CustomColors() noexcept { return m_customColors; }
    // The recent-files list whose length is the option "LRUCount" (may be none).
    void SetRecentList(TLRUList* list);
    [[nodiscard]] int LRUCount() const;
    void SetLRUCount(int count);
    // The per-user INI for a placement (beside the program or in the user's folder); empty when
    // its folder cannot be made.
    [[nodiscard]] QString UserIniPathFor(bool inExeDir) const;
    // A new per-user INI at path receives the user's options and replaces the old one; on any
    // failure the old one stays in place. Colours, recent files and configurations stay behind.
    bool ReplaceUserFile(const QString& path);
    // The character set of the default font (kept for the files; Qt fonts have none).
    [[nodiscard]] int DefFontCharSet() const noexcept { return m_fontCharSet; }

private:
    void OpenUserFile(const QString& globalIniPath);
    bool Flush(IniFile& file);   // false when the file could not be written
    // The file a configuration write goes to: null when it cannot be written.
    [[nodiscard]] IniFile* MenuCfgTarget(bool privat);
    // The file holding key (per-user first); null when none does.
    [[nodiscard]] IniFile* MenuCfgHolder(const QString& key);
    // Changes the memory copy and writes it; when either fails, the memory copy is put back.
    // change reports false to refuse what it was given.
    bool WriteMenuCfg(IniFile& file, const std::function<bool(IniFile&)>& change);
    bool ShiftMenuConfig(const QString& key, bool toPrivat);

    bool FUp2date = true;
    std::unique_ptr<IniFile> m_global;   // GlobalIF
    std::unique_ptr<IniFile> m_privat;   // PrivatIF, null when the user file could not be placed
    TWorkTally* m_tally = nullptr;   // CountWorkIn
    TMyIniPlaces m_places;
    TMyIniHooks m_hooks;
    QString m_userIniPath;
    QStringList m_customColors;
    TLRUList* m_recent = nullptr;
    int m_lruCount = 4;
    int m_fontCharSet = 1;
};

} // namespace planora
