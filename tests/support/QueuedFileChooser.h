#pragma once
// Test double of the file dialogs: answers from a queue (an empty queue cancels, or fails with
// failureCode) and records every request it was offered.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileChooser.h"

namespace zz::test {

class QueuedFileChooser : public FileChooser {
public:
    std::optional<std::string> ChooseOpen(const FileDialogRequest& r) override { return Next(r); }
    std::optional<std::string> ChooseSave(const FileDialogRequest& r) override { return Next(r); }
    int LastFailureCode() const override { return failureCode; }

    std::deque<std::optional<std::string>> answers;
    std::vector<FileDialogRequest> requests;
    int failureCode = 0;

private:
    std::optional<std::string> Next(const FileDialogRequest& request) {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace zz::test
