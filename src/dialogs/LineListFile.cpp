/*
 * Carries out a list save in two steps. ChoosePath asks for the file and confirms any replacement,
 * then WriteText writes the text through an atomic writer and Finish reports the result and
 * remembers the folder. Save in the header calls them in that order and builds the text only
 * between the two steps.
 */
#include "dialogs/LineListFile.h"

#include <cstdio>
#include <filesystem>

#include "settings/AtomicFileWriter.h"

namespace zz {

LineListFile::WriteResult LineListFile::WriteText(const std::string& path,
                                                  const std::string& text) {
    // Open and write failures are kept apart so that Finish can show a different message for each.
    AtomicFileWriter file(path);
    if (!file.IsOpen()) return WriteResult::OpenFailed;
    if (!file.Write(text) || !file.Commit()) return WriteResult::WriteFailed;
    return WriteResult::Written;
}

LineListFile::LineListFile(FileChooser& chooser, SettingsStore& settings, MessageSink& sink)
    : chooser_(chooser), settings_(settings), sink_(sink) {}

bool LineListFile::ChoosePath(const Request& request, std::string& path) {
    std::string folder = settings_.ReadFolder(kSetCommandLogFilePath);
    // Dropping a trailing slash keeps the root folder from giving "//" once the pattern, which
    // starts with '/', is appended.
    if (!folder.empty() && folder.back() == '/') folder.pop_back();  // the root folder
    FileDialogRequest dialog;
    dialog.defaultName = folder + request.pattern;
    dialog.defaultExtension = request.extension;
    dialog.filter = request.filter;
    const std::optional<std::string> chosen = chooser_.ChooseSave(dialog);
    if (!chosen) {
        // A zero failure code is treated as a plain cancel, so nothing is shown.
        if (const int code = chooser_.LastFailureCode(); code != 0) {
            std::string text = request.dialogError;
            if (request.dialogErrorShowsCode) {
                char suffix[48];
                // Code 3 gives "Error in Load Dialog! (Return-code = 3)"; 48 bytes hold any int.
                std::snprintf(suffix, sizeof suffix, " (Return-code = %d)", code);
                text += suffix;
            }
            sink_.Show(text, kDialogErrorCaption, MsgIcon::Warning);
        }
        return false;
    }
    path = *chosen;
    // Only a name with no extension at all gets one: with extension "csv", "log" becomes "log.csv"
    // and "log.txt" stays as it is.
    if (request.addMissingExtension && std::filesystem::path(path).extension().empty())
        path += std::string(".") + request.extension;

    std::error_code ec;
    // If the exists check itself fails, ec is set and the path counts as absent, so the save goes
    // ahead without asking. Otherwise only a Yes answer continues.
    return !std::filesystem::exists(path, ec) ||
           sink_.Show(path + kExistsText + kReplaceText, "", MsgIcon::Question,
                      MsgButtons::YesNo) == MsgAnswer::Yes;
}

LineListFile::Outcome LineListFile::Finish(const std::string& path, WriteResult result) {
    switch (result) {
        case WriteResult::Written: break;
        case WriteResult::OpenFailed: {
            // A planted link is named, so the user sees why the save was refused.
            const std::string link = AtomicFileWriter::LinkRefusal(path);
            sink_.Show(
                link.empty() ? std::string(kOpenError) : std::string(kOpenError) + "\n" + link, "",
                MsgIcon::Error);
            break;
        }
        // Never the success notice: part of the list is missing from the file.
        case WriteResult::WriteFailed: sink_.Show(kWriteError, "", MsgIcon::Error); break;
    }
    // The folder is remembered whether or not the write succeeded.
    settings_.WriteText(kSetCommandLogFilePath, SettingsStore::FolderOf(path));
    return result == WriteResult::Written ? Outcome::Written : Outcome::Failed;
}

}  // namespace zz
