#pragma once
// The communication dialog's message list: every line sent to and received from the camera, bare,
// in traffic order, and the dialog's own notices. It keeps the newest kMaxEntries entries: once
// full, the oldest goes for every new one, so a long session still shows the current traffic.
#include <cstddef>
#include <deque>
#include <string>

#include "platform/FileChooser.h"
#include "platform/MessageSink.h"
#include "settings/SettingsStore.h"

namespace zz {

// What a view of the list needs to stay in step with it.
class MessageLogView {
public:
    virtual ~MessageLogView() = default;
    virtual void OnMessageAppended(const std::string& entry) = 0;
    virtual void OnOldestMessageDropped() = 0;
    virtual void OnMessagesCleared() = 0;
};

class MessageLog {
public:
    static constexpr size_t kMaxEntries = 4096;
    static constexpr const char* kSavedNotice = "Writing file has been done!";

    // Lists the text as the newest entry, dropping the oldest when the list is full.
    void Append(const std::string& text);
    void Clear();

    const std::deque<std::string>& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }

    // "Write To File": asks for a file in the remembered folder, asks before replacing one,
    // writes the entries newest first, shows any failure, notes a success in the list and
    // remembers the folder. True when the file was written.
    bool Save(FileChooser& chooser, SettingsStore& settings, MessageSink& sink);

    // At most one view; it must outlive the list or be removed with SetView(nullptr).
    void SetView(MessageLogView* view) { view_ = view; }

private:
    std::deque<std::string> entries_;
    MessageLogView* view_ = nullptr;
};

}  // namespace zz
