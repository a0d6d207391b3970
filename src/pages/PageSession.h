#pragma once
// A headless session with the page logic joined: what the command-line tool and the headless
// tests run, so that page rules apply there as in the desktop tool.
#include "binding/HeadlessSession.h"
#include "pages/PageContext.h"
#include "pages/PageLogic.h"

namespace zz {

class PageSession {
public:
    explicit PageSession(Core& core);
    PageSession(const PageSession&) = delete;
    PageSession& operator=(const PageSession&) = delete;

    PageContext context;
    PageLogic logic;
    HeadlessSession session;
};

}  // namespace zz
