#pragma once

#include "DocItem.h"

#include <set>
#include <string>
#include <string_view>

namespace quind::build {

// Parses a page that lists types: allclasses-index.html, allclasses-frame.html and its kin, a
// package's summary or frame page, or a 1.1 Package-NAME.html. A link counts as a type when its
// text is the name its page is named after. PACKAGE is the listed package when the page is about
// one (the 1.1 pages' links do not say); MODULES are the set's module names, whose folders are not
// part of a package's path.
void ParseClassList(std::string_view html, std::string_view pagePath, std::string_view package,
                    const std::set<std::string, std::less<>>& modules, ItemSink& sink);

// Parses the page of one type (ITEM, as a class list found it) for the members in its detail
// sections: an element with an id or name, then a heading with the member's name.
void ParseClassPage(std::string_view html, const DocItem& type, ItemSink& sink);

// The parameter list an anchor spells, with package names dropped: "put(java.lang.Object,V)" and
// "put-java.lang.Object-V-" give "(Object, V)"; a field's anchor gives "".
std::string SignatureFromAnchor(std::string_view anchor, std::string_view member);

} // namespace quind::build
