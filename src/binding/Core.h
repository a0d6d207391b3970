#pragma once
// The process-wide objects of one tool, constructed in one place. Member order is the
// construction order; destruction runs in reverse, so the settings store (the first member) is
// destroyed last and everything else can still store its settings while it goes.
#include <filesystem>

#include "binding/ControlTable.h"
#include "command/CameraIdentity.h"
#include "command/Command.h"
#include "command/OnlineStatusNotifier.h"
#include "command/WindowLockList.h"
#include "settings/FactoryControlMode.h"
#include "settings/SettingsStore.h"
#include "platform/EventPump.h"
#include "platform/MessageSink.h"
#include "transport/SerialChannel.h"

namespace zz {

class Core {
public:
    Core(const std::filesystem::path& settingsFile, MessageSink& sink, EventPump& pump,
         SettingsStore::Writes settingsWrites = SettingsStore::Writes::kImmediate);
    // Stores "Control Mode"; then the channel writes its six settings and the store, last of all,
    // records the orderly shutdown.
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    MessageSink& Sink() { return sink_; }
    EventPump& Pump() { return pump_; }

    SettingsStore settings;
    SerialChannel channel;
    OnlineStatusNotifier notifier;
    WindowLockList windowLocks;
    Command command;
    CameraIdentity identity;
    ControlTable table;
    FactoryControlMode factoryMode;

private:
    MessageSink& sink_;
    EventPump& pump_;
};

}  // namespace zz
