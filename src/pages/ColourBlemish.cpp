#include "pages/ColourBlemish.h"

#include <algorithm>
#include <iterator>

#include "command/CommandText.h"

namespace zz {

// One colour's white blemish list.
struct ColourBlemish::Colour {
    int indexField;
    int countRead;
    int countField;
    const char* countMnemonic;
    int clear;
    const char* clearMnemonic;
    bool rereadAfterClear;
};

// One position of a colour's list: its edit, its buttons and its command.
struct ColourBlemish::Position {
    int colour;  // into kColours
    int field;
    int write;
    int read;
    const char* mnemonic;
};

namespace {

constexpr const char* kCompleted = "Completed";

constexpr const char* kResultTexts[] = {"Idle",
                                        "Succeeded",
                                        "Error1 - Image was too bright",
                                        "Error2 - Image was too dark",
                                        "Error3 - Color level was unbalanced",
                                        "Error4 - Detect blemishes too many",
                                        "Error5 - Could not detected",
                                        "Error6 - Timeout"};

// The index text goes onto the wire unchanged; only text that cannot end or extend the request
// line is sent as typed, anything else as its number.
std::string IndexText(const std::string& text, int number) {
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c > ' ' && c < 0x7F && c != '?' && c != '=' && c != ',';
    });
    return plain ? text : std::to_string(number);
}

}  // namespace

// Red, green, blue. Red's clear does not reread its positions.
static constexpr ColourBlemish::Colour kColours[] = {
    {1417, 2581, 2583, "BNUMR", 2882, "BMCLRR", false},
    {1423, 2585, 2587, "BNUMG", 2883, "BMCLRG", true},
    {1456, 2589, 2592, "BNUMB", 2884, "BMCLRB", true},
};

static constexpr ColourBlemish::Position kPositions[] = {
    {0, 1424, 1430, 1512, "BMPXWR"}, {0, 1438, 1431, 1513, "BMPYWR"},
    {1, 1427, 1433, 1515, "BMPXWG"}, {1, 1441, 1437, 1517, "BMPYWG"},
    {2, 1449, 1453, 1519, "BMPXWB"}, {2, 1460, 1464, 1521, "BMPYWB"},
};

Ids ColourBlemish::Owned(PageEvent event) const {
    return event == PageEvent::ButtonAction ? Ids(kButtons) : Ids();
}

std::string ColourBlemish::ResultText(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(kResultTexts))) return {};
    return kResultTexts[code];
}

void ColourBlemish::ButtonAction(int ctrlId) {
    switch (ctrlId) {
        case kDetect: RunAndReport("BMRCW"); return;
        case kStore: RunAndReport("BMS"); return;
        case kResultRead: ReadResult(); return;
        default: break;
    }
    for (const Colour& colour : kColours) {
        if (ctrlId == colour.countRead) return ReadCompensationNumber(colour);
        if (ctrlId == colour.clear) return Clear(colour);
    }
    for (const Position& position : kPositions) {
        if (ctrlId == position.read) return ReadPosition(position);
        if (ctrlId == position.write) return WritePosition(position);
    }
}

void ColourBlemish::RunAndReport(const char* mnemonic) {
    if (ctx_.Set(mnemonic, 1, kDetectTimeoutMs)) {
        ctx_.Message(kCompleted, "", MsgIcon::Information);
    }
}

void ColourBlemish::ReadResult() {
    int code = 0;
    if (ctx_.Query("BMR", code)) ctx_.SetText(kResult, ResultText(code));
}

void ColourBlemish::ReadCompensationNumber(const Colour& colour) {
    int count = 0;
    if (ctx_.Query(colour.countMnemonic, count, kCountTimeoutMs)) {
        ctx_.SetText(colour.countField, std::to_string(count));
    }
}

void ColourBlemish::Clear(const Colour& colour) {
    const int index = ctx_.EditNumber(colour.indexField);
    ctx_.SetText(colour.clearMnemonic, std::to_string(index), kPositionTimeoutMs);
    if (!colour.rereadAfterClear) return;
    for (const Position& position : kPositions) {
        if (&kColours[position.colour] == &colour) ReadPosition(position);
    }
}

void ColourBlemish::ReadPosition(const Position& position) {
    const int indexField = kColours[position.colour].indexField;
    const ControlState* index = ctx_.Model().Find(indexField);
    const std::string text = index != nullptr ? index->text : std::string();
    const std::string line = std::string(position.mnemonic) + "?" +
                             IndexText(text, ctx_.EditNumber(indexField)) + "\r\n";
    int value = 0;
    if (!ctx_.Request(line, value)) return;
    ctx_.StoreAndShow(position.field, value);
    ctx_.MarkAllSent();
}

void ColourBlemish::WritePosition(const Position& position) {
    const int index = ctx_.EditNumber(kColours[position.colour].indexField);
    const int value = ctx_.EditNumber(position.field);
    ctx_.SetText(position.mnemonic, std::to_string(index) + "," + std::to_string(value),
                 kPositionTimeoutMs);
}

}  // namespace zz
