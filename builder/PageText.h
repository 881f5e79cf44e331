#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quind::build {

// Turns raw text of one page into UTF-8: the page's character set (its meta charset; without one,
// UTF-8 when the bytes are valid UTF-8, else Windows-1252), then entities, then blanks.
class PageText final {
public:
    explicit PageText(std::string_view html);
    ~PageText();
    PageText(const PageText&) = delete;
    PageText& operator=(const PageText&) = delete;

    // Visible text: tags already removed by the caller, entities decoded, runs of blanks
    // (no-break spaces included) made one space, ends trimmed, zero-width spaces dropped.
    std::string Text(std::string_view raw) const;

    // An attribute value: character set and entities only.
    std::string Value(std::string_view raw) const;

    const std::string& charset() const { return charset_; }

private:
    bool NeedsConversion(std::string_view raw) const;
    std::string ToUtf8(std::string_view raw) const; // from the page's character set

    std::string charset_; // lower case; empty when none was declared
    struct Converter;
    std::unique_ptr<Converter> converter_;
};

// The charset a page declares in its first bytes (lower case), or empty.
std::string DeclaredCharset(std::string_view html);

// Decodes HTML entities of UTF-8 text into UTF-8; unknown entities stay as written.
void AppendDecodedEntities(std::string& out, std::string_view text);

} // namespace quind::build
