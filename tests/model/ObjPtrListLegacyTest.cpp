// Object lists read from the two legacy generations, on byte fixtures: numbers in order, repeats
// dropped, the end marker consumed, and wrong tags or truncated data reported as stream errors.
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "model/ObjPtrList.h"

#include <gtest/gtest.h>

namespace planora {
namespace {

QByteArray Words(std::initializer_list<int> words)
{
    QByteArray b;
    for (int w : words) {
        b.append(char(w & 0xFF));
        b.append(char((w >> 8) & 0xFF));
    }
    return b;
}

TEST(ObjPtrListLegacy, OldestFormatReadsTaggedNumbers)
{
    struct Case {
        const char* name;
        QByteArray data;
        QString numbers;   // empty: a stream error is expected
    } cases[] = {
        {"three with a repeat", Words({50, 3, 0, 0, 152, 12, 152, 7, 152, 12}) + Words({99}), "12;7"},
        {"empty", Words({50, 0, 7, 7}), ""},
        {"negative count reads nothing", Words({50, -2, 0, 0}), ""},
        {"wrong list tag", Words({51, 1, 0, 0, 152, 4}), "!"},
        {"wrong entry tag", Words({50, 1, 0, 0, 150, 4}), "!"},
        {"count beyond the data", Words({50, 3, 0, 0, 152, 4}), "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLegacyReader S(c.data);
        TObjPtrList list(true);
        if (c.numbers == u"!") {
            EXPECT_THROW(list.Load(S), EStreamError);
            continue;
        }
        list.Load(S);
        EXPECT_FALSE(list.DuplicatesAllowed);
        EXPECT_EQ(list.GetGeoNumString(), c.numbers);
    }
    // The reader stands behind the list: the word after it comes next.
    TLegacyReader S(Words({50, 1, 0, 0, 152, 5, 99}));
    TObjPtrList list;
    list.Load(S);
    EXPECT_EQ(S.ReadI16(), 99);
}

TEST(ObjPtrListLegacy, ComponentStreamReadsAnIntegerList)
{
    // List begin, Int8 3, Int16 300, Int8 3 again, Int32 70000, end of list, then Int8 9.
    const QByteArray data = QByteArray("\x01\x02\x03\x03\x2C\x01\x02\x03\x04\x70\x11\x01\x00\x00\x02\x09", 16);
    TLegacyReader S(data);
    TValueReader R(S);
    TObjPtrList list;
    list.Load32(R);
    EXPECT_EQ(list.GetGeoNumString(), QStringLiteral("3;300;70000"));
    EXPECT_EQ(R.ReadInteger(), 9);
    TLegacyReader T(QByteArray("\x01\x02\x03", 3));   // no end marker
    TValueReader R2(T);
    TObjPtrList cut;
    EXPECT_THROW(cut.Load32(R2), EStreamError);
}

} // namespace
} // namespace planora
