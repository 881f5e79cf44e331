/*
 * Stands in for the user by installing a message handler for the lifetime of the object: it
 * records each text, then answers from the front of the queue or by a default.
 */
#include "ScriptedMessages.h"

ScriptedMessages::ScriptedMessages(std::vector<quind::MessageAnswer> answers)
    : answers_(answers.begin(), answers.end()) {
    // The handler captures this, so it must be uninstalled before the object goes; the destructor
    // does that by putting the previous one back.
    previous_ = quind::SetMessageHandler(
        [this](const std::string& text, quind::MessageButtons buttons, quind::MessageIcon) {
            shown_.push_back(text);
            if (!answers_.empty()) {
                const quind::MessageAnswer answer = answers_.front();
                answers_.pop_front();
                return answer;
            }
            switch (buttons) {
            case quind::MessageButtons::Ok:
                return quind::MessageAnswer::Ok;
            case quind::MessageButtons::YesNo:
                return quind::MessageAnswer::No;
            case quind::MessageButtons::OkCancel:
            case quind::MessageButtons::YesNoCancel:
                break;
            }
            return quind::MessageAnswer::Cancel;
        });
}

ScriptedMessages::~ScriptedMessages() {
    quind::SetMessageHandler(std::move(previous_));
}

void ScriptedMessages::Answer(std::vector<quind::MessageAnswer> answers) {
    // Drops answers still waiting; the recorded texts stay.
    answers_.assign(answers.begin(), answers.end());
}
