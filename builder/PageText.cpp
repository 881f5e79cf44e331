/*
 * Turns raw bytes of a page into UTF-8 text with the entities decoded. The constructor looks up
 * the declared charset and, where it is not UTF-8 or ASCII, opens an iconv descriptor that all
 * later calls on the object share under a lock. Value and Text first convert the bytes if
 * NeedsConversion says so and only then decode entities, because decoded entities are already
 * UTF-8 and must not be converted again. Value keeps spacing as it is, while Text also tidies it.
 */
#include "PageText.h"

#include "HtmlScan.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace quind::build {

namespace {

bool IsAscii(std::string_view s) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass as
    // ASCII.
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Well-formed UTF-8 as RFC 3629 has it: no overlong forms, no surrogates, nothing above U+10FFFF.
// Anything else is read as Windows-1252, so that what the index holds is always valid UTF-8.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        unsigned char low = 0x80; // the range of the first continuation byte
        unsigned char high = 0xBF;
        if (c < 0x80)
            n = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            // The narrower ranges shut out overlong forms after 0xE0 and 0xF0, surrogates after
            // 0xED and values above U+10FFFF after 0xF4.
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else
            return false;
        // The sequence is cut off if its last byte would lie past the end: with 3 bytes in all, i
        // at 1 and n = 2, that byte would be at 3.
        if (i + n >= s.size() && n > 0)
            return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += n + 1;
    }
    return true;
}

void AppendCodePoint(std::string& out, unsigned long cp) {
    // Values that are no character become U+FFFD, including the 0x110000 that DecodeEntity uses
    // for numbers that are too large.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // For example 0x2014 gives E2 80 94: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct NamedEntity {
    std::string_view name;
    unsigned long codePoint;
};

// The entities Javadoc writes, and the common ones hand-written comments use.
constexpr std::array<NamedEntity, 20> kEntities{
    {{"amp", '&'},      {"lt", '<'},        {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
     {"nbsp", 0xA0},    {"copy", 0xA9},     {"reg", 0xAE},     {"trade", 0x2122}, {"mdash", 0x2014},
     {"ndash", 0x2013}, {"hellip", 0x2026}, {"laquo", 0xAB},   {"raquo", 0xBB},   {"middot", 0xB7},
     {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"zwsp", 0x200B}}};

// Decodes the entity at TEXT[AMP] ('&'); its code point and the bytes it spans, or 0 when there is
// no known entity there.
std::size_t DecodeEntity(std::string_view text, std::size_t amp, unsigned long& codePoint) {
    const std::size_t semi = text.find(';', amp + 1);
    // The limit allows at most 9 characters between '&' and ';', so a bare '&' in prose is not
    // paired with a distant semicolon.
    if (semi == std::string_view::npos || semi - amp > 10)
        return 0;
    const std::string_view name = text.substr(amp + 1, semi - amp - 1);
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        unsigned long cp = 0;
        // "&#x;" has no digits and is not an entity.
        if (name.size() <= (hex ? 2u : 1u))
            return 0;
        for (std::size_t k = hex ? 2 : 1; k < name.size(); ++k) {
            const char c = name[k];
            int v = -1;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                v = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                v = c - 'A' + 10;
            if (v < 0)
                return 0;
            // Capping at 0x110000, one above the last code point, prevents overflow while still
            // marking the number as out of range.
            cp = std::min<unsigned long>(cp * (hex ? 16 : 10) + static_cast<unsigned long>(v), 0x110000);
        }
        codePoint = cp;
        return semi - amp + 1;
    }
    // Names must match in case too, so "&AMP;" is left as it is.
    for (const NamedEntity& e : kEntities)
        if (e.name == name) {
            codePoint = e.codePoint;
            return semi - amp + 1;
        }
    return 0;
}

} // namespace

// Decoded output is not scanned again: "&amp;lt;" becomes "&lt;" and not "<". An '&' that begins
// no known entity is copied as it stands.
void AppendDecodedEntities(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            return;
        }
        out.append(text.substr(i, amp - i));
        unsigned long cp = 0;
        const std::size_t length = DecodeEntity(text, amp, cp);
        if (length == 0) {
            out += '&';
            i = amp + 1;
        } else {
            AppendCodePoint(out, cp);
            i = amp + length;
        }
    }
}

// Takes the first "charset=" in the first 4096 bytes, whether it is an attribute of its own or
// part of a content value. The name comes back in lower case, which the constructor's comparisons
// rely on, and is empty when nothing is declared.
std::string DeclaredCharset(std::string_view html) {
    const std::string_view head = html.substr(0, std::min<std::size_t>(html.size(), 4096));
    std::size_t at = FindIgnoreCase(head, "charset=");
    if (at == std::string_view::npos)
        return {};
    at += 8;
    while (at < head.size() && (head[at] == '"' || head[at] == '\'' || head[at] == ' '))
        ++at;
    std::string name;
    while (at < head.size() && name.size() < 40) {
        const char c = head[at++];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_' || c == '.' || c == ':'))
            break;
        name += static_cast<char>((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c);
    }
    return name;
}

// Does not close its descriptor when destroyed; whoever made the Converter has to call
// iconv_close.
struct PageText::Converter {
    explicit Converter(iconv_t descriptor) : cd(descriptor) {}
    iconv_t cd;
    std::mutex lock; // iconv state is per descriptor
};

PageText::PageText(std::string_view html) : charset_(DeclaredCharset(html)) {
    // These charsets get no converter. Their text is checked byte by byte in NeedsConversion
    // instead, so a page that declares UTF-8 but holds other bytes is still read as Windows-1252.
    if (!charset_.empty() && charset_ != "utf-8" && charset_ != "utf8" && charset_ != "us-ascii" &&
        charset_ != "ascii") {
        iconv_t cd = iconv_open("UTF-8", charset_.c_str());
        // If iconv does not know the charset, converter_ stays null and the page is treated as if
        // it had declared none.
        if (cd != reinterpret_cast<iconv_t>(-1))
            converter_ = std::make_unique<Converter>(cd);
    }
}

PageText::~PageText() {
    if (converter_)
        iconv_close(converter_->cd);
}

std::string PageText::ToUtf8(std::string_view raw) const {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    std::unique_ptr<Converter> fallback;
    std::unique_lock<std::mutex> guard;
    if (converter_) {
        // The guard lives until the function returns, so the reset and the whole conversion run
        // under one lock.
        guard = std::unique_lock<std::mutex>(converter_->lock);
        cd = converter_->cd;
    } else {
        // No usable declaration and not UTF-8: the older sets were written in Latin-1 or its
        // Windows superset.
        cd = iconv_open("UTF-8", "WINDOWS-1252");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return std::string(raw);
        fallback = std::make_unique<Converter>(cd);
    }
    std::string out;
    // Four bytes of output for each byte of input leave room for the 3-byte U+FFFD that stands in
    // for a skipped byte.
    out.resize(raw.size() * 4 + 4);
    // iconv takes a non-const pointer but does not write to the input.
    char* in = const_cast<char*>(raw.data());
    std::size_t inLeft = raw.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    // Puts the descriptor back in its initial state, so nothing left from an earlier text affects
    // this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        // On an error iconv has already moved the pointers past what it converted, so the loop
        // resumes right at the offending byte.
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            break;
        // An undecodable byte becomes U+FFFD rather than ending the text.
        ++in;
        --inLeft;
        if (outLeft >= 3) {
            *dst++ = static_cast<char>(0xEF);
            *dst++ = static_cast<char>(0xBF);
            *dst++ = static_cast<char>(0xBD);
            outLeft -= 3;
        }
    }
    // What is left after subtracting the unused room is the number of bytes written.
    out.resize(out.size() - outLeft);
    // Only the descriptor opened in this call is closed here; the shared one belongs to the
    // destructor.
    if (fallback)
        iconv_close(fallback->cd);
    return out;
}

// With a converter, even bytes that happen to be valid UTF-8 are converted: C3 A9 on an ISO-8859-1
// page is two characters, not one. Without one, only text that fails the UTF-8 check is. Pure
// ASCII is left alone either way.
bool PageText::NeedsConversion(std::string_view raw) const {
    return !IsAscii(raw) && (converter_ != nullptr || !IsValidUtf8(raw));
}

std::string PageText::Value(std::string_view raw) const {
    std::string converted;
    if (NeedsConversion(raw)) {
        converted = ToUtf8(raw);
        // Points raw at the converted copy, which is declared outside the block so that it lasts
        // until the function returns.
        raw = converted;
    }
    if (raw.find('&') == std::string_view::npos)
        return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    AppendDecodedEntities(out, raw);
    return out;
}

std::string PageText::Text(std::string_view raw) const {
    std::string converted;
    if (NeedsConversion(raw)) {
        converted = ToUtf8(raw);
        raw = converted;
    }
    // One pass; decoded text is never longer than its source.
    std::string out(raw.size(), '\0');
    // Writes through dst are not checked against the size, so every branch below must write no
    // more bytes than it consumes.
    char* dst = out.data();
    char* const begin = dst;
    bool pendingSpace = false;
    // A space is only noted when seen and is written just before the next visible bytes, never at
    // the start. This collapses runs and trims both ends: " a &nbsp; b " gives "a b".
    auto put = [&](const char* bytes, std::size_t n) {
        if (pendingSpace && dst != begin)
            *dst++ = ' ';
        pendingSpace = false;
        for (std::size_t k = 0; k < n; ++k)
            *dst++ = bytes[k];
    };
    for (std::size_t i = 0; i < raw.size();) {
        const char c = raw[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == '&') {
            unsigned long cp = 0;
            if (const std::size_t length = DecodeEntity(raw, i, cp); length > 0) {
                i += length;
                // A no-break space counts as an ordinary one, so later searches for " - " or " in
                // " find it.
                if (cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == 0xA0) {
                    pendingSpace = true;
                } else if (cp >= 0x20 && cp != 0x7F && cp != 0x200B) {
                    std::string bytes;
                    AppendCodePoint(bytes, cp);
                    put(bytes.data(), bytes.size());
                }
                continue;
            }
            put(&c, 1);
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            pendingSpace = true;
            ++i;
        } else if (u == 0xC2 && i + 1 < raw.size() && static_cast<unsigned char>(raw[i + 1]) == 0xA0) {
            // The same no-break space as raw UTF-8 bytes; conversion is done by now, so C2 A0 can
            // be nothing else.
            pendingSpace = true;
            i += 2;
        } else if (u == 0xE2 && i + 2 < raw.size() && static_cast<unsigned char>(raw[i + 1]) == 0x80 &&
                   static_cast<unsigned char>(raw[i + 2]) == 0x8B) {
            // A zero-width space goes without noting a space, so a name broken up by one is joined
            // again.
            i += 3;
        } else if (u < 0x20 || u == 0x7F) {
            ++i;
        } else {
            // Multi-byte characters are copied one byte at a time. Their continuation bytes match
            // none of the cases above, so no space can land inside a character.
            put(&c, 1);
            ++i;
        }
    }
    out.resize(static_cast<std::size_t>(dst - begin));
    return out;
}

} // namespace quind::build
