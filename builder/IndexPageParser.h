#pragma once

#include "DocItem.h"

#include <string_view>

namespace quind::build {

// Parses one page of the alphabetical index: index-all.html, one of index-files/index-N.html, or
// the AllNames.html of the oldest sets. Every <dt> entry gives a type, constructor, member, package
// or module; search tags and summary pages are left out. PAGEPATH is the page's path relative to
// the documentation root (links are resolved from it).
void ParseIndexPage(std::string_view html, std::string_view pagePath, ItemSink& sink);

} // namespace quind::build
