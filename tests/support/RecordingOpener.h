#pragma once
// A document opener that records what it was asked to open and answers as told.
#include <string>
#include <vector>

#include "platform/DocumentOpener.h"

namespace zz::test {

struct RecordingOpener : DocumentOpener {
    bool OpenFile(const std::string& path) override {
        files.push_back(path);
        return answer;
    }
    bool OpenUrl(const std::string& url) override {
        urls.push_back(url);
        return answer;
    }
    std::vector<std::string> files;
    std::vector<std::string> urls;
    bool answer = true;
};

}  // namespace zz::test
