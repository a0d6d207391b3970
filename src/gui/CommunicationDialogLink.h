#pragma once
// What the main window needs from the communication dialog: its window created and shown at
// start-up and from the Help menu, and its factory controls following the control mode.
namespace zz {

class CommunicationDialogLink {
public:
    virtual ~CommunicationDialogLink() = default;
    virtual void CreateWindow() = 0;
    virtual void ShowWindow() = 0;
    virtual void UpdateFactoryControls() = 0;
};

}  // namespace zz
