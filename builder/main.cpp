/*
 * Command-line entry point that turns one documentation folder into its search file. It checks the
 * argument and the folder first, then prepares the process, hands the folder to BuildSearchFile
 * and prints the summary which that call filled in. Each failure returns early with a message on
 * standard error, so the summary line appears only after a successful build.
 */
#include "BuildSearchFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <malloc.h>
#include <string>
#include <sys/stat.h>

namespace {

constexpr const char* kUsage =
    "Usage: BuildQuind DIR\n"
    "Reads the Javadoc documentation set in DIR and writes its search index DIR/Search.txt.\n"
    "\n"
    "Every Javadoc era is read: the alphabetical index (index-all.html or index-files/), the search\n"
    "scripts of JDK 9 and later, AllNames.html and the package pages of 1.1, and for sets made without\n"
    "an index the class lists and class pages. Types, constructors, members, packages and modules are\n"
    "found by their simple, nested and qualified names.\n"
    "\n"
    "The old Search.txt is replaced only when the new one is complete. On success one summary line is\n"
    "printed; on failure a message goes to standard error and the exit status is 1 (2 for wrong use).\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Refusing an empty argument here also keeps directory.back() below valid, as it is undefined
    // on an empty string.
    if (argc != 2 || argv[1][0] == '\0') {
        std::fputs("BuildQuind: expected one argument, the documentation folder (see BuildQuind --help)\n",
                   stderr);
        return 2;
    }
    std::string directory = argv[1];
    if (directory.back() != '/')
        directory += '/';
    // A path that does not exist and a path to a plain file end in the same message.
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "BuildQuind: no such folder: %s\n", argv[1]);
        return 1;
    }
    // A folder that cannot be listed would otherwise look like one without any Javadoc in it.
    if (DIR* listing = ::opendir(directory.c_str())) {
        ::closedir(listing);
    } else {
        std::fprintf(stderr, "BuildQuind: cannot read the folder %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    // A steady clock is used, so setting the system time during the build cannot distort the
    // result. The folder checks above are not counted.
    const auto start = std::chrono::steady_clock::now();
    // Large buffers (pages, scripts, text blocks) go back to the system when freed; glibc would
    // otherwise raise this threshold after the first free and keep them, a third of the peak.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    quind::build::RemoveTemporaryFileOnSignals();
    quind::build::DiskDocFiles files(directory);
    quind::build::SearchFileWriter writer;
    quind::build::BuildSummary summary;
    std::string error;
    if (!quind::build::BuildSearchFile(directory, files, writer, summary, error)) {
        std::fprintf(stderr, "BuildQuind: %s: %s; Search.txt was not changed\n", argv[1], error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The line is printed in two or three pieces and the line break comes with the last. That
    // piece uses the directory with its '/' added, so "docs" is shown as "docs/Search.txt".
    std::printf("BuildQuind: %zu names indexed under %zu keys from %zu pages in %.3f s", summary.names,
                summary.keys, summary.pages, seconds);
    if (summary.rejected > 0)
        std::printf(" (%zu entries left out: a name that cannot be a key, or no page)", summary.rejected);
    std::printf(": %sSearch.txt\n", directory.c_str());
    return 0;
}
