/*
 * Checks the lookup of program texts by numeric id. Defaults come from registered tables, and a
 * language file loaded over them replaces texts id by id until ClearLanguage brings the defaults
 * back. Both live in static state shared by the tests, so the fixture registers its table before
 * each test and drops the language after it.
 */
#include "platform/Errors.h"
#include "platform/ResourceStrings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace planora;

namespace {

// Ids far from the program's own tables.
constexpr ResourceText testTexts[] = {
    {990001, u"Zeichnung öffnen"},
    {990002, u"Die Datei \"%s\"\r\nwird gespeichert..."},
    {990003, u"Abbrechen"},
};

class ResourceStringsTest : public ::testing::Test {
protected:
    // Runs once per test with the same table, so it relies on repeated registration being
    // accepted.
    void SetUp() override { ResourceStrings::RegisterDefaults(testTexts); }
    void TearDown() override { ResourceStrings::ClearLanguage(); }

    QTemporaryDir dir;
    // Writes the bytes unchanged, so a test controls encoding and line ends. The file is closed on
    // return, before anyone loads it; a second call in one test replaces the first file.
    QString LanguageFile(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("planora.EN"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

TEST_F(ResourceStringsTest, DefaultsByIdAndUnknownIds)
{
    EXPECT_EQ(ResStr(990001), QStringLiteral("Zeichnung öffnen"));
    EXPECT_EQ(ResStr(990002), QStringLiteral("Die Datei \"%s\"\r\nwird gespeichert..."));
    EXPECT_TRUE(ResourceStrings::Has(990003));
    EXPECT_FALSE(ResourceStrings::Has(990099));
    EXPECT_TRUE(ResStr(990099).isEmpty());
}

TEST_F(ResourceStringsTest, RegisteringTheSameTableTwiceIsHarmless)
{
    ResourceStrings::RegisterDefaults(testTexts);
    EXPECT_EQ(ResStr(990003), QStringLiteral("Abbrechen"));
#ifndef NDEBUG
    // The same id with another text is a conflict, reported by an exception in builds without
    // NDEBUG.
    const ResourceText clash[] = {{990003, u"Cancel"}};
    EXPECT_THROW(ResourceStrings::RegisterDefaults(clash), EConsistencyError);
#endif
    EXPECT_EQ(ResStr(990003), QStringLiteral("Abbrechen"));   // the first text stays
}

TEST_F(ResourceStringsTest, LanguageFileOverridesById)
{
    // Mixes LF and CRLF line ends. Written escapes are decoded: \r\n becomes a line break and a
    // double backslash a single one. Comments, blank lines, lines without an equals sign and keys
    // that are no number are skipped; the first equals sign splits, later ones belong to the text.
    const QString path = LanguageFile("; English texts\n"
                                      "990001=Open drawing\r\n"
                                      "990002=The file \"%s\"\\r\\nis being saved...\\\\\n"
                                      "\n"
                                      "# comment\n"
                                      "kein Eintrag\n"
                                      "abc=skipped\n"
                                      "990004=Only in the file = with equals\n");
    ASSERT_TRUE(ResourceStrings::LoadLanguageFile(path));
    EXPECT_EQ(ResStr(990001), QStringLiteral("Open drawing"));
    EXPECT_EQ(ResStr(990002), QStringLiteral("The file \"%s\"\r\nis being saved...\\"));
    EXPECT_EQ(ResStr(990003), QStringLiteral("Abbrechen"));   // not in the file: the default
    EXPECT_EQ(ResStr(990004), QStringLiteral("Only in the file = with equals"));
    ResourceStrings::ClearLanguage();
    EXPECT_EQ(ResStr(990001), QStringLiteral("Zeichnung öffnen"));
}

TEST_F(ResourceStringsTest, Windows1252LanguageFile)
{
    // The bytes F6 and 80 are ö and € in Windows-1252 and are not valid UTF-8 here. The literal is
    // split because the f after F6 would otherwise count as another hex digit.
    ASSERT_TRUE(ResourceStrings::LoadLanguageFile(LanguageFile("990001=Zeichnung \xF6" "ffnen \x80\n")));
    EXPECT_EQ(ResStr(990001), QStringLiteral("Zeichnung öffnen €"));
}

TEST_F(ResourceStringsTest, MissingFileChangesNothing)
{
    ASSERT_TRUE(ResourceStrings::LoadLanguageFile(LanguageFile("990001=Open drawing\n")));
    // A failed load keeps the language loaded before it.
    EXPECT_FALSE(ResourceStrings::LoadLanguageFile(dir.filePath(QStringLiteral("planora.XX"))));
    EXPECT_EQ(ResStr(990001), QStringLiteral("Open drawing"));
}

} // namespace
