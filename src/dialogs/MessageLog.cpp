/*
 * Keeps the message list bounded, mirrors each change to the optional view, and saves the list
 * through LineListFile with the newest entry first.
 */
#include "dialogs/MessageLog.h"

#include "dialogs/LineListFile.h"

namespace zz {

void MessageLog::Append(const std::string& text) {
    entries_.push_back(text);
    // The view hears of the new entry before any drop, so at the limit it briefly holds
    // kMaxEntries + 1 lines.
    if (view_) view_->OnMessageAppended(entries_.back());
    if (entries_.size() > kMaxEntries) {
        entries_.pop_front();
        if (view_) view_->OnOldestMessageDropped();
    }
}

void MessageLog::Clear() {
    entries_.clear();
    if (view_) view_->OnMessagesCleared();
}

bool MessageLog::Save(FileChooser& chooser, SettingsStore& settings, MessageSink& sink) {
    LineListFile::Request request;
    request.pattern = "/*.txt";
    request.extension = "txt";
    request.filter = "txt file (*.txt)";
    request.dialogError = "Error in Load Dialog!";
    request.dialogErrorShowsCode = true;
    const LineListFile::Outcome outcome =
        LineListFile(chooser, settings, sink).Save(request, [this] {
            // Newest line first.
            return LineListFile::Text(entries_.rbegin(), entries_.rend());
        });
    if (outcome != LineListFile::Outcome::Written) return false;
    // The notice is listed after the text was built, so it is not in the saved file.
    Append(kSavedNotice);
    return true;
}

}  // namespace zz
