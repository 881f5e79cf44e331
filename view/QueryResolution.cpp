#include "QueryResolution.h"

#include "CChooseItemDlg.h"
#include "HelpBrowser.h"
#include "HistoryBox.h"
#include "ViewState.h"

#include "DocSet.h"
#include "LookUp.h"
#include "Message.h"
#include "SearchFile.h"

#include <QPointer>

namespace {

void RecordInHistory(HistoryBox* history, std::string_view word) {
    if (history == nullptr) {
        return;
    }
    const QString text = QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
    int position = history->findExact(text);
    if (position < 0) {
        position = history->addSorted(text);
    }
    if (position >= 0) {
        history->select(position);
    }
}

// The position of the row the user picks, or -1 when cancelled. The dialog keeps its own copy of ROWS.
int ChooseRow(HelpBrowser& view, const quind::LookupResults& rows) {
    if (rows.size() == 1) {
        return 0;
    }
    QPointer<CChooseItemDlg> dialog =
        new CChooseItemDlg(rows, quind::LoadedSearchFileCount(), view.dialogParent());
    dialog->exec();
    if (!dialog) {
        return -1; // its parent went away while it was open
    }
    const int answer = dialog->answer();
    delete dialog;
    return answer;
}

} // namespace

QUrl PageUrl(std::string_view directory, std::string_view relativeUrl) {
    // The directory's bytes as they are on disk, escaped byte by byte: a name that is not UTF-8 still
    // names its own directory (as text it would come back with replacement characters).
    QByteArray address = "file://" + QByteArray(directory.data(), static_cast<qsizetype>(directory.size()))
                                         .toPercentEncoding("/!$&'()*+,;=:@~");
    if (!address.endsWith('/')) {
        address.append('/'); // a directory always separates from the page below it
    }
    address.append(relativeUrl.data(), static_cast<qsizetype>(relativeUrl.size()));
    // Tolerant parsing escapes what a relative address may hold raw (blanks, a lone '%') and keeps the rest.
    return QUrl::fromEncoded(address, QUrl::TolerantMode);
}

bool LoadFrameset(HelpBrowser& view, const ViewState& state) {
    const auto frameset = quind::FindFileIgnoringCase(state.CurrentApiDir, "index.html");
    if (!frameset) {
        return false;
    }
    const std::string name = frameset->substr(frameset->rfind('/') + 1);
    view.navigate(PageUrl(state.CurrentApiDir, name), QString(), true);
    if (view.isLoading()) {
        view.pump();
    }
    return true;
}

void ReshowLastPage(HelpBrowser& view, const ViewState& state) {
    if (state.LastUrl.isEmpty()) {
        return;
    }
    const QUrl page = state.LastUrl; // a nested query during the frameset's wait may replace it
    if (state.FramesMode && LoadFrameset(view, state)) {
        view.navigate(page, kClassFrame, false);
    } else {
        view.navigate(page, QString(), false);
    }
}

void ResolveQuery(HelpBrowser& view, ViewState& state, std::string_view word) {
    QString target = state.FramesMode ? kClassFrame : QString();
    if (word.empty() || word.front() == ' ') {
        return;
    }
    const quind::LookupResults rows = quind::LookUp(word);
    if (rows.empty()) {
        quind::ShowMessage("No help for " + std::string(word));
        return;
    }
    RecordInHistory(state.HistoryCombo, word);
    const int chosen = ChooseRow(view, rows);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= rows.size()) {
        return;
    }
    const quind::ResultFields hit = quind::SplitResultRow(rows[static_cast<std::size_t>(chosen)]);
    if (hit.directory != state.CurrentApiDir) {
        state.CurrentApiDir = hit.directory;
        if (!target.isEmpty() && !LoadFrameset(view, state)) {
            target.clear(); // no frameset to hold the page: shown alone
        }
    }
    // Built from this call's own row: a nested query during a wait may have moved CurrentApiDir.
    const QUrl page = PageUrl(hit.directory, hit.url);
    state.LastUrl = page;
    view.navigate(page, target, false);
}
