#include "binding/Core.h"

namespace zz {

Core::Core(const std::filesystem::path& settingsFile, MessageSink& sink, EventPump& pump,
           SettingsStore::Writes settingsWrites)
    : settings(settingsFile, settingsWrites),
      channel(settings, sink),
      notifier(),
      windowLocks(),
      command(channel, notifier, sink),
      identity(command, sink),
      table(sink),
      factoryMode(settings),
      sink_(sink),
      pump_(pump) {
    command.Passes().SetUnansweredLimit(settings.UnansweredRequestsBeforeStop());
}

Core::~Core() {
    // A mode toggled with the hidden key sequence holds for the next run.
    factoryMode.Store();
    // The members go in reverse order: SerialChannel closes and writes its settings before the
    // SettingsStore writes the shutdown status.
}

}  // namespace zz
