/*
 * Gives the tests scratch folders, runs the built program in a child process and reads its
 * Search.txt in two ways. LoadedIndex goes through the index library, while ReadRecords cuts the
 * same bytes apart on its own, and BrokenAddresses then checks those records against the pages on
 * disk. LoadedIndex installs itself as the library's API list store and message handler and puts
 * the previous ones back at its end, so such objects must end in the reverse order of their
 * creation.
 */
#include "BuilderTestSupport.h"

#include "HtmlScan.h"
#include "LookUp.h"
#include "PageText.h"
#include "SearchFile.h"
#include "UrlPath.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quind::build::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so the buffer must be writable and the final name is
    // known only after the call.
    std::string pattern = (fs::temp_directory_path() / "quind-builder-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error code overloads keep the destructor from throwing. Owner rights are added back
    // first, since a folder left read-only by a test could not be emptied; only the top folder
    // gets them.
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string CopyFixture(const std::string& name, const TempDir& temp) {
    const fs::path target = temp.path() / name;
    fs::copy(fs::path(QUIND_BUILDER_FIXTURES) / name, target, fs::copy_options::recursive);
    return target.string() + "/";
}

std::string ReadAll(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

ProgramRun RunBuildQuind(const std::vector<std::string>& args, const std::vector<std::string>& launcher) {
    const TempDir capture;
    // Output goes to files, not pipes, so the child can write any amount while the parent only
    // waits.
    const std::string outPath = (capture.path() / "out").string();
    const std::string errPath = (capture.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words = launcher;
    words.push_back(launcher.empty() ? "BuildQuind" : QUIND_BUILDQUIND_PATH);
    words.insert(words.end(), args.begin(), args.end());
    const std::string program = launcher.empty() ? QUIND_BUILDQUIND_PATH : launcher.front();
    // The list of words must be complete here: argv points into its strings, and a later push_back
    // could move them.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    ProgramRun run;
    pid_t pid = 0;
    // posix_spawn does not search PATH, so a launcher has to be named by its path. If the spawn
    // fails, status keeps its initial -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0) {
        }
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    return run;
}

LoadedIndex::LoadedIndex(const std::string& directory)
    : apis_(directory + ";"), previousStore_(SetApiListStore(this)),
      previousHandler_(SetMessageHandler([this](const std::string& text, MessageButtons, MessageIcon) {
          messages_.push_back(text);
          return MessageAnswer::Ok;
      })) {
    LoadSearchFiles();
}

LoadedIndex::~LoadedIndex() {
    // The files are closed while this object is still installed. The handler captures this, so it
    // has to be replaced before the object is gone.
    CloseSearchFiles();
    SetApiListStore(previousStore_);
    SetMessageHandler(previousHandler_);
}

bool LoadedIndex::loaded() const {
    return LoadedSearchFileCount() == 1 && messages_.empty();
}

std::vector<std::pair<std::string, std::string>> LoadedIndex::Hits(const std::string& word) const {
    std::vector<std::pair<std::string, std::string>> hits;
    for (const ResultRow& row : LookUp(word)) {
        ResultFields fields = SplitResultRow(row);
        hits.emplace_back(fields.display, fields.url);
    }
    return hits;
}

std::vector<Record> ReadRecords(const std::string& bytes) {
    std::vector<Record> records;
    if (bytes.size() < 32)
        return records;
    const std::string header = bytes.substr(0, 32);
    // The table size follows the header's second '@'. Each table line is key@offset@length, with
    // offsets counted from the start of the file: foo@500@40 means bytes 500 to 539.
    const std::size_t second = header.find('@', header.find('@') + 1);
    const std::size_t tableSize = std::strtoul(header.c_str() + second + 1, nullptr, 10);
    std::istringstream table(bytes.substr(32, tableSize));
    std::string line;
    while (std::getline(table, line)) {
        const std::size_t a = line.find('@');
        const std::size_t b = line.find('@', a + 1);
        const std::size_t offset = std::stoul(line.substr(a + 1, b - a - 1));
        const std::size_t length = std::stoul(line.substr(b + 1));
        const std::string record = bytes.substr(offset, length);
        // A record is first@display@url plus two closing bytes. With the second '@' at d = 10 in a
        // record of 30 bytes, the url takes 30 - 10 - 3 = 17 bytes, from 11 to 27.
        const std::size_t f = record.find('@');
        const std::size_t d = record.find('@', f + 1);
        records.push_back({line.substr(0, a), record.substr(0, f), record.substr(f + 1, d - f - 1),
                           record.substr(d + 1, record.size() - d - 3)});
    }
    return records;
}

namespace {

// Every id and name attribute of a page, entities and character set undone.
std::set<std::string> AnchorsOf(const std::string& html) {
    const PageText decode(html);
    std::set<std::string> anchors;
    std::size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string::npos) {
        const auto tag = ReadTag(html, pos);
        if (!tag) {
            pos = SkipNonTag(html, pos);
            continue;
        }
        for (const char* attribute : {"id", "name"})
            if (const auto value = Attribute(tag->attrs, attribute))
                anchors.insert(decode.Value(*value));
        pos = tag->end;
    }
    return anchors;
}

} // namespace

std::vector<std::string> BrokenAddresses(const std::string& directory, const std::vector<Record>& records) {
    // Pages are read once and cached by decoded path. A set holding just "\n" marks a page that is
    // not a file, which makes its addresses broken with or without an anchor.
    std::map<std::string, std::set<std::string>> pages;
    std::vector<std::string> broken;
    for (const Record& r : records) {
        const std::string page = DecodePercent(PagePart(r.url));
        if (!pages.contains(page)) {
            const fs::path path = fs::path(directory) / page;
            pages[page] = fs::is_regular_file(path) ? AnchorsOf(ReadAll(path)) : std::set<std::string>{"\n"};
        }
        const std::set<std::string>& anchors = pages[page];
        const std::string anchor = DecodePercent(AnchorPart(r.url));
        if (anchors.contains("\n") || (!anchor.empty() && !anchors.contains(anchor)))
            broken.push_back(r.url);
    }
    return broken;
}

} // namespace quind::build::test
