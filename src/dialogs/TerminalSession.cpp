#include "dialogs/TerminalSession.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "command/SentText.h"
#include "settings/InputFile.h"

namespace zz {

TerminalSession::TerminalSession(SerialChannel& channel, SettingsStore& settings, MessageSink& sink,
                                 EventPump& pump, TerminalLog& log)
    : channel_(channel), settings_(settings), sink_(sink), pump_(pump), log_(log) {}

bool TerminalSession::HoldsControlCharacters(const std::string& text) {
    // A tab is only a blank to the camera; CR, LF, NUL, C1 controls and broken UTF-8 are not.
    std::string blanks = text;
    for (char& c : blanks) {
        if (c == '\t') c = ' ';
    }
    return !SentText::Problem(blanks).empty();
}

bool TerminalSession::Send() {
    if (HoldsControlCharacters(commandText_)) {
        log_.AppendTerminalNotice("%s", kRefusedNotice);
        return false;
    }
    channel_.SendLine(commandText_ + kLineEnd);
    return true;
}

void TerminalSession::PutCommandText(const std::string& text) {
    commandText_ = text;
    if (commandTextChanged_) commandTextChanged_(commandText_);
}

void TerminalSession::PauseBetweenLines() {
    // Lets the engine's timer list the reply to the line just sent before the next one goes.
    pump_.DispatchPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(kReplayPauseMs));
    pump_.DispatchPending();
}

bool TerminalSession::ReadCommandFile() {
    if (!chooser_ || replaying_) return false;
    FileDialogRequest request;
    request.filter = kOpenFilter;
    const std::string folder = settings_.ReadExtra(kCommandFileFolderName, "");
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_directory(folder, ec))
        request.defaultName = (folder == "/" ? std::string() : folder) + "/*";
    const std::optional<std::string> chosen = chooser_->ChooseOpen(request);
    if (!chosen) return false;
    settings_.WriteExtra(kCommandFileFolderName, SettingsStore::FolderOf(*chosen));
    return ReplayFile(*chosen);
}

bool TerminalSession::ReplayFile(const std::string& path) {
    if (replaying_) return false;
    // Read whole first, with a cap: /dev/zero or a runaway pipe must not fill the memory.
    static constexpr InputFile::Kind kCommandFile{"a command file", 1024u * 1024u};
    std::string bytes, reason;
    const InputFile::Outcome read = InputFile::Read(path, kCommandFile, bytes, reason);
    if (read == InputFile::Outcome::kTooLarge) {
        log_.AppendTerminalLine(path + ": " + reason);
        return false;
    }
    if (read != InputFile::Outcome::kOk) {
        std::fprintf(stderr, kReplayOpenFailed, path.c_str());
        // Also where the user is looking: a chosen file that does nothing would be a mystery.
        char notice[TerminalLog::kMaxNoticeChars + 1];
        std::snprintf(notice, sizeof notice, kReplayOpenFailed, path.c_str());
        std::string text = notice;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        log_.AppendTerminalLine(text);
        return false;
    }
    replaying_ = true;
    stopRequested_ = false;
    std::istringstream in(bytes);
    std::string line;
    int number = 0;
    // Whole lines, however long: a long line cut in pieces would send its tail as a command.
    while (!stopRequested_ && std::getline(in, line)) {
        ++number;
        // Files written on Windows end their lines with CR LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (HoldsControlCharacters(line)) {
            log_.AppendTerminalNotice(kRefusedLineNotice, number);
        } else {
            PutCommandText(line);
            Send();
        }
        PauseBetweenLines();
    }
    replaying_ = false;
    stopRequested_ = false;
    return true;
}

bool TerminalSession::SaveList() {
    if (!chooser_) return false;
    LineListFile::Request request;
    request.pattern = kSavePattern;
    request.extension = kSaveExtension;
    request.filter = kSaveFilter;
    request.addMissingExtension = true;
    request.dialogError = kDialogError;
    const LineListFile::Outcome outcome =
        LineListFile(*chooser_, settings_, sink_).Save(request, [this] {
            return LineListFile::Text(log_.Entries().begin(), log_.Entries().end());
        });
    if (outcome != LineListFile::Outcome::Written) return false;
    log_.AppendTerminalNotice("%s", kSavedNotice);
    return true;
}

}  // namespace zz
