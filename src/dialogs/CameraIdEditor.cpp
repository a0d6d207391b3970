#include "dialogs/CameraIdEditor.h"

#include "dialogs/UserIdEditor.h"

namespace zz {

bool CameraIdEditor::Read(Boxes& boxes) {
    for (std::string& box : boxes) box.clear();
    std::string id;
    if (!command_.QueryStringValue(kID, kTimeoutMs, id)) return false;
    for (size_t k = 0; k < kBoxCount && k < id.size(); ++k) boxes[k] = id.substr(k, 1);
    return true;
}

std::string CameraIdEditor::JoinBoxes(const Boxes& boxes) {
    std::string id;
    for (const std::string& box : boxes) {
        if (!box.empty()) id += box.front();
    }
    return id;
}

bool CameraIdEditor::Save(const Boxes& boxes) {
    const std::string id = JoinBoxes(boxes);
    // Checked before the unlock: an unlock spent on a write that never comes would let the
    // next stray ID request through.
    if (HoldsControlCharacter(id)) {
        sink_.Show(kControlCharacters, "", MsgIcon::Error);
        return false;
    }
    // The camera defines the number; it travels as the 32-bit pattern it is.
    if (!command_.SetValue(kULCK, static_cast<int32_t>(unlockNumber_), kTimeoutMs)) {
        sink_.Show(kUnlockFailed, "", MsgIcon::Error);
        return false;
    }
    if (!command_.SetText(kID, id, kTimeoutMs)) {
        sink_.Show(kWriteFailed, "", MsgIcon::Error);
        return false;
    }
    sink_.Show(FillMessage(kCompleted, id), "", MsgIcon::Information);
    return true;
}

}  // namespace zz
