#pragma once
// Files and web addresses open with the desktop's default application (QDesktopServices).
#include "platform/DocumentOpener.h"

namespace zz {

class QtDocumentOpener : public DocumentOpener {
public:
    bool OpenFile(const std::string& path) override;
    bool OpenUrl(const std::string& url) override;
};

}  // namespace zz
