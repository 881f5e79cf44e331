#pragma once

#include "ApiList.h"
#include "CApiListDlg.h"
#include "DocSet.h"
#include "FolderTree.h"
#include "ProcessExit.h"
#include "ScriptedMessages.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Directories relative to the fixture's tree, each ending in '/'.
using Names = std::vector<std::string>;

// The sets pre00/, pre01/ ... that fill a list to COUNT entries.
Names Filled(int count);

// The `APIs` value in memory; counts reads, since every load of the search files reads it once.
class MemoryApiListStore final : public quind::ApiListStore {
public:
    std::optional<std::string> ReadApis() override;
    bool WriteApis(const std::string& value) override;

    std::optional<std::string> value;
    int reads = 0;
    int writes = 0;
    bool failWrites = false;
};

// A tree of documentation sets in every state the dialog tells apart, the stand-in builder beside the
// test program, and the dialog's outside effects recorded.
//   current/     Index.html and a current Search.txt      stale/       Search.txt older than Index.html
//   searchonly/  Search.txt alone                          indexonly/   Index.html alone
//   neither/     nothing                                   nobuild/     Index.html; the builder writes
//   nothing with blanks/ Index.html                                Docs/ as current/; docs/ as indexonly/
//   held/        Index.html; the builder waits to be released
//   pre00/ .. pre19/  current sets to fill the list
class ApiListFixture : public testing::Test {
protected:
    ApiListFixture();
    ~ApiListFixture() override;

    // Stores DIRECTORIES (relative to the tree, each ending in '/') as the `APIs` value, loads it, and
    // opens the dialog on it.
    void Open(const Names& directories);

    QString Dir(const QString& relative) const { return tree.Path(relative); }
    Names Listed() const;
    std::string Selected() const;
    bool Enabled(const char* button) const;
    void Click(const char* button);
    // Directories the builder ran for, as "argument count|directory", in order.
    Names Builds() const;
    // Answers the next folder picker with FOLDER (relative to the tree), or cancels it when nullopt.
    void PickNext(std::optional<QString> folder);

    FolderTree tree;
    MemoryApiListStore store;
    std::unique_ptr<CApiListDlg> dialog;
    ScriptedMessages messages;
    std::vector<int> exits;
    std::vector<std::string> openedDocuments;
    bool pickerOpened = false;
    QString pickerStart;

private:
    void Build(const QString& relative) const;
    std::string Relative(QString path) const;

    quind::ApiListStore* previousStore_;
    quind::ProcessExit previousExit_;
    quind::DocumentOpener previousOpener_;
};
