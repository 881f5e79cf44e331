#pragma once

#include <QUrl>

#include <string>
#include <string_view>

class HelpBrowser;
struct ViewState;

// Turns WORD into the page that documents it: nothing for an empty word or one that begins with a blank;
// "No help for %s" when no index holds it; otherwise the word is recorded in STATE.HistoryCombo, the user
// chooses among several hits, and VIEW shows the chosen page (inside its directory's frameset in frames
// mode). May run a modal dialog and wait for a page, dispatching events: a nested call is safe.
void ResolveQuery(HelpBrowser& view, ViewState& state, std::string_view word);

// Shows the frameset of STATE.CurrentApiDir without a history entry and waits until it has loaded.
// False when the directory has no frameset page (index.html, any letter case).
bool LoadFrameset(HelpBrowser& view, const ViewState& state);

// Shows STATE.LastUrl again after the frames mode changed: inside the frameset or alone. Nothing before
// the first page.
void ReshowLastPage(HelpBrowser& view, const ViewState& state);

// The address of the page at RELATIVEURL in DIRECTORY: the directory as a file: URL, then the relative
// address unchanged, so its fragment and percent-escapes keep their meaning.
QUrl PageUrl(std::string_view directory, std::string_view relativeUrl);
