// Zip archives: entries found by masks whatever the separator and case, extracted in steps under
// a size cap that holds also when an entry inflates beyond what it declares.
#include "platform/ZipArchive.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <zip.h>

using namespace planora;

namespace {

// Builds an archive in memory with the entries in the given order. A refused entry marks the test
// as failed but does not stop it.
QByteArray Archive(const std::vector<std::pair<QString, QByteArray>>& entries)
{
    ZipWriter w;
    for (const auto& [name, bytes] : entries)
        EXPECT_TRUE(w.Add(name, bytes));
    return w.Finish();
}

} // namespace

TEST(ZipArchive, MasksMatchEitherSeparatorAndAnyCase)
{
    const QByteArray bytes = Archive({{QStringLiteral("readme.txt"), "r"},
                                      {QStringLiteral("Construction\\Intergeo.XML"), "x"},
                                      {QStringLiteral("construction/other.xml"), "y"}});
    ZipReader zip;
    ASSERT_TRUE(zip.OpenBytes(bytes));
    // An empty result means no match. The first mask fits both xml entries and gives the one
    // stored first. The bare folder name at the end matches nothing, as a mask has to cover the
    // whole entry name.
    const struct {
        const char* mask;
        const char* found;
    } cases[] = {
        {"construction/*.xml", "Construction\\Intergeo.XML"},
        {"CONSTRUCTION\\other.xml", "construction/other.xml"},
        {"*.txt", "readme.txt"},
        {"construction/?ntergeo.xml", "Construction\\Intergeo.XML"},
        {"private/*", ""},
        {"construction", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zip.FindFirst(QString::fromLatin1(c.mask)), QString::fromLatin1(c.found)) << c.mask;
    QByteArray out;
    // Names come back as stored, with their own separator and case, and so can be passed on to
    // ExtractEntry.
    EXPECT_EQ(zip.ExtractEntry(QStringLiteral("Construction\\Intergeo.XML"), out), ZipReader::Extract::Ok);
    EXPECT_EQ(out, QByteArray("x"));
    EXPECT_EQ(zip.ExtractEntry(QStringLiteral("missing"), out), ZipReader::Extract::Missing);
}

TEST(ZipArchive, EntriesAboveTheCapGiveNoBytes)
{
    const QByteArray big(300000, 'a');   // compresses to very little
    const QByteArray bytes = Archive({{QStringLiteral("big"), big}, {QStringLiteral("small"), "s"}});
    ZipReader zip;
    ASSERT_TRUE(zip.OpenBytes(bytes));
    QByteArray out;
    // The declared 300000 bytes exceed the cap of 100000.
    EXPECT_EQ(zip.ExtractEntry(QStringLiteral("big"), out, 100000), ZipReader::Extract::TooLarge);
    EXPECT_TRUE(out.isEmpty());
    // The cap is inclusive: an entry of exactly 300000 bytes still passes.
    EXPECT_EQ(zip.ExtractEntry(QStringLiteral("big"), out, 300000), ZipReader::Extract::Ok);
    EXPECT_EQ(out, big);

    // An entry that declares a small size but inflates to more stops at the cap while reading:
    // the declared size in both headers is patched to 10 bytes.
    QByteArray lying = bytes;
    // Overwrites the four size bytes, lowest first, in each header that starts with sig and
    // belongs to the entry big.
    const auto patch = [&](const char* sig, int sizeOffset) {
        for (qsizetype at = lying.indexOf(sig); at >= 0; at = lying.indexOf(sig, at + 4)) {
            // The name starts 46 bytes into a central directory header and 30 bytes into a local
            // one; the third signature byte tells them apart. Three characters are enough, since
            // the other entry reads "sma".
            const QByteArray name = lying.mid(at + (sig[2] == 1 ? 46 : 30), 3);
            if (name == "big") {
                lying[at + sizeOffset] = 10;
                lying[at + sizeOffset + 1] = 0;
                lying[at + sizeOffset + 2] = 0;
                lying[at + sizeOffset + 3] = 0;
            }
        }
    };
    // The uncompressed size lies at offset 22 in the local header and at 24 in the central one.
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    ZipReader liar;
    ASSERT_TRUE(liar.OpenBytes(lying));
    // Any result but Ok will do, as the reader may notice the wrong size in more than one way.
    EXPECT_NE(liar.ExtractEntry(QStringLiteral("big"), out, 100000), ZipReader::Extract::Ok);
    // out still held the 300000 bytes of the last good extraction, so this shows that a failure
    // clears it.
    EXPECT_TRUE(out.isEmpty());
}

TEST(ZipArchive, EmptyEntriesAreStoredWithoutALeak)
{
    // The leak shows under the sanitizer build, which checks for leaks at exit.
    const QByteArray bytes = Archive({{QStringLiteral("empty"), QByteArray()}, {QStringLiteral("full"), "f"}});
    ZipReader zip;
    ASSERT_TRUE(zip.OpenBytes(bytes));
    // Starts filled, so that the check for emptiness proves that extraction replaced the content.
    QByteArray out("x");
    EXPECT_EQ(zip.ExtractEntry(QStringLiteral("empty"), out), ZipReader::Extract::Ok);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(zip.ExtractEntry(QStringLiteral("full"), out), ZipReader::Extract::Ok);
    EXPECT_EQ(out, QByteArray("f"));
}

TEST(ZipArchive, ArchivesKeepOrderAttributesAndAFixedTime)
{
    const QByteArray a = Archive({{QStringLiteral("b/2"), "two"}, {QStringLiteral("a/1"), "one"}});
    // Equal input gives equal bytes, which would fail if the time of writing went into the
    // archive.
    EXPECT_EQ(a, Archive({{QStringLiteral("b/2"), "two"}, {QStringLiteral("a/1"), "one"}}));
    ZipReader zip;
    ASSERT_TRUE(zip.OpenBytes(a));
    // The order of adding is kept, not sorted by name.
    EXPECT_EQ(zip.EntryNames(), (QStringList{QStringLiteral("b/2"), QStringLiteral("a/1")}));
    zip_error_t error;
    zip_error_init(&error);
    // Read with libzip directly to see the attributes and times. The 0 leaves the buffer owned by
    // a, which must outlive raw.
    zip_source_t* src = zip_source_buffer_create(a.constData(), static_cast<zip_uint64_t>(a.size()), 0, &error);
    zip_t* raw = zip_open_from_source(src, ZIP_RDONLY, &error);
    ASSERT_NE(raw, nullptr);
    for (zip_uint64_t i = 0; i < 2; ++i) {
        // Preset to values that differ from the expected ones, so an untouched output fails.
        zip_uint8_t system = 0xFF;
        zip_uint32_t attributes = 0;
        ASSERT_EQ(zip_file_get_external_attributes(raw, i, 0, &system, &attributes), 0);
        EXPECT_EQ(system, ZIP_OPSYS_DOS);
        EXPECT_EQ(attributes, 0x20u);
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(raw, i, 0, &st), 0);
        // The earliest DOS time, read back in local time.
        EXPECT_EQ(static_cast<qint64>(st.mtime), QDateTime(QDate(1980, 1, 1), QTime(0, 0)).toSecsSinceEpoch());
    }
    // Closes without writing anything and releases src as well.
    zip_discard(raw);
    zip_error_fini(&error);
    ZipReader none;
    // The first two letters of a zip signature are not enough to be opened.
    EXPECT_FALSE(none.OpenBytes(QByteArray("PK no archive")));
    EXPECT_TRUE(none.EntryNames().isEmpty());
}
