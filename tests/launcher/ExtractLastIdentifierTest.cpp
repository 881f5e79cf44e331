/*
 * Checks which word ExtractLastIdentifier takes from a command line: the last unbroken run of
 * ASCII letters, digits and underscores, or no value when there is none.
 */
#include "ExtractLastIdentifier.h"

#include <gtest/gtest.h>

namespace quind {
namespace {

struct IdentifierCase {
    const char* name;
    const char* commandLine;
    std::optional<std::string> word;
};

class ExtractLastIdentifierTest : public testing::TestWithParam<IdentifierCase> {};

TEST_P(ExtractLastIdentifierTest, TakesTheLastRunOfLettersDigitsAndUnderscores) {
    EXPECT_EQ(ExtractLastIdentifier(GetParam().commandLine), GetParam().word);
}

// Anything outside that set ends a run, so "String[] args" gives "args" and the parentheses of
// "getName()" are skipped. A run may consist of digits alone. Bytes of non-ASCII letters separate
// too: in "Größe" they cut the word into "Gr" and "e", and the last piece wins. No identifier is
// expected as nullopt, not as an empty string.
INSTANTIATE_TEST_SUITE_P(CommandLines, ExtractLastIdentifierTest,
                         testing::Values(IdentifierCase{"Empty", "", std::nullopt},
                                         IdentifierCase{"SeparatorsOnly", "()...", std::nullopt},
                                         IdentifierCase{"BlanksOnly", " \t", std::nullopt},
                                         IdentifierCase{"QualifiedName", "pkg.sub.Vector", "Vector"},
                                         IdentifierCase{"CallParentheses", "getName()", "getName"},
                                         IdentifierCase{"ArrayDeclaration", "String[] args", "args"},
                                         IdentifierCase{"SingleLetter", "x", "x"},
                                         IdentifierCase{"Underscores", "_count_", "_count_"},
                                         IdentifierCase{"Digits", "123", "123"},
                                         IdentifierCase{"NonAsciiSeparates", "Größe", "e"},
                                         IdentifierCase{"NonAsciiOnly", "\xC3\xA4", std::nullopt},
                                         IdentifierCase{"TrailingBlank", "a.b ", "b"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quind
