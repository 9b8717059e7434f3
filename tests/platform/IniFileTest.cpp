/*
 * Checks reading, changing and saving INI text, mostly in memory through FromBytes and ToBytes,
 * and with real files where UpdateFile or a missing file matters. Bytes that form valid UTF-8 are
 * decoded as such, others as Windows-1252, and saving writes UTF-8. Lookups fold ASCII letters
 * only and take the first match; writes leave untouched lines where they are. A change sets
 * Modified(), which a successful UpdateFile() clears and a failed one leaves set.
 */
#include "platform/Errors.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace planora;

namespace {

const QString Standard = QStringLiteral("STANDARD");

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the old content; a write that stops short counts as a failure.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class IniFileTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so each has its own folder, which is
    // removed when the test ends.
    QTemporaryDir dir;
    QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// A settings file as the program's own settings object writes it.
const QByteArray sample =
    "; Planora-Einstellungen\n"
    "[STANDARD]\n"
    "Fangbereich=5\n"
    "Punktgr\xC3\xB6\xC3\x9F" "e = 4 \n"
    "Längeneinheit=cm\n"
    "ZoomFaktor=1.5\n"
    "Farbe=$00FF8000\n"
    "Formel=a=b+c\n"
    "Leer=\n"
    "Zitat=\"  mit Blanks  \"\n"
    "\n"
    "[User]\n"
    "LanguageCode=DE\n";

TEST_F(IniFileTest, LookupIgnoresAsciiCaseButNotUmlauts)
{
    const IniFile ini = IniFile::FromBytes(sample);
    struct Case {
        const char* section;
        const char* key;
        const char* value;   // nullptr: not found
    };
    const Case cases[] = {
        {"STANDARD", "Fangbereich", "5"},
        {"standard", "FANGBEREICH", "5"},
        {"Standard", "punktgröße", "4"},           // ASCII letters fold, trimmed around "="
        {"STANDARD", "PUNKTGRÖSSE", nullptr},      // ß is not "SS"
        {"STANDARD", "PUNKTGRößE", "4"},
        {"STANDARD", "LÄNGENEINHEIT", nullptr},    // Ä and ä differ
        {"STANDARD", "längeneinheit", "cm"},
        {"STANDARD", "Formel", "a=b+c"},            // the first "=" splits
        {"STANDARD", "Leer", ""},
        {"STANDARD", "Zitat", "  mit Blanks  "},    // quotes dropped, blanks kept
        {"USER", "languagecode", "DE"},
        {"USER", "Fangbereich", nullptr},
        {"Fehlt", "Fangbereich", nullptr},
    };
    for (const Case& c : cases) {
        const QString section = QString::fromUtf8(c.section), key = QString::fromUtf8(c.key);
        // Both calls are needed to tell a missing key from an empty value: "Leer" exists and reads
        // as "", while a missing key gives the default.
        EXPECT_EQ(ini.ValueExists(section, key), c.value != nullptr) << c.section << "/" << c.key;
        EXPECT_EQ(ini.ReadString(section, key, QStringLiteral("<default>")),
                  c.value ? QString::fromUtf8(c.value) : QStringLiteral("<default>"))
            << c.section << "/" << c.key;
    }
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("user")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("NET")));
    // Names are listed in file order and with the spelling of the file, although lookups ignore
    // it.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("STANDARD"), QStringLiteral("User")}));
}

TEST_F(IniFileTest, TypedReadsFallBackOnBadValues)
{
    const IniFile ini = IniFile::FromBytes("[S]\nI=42\nH=$1F\nBad=4x\nB0=0\nB1=7\nBt=true\nF=2.75\nFc=2,75\nFe=1E-5\n");
    const QString s = QStringLiteral("S");
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("I"), -1), 42);
    // "$" marks a hexadecimal number: $1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("H"), -1), 31);
    // A value has to be a number as a whole; "4x" gives the default and not 4.
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("Bad"), -1), -1);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("Missing"), -1), -1);
    // The default is the opposite of the stored value, so a fallback would be noticed.
    EXPECT_FALSE(ini.ReadBool(s, QStringLiteral("B0"), true));
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("B1"), false));
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("Bt"), true));    // not an integer: the default
    EXPECT_FALSE(ini.ReadBool(s, QStringLiteral("Bt"), false));
    EXPECT_EQ(ini.ReadFloat(s, QStringLiteral("F"), 0), 2.75);
    EXPECT_EQ(ini.ReadFloat(s, QStringLiteral("Fc"), -1), -1);  // always ".", whatever the locale
    EXPECT_EQ(ini.ReadFloat(s, QStringLiteral("Fe"), 0), 1e-5);
}

TEST_F(IniFileTest, Windows1252InputIsAccepted)
{
    // "Punktgröße=4" and "Flächeneinheit=cm²" and a euro sign, as an old Windows program wrote them.
    const IniFile ini = IniFile::FromBytes("[STANDARD]\r\nPunktgr\xF6\xDF" "e=4\r\nFl\xE4" "cheneinheit=cm\xB2\r\nW\xE4hrung=\x80\r\n");
    // The bytes F6 DF are "öß" in Windows-1252 but no valid UTF-8, so the text falls back to 1252.
    // The carriage return is not part of the value, or "4" would not parse.
    EXPECT_EQ(ini.ReadInteger(Standard, QStringLiteral("Punktgröße"), 0), 4);
    EXPECT_EQ(ini.ReadString(Standard, QStringLiteral("Flächeneinheit"), {}), QStringLiteral("cm²"));
    EXPECT_EQ(ini.ReadString(Standard, QStringLiteral("Währung"), {}), QStringLiteral("€"));
}

TEST_F(IniFileTest, Utf8ValidityDecidesTheDecoding)
{
    struct Case {
        QByteArray bytes;
        bool valid;
    };
    // The rejected rows have the bit pattern of UTF-8 or nearly so, and a loose check would accept
    // some of them. C0 AF spells "/" in two bytes instead of one, ED A0 80 gives U+D800, and F4 90
    // 80 80 gives U+110000, one above the last code point.
    const Case cases[] = {
        {"plain ascii", true},
        {"gr\xC3\xB6\xC3\x9F" "e", true},
        {"\xF0\x9F\x98\x80", true},        // outside the BMP
        {"gr\xF6\xDF" "e", false},          // 1252 bytes
        {"\xC0\xAF", false},               // overlong
        {"\xED\xA0\x80", false},           // a surrogate
        {"\xC3", false},                   // cut short
        {"\xF4\x90\x80\x80", false},       // above U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes.toHex().toStdString();
    // The literal is split after \xBF because "a" is a hexadecimal digit and would be read as part
    // of the escape.
    EXPECT_EQ(DecodeUtf8OrWindows1252("\xEF\xBB\xBF" "a\xC3\xA4"), QStringLiteral("aä"));   // BOM dropped
    // Windows-1252 has no character for 0x81; it becomes the control character U+0081, so the byte
    // is not lost.
    EXPECT_EQ(DecodeWindows1252("\x80\x8A\x9F\x81\xFF"), QStringLiteral("€ŠŸ\u0081ÿ"));
}

TEST_F(IniFileTest, WritingKeepsOrderCommentsAndLineEnds)
{
    const QByteArray original =
        "; Kommentar\r\n[B]\r\nz=1\r\na=2\r\n; Ende B\r\n\r\n[A]\r\nm=3\r\n";
    IniFile ini = IniFile::FromBytes(original);
    EXPECT_EQ(ini.ToBytes(), original);   // nothing changed, nothing reordered
    EXPECT_FALSE(ini.Modified());

    ini.WriteString(QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("20"));   // existing key, other case
    // The new entry goes below the last line of [B] that is not blank, here a comment, so the
    // blank line still separates [B] from [A]. The "=" in the value needs no protection, since
    // reading splits at the first one.
    ini.WriteString(QStringLiteral("B"), QStringLiteral("neu"), QStringLiteral("x=y"));
    // There is no such section yet; the write appends it at the end of the text.
    ini.WriteInteger(QStringLiteral("Neu"), QStringLiteral("Zahl"), -7);
    ini.WriteBool(QStringLiteral("Neu"), QStringLiteral("Schalter"), true);
    ini.WriteFloat(QStringLiteral("Neu"), QStringLiteral("Wert"), 0.1);
    EXPECT_TRUE(ini.Modified());
    // The changed line keeps its spelling "a" although the write said "A". New lines take the CRLF
    // of the text, the new section is set off by a blank line, true is stored as 1, and 0.1 is
    // written in its short form.
    EXPECT_EQ(ini.ToBytes(),
              QByteArray("; Kommentar\r\n[B]\r\nz=1\r\na=20\r\n; Ende B\r\nneu=x=y\r\n\r\n[A]\r\nm=3\r\n"
                         "\r\n[Neu]\r\nZahl=-7\r\nSchalter=1\r\nWert=0.1\r\n"));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("B")), (QStringList{QStringLiteral("z"), QStringLiteral("a"), QStringLiteral("neu")}));
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("neu")),
              (QStringList{QStringLiteral("Zahl=-7"), QStringLiteral("Schalter=1"), QStringLiteral("Wert=0.1")}));
}

TEST_F(IniFileTest, ValuesReadBackAsWritten)
{
    // Reading trims outer blanks and drops surrounding quotes, so the writer has to protect values
    // that have either; the others contain characters with a meaning in the file.
    const QString values[] = {
        QStringLiteral("  Blanks  "), QStringLiteral("\"zitiert\""), QStringLiteral("'einfach'"),
        QStringLiteral("a=b"), QStringLiteral("; kein Kommentar"), QStringLiteral("Größe äöü €"), QString(),
    };
    IniFile ini = IniFile::FromBytes({});
    for (int i = 0; i < int(std::size(values)); ++i)
        ini.WriteString(QStringLiteral("S"), QStringLiteral("k%1").arg(i), values[i]);
    const IniFile back = IniFile::FromBytes(ini.ToBytes());
    // The default "?" makes a lost key differ from the empty value at the end of the list.
    for (int i = 0; i < int(std::size(values)); ++i)
        EXPECT_EQ(back.ReadString(QStringLiteral("S"), QStringLiteral("k%1").arg(i), QStringLiteral("?")), values[i]) << i;
}

TEST_F(IniFileTest, LineBreaksInValuesCannotForgeEntries)
{
    IniFile ini = IniFile::FromBytes({});
    // Written as it stands, this value would end its line and open a [NET] section with an entry
    // of its own.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("x\r\n[NET]\nCanEditOptions=1"));
    const IniFile back = IniFile::FromBytes(ini.ToBytes());
    EXPECT_FALSE(back.SectionExists(QStringLiteral("NET")));
    EXPECT_EQ(back.ReadSection(QStringLiteral("S")), QStringList{QStringLiteral("k")});
    // Names are refused, not altered: a key with "=" would be split in the wrong place on reading,
    // and "]" would end the section name early.
    EXPECT_THROW(ini.WriteString(QStringLiteral("S"), QStringLiteral("a=b"), QStringLiteral("1")), EInvalidOperation);
    EXPECT_THROW(ini.WriteString(QStringLiteral("S]"), QStringLiteral("a"), QStringLiteral("1")), EInvalidOperation);
    EXPECT_THROW(ini.WriteString(QStringLiteral("S"), QString(), QStringLiteral("1")), EInvalidOperation);
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    IniFile ini = IniFile::FromBytes(sample);
    ini.DeleteKey(QStringLiteral("standard"), QStringLiteral("ZOOMFAKTOR"));
    EXPECT_FALSE(ini.ValueExists(Standard, QStringLiteral("ZoomFaktor")));
    EXPECT_TRUE(ini.ValueExists(Standard, QStringLiteral("Fangbereich")));
    ini.EraseSection(QStringLiteral("user"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("User")));
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("User")).isEmpty());
    const QByteArray text = ini.ToBytes();
    EXPECT_FALSE(text.contains("ZoomFaktor"));
    EXPECT_FALSE(text.contains("LanguageCode"));
    // The comment before the first section belongs to no section and stays.
    EXPECT_TRUE(text.startsWith("; Planora-Einstellungen\n[STANDARD]\n"));
}

TEST_F(IniFileTest, UpdateFileWritesUtf8AndReloads)
{
    const QString path = PathOf("planora.ini");
    ASSERT_TRUE(WriteAll(path, "[STANDARD]\nFl\xE4" "cheneinheit=cm\xB2\n"));   // 1252 on disk
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString(Standard, QStringLiteral("Flächeneinheit"), {}), QStringLiteral("cm²"));
    ini.WriteString(Standard, QStringLiteral("Längeneinheit"), QStringLiteral("mm"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_FALSE(ini.Modified());
    // The whole file is now UTF-8, also the line that was not changed: the single byte E4 has
    // become C3 A4. The key added goes below it in the same section.
    EXPECT_EQ(ReadAll(path), QByteArray("[STANDARD]\nFl\xC3\xA4" "cheneinheit=cm\xC2\xB2\nL\xC3\xA4ngeneinheit=mm\n"));
    // A second object reads the file itself, so the result cannot come from the memory of the
    // first.
    const IniFile again(path);
    EXPECT_EQ(again.ReadString(Standard, QStringLiteral("längeneinheit"), {}), QStringLiteral("mm"));
}

TEST_F(IniFileTest, MissingFileIsEmptyAndFailedWriteKeepsNothingHalfWritten)
{
    // A missing file is no error: the object starts empty and reads give their defaults.
    IniFile missing(PathOf("nicht-da.ini"));
    EXPECT_FALSE(missing.SectionExists(Standard));
    EXPECT_EQ(missing.ReadInteger(Standard, QStringLiteral("x"), 9), 9);

    // The folder does not exist either, so the write has to fail.
    IniFile nowhere(dir.filePath(QStringLiteral("kein-ordner/planora.ini")));
    nowhere.WriteString(Standard, QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_FALSE(nowhere.UpdateFile());
    // Still set, so the change is not taken as saved.
    EXPECT_TRUE(nowhere.Modified());
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("kein-ordner"))).exists());
}

TEST_F(IniFileTest, FirstOfDuplicateSectionsAndKeysWins)
{
    IniFile ini = IniFile::FromBytes("[S]\nk=1\nK=2\n[s]\nk=3\nj=4\n");
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), {}), QStringLiteral("1"));
    // "j" stands only in the second [s], which a lookup does not reach.
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("j")));
    ini.DeleteKey(QStringLiteral("S"), QStringLiteral("k"));   // every copy goes
    // Had only "k=1" gone, "K=2" would now be the first match and the key would still exist.
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("k")));
    EXPECT_EQ(ini.ReadSections(), QStringList{QStringLiteral("S")});
}

} // namespace
