/*
 * Does the About window's camera work apart from its widgets. Read asks VN first, then each other
 * field. Every failed ask goes through NoteUnanswered, which appends the mnemonic and the engine's
 * last failure together, so unanswered and failures stay index-aligned and each unanswered field
 * keeps its AboutInfo placeholder. SaveDeviceVersion checks all four pieces before it sends any
 * request. Every outcome of saving or of opening a help file is shown through sink_.
 */
#include "dialogs/AboutSession.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "dialogs/UserIdEditor.h"

namespace zz {

namespace {

// "?" is the placeholder of an unread part; "=" and "," would change what the camera reads.
bool IsSendablePiece(const std::string& text) {
    return text.find_first_of("?=,") == std::string::npos && !HoldsControlCharacter(text);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool AboutSession::Query(int commandId, const char* mnemonic, std::string& text, AboutInfo& info) {
    if (command_.QueryStringValue(commandId, kTimeoutMs, text)) return true;
    NoteUnanswered(mnemonic, info);
    return false;
}

void AboutSession::NoteUnanswered(const char* mnemonic, AboutInfo& info) {
    info.unanswered.emplace_back(mnemonic);
    info.failures.push_back(command_.LastFailure());
}

AboutInfo AboutSession::Read() {
    AboutInfo info;
    std::string text;
    // Without VN nothing else is asked: the caller gets every placeholder and a single unanswered
    // entry, VN.
    if (!Query(kVN, "VN", text, info)) return info;
    info.firmware = text;

    if (identity_.IdentifyModel())
        info.modelName = identity_.ModelName();
    else
        NoteUnanswered("MD", info);
    // A reply shorter than ten characters is kept whole.
    if (Query(kID, "ID", text, info)) info.cameraId = text.substr(0, kCameraIdLength);
    if (Query(kFPVN, "FPVN", text, info)) info.fpga = text;
    if (Query(UserIdEditor::kUD, "UD", text, info)) info.userId = text;
    if (Query(kDV, "DV", text, info)) SplitDeviceVersion(text, info.deviceVersion);
    int32_t xml = 0;
    if (command_.QueryValue(kXMLVR, kTimeoutMs, xml))
        info.xmlVersion = FormatXmlVersion(xml);
    else
        NoteUnanswered("XMLVR", info);
    return info;
}

bool AboutSession::SplitDeviceVersion(const std::string& text, std::array<std::string, 4>& pieces) {
    // Pieces may be empty: "1..2.3" gives 1, "", 2, 3. The count comes first so that a failed
    // split leaves pieces as they were.
    if (std::count(text.begin(), text.end(), '.') != 3) return false;
    size_t start = 0;
    for (std::string& piece : pieces) {
        const size_t stop = text.find('.', start);
        piece = text.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
        start = stop + 1;
    }
    return true;
}

std::string AboutSession::FormatXmlVersion(int32_t version) {
    // Above 999 the first part grows: 1234 gives "12.3.4".
    return std::to_string(version / 100) + "." + std::to_string((version % 100) / 10) + "." +
           std::to_string(version % 10);
}

bool AboutSession::SaveDeviceVersion(const std::array<std::string, 4>& pieces) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!IsSendablePiece(pieces[i])) {
            sink_.Show(FillMessage(kDeviceVersionRefused, std::to_string(i + 1)), "",
                       MsgIcon::Error);
            return false;
        }
        // The full stop goes only between pieces: 1, 0, 0, B becomes "1.0.0.B".
        joined += (i ? "." : "") + pieces[i];
    }
    if (!command_.SetText(kDV, joined, kDeviceVersionTimeoutMs)) {
        sink_.Show(kDeviceVersionFailed, "", MsgIcon::Error);
        return false;
    }
    sink_.Show(kDeviceVersionCompleted, "", MsgIcon::Information);
    return true;
}

std::vector<std::string> AboutSession::HelpFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload, a missing or unreadable folder gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        const std::string name = entry.path().filename().string();
        // The extension is lowered, so "Guide.PDF" is listed too.
        if (Lower(entry.path().extension().string()) == ".pdf") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool AboutSession::ViewHelpFile(const std::string& selected, const std::filesystem::path& folder,
                                DocumentOpener& opener) {
    if (selected.empty()) {
        sink_.Show(kNoFileSelected, "", MsgIcon::Error);
        return false;
    }
    // Only the bare name of a listed file: the path stays inside the folder.
    const std::filesystem::path path =
        std::filesystem::absolute(folder / std::filesystem::path(selected).filename());
    if (!opener.OpenFile(path.string())) {
        sink_.Show(FillMessage(kOpenFailed, selected), "", MsgIcon::Error);
        return false;
    }
    return true;
}

}  // namespace zz
