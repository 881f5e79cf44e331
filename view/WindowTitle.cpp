/*
 * Cuts the page name out of an address and builds the window title around it.
 */
#include "WindowTitle.h"

std::string TitlePageName(std::string_view url) {
    const std::size_t extension = url.find(".html");
    if (extension == std::string_view::npos) {
        return std::string(url);
    }
    std::size_t separator = url.rfind('/');
    if (separator == std::string_view::npos) {
        separator = url.rfind('\\');
    }
    if (separator == std::string_view::npos) {
        return std::string(url);
    }
    // In "List.html#a/b" the last slash follows the extension, so the length below would wrap
    // around; the name is empty instead.
    if (separator > extension) {
        return {};
    }
    // "docs/List.html#add" gives "List".
    return std::string(url.substr(separator + 1, extension - separator - 1));
}

std::string WindowTitleFor(std::string_view url, int loadedIndexCount, std::string_view currentApiDir) {
    std::string title = "Quindaloo - " + TitlePageName(url);
    if (loadedIndexCount > 1) {
        title += "  -  ";
        title += currentApiDir;
    }
    return title;
}
