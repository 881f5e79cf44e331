#pragma once

#include "BenchCorpus.h"
#include "LookUp.h"

#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quind::bench {

// The same indexes as SQLite tables, one per API directory, keyed COLLATE NOCASE: what one would
// otherwise reach for. Lookups give the same rows as LookUp (the benchmark's displays never look alike).
class SqliteIndexes final {
public:
    explicit SqliteIndexes(const BenchCorpus& corpus);
    ~SqliteIndexes();
    SqliteIndexes(const SqliteIndexes&) = delete;
    SqliteIndexes& operator=(const SqliteIndexes&) = delete;

    LookupResults LookUp(std::string_view word);

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> queries_;
    std::vector<std::string> directories_;
};

} // namespace quind::bench
