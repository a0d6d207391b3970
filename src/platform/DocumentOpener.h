#pragma once
// Opens a file or a web address with the desktop's default application (a PDF viewer, the
// browser). Never through a shell: the name is data, not a command.
#include <string>

namespace zz {

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // path: an absolute file path; false when no application took it.
    virtual bool OpenFile(const std::string& path) = 0;
    // url: an http(s) address.
    virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace zz
