#include "pages/PageSession.h"

namespace zz {

PageSession::PageSession(Core& core) : context(core), logic(context), session(core, &logic) {
    context.Bind(session.model, session.state, session.dispatcher, session.reloader);
}

}  // namespace zz
