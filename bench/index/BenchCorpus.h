#pragma once

#include "ApiList.h"
#include "SearchFileFixture.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quind::bench {

inline constexpr int kIndexCount = 20;
// No generated key equals these: one word is found nowhere, the other three times in two indexes.
inline constexpr const char* kMissWord = "getQuindaloo";
inline constexpr const char* kThreeHitWord = "resize";

struct BenchIndex {
    std::string directory; // ends with '/'
    std::vector<test::FixtureEntry> entries;
    std::size_t tableSize = 0; // bytes of the entry table, just under the 8 MiB limit
};

// Twenty API directories in a temporary folder, each with a Search.txt whose entry table is as
// large as the format allows, keys shaped like a Javadoc index's. Built once, on first use.
class BenchCorpus final : public ApiListStore {
public:
    static BenchCorpus& Get();
    const test::TempDir& folder() const { return folder_; }
    const std::vector<BenchIndex>& indexes() const { return indexes_; }
    std::size_t TotalTableBytes() const;

    std::optional<std::string> ReadApis() override { return apis_; }
    bool WriteApis(const std::string&) override { return false; }

private:
    BenchCorpus();
    test::TempDir folder_;
    std::vector<BenchIndex> indexes_;
    std::string apis_;
};

} // namespace quind::bench
