// The Symbol-face table: the letters of names and the arrows of the text boxes' markers.
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

using namespace planora;

TEST(GlobVarsSymbolTest, MarkerCharactersShowAsDoubleArrows)
{
    struct Case {
        char16_t symbol;
        char16_t unicode;
    };
    const Case cases[] = {{u'\u00DF', u'\u21D3'}, {u'\u00DD', u'\u21D1'}};
    for (const Case& c : cases) {
        EXPECT_EQ(SymbolCharToUnicode(QChar(c.symbol)).unicode(), c.unicode) << int(c.symbol);
        EXPECT_EQ(UnicodeToSymbolChar(QChar(c.unicode)).unicode(), c.symbol) << int(c.unicode);
        // Arrows are no letters: names cannot hold them.
        EXPECT_FALSE(SymbolUnicodeChars().contains(QChar(c.unicode)));
        EXPECT_FALSE(IsNameChar(QChar(c.unicode)));
    }
    EXPECT_EQ(HTMLToPlainName(QStringLiteral("[ <font face=\"Symbol\">\u00DF</font> ]")),
              QStringLiteral("[\u21D3]"));
}

TEST(GlobVarsSymbolTest, LettersKeepTheirPlacesBeforeTheArrows)
{
    // The first matching position wins, so the letters must come first and the blank at the end
    // of the letters still stands for itself.
    EXPECT_EQ(SymbolCharToUnicode(QChar(u'a')), QChar(u'\u03B1'));
    EXPECT_EQ(SymbolCharToUnicode(QChar(u' ')), QChar(u' '));
    EXPECT_EQ(SymbolFontChars[SymbolLetterCount], u'\u00DF');
}
