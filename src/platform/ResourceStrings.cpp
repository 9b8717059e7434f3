/*
 * Looks up texts by id in two hash tables, one of registered defaults and one of overrides read
 * from a language file. Both sit in one function-local static shared by the public methods. A
 * file's bytes are decoded, split into lines and unescaped before they replace the override table;
 * the defaults stay untouched, so clearing the overrides brings them back.
 */
#include "platform/ResourceStrings.h"
#include "platform/SafeFile.h"

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QHash>

namespace planora {

namespace {

// A language file beside the program is a few hundred kilobytes; anything far larger is not one.
constexpr qint64 MaxLanguageFileSize = 16 * 1024 * 1024;

struct Tables {
    QHash<int, QString> defaults;
    QHash<int, QString> language;
};

Tables& tables()
{
    // Built on the first call, so registration works however early in start-up it runs.
    static Tables t;
    return t;
}

QString Unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        switch (text[i + 1].unicode()) {
        case 'r': out += QLatin1Char('\r'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case '\\': out += QLatin1Char('\\'); break;
        default: out += c; continue;   // an unknown escape stays as written
        }
        // Skips the second character of a pair, so an escaped backslash followed by n gives a
        // backslash and an n, not a line break.
        ++i;
    }
    return out;
}

// "id=text" lines; malformed lines are skipped.
QHash<int, QString> ParseLanguageText(const QString& text)
{
    QHash<int, QString> entries;
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    for (QStringView line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Only the first equals sign splits the line: "12=a=b" gives id 12 and text "a=b". Blanks
        // around the text are kept, since the untrimmed line is cut.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        int id = 0;
        if (eq <= 0 || !TryStrToInt(line.left(eq).toString(), id))
            continue;
        // A later line with the same id replaces the earlier one.
        entries.insert(id, Unescape(line.mid(eq + 1)));
    }
    return entries;
}

} // namespace

void ResourceStrings::RegisterDefaults(const ResourceText* begin, const ResourceText* end)
{
    QHash<int, QString>& defaults = tables().defaults;
    for (const ResourceText* t = begin; t != end; ++t) {
        const QString text = QString::fromUtf16(t->text);
        const auto it = defaults.constFind(t->id);
        if (it == defaults.cend()) {
            defaults.insert(t->id, text);
            continue;
        }
        // The same table registered again is harmless; two texts for one id are a slip that would
        // silently show one subsystem's text in another's place.
        GEO_ASSERT(*it == text, "ResourceStrings", "Resource id registered twice with different texts");
    }
}

QString ResourceStrings::Get(int id)
{
    const Tables& t = tables();
    const auto lang = t.language.constFind(id);
    // An entry with empty text, as from "12=", still counts and hides the default.
    if (lang != t.language.cend())
        return *lang;
    return t.defaults.value(id);
}

bool ResourceStrings::Has(int id)
{
    return tables().language.contains(id) || tables().defaults.contains(id);
}

bool ResourceStrings::LoadLanguageFile(const QString& path)
{
    QByteArray bytes;
    if (ReadRegularFile(path, MaxLanguageFileSize, bytes) != FileRead::Ok)
        return false;
    // Replaces the whole table, so overrides from a file loaded before do not linger.
    tables().language = ParseLanguageText(DecodeUtf8OrWindows1252(bytes));
    return true;
}

void ResourceStrings::ClearLanguage() { tables().language.clear(); }

} // namespace planora
