// The order, bounds and bytes of the written file, on items made here.
#include "SearchFileLayout.h"
#include "BuilderTestSupport.h"
#include "SearchFileWriter.h"

#include "SearchFile.h"

#include <gtest/gtest.h>

namespace quind::build::test {
namespace {

// Keeps the texts of the items the tests make.
TextArena& Texts() {
    // Built on first use and kept until the program ends, so stored texts outlast the items the
    // tests make.
    static TextArena texts;
    return texts;
}

// QUALIFIER is the length of the leading part that has no key of its own, without the dot after
// it: 1 for "p.Box.widget" leaves "Box.widget" and "widget" as shorter keys. A package or module
// passes its whole length and gets one key, and 0 means there is no qualifier.
DocItem Item(ItemKind kind, std::string_view name, std::uint32_t qualifier, std::string_view display,
             std::string_view url) {
    DocItem item;
    item.kind = kind;
    item.name = Texts().Store({name});
    item.qualifierLength = qualifier;
    item.display = Texts().Store({display});
    item.url = Texts().Store({url});
    return item;
}

// Joins the parts in file order: header, table, records. Table lines are counted by entry and
// records by item, since one item can have several keys. Plan must have succeeded first.
std::string Bytes(const SearchFileLayout& layout) {
    std::string out = layout.Header();
    for (std::size_t i = 0; i < layout.entryCount(); ++i)
        layout.AppendTableLine(i, out);
    for (std::size_t i = 0; i < layout.itemCount(); ++i)
        layout.AppendRecord(i, out);
    return out;
}

// Seven items in an order that differs from the expected one, so the tests see the sorting at
// work. Their keys number 1 + 3 + 2 + 1 + 2 + 1 + 3 = 13.
std::vector<DocItem> SampleItems() {
    return {
        Item(ItemKind::Package, "widget", 6, "widget - package widget", "widget/package-summary.html"),
        Item(ItemKind::Member, "p.Box.widget", 1, "widget() - Method in class p.Box", "p/Box.html#widget()"),
        Item(ItemKind::Constructor, "p.Widget", 1, "Widget() - Constructor for class p.Widget",
             "p/Widget.html#%3Cinit%3E()"),
        Item(ItemKind::Module, "WIDGET", 6, "WIDGET - module WIDGET", "WIDGET/module-summary.html"),
        Item(ItemKind::Type, "p.Widget", 1, "Widget - Class in p", "p/Widget.html"),
        Item(ItemKind::Type, "_x", 0, "_x - Class in the unnamed package", "_x.html"),
        Item(ItemKind::Type, "q.Map.Entry", 1, "Map.Entry - Interface in q", "q/Map.Entry.html")};
}

TEST(SearchFileLayout, EqualKeysListTypesThenConstructorsMembersPackagesModules) {
    SearchFileLayout layout;
    std::string error;
    ASSERT_TRUE(layout.Plan(SampleItems(), 42, error)) << error;
    std::vector<std::string> widgets;
    // Keeps the simple key in its three spellings. Qualified keys such as "p.Widget" would list
    // the same item a second time.
    for (const Record& r : ReadRecords(Bytes(layout)))
        if (r.key == "widget" || r.key == "Widget" || r.key == "WIDGET")
            widgets.push_back(r.display);
    EXPECT_EQ(widgets,
              (std::vector<std::string>{"Widget - Class in p", "Widget() - Constructor for class p.Widget",
                                        "widget() - Method in class p.Box", "widget - package widget",
                                        "WIDGET - module WIDGET"}));
}

TEST(SearchFileLayout, GivesEachNameItsSimpleNestedAndQualifiedKeys) {
    SearchFileLayout layout;
    std::string error;
    ASSERT_TRUE(layout.Plan(SampleItems(), 42, error)) << error;
    std::vector<std::string> keys;
    for (const Record& r : ReadRecords(Bytes(layout)))
        keys.push_back(r.key);
    // The order ignores case by comparing lower-case letters: '_' is 95 and 'b' is 98, so "_x"
    // comes before "Box.widget", while against an upper-case 'B' (66) it would come after.
    EXPECT_EQ(keys, (std::vector<std::string>{"_x", "Box.widget", "Entry", "Map.Entry", "p.Box.widget",
                                              "p.Widget", "p.Widget", "q.Map.Entry", "Widget", "Widget",
                                              "widget", "widget", "WIDGET"}));
}

TEST(SearchFileLayout, HeaderIsThirtyTwoBytesAndRecordsEndWithCrLf) {
    SearchFileLayout layout;
    std::string error;
    ASSERT_TRUE(layout.Plan(SampleItems(), 1700000000, error));
    const std::string header = layout.Header();
    ASSERT_EQ(header.size(), 32u);
    const std::string fields = "1700000000@13@" + std::to_string(layout.tableSize());
    EXPECT_EQ(header.substr(0, fields.size()), fields);
    // Padding runs from the last field up to the newline at index 31, so a reader can take the
    // header as one fixed block.
    EXPECT_EQ(header.find_first_not_of(' ', fields.size()), 31u);
    EXPECT_EQ(header[31], '\n');
    const std::string bytes = Bytes(layout);
    EXPECT_EQ(bytes.size(), layout.fileSize());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(SearchFileLayout, CutsLongDisplaysToFitARecordWithoutSplittingACharacter) {
    std::string display;
    // Ends at exactly 2100 bytes, 1050 characters of two bytes each.
    while (display.size() < 2100)
        display += "\xC3\xA9"; // é
    SearchFileLayout layout;
    std::string error;
    ASSERT_TRUE(layout.Plan({Item(ItemKind::Type, "p.Long", 1, display, "p/Long.html")}, 0, error));
    const std::vector<Record> records = ReadRecords(Bytes(layout));
    // One item, but two keys: "Long" and "p.Long".
    ASSERT_EQ(records.size(), 2u);
    const std::size_t recordLength =
        records[0].first.size() + records[0].display.size() + records[0].url.size() + 4;
    EXPECT_LE(recordLength, static_cast<std::size_t>(kMaxRecordSize));
    // A cut at a whole character leaves at most one byte unused, so the length is the maximum or
    // one less. A shorter record would mean that too much text was dropped.
    EXPECT_GT(recordLength, static_cast<std::size_t>(kMaxRecordSize) - 2);
    EXPECT_EQ(records[0].display.size() % 2, 0u);
}

TEST(SearchFileLayout, RefusesATableOverEightMebibytes) {
    std::vector<DocItem> items;
    const std::string package(60, 'p');
    // Each item has three keys (member, type and member, full name), so 70000 items make 210000
    // table entries.
    for (int i = 0; i < 70000; ++i) {
        const std::string type = "Type" + std::to_string(i);
        items.push_back(Item(ItemKind::Member, package + "." + type + ".member", 60, "m",
                             package + "/" + type + ".html#m"));
    }
    SearchFileLayout layout;
    std::string error;
    EXPECT_FALSE(layout.Plan(items, 0, error));
    // The size stays readable after a refusal, and the message names the limit in bytes: 8 * 1024
    // * 1024 = 8388608.
    EXPECT_GT(layout.tableSize(), static_cast<std::uint64_t>(kMaxTableSize));
    EXPECT_NE(error.find("8388608"), std::string::npos) << error;
}

TEST(SearchFileLayout, NothingToIndexIsRefused) {
    SearchFileLayout layout;
    std::string error;
    // An empty list must fail with a message, not give a file with a header alone.
    EXPECT_FALSE(layout.Plan({}, 0, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace quind::build::test
