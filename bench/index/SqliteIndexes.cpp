/*
 * Copies the corpus into one SQLite database in the corpus folder, a table per API directory, and
 * answers lookups from it. The constructor fills and indexes the tables, then prepares one query
 * per table and refuses to go on if SQLite would not use the key index. LookUp runs these queries
 * in directory order and joins the columns into rows of display, URL and directory, separated by
 * tabs.
 */
#include "SqliteIndexes.h"

#include <sqlite3.h>
#include <stdexcept>

namespace quind::bench {
namespace {

// The message is that of the latest failed call on DB, so check a result before making another
// call. A finished insert reports SQLITE_DONE, hence WANTED.
void Check(sqlite3* db, int result, int wanted = SQLITE_OK) {
    if (result != wanted)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

void Execute(sqlite3* db, const std::string& sql) {
    Check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
}

// The caller owns the statement and must finalize it.
sqlite3_stmt* Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    Check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr));
    return statement;
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so TEXT must stay alive and
// unchanged until the statement has been stepped to its end or reset.
void BindText(sqlite3_stmt* statement, int column, std::string_view text) {
    sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, so the length is that of the UTF-8 form. The copy is
    // needed because the next step invalidates the pointer.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

void FillTable(sqlite3* db, const std::string& table, const BenchIndex& index) {
    Execute(db, "CREATE TABLE " + table + " (key TEXT NOT NULL, display TEXT NOT NULL, url TEXT NOT NULL)");
    sqlite3_stmt* insert = Prepare(db, "INSERT INTO " + table + " VALUES (?1, ?2, ?3)");
    for (const auto& e : index.entries) {
        BindText(insert, 1, e.key);
        BindText(insert, 2, e.display);
        BindText(insert, 3, e.url);
        Check(db, sqlite3_step(insert), SQLITE_DONE);
        // A statement must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // Built after the rows, which is cheaper than updating it at each insert. Its collation must
    // be that of the queries, or they could not use it.
    Execute(db, "CREATE INDEX " + table + "_key ON " + table + " (key COLLATE NOCASE)");
}

} // namespace

SqliteIndexes::SqliteIndexes(const BenchCorpus& corpus) {
    std::string path = (corpus.folder().path() / "indexes.sqlite").string();
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
        throw std::runtime_error("sqlite: cannot open " + path);
    // One transaction spans all the tables up to the COMMIT below, as a commit per row would be
    // far slower.
    Execute(db_, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    for (std::size_t i = 0; i < corpus.indexes().size(); ++i)
        FillTable(db_, "api" + std::to_string(i), corpus.indexes()[i]);
    Execute(db_, "COMMIT; ANALYZE");
    for (std::size_t i = 0; i < corpus.indexes().size(); ++i) {
        std::string table = "api" + std::to_string(i);
        // Rows of equal keys come in insertion order, which is table order, as in LookUp.
        queries_.push_back(
            Prepare(db_, "SELECT display, url FROM " + table + " WHERE key = ?1 COLLATE NOCASE"));
        directories_.push_back(corpus.indexes()[i].directory);
        sqlite3_stmt* plan = Prepare(db_, "EXPLAIN QUERY PLAN SELECT display, url FROM " + table +
                                              " WHERE key = ?1 COLLATE NOCASE");
        // Column 3 of the plan holds its description, such as "SEARCH api0 USING INDEX api0_key
        // (key=?)".
        bool usesIndex = sqlite3_step(plan) == SQLITE_ROW &&
                         ColumnText(plan, 3).find("USING INDEX " + table + "_key") != std::string::npos;
        sqlite3_finalize(plan);
        if (!usesIndex)
            throw std::runtime_error("sqlite does not use the key index of " + table);
    }
}

SqliteIndexes::~SqliteIndexes() {
    // sqlite3_close refuses to close a connection that still has statements, so they go first.
    for (auto* query : queries_)
        sqlite3_finalize(query);
    sqlite3_close(db_);
}

LookupResults SqliteIndexes::LookUp(std::string_view word) {
    LookupResults rows;
    for (std::size_t i = 0; i < queries_.size(); ++i) {
        sqlite3_stmt* query = queries_[i];
        BindText(query, 1, word);
        // Query i belongs to directory i; the constructor fills both vectors in step.
        while (sqlite3_step(query) == SQLITE_ROW)
            rows.push_back(ColumnText(query, 0) + '\t' + ColumnText(query, 1) + '\t' + directories_[i]);
        sqlite3_reset(query);
    }
    return rows;
}

} // namespace quind::bench
