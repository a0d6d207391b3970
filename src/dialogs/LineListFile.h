#pragma once
// Saving a list window's lines to a text file: the save dialog in the remembered folder, the
// question before an existing file is replaced, the write (the file is replaced as a whole, so a
// failed save never leaves half a list), the failure messages, and the folder remembered for the
// next time. The terminal list and the communication log use it, and any later list should.
#include <string>

#include "platform/FileChooser.h"
#include "platform/MessageSink.h"
#include "settings/SettingsStore.h"

namespace zz {

class LineListFile {
public:
    static constexpr const char* kExistsText = "\nThis file already exists.";
    static constexpr const char* kReplaceText = "\nReplace existing file?";
    static constexpr const char* kOpenError = "File open error !";
    static constexpr const char* kWriteError = "File write error !";
    static constexpr const char* kDialogErrorCaption = "Load Error";

    // What the list's save dialog offers.
    struct Request {
        const char* pattern = "/*.txt";  // after the remembered folder
        const char* extension = "txt";
        const char* filter = "txt file (*.txt)";
        bool addMissingExtension = false;  // a chosen name without one gets ".extension"
        const char* dialogError = "Error in Load Dialog!";
        bool dialogErrorShowsCode = false;  // dialogError + " (Return-code = n)"
    };

    // The lines, each followed by a line feed, in the order given.
    template <class Iterator>
    static std::string Text(Iterator first, Iterator last) {
        std::string text;
        for (; first != last; ++first) {
            text += *first;
            text += '\n';
        }
        return text;
    }

    enum class WriteResult { Written, OpenFailed, WriteFailed };
    template <class Iterator>
    static WriteResult Write(const std::string& path, Iterator first, Iterator last) {
        return WriteText(path, Text(first, last));
    }
    static WriteResult WriteText(const std::string& path, const std::string& text);

    enum class Outcome { Cancelled, Written, Failed };
    LineListFile(FileChooser& chooser, SettingsStore& settings, MessageSink& sink);
    // The whole save; the text is asked for only once a file is chosen. Shows every failure
    // itself; the caller notes a success in its own list.
    template <class TextOf>
    Outcome Save(const Request& request, TextOf textOf) {
        std::string path;
        if (!ChoosePath(request, path)) return Outcome::Cancelled;
        return Finish(path, WriteText(path, textOf()));
    }

private:
    bool ChoosePath(const Request& request, std::string& path);
    Outcome Finish(const std::string& path, WriteResult result);

    FileChooser& chooser_;
    SettingsStore& settings_;
    MessageSink& sink_;
};

}  // namespace zz
