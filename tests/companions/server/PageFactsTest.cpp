#include "PageFacts.h"

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace tarne::test {
namespace {

PageFacts page() {
    return {.origin = u"https://example.org"_s,
            .path = u"/a/b"_s,
            .title = u"A title"_s,
            .description = u"A description"_s};
}

TEST(PageFacts, OfAnOrdinaryPageStayAsTheyAre) {
    EXPECT_EQ(checked(page()), page());
    const PageFacts bare{
        .origin = u"http://[2001:db8::1]:8080"_s, .path = u"/"_s, .title = {}, .description = {}};
    EXPECT_EQ(checked(bare), bare);
}

class AnOrigin : public testing::TestWithParam<const char16_t *> {};

TEST_P(AnOrigin, ThatIsMoreOrLessThanSchemeHostAndPortIsRefused) {
    PageFacts facts = page();
    facts.origin = QString::fromUtf16(GetParam());
    EXPECT_EQ(checked(facts), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(OfEveryKind, AnOrigin,
                         testing::Values(u"", u"example.org", u"ftp://example.org", u"https://",
                                         u"https://example.org/", u"https://example.org/path",
                                         u"https://example.org?query", u"https://user@example.org",
                                         u"https://user:secret@example.org", u"HTTPS://example.org",
                                         u"https://Example.org", u"https://exa mple.org",
                                         u"https://example.org#part", u"file:///etc/passwd",
                                         u"about:blank", u"https://bücher.example"));

TEST(APath, ThatCarriesAQueryAFragmentOrAControlCharacterIsRefused) {
    for (const QString &path : {u""_s, u"a"_s, u"/a?b"_s, u"/a#b"_s, u"/a\nb"_s}) {
        PageFacts facts = page();
        facts.path = path;
        EXPECT_EQ(checked(facts), std::nullopt) << qPrintable(path);
    }
}

TEST(PageFacts, ThatAreLongerThanToldAreRefused) {
    PageFacts facts = page();
    facts.title = QString(200, u'x');
    facts.description = QString(300, u'x');
    facts.path = u'/' + QString(1023, u'x');
    EXPECT_TRUE(checked(facts));
    for (QString *const text : {&facts.title, &facts.description, &facts.path}) {
        text->append(u'x');
        EXPECT_EQ(checked(facts), std::nullopt);
        text->chop(1);
    }
}

TEST(PageFacts, HaveBlanksForControlCharacters) {
    PageFacts facts = page();
    facts.title = u"a\nb\tc\u2028d\u0000e"_s;
    EXPECT_EQ(checked(facts)->title, u"a b c d e"_s);
}

TEST(TheKeyOfAQuestion, DiffersWithTheGoalsAndWithEveryFact) {
    std::set<QByteArray> keys{questionKey(u"goals"_s, page()), questionKey(u"other"_s, page())};
    for (QString PageFacts::*const text :
         {&PageFacts::origin, &PageFacts::path, &PageFacts::title, &PageFacts::description}) {
        PageFacts facts = page();
        facts.*text += u'x';
        keys.insert(questionKey(u"goals"_s, facts));
    }
    EXPECT_EQ(keys.size(), 6u);
}

TEST(TheKeyOfAQuestion, TellsWhereOneTextEndsAndTheNextBegins) {
    PageFacts one = page();
    PageFacts other = page();
    one.title = u"ab"_s;
    one.description = u"c"_s;
    other.title = u"a"_s;
    other.description = u"bc"_s;
    EXPECT_NE(questionKey({}, one), questionKey({}, other));
}

TEST(TheKeyOfAnOverride, LeavesTheDescriptionOut) {
    PageFacts facts = page();
    facts.description = u"Another one"_s;
    EXPECT_EQ(overrideKey(u"goals"_s, facts), overrideKey(u"goals"_s, page()));
    facts.title = u"Another one"_s;
    EXPECT_NE(overrideKey(u"goals"_s, facts), overrideKey(u"goals"_s, page()));
}

TEST(AnExample, IsHostAndPath) {
    EXPECT_EQ(hostAndPath(page()), u"example.org/a/b"_s);
}

} // namespace
} // namespace tarne::test
