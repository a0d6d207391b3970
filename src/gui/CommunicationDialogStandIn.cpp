#include "gui/CommunicationDialogStandIn.h"

namespace zz {

CommunicationDialogStandIn::CommunicationDialogStandIn(Core& core) {
    // A crash may have left a Camera Link mode whose library hangs or is gone: start on the COM
    // port, before anything opens the channel.
    if (!core.settings.PreviousRunEndedNormally()) core.channel.SetModeOnly(kModeCom);
}

}  // namespace zz
