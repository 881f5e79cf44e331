#pragma once

#include "Message.h"

#include <deque>
#include <string>
#include <vector>

// Answers every message with the next scripted answer and records the texts shown. Once the script is
// used up, a question is declined and a notice acknowledged.
class ScriptedMessages final {
public:
    explicit ScriptedMessages(std::vector<quind::MessageAnswer> answers = {});
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void Answer(std::vector<quind::MessageAnswer> answers);
    const std::vector<std::string>& shown() const { return shown_; }
    bool Exhausted() const { return answers_.empty(); }

private:
    std::deque<quind::MessageAnswer> answers_;
    std::vector<std::string> shown_;
    quind::MessageHandler previous_;
};
