/*
 * Keeps a working copy of the built-in binding rows, each tying a control id to a camera command
 * id with limits, a spin-widen flag, a parameter class, a current and last sent value and a
 * set-up-file flag. Lookups scan the rows by control id and take the first match; most of them
 * report an unknown id as a warning through the message sink and return -1, false or nullptr. The
 * constructor and CommitAll copy each dataValue into sentValue, so a row counts as changed only
 * between a SetDataValue and the next commit. The two readable-row counts are computed on first
 * use and cached from then on.
 */
#include "binding/ControlTable.h"

#include <cstdio>
#include <string>

namespace zz {

namespace {

void Warn(MessageSink& sink, const std::string& text) {
    sink.Show(text, "", MsgIcon::Warning, MsgButtons::Ok);
}

}  // namespace

// Starting every sentValue equal to its dataValue makes IsChanged false for every row until a
// value is set.
ControlTable::ControlTable(MessageSink& sink) : sink_(sink), rows_(BuiltinRows()) {
    for (ControlBinding& row : rows_) row.sentValue = row.dataValue;
}

// A linear scan where the first row with ctrlId wins; it shows no warning, so IsMasterFileParam
// and the tooltip can probe ids quietly.
int ControlTable::FindRow(int ctrlId) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].ctrlId == ctrlId) return static_cast<int>(i);
    }
    return -1;
}

// FindRow plus a warning on a miss; GetMinMax, SetMinMax and GetSpinWiden look their rows up
// through here.
int ControlTable::CtrlId2TblIndex(int ctrlId) {
    int index = FindRow(ctrlId);
    if (index < 0) Warn(sink_, "Unexpected error occurred in CtrlId2TblIndex().");
    return index;
}

// Shared by the value accessors so that each warning names the calling method.
ControlBinding* ControlTable::RowOrWarn(int ctrlId, const char* text) {
    const int index = FindRow(ctrlId);
    if (index < 0) {
        Warn(sink_, text);
        return nullptr;
    }
    return &rows_[static_cast<size_t>(index)];
}

int ControlTable::ToCmdId(int ctrlId) {
    const ControlBinding* row = RowOrWarn(ctrlId, "Unexpected error occurred in ToCmdId().");
    return row != nullptr ? row->cmdId : -1;
}

// The reverse lookup matches on cmdId, the first such row wins, and the warning gives the id in
// decimal, e.g. "Command id is 42".
int ControlTable::ToCtrlId(int cmdId) {
    for (const ControlBinding& row : rows_) {
        if (row.cmdId == cmdId) return row.ctrlId;
    }
    Warn(sink_, "Unexpected error occurred in ToCtrlId(): Command id is " + std::to_string(cmdId));
    return -1;
}

int ControlTable::GetDataValue(int ctrlId) {
    const ControlBinding* row = RowOrWarn(ctrlId, "Unexpected error occurred in GetDataValue().");
    return row != nullptr ? row->dataValue : -1;
}

int ControlTable::GetSentValue(int ctrlId) {
    // Same text as GetDataValue: callers and users know this one.
    const ControlBinding* row = RowOrWarn(ctrlId, "Unexpected error occurred in GetDataValue().");
    return row != nullptr ? row->sentValue : -1;
}

bool ControlTable::SetDataValue(int ctrlId, int value) {
    ControlBinding* row = RowOrWarn(ctrlId, "Unexpected error occurred in SetDataValue().");
    if (row == nullptr) return false;
    row->dataValue = value;
    return true;
}

// On a miss both outputs are left as the caller passed them.
bool ControlTable::GetMinMax(int ctrlId, int& minValue, int& maxValue) {
    int index = CtrlId2TblIndex(ctrlId);
    if (index < 0) return false;
    minValue = rows_[static_cast<size_t>(index)].minValue;
    maxValue = rows_[static_cast<size_t>(index)].maxValue;
    return true;
}

bool ControlTable::SetMinMax(int ctrlId, int minValue, int maxValue) {
    int index = CtrlId2TblIndex(ctrlId);
    if (index < 0) return false;
    rows_[static_cast<size_t>(index)].minValue = minValue;
    rows_[static_cast<size_t>(index)].maxValue = maxValue;
    return true;
}

int ControlTable::GetSpinWiden(int ctrlId) {
    int index = CtrlId2TblIndex(ctrlId);
    if (index < 0) return -1;
    return rows_[static_cast<size_t>(index)].spinWiden;
}

// The warning shows the id in decimal and in hex, e.g. 1000 as "1000: 0x3e8"; an unknown id counts
// as no factory parameter.
bool ControlTable::IsFactoryParam(int ctrlId) {
    int index = FindRow(ctrlId);
    if (index < 0) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "ERROR: IsFactoryParam(): Control id \"%d: 0x%x\" is not registered in "
                      "database table",
                      ctrlId, static_cast<unsigned>(ctrlId));
        Warn(sink_, text);
        return false;
    }
    return rows_[static_cast<size_t>(index)].paramClass == kClassFactory;
}

// An unknown id gives false without any warning.
bool ControlTable::IsMasterFileParam(int ctrlId) const {
    int index = FindRow(ctrlId);
    return index >= 0 && rows_[static_cast<size_t>(index)].masterFile != 0;
}

// Rows are matched by command id, not control id, and only the first row with that command is
// marked.
bool ControlTable::SetMasterFileCommand(int cmdId, int flag) {
    if (flag != 0 && flag != 1) Warn(sink_, "Invalid Parameter in SetMasterFileCommand().");
    for (ControlBinding& row : rows_) {
        if (row.cmdId == cmdId) {
            row.masterFile = flag;
            return true;
        }
    }
    Warn(sink_, "Unexpected error occurred in SetMasterFileCommand().");
    return false;
}

// An index outside the table is not readable; every row that is not a button is.
bool ControlTable::IsReadableRow(int index) const {
    if (index < 0 || index >= RowCount()) return false;
    return rows_[static_cast<size_t>(index)].kind != kKindButton;
}

// The count is computed once; later calls return the cached value even if rows were changed
// through Row().
int ControlTable::CountReadableRows() {
    if (!readableCounted_) {
        readableCount_ = 0;
        for (int i = 0; i < RowCount(); ++i) {
            if (IsReadableRow(i)) ++readableCount_;
        }
        readableCounted_ = true;
    }
    return readableCount_;
}

// Counts only rows that are both readable and of the user class, cached like CountReadableRows.
int ControlTable::CountReadableUserRows() {
    if (!readableUserCounted_) {
        readableUserCount_ = 0;
        for (int i = 0; i < RowCount(); ++i) {
            if (IsReadableRow(i) && rows_[static_cast<size_t>(i)].paramClass == kClassUser) {
                ++readableUserCount_;
            }
        }
        readableUserCounted_ = true;
    }
    return readableUserCount_;
}

// Afterwards IsChanged is false for every row.
void ControlTable::CommitAll() {
    for (ControlBinding& row : rows_) row.sentValue = row.dataValue;
}

}  // namespace zz
