#include "PageText.h"

#include "HtmlScan.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace quind::build {

namespace {

bool IsAscii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        if (c < 0x80)
            n = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            n = 1;
        else if ((c & 0xF0) == 0xE0)
            n = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            n = 3;
        else
            return false;
        if (i + n >= s.size() && n > 0)
            return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n + 1;
    }
    return true;
}

void AppendCodePoint(std::string& out, unsigned long cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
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

} // namespace

void AppendDecodedEntities(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            return;
        }
        out.append(text.substr(i, amp - i));
        const std::size_t semi = text.find(';', amp + 1);
        if (semi == std::string_view::npos || semi - amp > 10) {
            out += '&';
            i = amp + 1;
            continue;
        }
        const std::string_view name = text.substr(amp + 1, semi - amp - 1);
        bool decoded = false;
        if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            unsigned long cp = 0;
            bool digits = name.size() > (hex ? 2u : 1u);
            for (std::size_t k = hex ? 2 : 1; k < name.size() && digits; ++k) {
                const char c = name[k];
                int v = -1;
                if (c >= '0' && c <= '9')
                    v = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    v = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    v = c - 'A' + 10;
                if (v < 0 || cp > 0x10FFFF)
                    digits = false;
                else
                    cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(v);
            }
            if (digits) {
                AppendCodePoint(out, cp);
                decoded = true;
            }
        } else {
            for (const NamedEntity& e : kEntities)
                if (e.name == name) {
                    AppendCodePoint(out, e.codePoint);
                    decoded = true;
                    break;
                }
        }
        if (decoded) {
            i = semi + 1;
        } else {
            out += '&';
            i = amp + 1;
        }
    }
}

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

struct PageText::Converter {
    explicit Converter(iconv_t descriptor) : cd(descriptor) {}
    iconv_t cd;
    std::mutex lock; // iconv state is per descriptor
};

PageText::PageText(std::string_view html) : charset_(DeclaredCharset(html)) {
    if (!charset_.empty() && charset_ != "utf-8" && charset_ != "utf8" && charset_ != "us-ascii" &&
        charset_ != "ascii") {
        iconv_t cd = iconv_open("UTF-8", charset_.c_str());
        if (cd != reinterpret_cast<iconv_t>(-1))
            converter_ = std::make_unique<Converter>(cd);
    }
}

PageText::~PageText() {
    if (converter_)
        iconv_close(converter_->cd);
}

std::string PageText::ToUtf8(std::string_view raw) const {
    if (IsAscii(raw))
        return std::string(raw);
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    std::unique_ptr<Converter> fallback;
    std::unique_lock<std::mutex> guard;
    if (converter_) {
        guard = std::unique_lock<std::mutex>(converter_->lock);
        cd = converter_->cd;
    } else if (IsValidUtf8(raw)) {
        return std::string(raw);
    } else {
        // No usable declaration and not UTF-8: the older sets were written in Latin-1 or its
        // Windows superset.
        cd = iconv_open("UTF-8", "WINDOWS-1252");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return std::string(raw);
        fallback = std::make_unique<Converter>(cd);
    }
    std::string out;
    out.resize(raw.size() * 4 + 4);
    char* in = const_cast<char*>(raw.data());
    std::size_t inLeft = raw.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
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
    out.resize(out.size() - outLeft);
    if (fallback)
        iconv_close(fallback->cd);
    return out;
}

std::string PageText::Value(std::string_view raw) const {
    std::string utf8 = ToUtf8(raw);
    if (utf8.find('&') == std::string::npos)
        return utf8;
    std::string out;
    out.reserve(utf8.size());
    AppendDecodedEntities(out, utf8);
    return out;
}

std::string PageText::Text(std::string_view raw) const {
    const std::string decoded = Value(raw);
    std::string out;
    out.reserve(decoded.size());
    bool pendingSpace = false;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const char c = decoded[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            pendingSpace = true;
            continue;
        }
        if (u == 0xC2 && i + 1 < decoded.size() && static_cast<unsigned char>(decoded[i + 1]) == 0xA0) {
            pendingSpace = true;
            ++i;
            continue;
        }
        if (u == 0xE2 && i + 2 < decoded.size() && static_cast<unsigned char>(decoded[i + 1]) == 0x80 &&
            static_cast<unsigned char>(decoded[i + 2]) == 0x8B) {
            i += 2;
            continue;
        }
        if (u < 0x20 || u == 0x7F)
            continue;
        if (pendingSpace && !out.empty())
            out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

} // namespace quind::build
