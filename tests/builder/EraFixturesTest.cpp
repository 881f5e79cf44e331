// Each era's shape of Javadoc output, built with the real program and read back with the index
// library as the viewer reads it.
#include "BuilderTestSupport.h"

#include "DocSet.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

namespace quind::build::test {
namespace {

using Hits = std::vector<std::pair<std::string, std::string>>;

// One word to look up and the hits it must give. The whole list is compared, so a missing, extra
// or reordered hit fails, and empty hits state that the word must find nothing.
struct Lookup {
    std::string word;
    Hits hits;
};

// One fixture folder with its lookups. The build runs once per case, and the lookups share the
// loaded index.
struct EraCase {
    std::string fixture;
    std::vector<Lookup> lookups;
};

// GoogleTest finds this overload through the argument's namespace and uses it when it prints the
// parameter; without it the struct would be shown as raw bytes.
void PrintTo(const EraCase& c, std::ostream* os) {
    *os << c.fixture;
}

class EraFixture : public testing::TestWithParam<EraCase> {};

// Follows one fixture through the whole chain: copy, build, load, look up, then check the raw
// bytes. The ASSERT steps stop the test where going on would make no sense, such as looking up
// words in an index that did not load; the EXPECT steps let the later checks still report.
TEST_P(EraFixture, BuildsAnIndexThatFindsEveryFormOfEachName) {
    const TempDir temp;
    // Search.txt is written into the documentation folder itself, so the build works on a copy and
    // the fixture stays unchanged.
    const std::string dir = CopyFixture(GetParam().fixture, temp);
    const ProgramRun run = RunBuildQuind({dir});
    ASSERT_EQ(run.status, 0) << run.err;
    // An exit status of 0 is not enough: anything on the error stream also fails the case.
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_NE(run.out.find("names indexed"), std::string::npos) << run.out;

    // Declared after temp, so it closes the search file before the folder is removed.
    const LoadedIndex index(dir);
    ASSERT_TRUE(index.loaded()) << testing::PrintToString(index.messages());
    // A wrong lookup does not end the loop, so one run reports each failing word of the fixture by
    // name.
    for (const Lookup& lookup : GetParam().lookups)
        EXPECT_EQ(index.Hits(lookup.word), lookup.hits) << "word " << lookup.word;

    const std::string bytes = ReadAll(dir + "Search.txt");
    const std::vector<Record> records = ReadRecords(bytes);
    // An empty list would let the address check and the loop below pass without testing anything.
    ASSERT_FALSE(records.empty());
    // Covers every record, not just the words looked up above: each url, with percent escapes
    // undone, must name a file in dir and, if it has an anchor, an id or name on that page.
    EXPECT_EQ(BrokenAddresses(dir, records), std::vector<std::string>{});
    for (const Record& r : records) {
        EXPECT_FALSE(r.first.empty());
        EXPECT_EQ(r.first.find('@'), std::string::npos);
        EXPECT_FALSE(r.display.empty());
    }
    // The viewer takes the index for current right after the build.
    EXPECT_EQ(std::atoll(bytes.c_str()), IndexPageStamp(dir).value_or(0));
    // The number that opens Search.txt was compared with the stamp of the index pages just above,
    // where a missing stamp counts as 0; here the library's own check has to agree.
    EXPECT_TRUE(IsSearchFileCurrent(dir));
}

// Shared by the lookups of Box and org.geo.Box, since the short and the full name must give the
// same list. The constructor is found under its type's name and comes after the type. Its anchor
// is percent-encoded: %3Cinit%3E(T,int%5B%5D) stands for <init>(T,int[]).
const Hits kBox{{"Box<T> - Class in org.geo", "geo.core/org/geo/Box.html"},
                {"Box(T, int[]) - Constructor for class org.geo.Box",
                 "geo.core/org/geo/Box.html#%3Cinit%3E(T,int%5B%5D)"}};

// The tables pin how anchors differ by era: a method is reached as resize(int,%20int) in
// jdk6-frames, addObject-com.dd.plist.NSObject- in jdk8 and put(T,int) in jdk17. A word may be a
// short name, a tail such as Lid.open or a full name, and widget.resize and ORG.KIT show that case
// does not matter. An inner type is found by its last part, as Part finds Widget.Part, but kit
// does not find org.kit. The wording varies too: jdk17 expects a static put(Box<?>), noindex17 a
// plain put(Box).
INSTANTIATE_TEST_SUITE_P(
    Eras, EraFixture,
    testing::Values(
        EraCase{
            "jdk1.1",
            {{"Circle",
              {{"Circle - Class in demo.shapes", "demo.shapes.Circle.html#_top_"},
               {"Circle(double) - Constructor for class demo.shapes.Circle",
                "demo.shapes.Circle.html#Circle(double)"}}},
             {"area", {{"area() - Method in class demo.shapes.Circle", "demo.shapes.Circle.html#area()"}}},
             {"demo.shapes.Circle.radius",
              {{"radius - Variable in class demo.shapes.Circle", "demo.shapes.Circle.html#radius"}}},
             {"Drawable", {{"Drawable - Interface in demo.shapes", "demo.shapes.Drawable.html#_top_"}}},
             {"ShapeException",
              {{"ShapeException - Exception in demo.shapes", "demo.shapes.ShapeException.html#_top_"},
               {"ShapeException(String) - Constructor for class demo.shapes.ShapeException",
                "demo.shapes.ShapeException.html#ShapeException(java.lang.String)"}}},
             // A Latin-1 page without a declared character set.
             {"sch\xC3\xB6n",
              {{"sch\xC3\xB6n() - Static method in class demo.shapes.Circle",
                "demo.shapes.Circle.html#sch%C3%B6n()"}}},
             {"demo.shapes", {{"demo.shapes - package demo.shapes", "Package-demo.shapes.html"}}}}},
        EraCase{"jdk6-frames",
                {{"Widget",
                  {{"Widget - Class in org.kit", "org/kit/Widget.html"},
                   {"Widget(int, int) - Constructor for class org.kit.Widget",
                    "org/kit/Widget.html#Widget(int,%20int)"}}},
                 {"widget.resize",
                  {{"resize(Dimension) - Method in class org.kit.Widget",
                    "org/kit/Widget.html#resize(java.awt.Dimension)"},
                   {"resize(int, int) - Method in class org.kit.Widget",
                    "org/kit/Widget.html#resize(int,%20int)"}}},
                 {"MAX_SIZE",
                  {{"MAX_SIZE - Static variable in class org.kit.Widget", "org/kit/Widget.html#MAX_SIZE"}}},
                 {"Part", {{"Widget.Part - Class in org.kit", "org/kit/Widget.Part.html"}}},
                 {"Widget.Part.weight",
                  {{"weight() - Method in class org.kit.Widget.Part", "org/kit/Widget.Part.html#weight()"}}},
                 {"org.kit.Listener.changed",
                  {{"changed(Widget) - Method in interface org.kit.Listener",
                    "org/kit/Listener.html#changed(org.kit.Widget)"}}},
                 {"ORG.KIT", {{"org.kit - package org.kit", "org/kit/package-summary.html"}}},
                 {"kit", {}}}},
        EraCase{
            "jdk8",
            {{"NSSet",
              {{"NSSet - Class in com.dd.plist", "com/dd/plist/NSSet.html"},
               {"NSSet(NSObject...) - Constructor for class com.dd.plist.NSSet",
                "com/dd/plist/NSSet.html#NSSet-com.dd.plist.NSObject...-"}}},
             {"addObject",
              {{"addObject(NSObject) - Method in class com.dd.plist.NSSet",
                "com/dd/plist/NSSet.html#addObject-com.dd.plist.NSObject-"}}},
             {"Entry",
              {{"NSDictionary.Entry - Interface in com.dd.plist", "com/dd/plist/NSDictionary.Entry.html"}}},
             {"NSDictionary.Entry.getKey",
              {{"getKey() - Method in interface com.dd.plist.NSDictionary.Entry",
                "com/dd/plist/NSDictionary.Entry.html#getKey--"}}},
             {"BINARY",
              {{"BINARY - Enum constant in enum com.dd.plist.Format", "com/dd/plist/Format.html#BINARY"}}},
             {"com.dd.plist",
              {{"com.dd.plist - package com.dd.plist", "com/dd/plist/package-summary.html"}}}}},
        EraCase{"jdk11",
                {{"Suite",
                  {{"Suite - Class in org.junit.runners", "org/junit/runners/Suite.html"},
                   {"Suite(Class<?>, List<Runner>) - Constructor for class org.junit.runners.Suite",
                    "org/junit/runners/Suite.html#%3Cinit%3E(java.lang.Class,java.util.List)"}}},
                 {"DEFAULT",
                  {{"DEFAULT - org.junit.runners.MethodSorters",
                    "org/junit/runners/MethodSorters.html#DEFAULT"}}},
                 {"SuiteClasses",
                  {{"Suite.SuiteClasses - Annotation Type in org.junit.runners",
                    "org/junit/runners/Suite.SuiteClasses.html"}}},
                 // Only the search scripts know these two; a script entry without a page is left out.
                 {"getChildren",
                  {{"getChildren() - Method in org.junit.runners.Suite",
                    "org/junit/runners/Suite.html#getChildren()"}}},
                 {"Suite.SuiteClasses.value",
                  {{"value() - Method in org.junit.runners.Suite.SuiteClasses",
                    "org/junit/runners/Suite.SuiteClasses.html#value()"}}},
                 {"vanished", {}}}},
        EraCase{
            "jdk17",
            {{"Box", kBox},
             {"org.geo.Box", kBox},
             {"put",
              {{"put(Box<?>) - Static method in class org.geo.shape.Point",
                "geo.core/org/geo/shape/Point.html#put(org.geo.Box)"},
               {"put(T) - Method in class org.geo.Box", "geo.core/org/geo/Box.html#put(T)"},
               {"put(T, int) - Method in class org.geo.Box", "geo.core/org/geo/Box.html#put(T,int)"}}},
             {"Lid", {{"Box.Lid - Record Class in org.geo", "geo.core/org/geo/Box.Lid.html"}}},
             {"Lid.open", {{"open() - Method in org.geo.Box.Lid", "geo.core/org/geo/Box.Lid.html#open()"}}},
             {"ORIGIN",
              {{"ORIGIN - Field in org.geo.shape.Point", "geo.core/org/geo/shape/Point.html#ORIGIN"}}},
             {"geo.core", {{"geo.core - module geo.core", "geo.core/module-summary.html"}}},
             {"org.geo.shape",
              {{"org.geo.shape - package org.geo.shape", "geo.core/org/geo/shape/package-summary.html"}}},
             {"coordinate", {}}}},
        EraCase{
            "noindex8",
            {{"NSSet",
              {{"NSSet - Class in com.dd.plist", "com/dd/plist/NSSet.html"},
               {"NSSet(NSObject...) - Constructor for class com.dd.plist.NSSet",
                "com/dd/plist/NSSet.html#NSSet-com.dd.plist.NSObject...-"}}},
             {"toArray",
              {{"toArray(byte[]) - Method in class com.dd.plist.NSSet",
                "com/dd/plist/NSSet.html#toArray-byte:A-"}}},
             {"XML", {{"XML - Enum constant in enum com.dd.plist.Format", "com/dd/plist/Format.html#XML"}}},
             {"INDENT",
              {{"INDENT - Variable in class com.dd.plist.NSObject", "com/dd/plist/NSObject.html#INDENT"}}},
             {"Entry.getKey",
              {{"getKey() - Method in interface com.dd.plist.NSDictionary.Entry",
                "com/dd/plist/NSDictionary.Entry.html#getKey--"}}}}},
        EraCase{"noindex17",
                {{"Box",
                  {{"Box - Class in org.geo", "geo.core/org/geo/Box.html"},
                   {"Box(T, int[]) - Constructor for class org.geo.Box",
                    "geo.core/org/geo/Box.html#%3Cinit%3E(T,int[])"}}},
                 {"put",
                  {{"put(Box) - Method in class org.geo.shape.Point",
                    "geo.core/org/geo/shape/Point.html#put(org.geo.Box)"},
                   {"put(T) - Method in class org.geo.Box", "geo.core/org/geo/Box.html#put(T)"},
                   {"put(T, int) - Method in class org.geo.Box", "geo.core/org/geo/Box.html#put(T,int)"}}},
                 {"Box.Lid.hinge",
                  {{"hinge() - Method in class org.geo.Box.Lid", "geo.core/org/geo/Box.Lid.html#hinge()"}}},
                 {"org.geo", {{"org.geo - package org.geo", "geo.core/org/geo/package-summary.html"}}},
                 {"geo.core", {{"geo.core - module geo.core", "geo.core/module-summary.html"}}}}}),
    [](const testing::TestParamInfo<EraCase>& info) {
        // GoogleTest accepts just letters, digits and underscores in a parameterized test's name,
        // so jdk1.1 becomes jdk1_1 and jdk6-frames becomes jdk6_frames. Two fixtures that differ
        // only in such characters would get the same name, which GoogleTest refuses.
        std::string name = info.param.fixture;
        // isalnum is undefined for negative values other than EOF, and char may be signed, hence
        // the cast.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
} // namespace quind::build::test
