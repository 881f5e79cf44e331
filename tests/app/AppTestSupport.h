#pragma once

#include "ApiList.h"
#include "Message.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

class QObject;

// Runs a QtTest object under a QApplication set up as the viewer's main sets it up (the browser engine's
// sandbox off only for root), with the settings kept in a temporary folder.
int RunAppTest(QObject& test, int argc, char** argv);

// A settings file of the test's own: user and system-wide settings both point into a fresh folder.
class TemporarySettings final {
public:
    TemporarySettings();
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

    QString userFile() const;
    QString systemFile() const;
    void writeUserFile(const QByteArray& text) const;
    void writeSystemFile(const QByteArray& text) const;
    QByteArray userFileText() const;
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// The API list kept in memory.
class MemoryApiListStore final : public quind::ApiListStore {
public:
    explicit MemoryApiListStore(std::optional<std::string> value) : value_(std::move(value)) {}
    std::optional<std::string> ReadApis() override { return value_; }
    bool WriteApis(const std::string& value) override {
        value_ = value;
        return true;
    }

private:
    std::optional<std::string> value_;
};

// Records every message and answers each with the first button; restores the handler before it.
class RecordedMessages final {
public:
    RecordedMessages();
    ~RecordedMessages();
    RecordedMessages(const RecordedMessages&) = delete;
    RecordedMessages& operator=(const RecordedMessages&) = delete;

    std::vector<std::string> texts;

private:
    quind::MessageHandler before_;
};

// A copy of the sample documentation set in a folder of its own, indexed by BuildQuind from beside the test
// program. Its path ends with '/'.
class SampleSet final {
public:
    SampleSet();
    std::string directory() const;

private:
    QTemporaryDir dir_;
};
