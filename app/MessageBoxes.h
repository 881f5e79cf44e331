#pragma once

#include "Message.h"

// Shows TEXT in an application-modal message box titled "Quindaloo" with the given buttons and icon,
// and returns the button pressed; Escape and the close box answer Cancel, or No when there is no Cancel.
quind::MessageAnswer ShowMessageBox(const std::string& text, quind::MessageButtons buttons,
                                    quind::MessageIcon icon);
