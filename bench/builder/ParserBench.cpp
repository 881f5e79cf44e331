// Throughput of the builder's parsers on the JDK 17 API (openjdk-17-doc), beside what reading the
// same bytes costs and what libxml2's HTML parser needs for them: the figures that decided for the
// hand-written scanners.
#include "DocSetReader.h"
#include "IndexPageParser.h"
#include "SearchFileLayout.h"
#include "SearchFileWriter.h"
#include "SearchIndexScript.h"

#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Ends in a slash because file names are appended to it as they are.
const std::string kApi = "/usr/share/doc/openjdk-17-jre-headless/api/";

// A file that cannot be opened gives an empty string, not an error; Have() turns that into a
// skipped benchmark.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Read at the first call and kept for the whole run, so the benchmarks that share the page fetch
// it before their timed loops and no disk access counts as parsing.
const std::string& BigIndexPage() {
    static const std::string html = Slurp(kApi + "index-files/index-7.html");
    return html;
}

const std::string& MemberScript() {
    static const std::string js = Slurp(kApi + "member-search-index.js");
    return js;
}

// SkipWithError only marks the run as failed and does not leave the function, so the caller has to
// return when this is false.
bool Have(benchmark::State& state, const std::string& text) {
    if (text.empty())
        state.SkipWithError("openjdk-17-doc is not installed (bench/builder/run.sh installs it)");
    return !text.empty();
}

// Reading the page the way the builder reads it, for comparison with parsing it.
void BM_ReadIndexPage(benchmark::State& state) {
    quind::build::DiskDocFiles files(kApi);
    std::string text;
    std::string error;
    for (auto _ : state) {
        if (!files.Read("index-files/index-7.html", text, error))
            return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(text.data());
        // The size is known only after the read, so the total grows pass by pass: two passes over
        // a page of 1000 bytes leave 2000.
        state.SetBytesProcessed(state.bytes_processed() + static_cast<std::int64_t>(text.size()));
    }
}
BENCHMARK(BM_ReadIndexPage)->Unit(benchmark::kMillisecond);

void BM_ParseIndexPage(benchmark::State& state) {
    const std::string& html = BigIndexPage();
    if (!Have(state, html))
        return;
    for (auto _ : state) {
        // A new sink for each pass, so items do not pile up from one pass to the next. Its
        // destruction falls inside the timed loop and is part of the figure.
        quind::build::ItemSink sink;
        quind::build::ParseIndexPage(html, "index-files/index-7.html", sink);
        benchmark::DoNotOptimize(sink.items.data());
    }
    // The library divides this total by the measured time: 100 passes over 2,000,000 bytes count
    // as 200,000,000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_ParseIndexPage)->Unit(benchmark::kMillisecond);

void BM_Libxml2HtmlTree(benchmark::State& state) {
    const std::string& html = BigIndexPage();
    if (!Have(state, html))
        return;
    for (auto _ : state) {
        htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "index-7.html", "UTF-8",
                                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        // Freed inside the loop, as the tree would otherwise leak on each pass; the time this
        // takes counts, like the sink's destruction in BM_ParseIndexPage.
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_Libxml2HtmlTree)->Unit(benchmark::kMillisecond);

// libxml2's push parser with SAX callbacks that do nothing: its floor without building a tree.
void BM_Libxml2HtmlSax(benchmark::State& state) {
    const std::string& html = BigIndexPage();
    if (!Have(state, html))
        return;
    // Zeroed first, so the callbacks not set below are null and libxml2 passes over their events.
    htmlSAXHandler sax{};
    sax.startElement = [](void*, const xmlChar*, const xmlChar**) {};
    sax.characters = [](void*, const xmlChar*, int) {};
    for (auto _ : state) {
        // A push context serves one document, so each pass makes its own. It starts with no input:
        // the null chunk of length 0 leaves all the bytes to htmlParseChunk.
        htmlParserCtxtPtr ctxt =
            htmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, "index-7.html", XML_CHAR_ENCODING_UTF8);
        htmlCtxtUseOptions(ctxt, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        // The whole page goes in as one chunk, and the final 1 tells the parser that the document
        // ends there.
        htmlParseChunk(ctxt, html.data(), static_cast<int>(html.size()), 1);
        htmlFreeParserCtxt(ctxt);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_Libxml2HtmlSax)->Unit(benchmark::kMillisecond);

void BM_ParseSearchIndexScript(benchmark::State& state) {
    const std::string& js = MemberScript();
    if (!Have(state, js))
        return;
    for (auto _ : state) {
        quind::build::ParsedScript parsed = quind::build::ParseSearchIndexScript(js);
        benchmark::DoNotOptimize(parsed.entries.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * js.size()));
}
BENCHMARK(BM_ParseSearchIndexScript)->Unit(benchmark::kMillisecond);

// The whole JDK 17 API's items, its pages read once.
const quind::build::DocSetContents* Jdk17Items() {
    // Both statics last for the whole run. The initializer of the second fills the first, once, so
    // the two benchmarks below share one read; a failed read is remembered too and gives null on
    // later calls without another try.
    static quind::build::DocSetContents contents;
    static const bool read = [] {
        quind::build::DiskDocFiles files(kApi);
        std::string error;
        return quind::build::ReadDocSet(files, contents, error);
    }();
    return read ? &contents : nullptr;
}

// Keys, sort and offsets.
void BM_PlanLayout(benchmark::State& state) {
    const quind::build::DocSetContents* items = Jdk17Items();
    if (items == nullptr) {
        state.SkipWithError("openjdk-17-doc is not installed (bench/builder/run.sh installs it)");
        return;
    }
    const quind::build::DocSetContents& contents = *items;
    for (auto _ : state) {
        // Planned from nothing in each pass, while the items stay the same const list, so the
        // passes do equal work.
        quind::build::SearchFileLayout layout;
        std::string error;
        benchmark::DoNotOptimize(layout.Plan(contents.items, 0, error));
    }
}
BENCHMARK(BM_PlanLayout)->Unit(benchmark::kMillisecond);

// Writing the planned file into a temporary folder, flushed to disk and renamed as a build does.
void BM_WriteSearchFile(benchmark::State& state) {
    const quind::build::DocSetContents* items = Jdk17Items();
    if (items == nullptr) {
        state.SkipWithError("openjdk-17-doc is not installed (bench/builder/run.sh installs it)");
        return;
    }
    quind::build::SearchFileLayout layout;
    std::string error;
    // Planned once, ahead of the loop, so that only the writing is timed.
    layout.Plan(items->items, 0, error);
    std::string dir = std::filesystem::temp_directory_path() / "quind-write-bench-XXXXXX";
    // mkdtemp overwrites the six X's in the string's own buffer, so dir holds the real name
    // afterwards. They must be the last characters, which is why the slash is added only after
    // this call.
    if (::mkdtemp(dir.data()) == nullptr)
        return state.SkipWithError("no temporary folder");
    dir += "/";
    quind::build::SearchFileWriter writer;
    for (auto _ : state)
        benchmark::DoNotOptimize(writer.Write(dir, layout, error));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * layout.fileSize()));
    // After the loop, so clearing the folder is not part of the measured time.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteSearchFile)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main(), which runs the functions that the BENCHMARK lines registered during static
// initialization.
BENCHMARK_MAIN();
