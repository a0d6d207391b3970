/*
 * Members are built in declaration order; the context is bound once the session's parts exist.
 */
#include "pages/PageSession.h"

namespace zz {

PageSession::PageSession(Core& core, SessionWindows windows)
    : context(core), logic(context), session(core, &logic, windows) {
    context.Bind(session.model, session.state, session.dispatcher, session.reloader);
}

}  // namespace zz
