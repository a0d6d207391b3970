/*
 * Reads and writes the UD text through the command engine. A write is checked first for length and
 * control characters, and each outcome is reported through the sink.
 */
#include "dialogs/UserIdEditor.h"

#include "command/SentText.h"

namespace zz {

bool HoldsControlCharacter(const std::string& text) { return !SentText::Problem(text).empty(); }

// Only the first "%s" is replaced; a pattern without one comes back unchanged.
std::string FillMessage(const char* pattern, const std::string& value) {
    std::string text = pattern;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

bool UserIdEditor::Read(std::string& text) {
    return command_.QueryStringValue(kUD, kTimeoutMs, text);
}

bool UserIdEditor::Check(const std::string& text) {
    // The length is counted in bytes, so a multibyte UTF-8 text reaches kMaxLength with fewer
    // characters.
    if (text.size() > kMaxLength) {
        sink_.Show(kTooLong, "", MsgIcon::Error);
        return false;
    }
    if (HoldsControlCharacter(text)) {
        sink_.Show(kControlCharacters, "", MsgIcon::Error);
        return false;
    }
    return true;
}

UserIdEditor::SaveResult UserIdEditor::Save(const std::string& text) {
    if (!Check(text)) return SaveResult::kRefused;
    if (!command_.SetText(kUD, text, kTimeoutMs)) {
        sink_.Show(kFailed, "", MsgIcon::Error);
        return SaveResult::kFailed;
    }
    sink_.Show(FillMessage(kCompleted, text), "", MsgIcon::Information);
    return SaveResult::kSaved;
}

}  // namespace zz
