#pragma once
// Test double and headless sink: records every message and answers questions from a queue
// (Yes when the queue is empty).
#include <deque>
#include <string>
#include <vector>

#include "platform/MessageSink.h"

namespace zz {

struct RecordedMessage {
    std::string text;
    std::string caption;
    MsgIcon icon;
    MsgButtons buttons;
};

class RecordingMessageSink : public MessageSink {
public:
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                   MsgButtons buttons = MsgButtons::Ok) override;

    std::vector<RecordedMessage> messages;
    std::deque<MsgAnswer> answers;

    void Clear() { messages.clear(); }
    bool Contains(const std::string& text) const;
};

}  // namespace zz
