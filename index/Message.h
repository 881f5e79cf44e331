#pragma once

#include <functional>
#include <string>

namespace quind {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Every user-facing error and question goes through here; the viewer binds it to a message box,
// command-line programs to standard error, tests to scripted answers.
using MessageHandler = std::function<MessageAnswer(const std::string& text, MessageButtons, MessageIcon)>;

MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::None);

// Returns the handler that was bound before. Without one, messages go to standard error and the
// answer is the first button (Ok or Yes).
MessageHandler SetMessageHandler(MessageHandler handler);

} // namespace quind
