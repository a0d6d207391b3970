/*
 * Runs the communication dialog's crash fallback on construction; the three link methods do
 * nothing.
 */
#include "gui/CommunicationDialogStandIn.h"

#include "dialogs/CommunicationSession.h"

namespace zz {

CommunicationDialogStandIn::CommunicationDialogStandIn(Core& core) {
    CommunicationSession::FallBackAfterCrash(core);
}

}  // namespace zz
