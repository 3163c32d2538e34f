#include "Vantrel/Desktop/GLibURLParser.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace vantrel {

bool operator==(const URLQueryItem& first, const URLQueryItem& second) {
    return first.name == second.name && first.value == second.value;
}

std::ostream& operator<<(std::ostream& stream, const URLQueryItem& item) {
    return stream << item.name << (item.value ? "=" + *item.value : " without a value");
}

}  // namespace vantrel

namespace vantrel::desktop {
namespace {

using namespace std::string_literals;

struct HierarchyCase {
    const char* title;
    std::string text;
    std::string scheme;
    std::optional<std::string> host;
    std::string path;
};

std::ostream& operator<<(std::ostream& stream, const HierarchyCase& row) {
    return stream << row.title;
}

class GLibURLParserHierarchy : public testing::TestWithParam<HierarchyCase> {};

TEST_P(GLibURLParserHierarchy, parse_wellFormedText_givesSchemeHostAndPath) {
    const HierarchyCase& row = GetParam();
    const auto components = GLibURLParser().parse(row.text);
    ASSERT_TRUE(components.has_value());
    EXPECT_EQ(components->scheme, row.scheme);
    EXPECT_EQ(components->host, row.host);
    EXPECT_EQ(components->path, row.path);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GLibURLParserHierarchy,
    testing::Values(HierarchyCase{"host", "vantrel://next", "vantrel", "next", ""},
                    HierarchyCase{"pathAlone", "vantrel:next", "vantrel", std::nullopt, "next"},
                    HierarchyCase{"emptyHost", "vantrel:///next/", "vantrel", "", "/next/"},
                    HierarchyCase{"nothingAfterSlashes", "vantrel://", "vantrel", "", ""},
                    HierarchyCase{"nothingAfterColon", "vantrel:", "vantrel", std::nullopt, ""},
                    HierarchyCase{"schemeKeepsItsCase", "VanTREL://next", "VanTREL", "next", ""},
                    HierarchyCase{"hostKeepsItsCase", "vantrel://TELEPORT", "vantrel", "TELEPORT", ""},
                    HierarchyCase{"encodedHost", "vantrel://%6Eext", "vantrel", "next", ""},
                    HierarchyCase{"encodedPath", "vantrel:save%2Dpoint", "vantrel", std::nullopt, "save-point"},
                    HierarchyCase{"encodedSlash", "vantrel:%2Fnext", "vantrel", std::nullopt, "/next"},
                    HierarchyCase{"hostAndPath", "vantrel://next/previous", "vantrel", "next", "/previous"},
                    HierarchyCase{"userAndPort", "vantrel://me:secret@next:80/", "vantrel", "next", "/"},
                    HierarchyCase{"hostNotForNameServers", "vantrel://N\u00c4XT", "vantrel", "N\u00c4XT", ""},
                    HierarchyCase{"hostLikeAnAddress", "vantrel://[::1]", "vantrel", "::1", ""},
                    HierarchyCase{"queryAndFragmentTakenOff", "vantrel://next?a=/b#/c?d", "vantrel", "next", ""},
                    HierarchyCase{"otherScheme", "https://example.org/next", "https", "example.org", "/next"},
                    HierarchyCase{"noScheme", "next", "", std::nullopt, "next"},
                    HierarchyCase{"digitBeforeScheme", "1vantrel:next", "", std::nullopt, "1vantrel:next"},
                    HierarchyCase{"emptyText", "", "", std::nullopt, ""}),
    [](const testing::TestParamInfo<HierarchyCase>& row) { return row.param.title; });

struct QueryCase {
    const char* title;
    std::string query;
    std::vector<URLQueryItem> items;
};

std::ostream& operator<<(std::ostream& stream, const QueryCase& row) {
    return stream << row.title;
}

class GLibURLParserQuery : public testing::TestWithParam<QueryCase> {};

TEST_P(GLibURLParserQuery, parse_anyQuery_givesItsItemsAndKeepsTheHost) {
    const auto components = GLibURLParser().parse("vantrel://teleport" + GetParam().query);
    ASSERT_TRUE(components.has_value());
    EXPECT_EQ(components->host, "teleport");
    EXPECT_EQ(components->queryItems, GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GLibURLParserQuery,
    testing::Values(QueryCase{"none", "", {}}, QueryCase{"empty", "?", {}},
                    QueryCase{"one", "?mode=manual", {{"mode", "manual"}}},
                    QueryCase{"severalInOrder",
                              "?mode=manual&direction=previous&mode=automatic",
                              {{"mode", "manual"}, {"direction", "previous"}, {"mode", "automatic"}}},
                    QueryCase{"nameWithoutValue", "?mode", {{"mode", std::nullopt}}},
                    QueryCase{"emptyValue", "?mode=", {{"mode", ""}}},
                    QueryCase{"emptyName", "?=manual", {{"", "manual"}}},
                    QueryCase{"emptyItem", "?a=1&&b=2", {{"a", "1"}, {"", std::nullopt}, {"b", "2"}}},
                    QueryCase{"trailingAmpersand", "?a=1&", {{"a", "1"}}},
                    QueryCase{"secondEqualsSignInValue", "?a=b=c", {{"a", "b=c"}}},
                    QueryCase{"secondQuestionMarkInQuery", "?a=b?c", {{"a", "b?c"}}},
                    QueryCase{"semicolonSeparatesNothing", "?a=b;c=d", {{"a", "b;c=d"}}},
                    QueryCase{"plusIsAPlus", "?a=b+c", {{"a", "b+c"}}},
                    QueryCase{"encodedName", "?m%6Fde=manual", {{"mode", "manual"}}},
                    QueryCase{"encodedValue", "?mode=m%61nual", {{"mode", "manual"}}},
                    QueryCase{"encodedSeparators", "?a%3Db=c%26d", {{"a=b", "c&d"}}},
                    QueryCase{"encodedUTF8", "?a=%C3%A4", {{"a", "\u00e4"}}},
                    QueryCase{"fragmentTakenOff", "?mode=manual#direction=next", {{"mode", "manual"}}},
                    QueryCase{"badCodeInValueSpoilsTheQuery", "?mode=manual&a=%zz", {}},
                    QueryCase{"badCodeInNameSpoilsTheQuery", "?mode=manual&%q=1", {}},
                    QueryCase{"codeCutOffSpoilsTheQuery", "?mode=manual&a=%6", {}},
                    QueryCase{"codeForNulSpoilsTheQuery", "?mode=manual&a=%00", {}},
                    QueryCase{"nulSpoilsTheQuery", "?mode=manual&a=b\0c"s, {}},
                    QueryCase{"notUTF8SpoilsTheQuery", "?mode=manual&a=%FF", {}}),
    [](const testing::TestParamInfo<QueryCase>& row) { return row.param.title; });

struct RefusedCase {
    const char* title;
    std::string text;
};

std::ostream& operator<<(std::ostream& stream, const RefusedCase& row) {
    return stream << row.title;
}

class GLibURLParserRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(GLibURLParserRefused, parse_textThatIsNoURL_givesNone) {
    EXPECT_FALSE(GLibURLParser().parse(GetParam().text).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GLibURLParserRefused,
    testing::Values(
        RefusedCase{"badCodeInHost", "vantrel://%zz"}, RefusedCase{"badCodeInPath", "vantrel:/%q"},
        RefusedCase{"codeCutOff", "vantrel:next%6"}, RefusedCase{"nulInPath", "vantrel:next\0"s},
        RefusedCase{"nulInHost", "vantrel://ne\0xt"s}, RefusedCase{"nulInScheme", "van\0trel://next"s},
        RefusedCase{"codeForNul", "vantrel:next%00"}, RefusedCase{"notUTF8InPath", "vantrel:%FF"},
        RefusedCase{"unclosedBracket", "vantrel://[next"}, RefusedCase{"portTooLarge", "vantrel://next:99999"},
        RefusedCase{"portNotANumber", "vantrel://next:x"}, RefusedCase{"leadingSpace", " vantrel://next"},
        RefusedCase{"trailingNewline", "vantrel://next\n"}, RefusedCase{"spaceInHost", "vantrel://ne xt"},
        RefusedCase{"tabInHost", "vantrel://ne\txt"}, RefusedCase{"newlineInPath", "vantrel:ne\nxt"},
        RefusedCase{"verticalTabInHost", "vantrel://ne\vxt"}, RefusedCase{"formFeedInPath", "vantrel:ne\fxt"},
        RefusedCase{"carriageReturnInPath", "vantrel:ne\rxt"}, RefusedCase{"badCodeInFragment", "vantrel://next#%zz"}),
    [](const testing::TestParamInfo<RefusedCase>& row) { return row.param.title; });

TEST(GLibURLParser, parse_hundredThousandItems_givesAllInOrder) {
    std::string text = "vantrel://teleport?mode=manual";
    constexpr std::size_t count = 100000;
    for (std::size_t index = 1; index < count; ++index) {
        text += "&mode=" + std::to_string(index);
    }
    const auto components = GLibURLParser().parse(text);
    ASSERT_TRUE(components.has_value());
    ASSERT_EQ(components->queryItems.size(), count);
    EXPECT_EQ(components->queryItems.front().value, "manual");
    EXPECT_EQ(components->queryItems.back().value, std::to_string(count - 1));
}

// Each of these is ten times as long as what a launcher could hand over: work that grew with the square of the
// length would not end within the test's time.
TEST(GLibURLParser, parse_hostileLengths_endsSoon) {
    constexpr std::size_t length = 2'000'000;
    const GLibURLParser parser;
    for (const std::string_view start : {"vantrel:", "vantrel://", "vantrel://[", "vantrel://h?", "vantrel://h#", ""}) {
        for (const char filler : {'a', '/', '@', ':', '[', ']', '?', '#', '.', '='}) {
            const auto components = parser.parse(std::string(start) + std::string(length, filler));
            if (components) {
                EXPECT_LE(components->path.size(), length + start.size());
            }
        }
    }
    EXPECT_FALSE(parser.parse("vantrel:" + std::string(length, '%')).has_value());
    const auto ampersands = parser.parse("vantrel://teleport?" + std::string(100000, '&'));
    ASSERT_TRUE(ampersands.has_value());
    EXPECT_EQ(ampersands->queryItems.size(), 100000U);
}

}  // namespace
}  // namespace vantrel::desktop
