#pragma once
// Binds every page control (by resource id) to a camera command, with limits, current and last
// committed value and the set-up-file flag.
#include <cstdint>
#include <vector>

#include "platform/MessageSink.h"

namespace zz {

enum ControlKind : int32_t { kKindCheck = 1, kKindList = 4, kKindNumber = 6, kKindButton = 7 };
enum ParamClass : int32_t { kClassNone = 0, kClassUser = 1, kClassFactory = 2 };

struct ControlBinding {
    int32_t ctrlId;
    int32_t cmdId;
    int32_t kind;
    int32_t spinWiden;
    int32_t paramClass;
    int32_t minValue;
    int32_t maxValue;
    int32_t dataValue;
    int32_t sentValue;
    int32_t masterFile;
};

class ControlTable {
public:
    static constexpr int kRowCount = 339;
    // Warnings of failed lookups go to sink (exclamation icon, OK).
    explicit ControlTable(MessageSink& sink);

    // The 339 built-in rows (without the terminator), in table order.
    static const std::vector<ControlBinding>& BuiltinRows();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const ControlBinding& Row(int index) const { return rows_[index]; }
    ControlBinding& Row(int index) { return rows_[index]; }

    int CtrlId2TblIndex(int ctrlId);
    int ToCmdId(int ctrlId);
    int ToCtrlId(int cmdId);
    int GetDataValue(int ctrlId);
    int GetSentValue(int ctrlId);
    bool SetDataValue(int ctrlId, int value);
    bool GetMinMax(int ctrlId, int& minValue, int& maxValue);
    bool SetMinMax(int ctrlId, int minValue, int maxValue);
    int GetSpinWiden(int ctrlId);
    bool IsFactoryParam(int ctrlId);
    bool IsMasterFileParam(int ctrlId) const;
    bool SetMasterFileCommand(int cmdId, int flag);
    bool IsReadableRow(int index) const;
    int CountReadableRows();
    int CountReadableUserRows();
    void CommitAll();

    // Lookup without any warning: row index or -1.
    int FindRow(int ctrlId) const;
    bool IsChanged(int index) const { return rows_[index].dataValue != rows_[index].sentValue; }

private:
    // The row of ctrlId, or nullptr after the warning text.
    ControlBinding* RowOrWarn(int ctrlId, const char* text);

    MessageSink& sink_;
    std::vector<ControlBinding> rows_;
    bool readableCounted_ = false;
    int readableCount_ = 0;
    bool readableUserCounted_ = false;
    int readableUserCount_ = 0;
};

}  // namespace zz
