/*
 * Sorts link addresses into web pages, neighbouring constructions and refused ones, and checks
 * that opening one waits for consent. Addresses go through ClassifyLinkAddress, which answers with
 * a kind and a target, or through OpenLink, which works with a host of two callbacks, one that
 * asks and one that opens. Both take the path of the current drawing, since a construction is
 * looked up beside it. The fixture supplies that path inside a temporary folder that lives as long
 * as one test.
 */
#include "model/LinkPolicy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace planora;

namespace {

struct LinkCase {
    const char* address;
    TLinkKind kind;
};

class LinkPolicyTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Only a path: no test creates current.geo, so just the folder part of the name matters.
    QString Current() const { return dir.filePath(QStringLiteral("current.geo")); }
};

} // namespace

TEST_F(LinkPolicyTest, OnlyWebPagesAndConstructionsBesideTheDrawingAreAllowed)
{
    ASSERT_TRUE(dir.isValid());
    const LinkCase cases[] = {
        {"http://example.org/a.html", TLinkKind::WebPage},
        {"  HTTPS://example.org/?q=1  ", TLinkKind::WebPage},
        {"next.geo", TLinkKind::Construction},
        {"Next.GEOX", TLinkKind::Construction},
        {"", TLinkKind::Refused},
        {"http://", TLinkKind::Refused},
        {"javascript:alert(1)", TLinkKind::Refused},
        {"file:///etc/passwd", TLinkKind::Refused},
        {"file:next.geo", TLinkKind::Refused},
        {"mailto:a@b.c", TLinkKind::Refused},
        {"calc.exe", TLinkKind::Refused},
        {"run.sh", TLinkKind::Refused},
        {"next.geo.exe", TLinkKind::Refused},
        {"../other/next.geo", TLinkKind::Refused},
        {"sub/next.geo", TLinkKind::Refused},
        {"..\\next.geo", TLinkKind::Refused},
        {"/tmp/next.geo", TLinkKind::Refused},
        {"c:\\docs\\next.geo", TLinkKind::Refused},
        {"\\\\server\\share\\next.geo", TLinkKind::Refused},
        {".geo", TLinkKind::Refused},
        {"next.geo\nrm -rf", TLinkKind::Refused},
        {"http://example.org/\x01", TLinkKind::Refused},
    };
    for (const LinkCase& c : cases) {
        const TLinkDecision d = ClassifyLinkAddress(QString::fromUtf8(c.address), Current());
        EXPECT_EQ(d.Kind, c.kind) << c.address;
        // Checks both directions: an allowed address must carry a target and a refused one must
        // not.
        EXPECT_EQ(d.Target.isEmpty(), c.kind == TLinkKind::Refused) << c.address;
    }
}

TEST_F(LinkPolicyTest, ConstructionResolvesBesideCurrentFileAndNeedsASavedDrawing)
{
    const TLinkDecision d = ClassifyLinkAddress(QStringLiteral("next.geo"), Current());
    EXPECT_EQ(d.Target, QDir::cleanPath(dir.filePath(QStringLiteral("next.geo"))));
    // An empty path stands for an unsaved drawing, which has no folder to resolve the name
    // against.
    EXPECT_EQ(ClassifyLinkAddress(QStringLiteral("next.geo"), QString()).Kind, TLinkKind::Refused);
}

TEST_F(LinkPolicyTest, SymbolicLinkOrFolderBesideTheDrawingIsRefused)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.geo")));
    // Both names end in .geo, as the accepted next.geo does, so the refusal has to come from
    // looking at the disk.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), dir.filePath(QStringLiteral("link.geo"))));
    EXPECT_EQ(ClassifyLinkAddress(QStringLiteral("folder.geo"), Current()).Kind, TLinkKind::Refused);
    EXPECT_EQ(ClassifyLinkAddress(QStringLiteral("link.geo"), Current()).Kind, TLinkKind::Refused);
}

TEST_F(LinkPolicyTest, OpenAsksFirstAndOpensOnlyAfterConsent)
{
    int asked = 0;
    QStringList opened;
    QString question;
    bool answer = false;
    // The callbacks capture by reference, so setting answer to true further down changes the reply
    // of this same host.
    TLinkHost host{[&](const QString& q) { ++asked; question = q; return answer; },
                   [&](const TLinkDecision& d) { opened << d.Target; }};

    EXPECT_FALSE(OpenLink(QStringLiteral("https://example.org/x"), Current(), host));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(question.contains(QStringLiteral("https://example.org/x")));
    EXPECT_TRUE(opened.isEmpty());

    answer = true;
    EXPECT_TRUE(OpenLink(QStringLiteral("https://example.org/x"), Current(), host));
    EXPECT_TRUE(OpenLink(QStringLiteral("next.geo"), Current(), host));
    EXPECT_EQ(opened.size(), 2);

    // A refused address is neither asked about nor opened.
    EXPECT_FALSE(OpenLink(QStringLiteral("/bin/sh"), Current(), host));
    // One question from the declined call and two from the accepted ones.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(opened.size(), 2);
}
