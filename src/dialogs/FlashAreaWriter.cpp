/*
 * Sends the load and store writes for a flash area; Store checks the area before sending and
 * reports its result through the sink.
 */
#include "dialogs/FlashAreaWriter.h"

namespace zz {

bool FlashAreaWriter::Load(int area) { return command_.SetValue(kLD, area, kLoadTimeoutMs); }

FlashAreaWriter::StoreResult FlashAreaWriter::Store(int area) {
    if (!IsValidArea(area)) {
        sink_.Show(kInvalidArea, "", MsgIcon::Error);
        return StoreResult::kInvalidArea;
    }
    // Area 0 uses SA00 and areas 1..3 use SA; a failed write shows no message here.
    if (!command_.SetValue(StoreCommand(area), area, kStoreTimeoutMs)) return StoreResult::kFailed;
    sink_.Show(kStoreCompleted, "", MsgIcon::Information);
    return StoreResult::kStored;
}

}  // namespace zz
