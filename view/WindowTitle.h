#pragma once

#include <string>
#include <string_view>

// The name of the page URL shows: the text after the last '/' (without one, the last backslash) and
// before the first ".html"; the whole address when there is no ".html" or no separator.
std::string TitlePageName(std::string_view url);

// "Quindaloo - " and the page name, and with more than one index loaded "  -  " and the current API
// directory. It always begins with "Quindaloo", by which the launcher's users recognise the window.
std::string WindowTitleFor(std::string_view url, int loadedIndexCount, std::string_view currentApiDir);
