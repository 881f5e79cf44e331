#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quind::build {

// The folder part of a root-relative page path, with its trailing '/' ("index-files/index-1.html"
// gives "index-files/"; a page at the root gives "").
std::string_view PageFolder(std::string_view pagePath);

// Resolves HREF (already entity-decoded) from a page in PAGEFOLDER to an address relative to the
// documentation root: "./" and "../" are folded. Links to other sites, absolute paths, bare
// anchors and links that climb out of the root give nothing.
std::optional<std::string> ResolveHref(std::string_view pageFolder, std::string_view href);

// The address in the form a browser takes it: blanks, quotes, '@' and bytes outside ASCII are
// percent-encoded; existing escapes stay.
std::string EncodeUrl(std::string_view url);
bool UrlNeedsEncoding(std::string_view url); // false when EncodeUrl would return URL as it is

// Percent-escapes undone, for telling whether two spellings of an address name the same place.
std::string DecodePercent(std::string_view url);
// The same without a copy when there is nothing to undo; else decoded into SCRATCH.
std::string_view DecodedUrl(std::string_view url, std::string& scratch);

// "java.base/java/util/HashMap.html#put(K,V)" -> "java.base/java/util/HashMap.html".
std::string_view PagePart(std::string_view url);
std::string_view AnchorPart(std::string_view url); // the text after '#', or empty

// The page's file name without ".html": "java/util/Map.Entry.html" gives "Map.Entry".
std::string_view PageBaseName(std::string_view url);

} // namespace quind::build
