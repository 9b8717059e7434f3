// The state stack: typed and size-checked records, strings, the name-suffix table.
#include "model/DataStack.h"

#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace {

using namespace planora;

// Values are pushed and read back in reverse order, with the size of the target checked against
// the top record. A refused pop leaves the stack as it was, so the right pops can still follow.
TEST(DataStack, PopsInReverseOrderAndChecksSizes)
{
    TDataStack s;
    const double x = 2.5;
    const int n = 7;
    s.push(x);
    s.push(n);
    int n2 = 0;
    double x2 = 0;
    EXPECT_THROW(s.pop(x2), EConsistencyError);   // the top is 4 bytes, not 8
    EXPECT_EQ(s.Count(), 2);                       // nothing popped
    s.pop(n2);
    s.pop(x2);
    EXPECT_EQ(n2, 7);
    EXPECT_DOUBLE_EQ(x2, 2.5);
    EXPECT_TRUE(s.is_empty());
    s.pop(n2);   // empty: nothing happens
    EXPECT_EQ(n2, 7);
}

TEST(DataStack, Strings)
{
    TDataStack s;
    s.pushStr(QString());
    EXPECT_EQ(s.Count(), 1);
    // Starts non-empty to show that popStr overwrites it.
    QString out = QStringLiteral("x");
    s.popStr(out);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(s.is_empty());
    s.pushStr(QStringLiteral("abc\u00E4"));
    // A string with content takes two records, an empty one just one.
    EXPECT_EQ(s.Count(), 2);
    s.popStr(out);
    EXPECT_EQ(out, QStringLiteral("abc\u00E4"));
    EXPECT_TRUE(s.is_empty());
}

TEST(NameNumList, CaseInsensitivePrefixes)
{
    TNameNumList l;
    EXPECT_EQ(l.GetNextFreeSuffixOf(QStringLiteral("Q")), 1);
    l.SetNextFreeSuffixOf(QStringLiteral("P"), 4);
    EXPECT_EQ(l.GetNextFreeSuffixOf(QStringLiteral("p")), 4);
    // Replaces the entry stored under "P", since both spellings share one.
    l.SetNextFreeSuffixOf(QStringLiteral("p"), 9);
    EXPECT_EQ(l.GetNextFreeSuffixOf(QStringLiteral("P")), 9);
}

} // namespace
