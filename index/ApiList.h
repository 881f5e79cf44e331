#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quind {

inline constexpr int kMaxApis = 20;

// The registered documentation directories, in stored order, each ending with '/'.
struct ApiList {
    std::vector<std::string> directories;
};

// Splits the `APIs` text at ';', skipping empty pieces; keeps the first kMaxApis directories.
ApiList ParseApiList(std::string_view apisValue);

// Joins directories into the stored `APIs` form: each followed by ';'.
std::string FormatApiList(const ApiList& list);

// Replaces the process-wide list; a missing value gives an empty list. True when it names a directory.
bool ReadApiList(std::optional<std::string_view> apisValue);
const ApiList& CurrentApiList();

// Where the `APIs` value lives; the viewer binds the settings file, tests bind memory.
class ApiListStore {
public:
    virtual ~ApiListStore() = default;
    virtual std::optional<std::string> ReadApis() = 0;
    virtual bool WriteApis(const std::string& value) = 0;
};

// The store is not owned and must outlive its use; returns the one bound before.
ApiListStore* SetApiListStore(ApiListStore* store);
ApiListStore* CurrentApiListStore();

} // namespace quind
