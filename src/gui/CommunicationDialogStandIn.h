#pragma once
// Stands in for the communication dialog until its window exists: it keeps the dialog's one
// start-up duty, falling back to the COM port after a run that did not end normally.
#include "gui/CommunicationDialogLink.h"
#include "binding/Core.h"

namespace zz {

class CommunicationDialogStandIn : public CommunicationDialogLink {
public:
    explicit CommunicationDialogStandIn(Core& core);
    void CreateWindow() override {}
    void ShowWindow() override {}
    void UpdateFactoryControls() override {}
};

}  // namespace zz
