/*
 * Collects the types, members, packages and modules of one Javadoc set into a single list without
 * repeats. The reader first learns the modules and packages, then queues the HTML index pages as
 * parallel jobs, and falls back to class lists and type pages when there is neither an index nor a
 * search script. Search scripts then add what the pages lacked, and listed packages and modules
 * come last. Each job writes to its own slot, and the slots are merged on the calling thread once
 * the jobs have ended, so each later stage can compare against everything found before it.
 */
#include "DocSetReader.h"

#include "ClassPages.h"
#include "HtmlScan.h"
#include "IndexPageParser.h"
#include "PageText.h"
#include "SearchIndexScript.h"
#include "UrlPath.h"

#include <algorithm>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace quind::build {

namespace {

// Runs each job on a few threads, the largest first so that no big page is left for last; the
// first failure is kept and the rest are skipped. Each thread lends its jobs one reusable buffer.
class JobRunner final {
public:
    using Job = std::function<bool(std::string& buffer, std::string& error)>;

    void Add(Job job, std::uint64_t weight) { jobs_.push_back({weight, std::move(job)}); }

    // Blocks until all threads are done and empties the queue, so the same runner serves several
    // rounds. Jobs must not call Add, as the threads read jobs_ without a lock.
    bool Run(std::string& error) {
        std::stable_sort(jobs_.begin(), jobs_.end(),
                         [](const Weighted& a, const Weighted& b) { return a.weight > b.weight; });
        std::atomic<std::size_t> next{0};
        std::atomic<bool> failed{false};
        std::mutex lock;
        auto work = [&] {
            std::string buffer;
            while (!failed) {
                // The atomic increment hands each index to exactly one thread. Indexes past the
                // end just tell a thread to stop.
                const std::size_t i = next++;
                if (i >= jobs_.size())
                    return;
                std::string message;
                if (!jobs_[i].job(buffer, message)) {
                    const std::lock_guard<std::mutex> guard(lock);
                    // Only the thread that turns the flag from false to true writes ERROR, so
                    // later failures cannot overwrite the first message. Jobs already running
                    // still finish.
                    if (!failed.exchange(true))
                        error = message;
                }
            }
        };
        // Few threads: every one holds a whole page in memory.
        const std::size_t count =
            std::min<std::size_t>({jobs_.size(), std::max(1u, std::thread::hardware_concurrency()), 6});
        // The calling thread is one of the workers, hence the loop from 1: 3 jobs on 8 cores give
        // two new threads, and an empty queue gives none.
        std::vector<std::thread> threads;
        for (std::size_t i = 1; i < count; ++i)
            threads.emplace_back(work);
        work();
        for (std::thread& t : threads)
            t.join();
        jobs_.clear();
        return !failed;
    }

private:
    struct Weighted {
        std::uint64_t weight;
        Job job;
    };
    std::vector<Weighted> jobs_;
};

// The views are compared by their text, not by where they point. qualifierLength plays no part.
bool SameItem(const DocItem& a, const DocItem& b) {
    return a.kind == b.kind && a.name == b.name && a.display == b.display && a.url == b.url;
}

// "java.util" in "java.base" gives "java.base/java/util/package-summary.html" when modules have
// folders, else "java/util/package-summary.html".
std::string PackagePage(std::string_view package, std::string_view module, bool moduleFolders) {
    std::string path = moduleFolders && !module.empty() ? std::string(module) + "/" : std::string();
    for (const char c : package)
        path += c == '.' ? '/' : c;
    return path + "/package-summary.html";
}

// Good for one Run, since Finish moves the results out. While jobs run they share pagesRead_,
// which is atomic, and the folder cache, which has a lock; the other members are changed only
// between rounds.
class Reader final {
public:
    Reader(DocFiles& files, DocSetContents& contents) : files_(files), contents_(contents) {}

    bool Run(std::string& error) {
        // This comes first because the class list parsing, the module folders and the listed
        // packages all draw on what it learns.
        if (!ReadElementList(error))
            return false;
        const bool oldest = files_.IsFile("AllNames.html");
        std::vector<std::string> indexPages;
        if (files_.IsFile("index-all.html"))
            indexPages.push_back("index-all.html");
        std::vector<std::string> split;
        // A set without this folder gives no names and goes on; only a folder that cannot be read
        // ends the run.
        if (!files_.List("index-files", split, error))
            return false;
        for (const std::string& name : split)
            if (name.starts_with("index-") && name.ends_with(".html"))
                indexPages.push_back("index-files/" + name);
        if (oldest)
            indexPages.push_back("AllNames.html");

        // This only queues the pages. Nothing is read until RunJobs, which also takes the class
        // pages that AddOldestPackages queues.
        for (const std::string& page : indexPages)
            AddPage(page,
                    [page](std::string_view html, ItemSink& sink) { ParseIndexPage(html, page, sink); });
        if (oldest && !AddOldestPackages(error))
            return false;
        const bool anyScript = HasScripts();
        if (!RunJobs(error))
            return false;
        looksLikeJavadoc_ = looksLikeJavadoc_ || !indexPages.empty() || anyScript;

        // Either source is enough to skip the slow way through the type pages. With scripts but no
        // index pages, the scripts supply nearly everything, as there is little for them to be
        // compared with.
        if (indexPages.empty() && !anyScript) {
            if (!ReadWithoutIndex(error))
                return false;
        }
        if (!looksLikeJavadoc_) {
            error = "this folder holds no Javadoc output (no index-all.html, index-files/, search index, "
                    "AllNames.html, class list or package list)";
            return false;
        }
        // The scripts must wait until the pages' items are in found_, or they would add entries
        // the pages already gave.
        if (anyScript && !AddScriptGaps(error))
            return false;
        AddListedPackages();
        Finish();
        return true;
    }

private:
    using Parse = std::function<void(std::string_view html, ItemSink& sink)>;

    // The slot is taken here and not when the job starts, which ties the order of the results to
    // the order of the calls. The file size is the weight, so big pages start first.
    void AddPage(const std::string& page, Parse parse) {
        runner_.Add(
            [this, page, parse = std::move(parse), &sink = NewSlot()](std::string& html,
                                                                      std::string& message) {
                if (!files_.Read(page, html, message))
                    return false;
                parse(html, sink);
                ++pagesRead_;
                return true;
            },
            files_.Size(page));
    }

    // A large index page (the largest has megabytes of entries) is read and parsed in stretches
    // at once, each with a little of the next for its last entry.
    static constexpr std::uint64_t kStretch = 1 << 20;

    void AddIndexPage(const std::string& page) {
        const std::uint64_t size = files_.Size(page);
        for (std::uint64_t from = 0; from == 0 || from < size; from += kStretch) {
            runner_.Add(
                [this, page, from, size, &sink = NewSlot()](std::string& text, std::string& message) {
                    std::string head;
                    if (from > 0 && !files_.ReadRange(page, 0, 4096, head, message))
                        return false;
                    const std::size_t end = static_cast<std::size_t>(std::min(kStretch, size - from));
                    for (std::size_t overlap = 64 * 1024;; overlap *= 4) {
                        if (!files_.ReadRange(page, from, end + overlap, text, message))
                            return false;
                        // Enough when the next stretch's first entry has begun, or the page ends.
                        if (text.size() < end + overlap ||
                            FirstEntryStart(text, end) != std::string_view::npos)
                            break;
                    }
                    const PageText decode(from == 0 ? std::string_view(text) : std::string_view(head));
                    ParseIndexStretch(text, from == 0, end, page, decode, sink);
                    if (from == 0)
                        ++pagesRead_;
                    return true;
                },
                std::min(kStretch, size - std::min(size, from)));
            if (size == 0)
                break;
        }
    }

    // Each page's items get a place of their own, taken over in the order the pages were added:
    // the same set gives the same items in the same order however the threads ran.
    ItemSink& NewSlot() { return slots_.emplace_back(); }

    // Slots are merged and cleared even after a failure, so none is left for the next round. This
    // must follow Run, as the jobs hold references into slots_.
    bool RunJobs(std::string& error) {
        const bool ok = runner_.Run(error);
        for (ItemSink& slot : slots_)
            found_.Absorb(std::move(slot));
        slots_.clear();
        return ok;
    }

    bool ReadElementList(std::string& error) {
        // The first of the two names that exists is used and the other is not read.
        for (const char* name : {"element-list", "package-list"}) {
            if (!files_.IsFile(name))
                continue;
            std::string text;
            if (!files_.Read(name, text, error))
                return false;
            ++pagesRead_;
            elements_ = ParseElementList(text);
            looksLikeJavadoc_ = true;
            break;
        }
        // A module named in the list need not have a folder of its own, so the disk decides which
        // form its page paths take.
        for (const std::string& module : elements_.modules)
            if (files_.IsFolder(module))
                moduleFolders_.insert(module);
        modules_.insert(elements_.modules.begin(), elements_.modules.end());
        return true;
    }

    // 1.1: packages.html names the packages, each Package-NAME.html its classes.
    bool AddOldestPackages(std::string& error) {
        std::string html;
        if (!files_.IsFile("packages.html"))
            return true;
        if (!files_.Read("packages.html", html, error))
            return false;
        ++pagesRead_;
        std::size_t pos = 0;
        while ((pos = FindIgnoreCase(html, "href=", pos)) != std::string::npos) {
            // Skips an opening quote or blank; the value then runs to the next quote, blank or
            // '>'. If either search finds nothing, the loop ends, since POS could not move on.
            const std::size_t start = html.find_first_not_of("\"' ", pos + 5);
            const std::size_t end = html.find_first_of("\"' >", start);
            pos = end;
            if (start == std::string::npos || end == std::string::npos)
                break;
            const std::string page = html.substr(start, end - start);
            if (!page.starts_with("Package-") || !page.ends_with(".html") || !files_.IsFile(page))
                continue;
            // The prefix has 8 characters and the ending 5, together 13: "Package-java.util.html"
            // has 22, which leaves the 9 of "java.util".
            const std::string package = page.substr(8, page.size() - 13);
            // Writing straight to found_ is possible because no job is running yet. It also puts
            // the packages ahead of all items from the queued pages.
            found_.AddWhole(ItemKind::Package, package, package + " - package " + package, page);
            AddPage(page, [this, page, package](std::string_view text, ItemSink& out) {
                ParseClassList(text, page, package, modules_, out);
            });
        }
        return true;
    }

    static constexpr std::array<std::pair<const char*, ScriptKind>, 4> kScripts{
        {{"module-search-index.js", ScriptKind::Module},
         {"package-search-index.js", ScriptKind::Package},
         {"type-search-index.js", ScriptKind::Type},
         {"member-search-index.js", ScriptKind::Member}}};

    bool HasScripts() {
        return std::any_of(kScripts.begin(), kScripts.end(),
                           [this](const auto& s) { return files_.IsFile(s.first); });
    }

    // The search scripts fill the gaps of the HTML index: what it lacks, with a page that exists.
    // They are read once the pages are in, one at a time, so that their texts never add up.
    bool AddScriptGaps(std::string& error) {
        ScriptContext context;
        context.moduleHasFolder = [this](std::string_view module) { return ModuleHasFolder(module); };
        // What the pages hold, as sorted hashes: a lookup per script entry must be cheap. A hash that
        // two items share can only make a script's item be taken for known, never a wrong address.
        const std::hash<std::string_view> hash;
        // The kind is mixed in so that a package and a type of the same name do not hide each
        // other.
        auto nameHash = [&hash](ItemKind kind, std::string_view name) {
            return hash(name) * 31 + static_cast<std::size_t>(kind);
        };
        std::vector<std::size_t> urls;
        std::vector<std::size_t> wholeNames;
        urls.reserve(found_.items.size());
        std::string scratch;
        for (const DocItem& item : found_.items) {
            // Hashing the decoded form lets an address match whether or not its characters were
            // percent-encoded.
            urls.push_back(hash(DecodedUrl(item.url, scratch)));
            // Overloads share one name, and a constructor has the name of its type, so for these a
            // known name proves nothing and only the address counts.
            if (item.kind != ItemKind::Member && item.kind != ItemKind::Constructor)
                wholeNames.push_back(nameHash(item.kind, item.name));
        }
        std::sort(urls.begin(), urls.end());
        std::sort(wholeNames.begin(), wholeNames.end());
        // The jobs call this from several threads at once. That works because both vectors are
        // complete and sorted by now and are only read.
        const KnownItem known = [&](std::string_view url, ItemKind kind, std::string_view name) {
            return std::binary_search(urls.begin(), urls.end(), hash(url)) ||
                   (kind != ItemKind::Member &&
                    std::binary_search(wholeNames.begin(), wholeNames.end(), nameHash(kind, name)));
        };
        ItemSink sink;
        std::string js;
        // The order of kScripts matters: the package script comes before those of types and
        // members, so what LearnModules puts in the context is there for them.
        for (const auto& [file, kind] : kScripts) {
            if (!files_.IsFile(file))
                continue;
            if (!files_.Read(file, js, error))
                return false;
            ++pagesRead_;
            const ParsedScript script = ParseSearchIndexScript(js);
            // The context can be changed here because no job is running; the jobs of this script
            // are queued further down.
            if (kind == ScriptKind::Package)
                LearnModules(script.entries, context);
            // The members' script is large: its entries are turned into items in parts at once.
            constexpr std::size_t kPart = 8192;
            const std::vector<ScriptEntry>& entries = script.entries;
            // With 20000 entries this makes three jobs of 8192, 8192 and 3616. Each has its own
            // slot, so the entries keep their order after the merge.
            for (std::size_t from = 0; from < entries.size(); from += kPart) {
                const std::span<const ScriptEntry> part =
                    std::span(entries).subspan(from, std::min(kPart, entries.size() - from));
                runner_.Add(
                    [&, kind = kind, part, &out = NewSlot()](std::string&, std::string&) {
                        AddScriptItems(kind, part, context, known, out);
                        return true;
                    },
                    part.size());
            }
            // The parts point into script.entries, so the jobs have to end before this pass of the
            // loop does. They do not fail by themselves, which is why the result is not looked at.
            runner_.Run(error);
            for (ItemSink& slot : slots_)
                sink.Absorb(std::move(slot));
            slots_.clear();
        }
        // Drops items whose page is not on disk. It runs after the jobs because PageExists fills
        // its cache without a lock. The texts of dropped items stay in the arena.
        std::erase_if(sink.items,
                      [this](const DocItem& item) { return !PageExists(DecodePercent(PagePart(item.url))); });
        found_.Absorb(std::move(sink));
        return true;
    }

    // Script jobs can reach this through the context from several threads, so the lock covers both
    // the lookup and the insertion. Misses are remembered too.
    bool ModuleHasFolder(std::string_view module) {
        const std::lock_guard<std::mutex> guard(folderLock_);
        const std::string name(module);
        const auto it = folderKnown_.find(name);
        if (it != folderKnown_.end())
            return it->second;
        // moduleFolders_ knows only modules from the element list; the disk is asked about names
        // that come from elsewhere.
        const bool folder = moduleFolders_.contains(name) || files_.IsFolder(name);
        folderKnown_.emplace(name, folder);
        return folder;
    }

    // Sets made without an index: the class lists, else the package pages, then each type's page.
    bool ReadWithoutIndex(std::string& error) {
        std::vector<std::pair<std::string, std::string>> lists; // page, its package
        // Only the first list that exists is read.
        for (const char* name :
             {"allclasses-index.html", "allclasses-noframe.html", "allclasses-frame.html", "allclasses.html"})
            if (files_.IsFile(name)) {
                lists.emplace_back(name, "");
                break;
            }
        if (lists.empty())
            for (const auto& [package, module] : elements_.packages) {
                const std::string page = PackagePage(package, module, moduleFolders_.contains(module));
                if (files_.IsFile(page))
                    lists.emplace_back(page, package);
            }
        if (!lists.empty())
            looksLikeJavadoc_ = true;
        // Marks where the items of the class lists will begin in found_, so that the second round
        // visits just those.
        const std::size_t before = found_.items.size();
        for (const auto& [page, package] : lists)
            AddPage(page, [this, page = page, package = package](std::string_view html, ItemSink& sink) {
                ParseClassList(html, page, package, modules_, sink);
            });
        if (!RunJobs(error))
            return false;
        // The type pages can be queued only now, since their addresses come from the round that
        // has just ended.
        std::vector<DocItem> types(found_.items.begin() + static_cast<std::ptrdiff_t>(before),
                                   found_.items.end());
        std::set<std::string> pagesSeen;
        for (const DocItem& type : types) {
            const std::string page = DecodePercent(PagePart(type.url));
            // Several entries may lead to one page; it is parsed once, for the first of them. A
            // listed type whose page is missing keeps its item but gives no members.
            if (!pagesSeen.insert(page).second || !files_.IsFile(page))
                continue;
            // The job holds its own copy of the item. The copy's texts lie in the arena of found_,
            // which takes in new slots only after the jobs have ended.
            AddPage(page,
                    [type](std::string_view html, ItemSink& sink) { ParseClassPage(html, type, sink); });
        }
        return RunJobs(error);
    }

    void AddListedPackages() {
        // Addresses in items may be encoded while the paths built below are plain, so they are
        // decoded before they are compared.
        std::unordered_set<std::string> urls;
        for (const DocItem& item : found_.items)
            if (item.kind == ItemKind::Package || item.kind == ItemKind::Module)
                urls.insert(DecodePercent(item.url));
        ItemSink& sink = found_;
        for (const auto& [package, module] : elements_.packages) {
            const std::string page = PackagePage(package, module, moduleFolders_.contains(module));
            // A package is added only if no earlier item leads to its page and the page is there,
            // so a list that names more than the set holds makes no dead links.
            if (!urls.contains(page) && PageExists(page))
                sink.AddWhole(ItemKind::Package, package, package + " - package " + package, page);
        }
        for (const std::string& module : elements_.modules) {
            // With a folder the page is "java.base/module-summary.html", without one
            // "java.base-summary.html".
            const std::string page =
                moduleFolders_.contains(module) ? module + "/module-summary.html" : module + "-summary.html";
            if (!urls.contains(page) && PageExists(page))
                sink.AddWhole(ItemKind::Module, module, module + " - module " + module, page);
        }
    }

    // Many members share one page, so the answer is kept and the disk is asked once for each path.
    // There is no lock: call it only while no jobs run.
    bool PageExists(const std::string& page) {
        const auto it = pageKnown_.find(page);
        if (it != pageKnown_.end())
            return it->second;
        const bool exists = files_.IsFile(page);
        pageKnown_.emplace(page, exists);
        return exists;
    }

    // Drops repeats (a page listed twice, an entry on two index pages), keeping the first.
    void Finish() {
        const std::vector<DocItem>& items = found_.items;
        auto hash = [&items](std::uint32_t i) {
            const std::hash<std::string_view> h;
            return h(items[i].url) ^ (h(items[i].display) * 31) ^ (h(items[i].name) * 131) ^
                   static_cast<std::size_t>(items[i].kind);
        };
        auto same = [&items](std::uint32_t a, std::uint32_t b) { return SameItem(items[a], items[b]); };
        // The set holds indexes, not items, and hashes and compares what they refer to. The items
        // must therefore neither move nor change until the loop is done.
        std::unordered_set<std::uint32_t, decltype(hash), decltype(same)> seen(items.size(), hash, same);
        contents_.items.reserve(items.size());
        for (std::uint32_t i = 0; i < items.size(); ++i)
            if (seen.insert(i).second)
                contents_.items.push_back(items[i]);
        contents_.pagesRead = pagesRead_;
        contents_.rejected += found_.rejected;
        // The kept items are views into this arena, so it has to go to the contents together with
        // them.
        contents_.text = std::move(found_.text);
        found_ = {};
    }

    DocFiles& files_;
    DocSetContents& contents_;
    JobRunner runner_;
    std::atomic<std::size_t> pagesRead_{0};
    std::mutex folderLock_;
    // A deque, because jobs keep references to their slots while more are added, and growth at the
    // end leaves those references valid. A vector would move its elements.
    std::deque<ItemSink> slots_;
    ItemSink found_;
    ElementList elements_;
    std::set<std::string, std::less<>> modules_;
    std::set<std::string> moduleFolders_;
    std::unordered_map<std::string, bool> folderKnown_;
    std::unordered_map<std::string, bool> pageKnown_;
    // Set by an element or package list, an index page, a search script or a class list. If it is
    // still false once the sources are read, the folder is refused.
    bool looksLikeJavadoc_ = false;
};

} // namespace

ElementList ParseElementList(std::string_view text) {
    ElementList list;
    // The module line last read applies to the packages after it: "module:java.base" followed by
    // "java.util" gives the pair ("java.util", "java.base"). Packages before any such line get an
    // empty module.
    std::string module;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Strips the carriage return of files with Windows line ends, which would otherwise become
        // part of the name.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (line.starts_with("module:")) {
            module = std::string(line.substr(7));
            list.modules.push_back(module);
        } else if (line.find_first_of(" <>\"") == std::string_view::npos) {
            list.packages.emplace_back(std::string(line), module);
        }
    }
    return list;
}

// CONTENTS is written only in the last step, so a failed read leaves it as it was.
bool ReadDocSet(DocFiles& files, DocSetContents& contents, std::string& error) {
    Reader reader(files, contents);
    return reader.Run(error);
}

} // namespace quind::build
