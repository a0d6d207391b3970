#pragma once
// What the About window does, apart from its widgets: read the camera's identity data (each
// field keeps its placeholder until the camera answers for it), save the device version, list
// and open the help files.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "command/CameraIdentity.h"
#include "command/Command.h"
#include "platform/DocumentOpener.h"
#include "platform/MessageSink.h"
#include "transport/Timeouts.h"

namespace zz {

// The identity data as the About window shows it.
struct AboutInfo {
    std::string firmware = "?.?.?.?";
    std::string modelName = "??????????";
    std::string cameraId = "??????????";
    std::string fpga = "?.?.?.?";
    std::string userId = "????????????????";
    std::array<std::string, 4> deviceVersion = {"?", "?", "?", "?"};
    std::string xmlVersion = "?.?.?";
    // Mnemonics of the queries that got no valid answer, in asking order ("MD" for the
    // model), and beside each what happened, in the engine's words ("no reply within 2500 ms",
    // "answered ERR Unknown command").
    std::vector<std::string> unanswered;
    std::vector<std::string> failures;
};

class AboutSession {
public:
    static constexpr int kVN = 3;
    static constexpr int kDV = 6;
    static constexpr int kID = 400;
    static constexpr int kFPVN = 403;
    static constexpr int kXMLVR = 536;
    static constexpr int kTimeoutMs = timeouts::kRequestMs;
    static constexpr int kDeviceVersionTimeoutMs = 10000;
    static constexpr size_t kCameraIdLength = 10;
    static constexpr const char* kTitle = "QR-880X-SLK Control Tool";
    static constexpr const char* kVersion = "0.05";
    static constexpr const char* kMakerNotice = "Copyright (C) Velmora. All rights reserved.";
    static constexpr const char* kMakerAddress = "https://www.velmora.example/";
    static constexpr const char* kDeviceVersionCompleted =
        "Writing the Device Version has been completed.";
    static constexpr const char* kDeviceVersionFailed = "Couldn't write the Device Version.";
    static constexpr const char* kDeviceVersionRefused =
        "Part %s of the Device Version holds \"?\", \"=\", \",\" or a control character.";
    static constexpr const char* kNoFileSelected = "No file was selected !!";
    static constexpr const char* kOpenFailed = "Couldn't open the help file \"%s\".";

    AboutSession(Command& command, CameraIdentity& identity, MessageSink& sink)
        : command_(command), identity_(identity), sink_(sink) {}

    // VN first; when the camera does not answer it, nothing else is asked. Then the model,
    // camera ID (first ten characters), FPGA, user ID, device version and XML version, each
    // leaving its placeholder when unanswered.
    AboutInfo Read();

    // "a.b.c.d" into its four pieces (each may be empty or longer than one character); false,
    // and pieces untouched, unless there are exactly three full stops.
    static bool SplitDeviceVersion(const std::string& text, std::array<std::string, 4>& pieces);
    // 123 -> "1.2.3", 45 -> "0.4.5", 7 -> "0.0.7".
    static std::string FormatXmlVersion(int32_t version);

    // Sends the four pieces as shown, joined by full stops. A piece that still holds the "?"
    // placeholder, a control character or a character that would change the request ("=",
    // ",") is refused with a message and nothing is sent; anything the camera itself sent
    // ("1.0.0.B") goes back as it is.
    bool SaveDeviceVersion(const std::array<std::string, 4>& pieces);

    // The ordinary *.pdf files of the folder (any case of the extension), sorted by name.
    static std::vector<std::string> HelpFiles(const std::filesystem::path& folder);
    // Opens the selected file of the folder with the default application; an empty selection
    // is refused with a message. True when an application took it.
    bool ViewHelpFile(const std::string& selected, const std::filesystem::path& folder,
                      DocumentOpener& opener);

private:
    bool Query(int commandId, const char* mnemonic, std::string& text, AboutInfo& info);
    void NoteUnanswered(const char* mnemonic, AboutInfo& info);

    Command& command_;
    CameraIdentity& identity_;
    MessageSink& sink_;
};

}  // namespace zz
