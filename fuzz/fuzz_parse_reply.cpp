// Feeds arbitrary bytes to the reply parser and checks the invariants its callers rely on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "command/CommandTable.h"
#include "command/CommandText.h"

namespace {

// __builtin_trap ends the process abnormally, which the fuzzer records as a crash with this input.
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzer's bytes are not NUL-terminated and may contain NULs, so the view uses the exact
    // size.
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    zz::ReplyFields f;
    const bool ok = zz::ParseReply(line, f);

    // failed must mirror the return value, and the reply's full text can never be longer than the
    // input.
    Check(f.failed == !ok);
    Check(f.full.size() <= size);
    for (char c : f.full) Check(c != ' ' && c != '\r' && c != '\n');
    for (char c : f.mnemonic) Check(!(c >= 'a' && c <= 'z'));
    // At most two parameters, and the operator is either empty, "=" or "?".
    Check(f.paramCount >= 0 && f.paramCount <= 2);
    Check(f.op.empty() || f.op == "=" || f.op == "?");
    if (ok) {
        // A successful parse yields a command id that round-trips through the table in both
        // directions with the same mnemonic and value type.
        Check(zz::CommandTable::IsValidId(f.commandId));
        Check(zz::CommandTable::GetMnemonic(f.commandId) == f.mnemonic);
        Check(zz::CommandTable::FindByMnemonic(f.mnemonic) == f.commandId);
        Check(f.valueType == zz::CommandTable::Entry(f.commandId).valueType);
        if (f.valueType == zz::kValueText) Check(f.textValue == f.value1);
    } else {
        // A failed parse must leave commandId at -1.
        Check(f.commandId == -1);
    }

    // The other readers callers apply to the same texts.
    (void)zz::ReadAutoBase(f.value1);
    (void)zz::ReadAutoBase(line);
    (void)zz::ReadDecimal(line);
    (void)zz::ScaleToInt(zz::ReadReal(line), static_cast<int>(size % 32) - 4);
    // ReadAmpHex writes into hex; these calls only need to finish without trapping, so their
    // results are discarded.
    int32_t hex = 0;
    (void)zz::ReadAmpHex(line, hex);
    (void)zz::IsCompleteReply(line);
    return 0;
}
