/*
 * Records each message, then answers it: Ok for plain messages, otherwise the next queued answer.
 */
#include "platform/RecordingMessageSink.h"

#include <algorithm>

namespace zz {

MsgAnswer RecordingMessageSink::Show(const std::string& text, const std::string& caption,
                                     MsgIcon icon, MsgButtons buttons) {
    messages.push_back({text, caption, icon, buttons});
    // Ok-only messages never consume a queued answer.
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    // An empty queue answers every question with Yes.
    if (answers.empty()) return MsgAnswer::Yes;
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

bool RecordingMessageSink::Contains(const std::string& text) const {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const RecordedMessage& m) { return m.text == text; });
}

}  // namespace zz
