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

// The same over a page read piece by piece, so that a large page is never held whole: parses the
// entries of PIECE that are complete (all of them when LAST) and returns how many bytes it used;
// the caller puts the rest before the next piece. DECODE was made from the page's first piece.
std::size_t ParseIndexPiece(std::string_view piece, bool last, std::string_view pagePath,
                            const PageText& decode, ItemSink& sink);

} // namespace quind::build
