/*
 * Finds a documentation directory's Search.txt and Index.html in whatever letter case they have,
 * decides whether the index still matches the page, and starts the index builder or a document
 * opener. An index matches when the number at the start of its header equals the page's
 * modification time. Both programs started here are waited for, so the caller is blocked until
 * they end. The opener is one process-wide value that can be replaced.
 */
#include "DocSet.h"

#include "Message.h"
#include "SysCall.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace quind {
namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

void OpenWithDesktop(const std::string& path) {
    pid_t pid;
    std::string program = "xdg-open";
    // The argument list must end with a null pointer, and its element type is char*, hence the
    // cast.
    std::vector<char*> argv{program.data(), const_cast<char*>(path.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) == 0) {
        // A signal can interrupt the wait before the child ends, so only EINTR repeats it. Waiting
        // also reaps the child, which would otherwise stay as a zombie.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

DocumentOpener& Opener() {
    static DocumentOpener opener = OpenWithDesktop;
    return opener;
}

// Reads at most the header line: the stamp is its leading decimal digits.
std::optional<std::time_t> HeaderStamp(const std::string& searchFile) {
    int fd = sys::Open(searchFile.c_str(), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    char header[32];
    ssize_t n = sys::ReadAt(fd, header, sizeof header, 0);
    sys::Close(fd);
    // The header is exactly 31 characters and a line feed. A shorter file or another layout has no
    // stamp, which IsSearchFileCurrent takes as out of date.
    if (n != static_cast<ssize_t>(sizeof header) || header[31] != '\n')
        return std::nullopt;
    std::time_t stamp = 0;
    // "1700000000" padded with spaces gives 1700000000; a header that does not start with a digit
    // gives 0.
    for (int i = 0; i < 31 && header[i] >= '0' && header[i] <= '9'; ++i)
        stamp = stamp * 10 + (header[i] - '0');
    return stamp;
}

} // namespace

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

const std::string& ProgramDir() {
    static const std::string dir = [] {
        char buffer[PATH_MAX];
        // readlink adds no terminating NUL, so the string is built from the returned length.
        ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n <= 0)
            return std::string("./");
        std::string exe(buffer, static_cast<std::size_t>(n));
        // The + 1 keeps the slash: "/opt/q/viewer" gives "/opt/q/".
        return exe.substr(0, exe.rfind('/') + 1);
    }();
    return dir;
}

std::optional<std::string> FindFileIgnoringCase(std::string_view directory, std::string_view name) {
    std::string exact = JoinPath(directory, name);
    struct stat st {};
    // Trying the exact name first saves reading the directory, and settles which file wins when
    // several differ only in case.
    if (::stat(exact.c_str(), &st) == 0)
        return exact;
    // opendir needs a name, so an empty directory is read as "."; the result is still joined to
    // the empty one and stays a bare file name.
    std::string dirPath = directory.empty() ? std::string(".") : std::string(directory);
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* entry = ::readdir(dir)) {
        if (EqualIgnoringAsciiCase(entry->d_name, name)) {
            found = JoinPath(directory, entry->d_name);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool SearchFileExists(std::string_view directory) {
    return FindFileIgnoringCase(directory, "Search.txt").has_value();
}

bool IndexPageExists(std::string_view directory) {
    return FindFileIgnoringCase(directory, "Index.html").has_value();
}

std::optional<std::time_t> IndexPageStamp(std::string_view directory) {
    auto page = FindFileIgnoringCase(directory, "Index.html");
    struct stat st {};
    if (!page || ::stat(page->c_str(), &st) != 0)
        return std::nullopt;
    return st.st_mtime;
}

bool IsSearchFileCurrent(std::string_view directory) {
    auto searchFile = FindFileIgnoringCase(directory, "Search.txt");
    if (!searchFile)
        return false;
    // With no page there is nothing to compare, so any Search.txt counts as current. A page that
    // is listed but whose time cannot be read, such as a dangling link, makes the index out of
    // date instead.
    if (!IndexPageExists(directory))
        return true;
    auto pageStamp = IndexPageStamp(directory);
    if (!pageStamp)
        return false;
    auto stamp = HeaderStamp(*searchFile);
    // Equality rather than "not older": a page replaced by one with an earlier time also calls for
    // a new index.
    return stamp && *stamp == *pageStamp;
}

void RunIndexBuilder(const std::string& directory) {
    std::string program = JoinPath(ProgramDir(), "BuildQuind");
    std::string name = "BuildQuind";
    std::string argument = directory;
    std::vector<char*> argv{name.data(), argument.data(), nullptr};
    pid_t pid;
    // The full path is used without a PATH search, unlike xdg-open above. Only a failed start is
    // reported; the builder's exit status is dropped, so a caller has to look at Search.txt to
    // learn the outcome.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        ShowMessage("Failed to run BuildQuind");
        return;
    }
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

DocumentOpener SetDocumentOpener(DocumentOpener opener) {
    // An empty function restores the desktop opener; calling an empty std::function would throw.
    if (!opener)
        opener = OpenWithDesktop;
    return std::exchange(Opener(), std::move(opener));
}

void OpenProgramDocument(std::string_view name) {
    // Beside the program first (a build tree), then where an installed program keeps its data.
    std::string beside = JoinPath(ProgramDir(), name);
    std::string installed = JoinPath(QUIND_DATA_DIR, name);
    struct stat st {};
    bool besideExists = ::stat(beside.c_str(), &st) == 0;
    // The installed copy is chosen only when it exists and the one beside the program does not. If
    // both are missing, the opener still gets the path beside the program.
    Opener()(besideExists || ::stat(installed.c_str(), &st) != 0 ? beside : installed);
}

} // namespace quind
