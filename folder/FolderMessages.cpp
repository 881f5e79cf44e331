/*
 * Words the picker's messages and runs the create dialogue: ask, create, and on failure explain.
 * Messages show the text as typed, while the disk work uses the resolved path.
 */
#include "FolderMessages.h"

#include "Message.h"

#include <QFile>

namespace quind {
namespace {

const char* CreationFailureText(CreationFailure failure, const char* otherText) {
    switch (failure) {
    case CreationFailure::WriteProtected:
        return "You cannot create this folder.\nThe medium may be write-protected.";
    case CreationFailure::Network:
        return "You do not have permission to create\nthis folder on the network.";
    case CreationFailure::OpticalMedium:
        return "You cannot create this folder\nas the CD ROM medium is read-only.";
    case CreationFailure::Other:
        break;
    }
    return otherText;
}

} // namespace

void ShowPathMessage(const QString& typed, const char* reason) {
    ShowMessage(typed.toStdString() + reason);
}

bool OfferToCreateFolder(const QString& typed, const QString& path, const char* otherText) {
    const std::string question =
        typed.toStdString() + "\nThis folder does not exist.\n\nDo you want to create it?";
    if (ShowMessage(question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    const std::string folder = QFile::encodeName(path).toStdString();
    // A folder that appeared while the question was open counts as success, since existing levels
    // are accepted.
    if (MakeFolderPath(folder))
        return true;
    // The cause is worked out afterwards from the file system and not from the failed call's
    // error. Levels created before the failure stay on disk.
    ShowMessage(CreationFailureText(WhyCreationFailed(folder), otherText));
    return false;
}

} // namespace quind
