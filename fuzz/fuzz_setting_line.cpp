// Feeds arbitrary bytes to the set-up file line readers and checks they agree with each other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "command/CommandTable.h"
#include "command/CommandText.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    int32_t commandId = 0, intValue = 0;
    std::string mnemonic, textValue;
    const bool ok = zz::ParseSettingLine(line, commandId, mnemonic, intValue, textValue);

    int32_t first = 0, second = 0;
    const bool pairOk = zz::ParseValuePair(line, first, second);
    Check(ok == pairOk);
    if (!ok) {
        Check(commandId == -1);
        return 0;
    }
    Check(zz::CommandTable::GetMnemonic(commandId) == mnemonic);

    // A line written back from what was read must read back the same command and value. A text
    // that came after "?" may hold a comma, which splits it when written after "="; skip those.
    const bool isText = zz::CommandTable::Entry(commandId).valueType == zz::kValueText;
    if (isText && textValue.find(',') != std::string::npos) return 0;
    const std::string written =
        zz::FormatSetText(commandId, isText ? textValue : std::to_string(intValue), true);
    int32_t id2 = 0, value2 = 0;
    std::string mnemonic2, text2;
    Check(zz::ParseSettingLine(written, id2, mnemonic2, value2, text2));
    Check(id2 == commandId);
    Check(value2 == intValue);
    Check(text2 == textValue);
    return 0;
}
