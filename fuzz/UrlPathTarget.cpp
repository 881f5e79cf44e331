// Addresses found in pages: "PAGEFOLDER NUL HREF". A resolved address stays inside the documentation
// root, and an encoded address holds only what a browser takes as it is and names the same place.
#include "FuzzSupport.h"
#include "UrlPath.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quind::build;
    using quind::fuzz::Require;
    const auto fields = quind::fuzz::Fields(quind::fuzz::AsText(data, size), 2);
    const std::string folder = "/" + std::string(PageFolder(fields[0]));
    // The folder is a page's own, found on disk below the root: it never climbs itself.
    const bool folderInside = folder.find("/../") == std::string::npos &&
                              folder.find("/./") == std::string::npos &&
                              folder.find_first_of("#?") == std::string::npos;
    const auto resolved = ResolveHref(PageFolder(fields[0]), fields[1]);
    if (resolved && folderInside) {
        const std::string path(PagePart(*resolved));
        Require(path.empty() || path.front() != '/', "a resolved address is absolute");
        Require(path != ".." && path.rfind("../", 0) != 0 && path.find("/../") == std::string::npos &&
                    !(path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0),
                "a resolved address climbs out of the documentation root");
    }
    const std::string encoded = EncodeUrl(fields[1]);
    for (const char c : encoded) {
        const auto u = static_cast<unsigned char>(c);
        Require(u > 0x20 && u < 0x7F && c != '"' && c != '@', "an encoded address holds a byte to escape");
    }
    Require(DecodePercent(encoded) == DecodePercent(fields[1]),
            "encoding changed the place an address names");
    std::string scratch;
    Require(DecodedUrl(fields[1], scratch) == DecodePercent(fields[1]), "the two decodings differ");
    return 0;
}
