// Every stored input of every fuzz target (its seeds, its merged corpus and each input that once
// made it fail) through the target's own entry function: what fuzzing mended stays mended, and a
// sanitizer build of the tests checks these inputs on every run.
#include "support_main/TestPaths.h"
#include "FuzzEntries.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct Target {
    const char* name;   // the fuzz program, and its folder under fixtures/fuzz
    int (*entry)(const std::uint8_t*, std::size_t);
};

const Target kTargets[] = {
    {"fuzz_read_geo_file", planora::fuzz::ReadGeoFile},
    {"fuzz_legacy_drawing", planora::fuzz::LegacyDrawing},
    {"fuzz_legacy_stream", planora::fuzz::LegacyStream},
    {"fuzz_format_text", planora::fuzz::FormatText},
    {"fuzz_picture_data", planora::fuzz::PictureData},
    {"fuzz_format_edit", planora::fuzz::FormatEdit},
    {"fuzz_html_page_scan", planora::fuzz::HtmlPageScan},
    {"fuzz_menu_config", planora::fuzz::MenuConfigData},
    {"fuzz_load_i2g_file", planora::fuzz::IntergeoArchive},
    {"fuzz_i2g_construction", planora::fuzz::IntergeoConstruction},
    {"fuzz_combine_url", planora::fuzz::CombineURL},
    {"fuzz_check_variables", planora::fuzz::CheckVariables},
    {"fuzz_value_table_state", planora::fuzz::ValueTableState},
    {"fuzz_load_makro_file", planora::fuzz::LoadMakroFile},
    {"fuzz_legacy_makro", planora::fuzz::LegacyMakro},
    {"fuzz_classify_link", planora::fuzz::ClassifyLink},
    {"fuzz_term_text", planora::fuzz::TermText},
    {"fuzz_term_drawing", planora::fuzz::TermsInDrawings},
};

void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }

QDir CorpusRoot() { return QDir((planora::test::FixturesDir() + QStringLiteral("/fuzz"))); }

class FuzzReplay : public testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, EveryStoredInputEndsInTheEntry)
{
    const QDir dir(CorpusRoot().filePath(QString::fromLatin1(GetParam().name)));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no stored inputs in " << dir.path().toStdString();
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(GetParam().entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())),
                  0)
            << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

// A corpus folder without its entry here would never be replayed.
TEST(FuzzReplayTargets, EveryCorpusFolderIsReplayed)
{
    QSet<QString> known;
    for (const Target& t : kTargets)
        known.insert(QString::fromLatin1(t.name));
    for (const QString& folder : CorpusRoot().entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(known.contains(folder)) << folder.toStdString();
}

} // namespace
