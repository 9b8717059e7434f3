#pragma once
// The German resource-string table, keyed by id. Each subsystem registers its default texts at
// start-up (RegisterDefaults); a language file ("id=text" lines, beside the program, named like the
// program with the language code as extension) overrides entries by id.
#include <QString>
#include <utility>

namespace planora {

struct ResourceText {
    int id;
    const char16_t* text;
};

class ResourceStrings {
public:
    // Adds default texts; an id registered twice keeps the first text (a consistency error in debug).
    static void RegisterDefaults(const ResourceText* begin, const ResourceText* end);
    template <std::size_t N>
    static void RegisterDefaults(const ResourceText (&table)[N]) { RegisterDefaults(table, table + N); }

    // The text of id: the language file's entry, else the default, else an empty string.
    [[nodiscard]] static QString Get(int id);
    [[nodiscard]] static bool Has(int id);

    // Loads a language file; true on success. On failure nothing changes. Lines: "id=text", with
    // "\r", "\n", "\t" and "\\" escapes in text; blank lines and lines starting with ";" or "#" ignored.
    static bool LoadLanguageFile(const QString& path);
    // Drops the language overrides (tests).
    static void ClearLanguage();
};

// Short form used throughout the code.
[[nodiscard]] inline QString ResStr(int id) { return ResourceStrings::Get(id); }

} // namespace planora
