/*
 * Converts between the ';'-separated text and a list of directories, and holds two process-wide
 * values: the current list and the bound store. ReadApiList works on the text it is handed and
 * does not ask the store for it.
 */
#include "ApiList.h"

#include <utility>

namespace quind {
namespace {

ApiList& ProcessApiList() {
    static ApiList list;
    return list;
}

// Returns a reference to the pointer itself, so SetApiListStore can swap the binding in place.
ApiListStore*& BoundStore() {
    static ApiListStore* store = nullptr;
    return store;
}

} // namespace

ApiList ParseApiList(std::string_view apisValue) {
    ApiList list;
    apisValue = apisValue.substr(0, apisValue.find('\0'));
    // Only pieces that are kept count towards kMaxApis: "/a/;;/b/" uses two places, not three.
    while (!apisValue.empty() && static_cast<int>(list.directories.size()) < kMaxApis) {
        auto end = apisValue.find(';');
        auto piece = apisValue.substr(0, end);
        if (!piece.empty())
            list.directories.emplace_back(piece);
        if (end == std::string_view::npos)
            break;
        apisValue.remove_prefix(end + 1);
    }
    return list;
}

std::string FormatApiList(const ApiList& list) {
    std::string value;
    for (const auto& directory : list.directories)
        value.append(directory).push_back(';');
    return value;
}

bool ReadApiList(std::optional<std::string_view> apisValue) {
    ProcessApiList() = apisValue ? ParseApiList(*apisValue) : ApiList{};
    return !ProcessApiList().directories.empty();
}

const ApiList& CurrentApiList() {
    return ProcessApiList();
}

ApiListStore* SetApiListStore(ApiListStore* store) {
    return std::exchange(BoundStore(), store);
}

ApiListStore* CurrentApiListStore() {
    return BoundStore();
}

} // namespace quind
