/*
 * Checks the text form of binary data: known pairs, line layout, tolerant decoding, random round
 * trips and the decode table. Three bytes become four characters of six bits each, lowest bits
 * first. Two helpers wrap the calls with output parameters so that results can be compared
 * directly.
 */
#include "constructions/XXCode.h"

#include "mainwin/shared/EngineStartup.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

using namespace planora;

namespace {

QString Encoded(const QByteArray& b)
{
    QString t;
    XXEncodeBytes(b, t);
    return t;
}

QByteArray Decoded(const QString& t, int* bad = nullptr)
{
    QByteArray b;
    XXDecodeString(t, b, bad);
    return b;
}

} // namespace

TEST(XXCode, KnownTextsAndTheirWayBack)
{
    // Worked for "a", 01100001: the low six bits are 33, which is V; the remaining 01 is 1, which
    // is -. So one byte takes two characters, and two bytes take three.
    const struct {
        QByteArray bytes;
        const char* text;
    } cases[] = {{"abc", "V7qM"}, {"a", "V-"}, {"abcd", "V7qMY-"}, {"ab", "V74"}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(Encoded(c.bytes), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(Decoded(QString::fromLatin1(c.text)), c.bytes) << c.text;
    }
}

TEST(XXCode, LineBreaksAfterFortyThenSeventySixCharacters)
{
    // 30 bytes make exactly 40 characters and the break follows at once, leaving an empty last
    // line; 87 bytes make 116 = 40 + 76. 29 bytes make 39 and no break.
    const struct {
        int bytes;
        QList<int> lineLengths;   // the characters of each line; every line but the last ends in CR LF
    } cases[] = {{30, {40, 0}}, {31, {40, 2}}, {87, {40, 76, 0}}, {88, {40, 76, 2}}, {29, {39}}};
    for (const auto& c : cases) {
        const QString t = Encoded(QByteArray(c.bytes, 'x'));
        const QStringList lines = t.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), c.lineLengths.size()) << c.bytes;
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].size(), c.lineLengths[i]) << c.bytes << " line " << i;
    }
}

TEST(XXCode, BlanksAndShortTailsInDecoding)
{
    EXPECT_EQ(Decoded(QStringLiteral("  V7\r\n\tqM Y-\n")), QByteArray("abcd"));
    EXPECT_EQ(Decoded(QStringLiteral("V7qMY")).size(), 3);   // one last character gives nothing
    EXPECT_EQ(Decoded(QStringLiteral("V7qMY-")).size(), 4);
}

TEST(XXCode, CharactersOutsideTheAlphabetAreCountedNotLookedUpBeyondTheTable)
{
    // A bad character still fills its place in the group, so four characters give three bytes each
    // time. 0xFF lies inside the 256-entry table but outside the alphabet; 0x100 is the first
    // index past it.
    const struct {
        QString text;
        int invalid;
    } cases[] = {{QStringLiteral("V7qM"), 0},
                 {QStringLiteral("V*qM"), 1},
                 {QString(QChar(0x20AC)) + QStringLiteral("7q") + QChar(0xFFFF), 2},
                 {QString(QChar(0xFF)) + QChar(0x100) + QStringLiteral("qM"), 2}};
    for (const auto& c : cases) {
        int bad = 0;
        EXPECT_EQ(Decoded(c.text, &bad).size(), 3);
        EXPECT_EQ(bad, c.invalid);
    }
}

TEST(XXCode, RandomBlocksComeBackThroughTextAndStreams)
{
    RandomGenerator rng;
    rng.Seed(27);
    for (int round = 0; round < 200; ++round) {
        QByteArray b(rng.RandomInt(400), Qt::Uninitialized);
        for (char& ch : b)
            ch = char(rng.RandomInt(256));
        QBuffer in;
        in.setData(b);
        QString t;
        ASSERT_TRUE(XXEncodeStream(in, t));
        QBuffer out;
        // Old contents must be replaced, not appended to.
        out.setData(QByteArray("left over"));
        ASSERT_TRUE(XXDecodeToStream(t, out));
        EXPECT_EQ(out.data(), b);
        EXPECT_EQ(Decoded(t), b);
    }
}

TEST(XXCode, DecodeTableAfterStartUp)
{
    InitEngine();
    const auto& t = XXDecodeTable();
    // The values run through + - 0-9 A-Z a-z, so A is 2 + 10 = 12; 255 marks a character outside
    // the alphabet.
    EXPECT_EQ(t['+'], 0);
    EXPECT_EQ(t['-'], 1);
    EXPECT_EQ(t['0'], 2);
    EXPECT_EQ(t['A'], 12);
    EXPECT_EQ(t['z'], 63);
    EXPECT_EQ(t['*'], 255);
    int known = 0;
    for (int c = 0; c < 256; ++c)
        known += t[c] != 255;
    EXPECT_EQ(known, 64);
}
