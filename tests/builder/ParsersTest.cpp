// The parsers on the page shapes the fixtures do not spell out one by one.
#include "ClassPages.h"
#include "IndexPageParser.h"
#include "PageText.h"
#include "SearchIndexScript.h"
#include "UrlPath.h"

#include <gtest/gtest.h>

namespace quind::build {
namespace {

// Flattens each item to "kind name | display | url", so one comparison covers content and order.
// The kind is the enumerator's number: the expected texts use 0 for a type, 1 for a constructor, 2
// for a method or field and 3 for a package, so reordering the enum would break them.
std::vector<std::string> Describe(const ItemSink& sink) {
    std::vector<std::string> out;
    for (const DocItem& item : sink.items)
        out.push_back(std::to_string(static_cast<int>(item.kind)) + " " + std::string(item.name) + " | " +
                      std::string(item.display) + " | " + std::string(item.url));
    return out;
}

// Neither entry closes its DT, and the line break before "Method" folds to one space. The owner is
// the text "class p." joined with the link text A, giving p.A.m, and ../p/A.html is resolved from
// index-files/ to p/A.html.
TEST(ParseIndexPage, ReadsMixedCaseEntriesThatShareOrSpanLines) {
    const std::string html = "<HTML><BODY><Dl>\n"
                             "<dT><a HREF=\"../p/A.html#m(int)\"><B>m(int)</B></A> -\n"
                             "  Method in class p.<A HREF=\"../p/A.html\">A</A><DD>x<DT><A\n"
                             "HREF=\"../p/A.html\" TITLE=\"class in p\"><B>A</B></A> - Class in p</dl>";
    ItemSink sink;
    ParseIndexPage(html, "index-files/index-1.html", sink);
    EXPECT_EQ(Describe(sink),
              (std::vector<std::string>{"2 p.A.m | m(int) - Method in class p.A | p/A.html#m(int)",
                                        "0 p.A | A - Class in p | p/A.html"}));
}

// The declared set turns byte E9 into C3 A9 in name and display, and the address carries the same
// two bytes as %C3%A9. The zero-width space &#8203; vanishes and &nbsp; becomes a plain space.
TEST(ParseIndexPage, DecodesEntitiesAndTheDeclaredCharacterSet) {
    const std::string html =
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">"
        "<dl><dt><a href=\"p/Caf\xE9.html#get(java.util.List)\">get&#8203;(List&lt;?&gt;)</a>"
        "&nbsp;-&nbsp;Method in class p.<a href=\"p/Caf\xE9.html\">Caf\xE9</a></dt></dl>";
    ItemSink sink;
    ParseIndexPage(html, "index-all.html", sink);
    EXPECT_EQ(Describe(sink),
              (std::vector<std::string>{"2 p.Caf\xC3\xA9.get | get(List<?>) - Method in class "
                                        "p.Caf\xC3\xA9 | p/Caf%C3%A9.html#get(java.util.List)"}));
}

// Three entries are dropped for different reasons: the class search-tag-link, a path that climbs
// two levels from index-files/ and so leaves the set, and an address with a scheme.
TEST(ParseIndexPage, LeavesOutTagsSummaryPagesAndLinksOutOfTheSet) {
    const std::string html =
        "<dl><dt><a href=\"../p/A.html#jar\" class=\"search-tag-link\">jar</a> - Search tag in module m</dt>"
        "<dt><a href=\"../../elsewhere/B.html\">B</a> - Class in q</dt>"
        "<dt><a href=\"https://example.org/C.html\">C</a> - Class in q</dt>"
        "<dt><a href=\"../p/D.html\" class=\"type-name-link\">D</a> - Interface in p</dt></dl>";
    ItemSink sink;
    ParseIndexPage(html, "index-files/index-1.html", sink);
    EXPECT_EQ(Describe(sink), (std::vector<std::string>{"0 p.D | D - Interface in p | p/D.html"}));
}

// Search.txt separates fields with '@', so a key holding one could not be read back. The next
// entry is still read.
TEST(ParseIndexPage, NamesThatCannotBeKeysAreCountedNotKept) {
    const std::string html =
        "<dl><dt><a href=\"p/A.html#odd@name()\">odd@name()</a> - Method in class p.A</dt>"
        "<dt><a href=\"p/A.html#ok()\">ok()</a> - Method in class p.<a href=\"p/A.html\">A</a></dt>"
        "</dl>";
    ItemSink sink;
    ParseIndexPage(html, "index-all.html", sink);
    EXPECT_EQ(sink.rejected, 1u);
    ASSERT_EQ(sink.items.size(), 1u);
    EXPECT_EQ(sink.items[0].name, "p.A.ok");
}

TEST(ParseIndexStretch, StretchesCutAnywhereTogetherGiveTheWholePage) {
    const std::string html =
        "<html><head><meta charset=\"ISO-8859-1\"></head><body><dl>\n"
        "<dt><a href=\"../p/A.html\">A</a> - Class in p</dt><dd>The \xE9 A &lt;dt&gt;</dd>\n"
        "<DT><A HREF=\"../p/A.html#m()\">m()</A> - Method in class p.<A HREF=\"../p/A.html\">A</A>\n"
        "<dt><a href=\"../p/package-summary.html\">p</a> - package p</dt></dl></body></html>";
    const std::string page = "index-files/index-1.html";
    ItemSink whole;
    ParseIndexPage(html, page, whole);
    ASSERT_EQ(whole.items.size(), 3u);
    // Built from the whole page, because the charset declaration stands in the head and a later
    // stretch would not contain it.
    const PageText decode(html);
    for (std::size_t cut = 1; cut < html.size(); ++cut) {
        ItemSink parts;
        // The first call gets the whole text but a length of only cut, so it can see past the cut
        // to finish an entry begun before it; the second gets just the rest. Each entry must come
        // out once, even when the cut falls inside a tag.
        ParseIndexStretch(html, true, cut, page, decode, parts);
        ParseIndexStretch(std::string_view(html).substr(cut), false, html.size() - cut, page, decode, parts);
        EXPECT_EQ(Describe(parts), Describe(whole)) << "cut at " << cut;
    }
}

// The quotes around hi do not end the value, keys may stand without quotes, the text "5" becomes
// the number 5, and what follows the closing bracket is ignored.
TEST(ParseSearchIndexScript, ToleratesUnescapedQuotesAndReadsEscapes) {
    const std::string js = "memberSearchIndex = [{\"p\":\"a.b\",\"c\":\"C\",\"l\":\"say \"hi\"(int)\","
                           "\"u\":\"say(int)\"},{\"l\":\"\\u0041\\\\x\",\"k\":\"5\"}, {p: \"q\", l: \"z\"}];"
                           "updateSearchResults();";
    const ParsedScript parsed = ParseSearchIndexScript(js);
    ASSERT_EQ(parsed.entries.size(), 3u);
    EXPECT_EQ(parsed.entries[0].l, "say \"hi\"(int)");
    EXPECT_EQ(parsed.entries[0].u, "say(int)");
    EXPECT_EQ(parsed.entries[1].l, "A\\x");
    EXPECT_EQ(parsed.entries[1].k, 5);
    EXPECT_EQ(parsed.entries[2].p, "q");
    EXPECT_TRUE(ParseSearchIndexScript("garbage without brackets").entries.empty());
}

TEST(AddScriptItems, MakesAddressesAsTheSearchPageDoes) {
    ScriptContext context;
    context.moduleHasFolder = [](std::string_view module) { return module == "m.one"; };
    const ParsedScript packages =
        ParseSearchIndexScript(R"js([{"m":"m.one","l":"a.b"},{"m":"m.two","l":"c"}])js");
    // Must come before the members are added: they name only a package, and its module is learned
    // here. m.one has a folder, so addresses in a.b begin with m.one/; m.two has none, so c starts
    // at the root.
    LearnModules(packages.entries, context);
    const ParsedScript members = ParseSearchIndexScript(
        R"js([{"p":"a.b","c":"Outer.In","l":"run(int)","u":"run(int)"},{"p":"c","c":"D","l":"D()","u":"%3Cinit%3E()"},)js"
        R"js({"p":"<Unnamed>","c":"E","l":"x","k":"2"},{"p":"a.b","c":"F","l":"tag(@Ann String)","k":"6"}])js");
    ItemSink sink;
    // Without u the anchor is made from l, with '@' and space escaped as %40 and %20; an escaped u
    // is kept as it is. A constructor takes its type's name, c.D and not c.D.D.
    AddScriptItems(ScriptKind::Member, members.entries, context, {}, sink);
    AddScriptItems(ScriptKind::Package, packages.entries, context, {}, sink);
    EXPECT_EQ(Describe(sink),
              (std::vector<std::string>{
                  "2 a.b.Outer.In.run | run(int) - Method in a.b.Outer.In | m.one/a/b/Outer.In.html#run(int)",
                  "1 c.D | D() - Constructor for c.D | c/D.html#%3Cinit%3E()",
                  "2 E.x | x - Static variable in E | E.html#x",
                  // '@' separates record fields: the display shows the full-width sign.
                  "2 a.b.F.tag | tag(\xEF\xBC\xA0"
                  "Ann String) - Static method in a.b.F | m.one/a/b/F.html#tag(%40Ann%20String)",
                  "3 a.b | a.b - package a.b | m.one/a/b/package-summary.html",
                  "3 c | c - package c | c/package-summary.html"}));
}

// Parameter types lose their package, and byte:A is read as byte[]. A constructor's anchor matches
// although it says <init> and not Box. No parameters give "()", while a field gives an empty text.
TEST(SignatureFromAnchor, SpellsEveryEraAnchorAlike) {
    EXPECT_EQ(SignatureFromAnchor("put(java.lang.Object,V)", "put"), "(Object, V)");
    EXPECT_EQ(SignatureFromAnchor("put-java.lang.Object-V-", "put"), "(Object, V)");
    EXPECT_EQ(SignatureFromAnchor("join(java.lang.String, java.lang.String)", "join"), "(String, String)");
    EXPECT_EQ(SignatureFromAnchor("write-byte:A-int-", "write"), "(byte[], int)");
    EXPECT_EQ(SignatureFromAnchor("<init>(int[][],java.lang.Object...)", "Box"), "(int[][], Object...)");
    EXPECT_EQ(SignatureFromAnchor("clear--", "clear"), "()");
    EXPECT_EQ(SignatureFromAnchor("MAX_VALUE", "MAX_VALUE"), "");
}

TEST(ResolveHref, FoldsDotsAndRefusesWhatLeavesTheSet) {
    EXPECT_EQ(ResolveHref("index-files/", "../java.base/java/util/Map.Entry.html#getKey()"),
              "java.base/java/util/Map.Entry.html#getKey()");
    EXPECT_EQ(ResolveHref("", "./eu/a/package-summary.html"), "eu/a/package-summary.html");
    // The two steps up use a/b/ up exactly and reach the root, which is still inside the set.
    EXPECT_EQ(ResolveHref("a/b/", "../../c/./D.html?x#y"), "c/D.html?x#y");
    EXPECT_EQ(ResolveHref("", " p/A.html "), "p/A.html");
    // Two steps up from one folder leave the set. The cases after it name no page, start at the
    // root, carry a scheme or end in a folder.
    EXPECT_EQ(ResolveHref("index-files/", "../../A.html"), std::nullopt);
    EXPECT_EQ(ResolveHref("", "#anchor"), std::nullopt);
    EXPECT_EQ(ResolveHref("", "/abs/A.html"), std::nullopt);
    EXPECT_EQ(ResolveHref("", "file:A.html"), std::nullopt);
    EXPECT_EQ(ResolveHref("", "p/"), std::nullopt);
}

// The decoys are a heading inside script text, one in the summary section and one after the detail
// section has closed, so the parser has to skip scripts and notice where the details end. The
// member's address is the type's address plus the anchor.
TEST(ParseClassPage, FindsMembersOfTheDetailSectionsOnly) {
    ItemSink types;
    types.AddType(ItemKind::Type, "p", "Box", {}, "Box - Class in p", "m/p/Box.html");
    const DocItem type = types.items.at(0);
    const std::string html =
        "<script>if (a<b) document.write('<h3>fake</h3>');</script>"
        "<section class=\"method-summary\" id=\"method-summary\"><h3 id=\"s\">summary</h3>"
        "</section><section class=\"method-details\" id=\"method-detail\"><h2>Method Details</h2>"
        "<section class=\"detail\" id=\"get(int)\"><h3>get</h3></section></section>"
        "<nav id=\"navbar-bottom\"><h3 id=\"late\">late</h3></nav>";
    ItemSink sink;
    ParseClassPage(html, type, sink);
    EXPECT_EQ(Describe(sink), (std::vector<std::string>{
                                  "2 p.Box.get | get(int) - Method in class p.Box | m/p/Box.html#get(int)"}));
}

} // namespace
} // namespace quind::build
