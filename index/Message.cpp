/*
 * Keeps one handler for the whole process, through which messages pass and which callers can swap
 * and later put back.
 */
#include "Message.h"

#include <cstdio>
#include <utility>

namespace quind {
namespace {

MessageAnswer WriteToStandardError(const std::string& text, MessageButtons buttons, MessageIcon) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                      : MessageAnswer::Ok;
}

// Built on first use, so a message sent during static initialisation still finds a handler.
MessageHandler& Handler() {
    static MessageHandler handler = WriteToStandardError;
    return handler;
}

} // namespace

MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons, MessageIcon icon) {
    return Handler()(text, buttons, icon);
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    // Calling an empty std::function throws, so an empty handler selects standard error instead.
    if (!handler)
        handler = WriteToStandardError;
    return std::exchange(Handler(), std::move(handler));
}

} // namespace quind
