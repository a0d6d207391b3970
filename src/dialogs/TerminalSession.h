#pragma once
// What the terminal does, apart from its widgets: send the typed command line, replay a command
// file line by line, save the line list to a file. Replies are not waited for here: the engine's
// timer lists them as they arrive, and a replay lets it run between lines.
#include <functional>
#include <string>

#include "dialogs/TerminalLog.h"
#include "platform/EventPump.h"
#include "platform/FileChooser.h"
#include "platform/MessageSink.h"
#include "settings/SettingsStore.h"
#include "transport/SerialChannel.h"

namespace zz {

class TerminalSession {
public:
    static constexpr const char* kSavePattern = "/*.csv";
    static constexpr const char* kSaveExtension = "csv";
    static constexpr const char* kSaveFilter = "CSV file (*.csv)";
    static constexpr const char* kOpenFilter = "All Files (*)";
    // The folder of the last command file replayed (a setting of its own: the two saved lists
    // share "Command Log File Path").
    static constexpr const char* kCommandFileFolderName = "Command File Path";
    static constexpr const char* kDialogError = "Error in Load Dialog!";
    static constexpr const char* kSavedNotice = "Writing file has been done !";
    static constexpr const char* kReplayOpenFailed = "%sのオープンに失敗しました.\n";
    static constexpr const char* kRefusedNotice = "Not sent: the command holds control characters.";
    static constexpr const char* kRefusedLineNotice =
        "Line %d not sent: it holds control characters.";
    static constexpr const char* kLineEnd = "\r\n";
    static constexpr int kReplayPauseMs = 50;

    TerminalSession(SerialChannel& channel, SettingsStore& settings, MessageSink& sink,
                    EventPump& pump, TerminalLog& log);

    // The file dialogs of Read and Save; must outlive the session (or be replaced first).
    void SetFileChooser(FileChooser* chooser) { chooser_ = chooser; }

    // The dialog's command text, which the edit box shows.
    const std::string& CommandText() const { return commandText_; }
    void SetCommandText(std::string text) { commandText_ = std::move(text); }
    // Told whenever the session itself changes the command text (a replayed line).
    void SetCommandTextListener(std::function<void(const std::string&)> listener) {
        commandTextChanged_ = std::move(listener);
    }

    // A line that could end the command early or start another one on the wire.
    static bool HoldsControlCharacters(const std::string& text);

    // Sends the command text and the line end; the channel lists it as "Tx: ". A text with
    // control characters is not sent (a notice says so). False when nothing was sent.
    bool Send();

    // Read: asks for a command file and replays it. False when nothing was replayed.
    bool ReadCommandFile();
    // Sends every line of the file as the command text, pausing between lines so the camera's
    // replies are listed in between. False when the file cannot be opened or a replay runs.
    bool ReplayFile(const std::string& path);
    bool Replaying() const { return replaying_; }
    // Ends a running replay after the line being sent.
    void StopReplay() { stopRequested_ = true; }

    // Save: asks for a file, asks before replacing one, writes the list, remembers the folder.
    // True when the file was written.
    bool SaveList();

private:
    void PutCommandText(const std::string& text);
    void PauseBetweenLines();

    SerialChannel& channel_;
    SettingsStore& settings_;
    MessageSink& sink_;
    EventPump& pump_;
    TerminalLog& log_;
    FileChooser* chooser_ = nullptr;
    std::string commandText_;
    std::function<void(const std::string&)> commandTextChanged_;
    bool replaying_ = false;
    bool stopRequested_ = false;
};

}  // namespace zz
