#pragma once

#include "DocItem.h"
#include "PageText.h"

#include <string_view>

namespace quind::build {

// Parses one page of the alphabetical index: index-all.html, one of index-files/index-N.html, or
// the AllNames.html of the oldest sets. Every <dt> entry gives a type, constructor, member, package
// or module; search tags and summary pages are left out. PAGEPATH is the page's path relative to
// the documentation root (links are resolved from it).
void ParseIndexPage(std::string_view html, std::string_view pagePath, ItemSink& sink);

// The same over one stretch of a large page, so that the stretches of one page can be read and
// parsed at once: parses the entries whose "<dt" begins before END (a position in TEXT). TEXT
// begins at the page's start (PAGESTART) or anywhere inside it, and goes on past END far enough
// to hold the last of those entries whole. DECODE was made from the page's first bytes.
void ParseIndexStretch(std::string_view text, bool pageStart, std::size_t end, std::string_view pagePath,
                       const PageText& decode, ItemSink& sink);

// Where the first "<dt" at or after FROM begins, or npos.
std::size_t FirstEntryStart(std::string_view text, std::size_t from);

} // namespace quind::build
