#pragma once
// The session every front end builds: the binding session with the page logic joined, so that
// page rules apply alike in the desktop tool (over its own windows), the command-line tool and
// the tests (over the stand-ins).
#include "binding/BindingSession.h"
#include "pages/PageContext.h"
#include "pages/PageLogic.h"

namespace zz {

class PageSession {
public:
    explicit PageSession(Core& core, SessionWindows windows = {});
    PageSession(const PageSession&) = delete;
    PageSession& operator=(const PageSession&) = delete;

    PageContext context;
    PageLogic logic;
    BindingSession session;
};

}  // namespace zz
