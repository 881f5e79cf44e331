#include "FindLookup.h"

#include "ApiList.h"
#include "FindCommand.h"
#include "LookUp.h"
#include "Message.h"
#include "SearchFile.h"

#include <algorithm>
#include <utility>

namespace quind::finder {
namespace {

// The list comes from the command line or has been read once from the settings file.
class FixedApiListStore final : public ApiListStore {
public:
    explicit FixedApiListStore(std::optional<std::string> apis) : apis_(std::move(apis)) {}
    std::optional<std::string> ReadApis() override { return apis_; }
    // The command line only reads the list; changing it is the viewer's business.
    bool WriteApis(const std::string&) override { return false; }

private:
    std::optional<std::string> apis_;
};

// Scripts read the messages line by line: a path holding a line break must not split one.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

// Restores the process-wide bindings however the lookup ends.
class LoadingBindings final {
public:
    LoadingBindings(ApiListStore* store, std::FILE* err)
        : previousStore_(SetApiListStore(store)),
          previousHandler_(SetMessageHandler([err](const std::string& text, MessageButtons, MessageIcon) {
              std::fprintf(err, "%s\n", OneLine(text).c_str());
              return MessageAnswer::Ok;
          })) {}
    ~LoadingBindings() {
        CloseSearchFiles();
        SetApiListStore(previousStore_);
        SetMessageHandler(std::move(previousHandler_));
    }
    LoadingBindings(const LoadingBindings&) = delete;
    LoadingBindings& operator=(const LoadingBindings&) = delete;

private:
    ApiListStore* previousStore_;
    MessageHandler previousHandler_;
};

} // namespace

int FindAndPrint(const std::string& word, const std::optional<std::string>& apisValue, std::FILE* out,
                 std::FILE* err) {
    FixedApiListStore store(apisValue);
    LoadingBindings bindings(&store, err);
    if (!LoadSearchFiles()) {
        std::fprintf(err, "FindQuind: no API directories: give them with --api DIR, or add them in "
                          "Quindaloo's API list\n");
        return kExitUsage;
    }
    // Every index failed and has been reported: "No help" would hide that nothing was searched.
    if (LoadedSearchFileCount() == 0) {
        std::fprintf(err, "FindQuind: no search index could be loaded\n");
        return kExitUsage;
    }
    LookupResults rows = LookUp(word);
    if (rows.empty()) {
        std::fprintf(err, "No help for %s\n", word.c_str());
        return kExitNoHelp;
    }
    for (const auto& row : rows) {
        std::fwrite(row.data(), 1, row.size(), out);
        std::fputc('\n', out);
    }
    // A full disk or a closed pipe must not pass for a complete answer.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "FindQuind: cannot write the results\n");
        return kExitUsage;
    }
    return kExitFound;
}

} // namespace quind::finder
