/*
 * Handles the blemish page's buttons by id and turns each into one camera exchange through the
 * page context. Two static tables drive most of it: kColours holds each colour's index, count and
 * clear controls with their mnemonics, and kPositions holds the horizontal and vertical position
 * edits of each colour. ButtonAction checks the detect, store and result buttons first, then
 * searches the colour table, then the position table. A clear can reread its colour's positions,
 * which go through the same read path as the position Read buttons.
 */
#include "pages/ColourBlemish.h"

#include <algorithm>
#include <iterator>

#include "command/CommandText.h"

namespace zz {

// One colour's white blemish list.
struct ColourBlemish::Colour {
    // The edit holding the list index that clears, position reads and position writes use.
    int indexField;
    int countRead;
    int countField;
    const char* countMnemonic;
    int clear;
    const char* clearMnemonic;
    // When true, Clear reads back both of this colour's positions after the clear request.
    bool rereadAfterClear;
};

// One position of a colour's list: its edit, its buttons and its command.
struct ColourBlemish::Position {
    // An index into kColours, 0 to 2; it gives the position its index edit.
    int colour;  // into kColours
    int field;
    int write;
    int read;
    const char* mnemonic;
};

namespace {

constexpr const char* kCompleted = "Completed";

// Indexed by the BMR answer; ResultText keeps the lookup inside these eight entries.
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
    // An empty text, or one holding a space, a control byte, '?', '=' or ',', falls back to the
    // edit's number. For example "3" is sent as "3", but "3,4" is sent as the edit's parsed
    // number.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c > ' ' && c < 0x7F && c != '?' && c != '=' && c != ',';
    });
    return plain ? text : std::to_string(number);
}

}  // namespace

// Red, green, blue. Red's clear does not reread its positions.
static constexpr ColourBlemish::Colour kColours[] = {
    {ctl::kBlemishWhiteRedIndex, ctl::kBlemishWhiteRedThresholdReadButton,
     ctl::kBlemishWhiteRedCompensationNumber, "BNUMR", ctl::kBlemishWhiteRedClearButton, "BMCLRR",
     false},
    {ctl::kBlemishWhiteGreenIndex, ctl::kBlemishWhiteGreenThresholdReadButton,
     ctl::kBlemishWhiteGreenCompensationNumber, "BNUMG", ctl::kBlemishWhiteGreenClearButton,
     "BMCLRG", true},
    {ctl::kBlemishWhiteBlueIndex, ctl::kBlemishWhiteBlueThresholdReadButton,
     ctl::kBlemishWhiteBlueCompensationNumber, "BNUMB", ctl::kBlemishWhiteBlueClearButton, "BMCLRB",
     true},
};

static constexpr ColourBlemish::Position kPositions[] = {
    {0, ctl::kBlemishWhiteRedHorizontal, ctl::kBlemishWhiteRedHorizontalWriteButton,
     ctl::kBlemishWhiteRedHorizontalReadButton, "BMPXWR"},
    {0, ctl::kBlemishWhiteRedVertical, ctl::kBlemishWhiteRedVerticalWriteButton,
     ctl::kBlemishWhiteRedVerticalReadButton, "BMPYWR"},
    {1, ctl::kBlemishWhiteGreenHorizontal, ctl::kBlemishWhiteGreenHorizontalWriteButton,
     ctl::kBlemishWhiteGreenHorizontalReadButton, "BMPXWG"},
    {1, ctl::kBlemishWhiteGreenVertical, ctl::kBlemishWhiteGreenVerticalWriteButton,
     ctl::kBlemishWhiteGreenVerticalReadButton, "BMPYWG"},
    {2, ctl::kBlemishWhiteBlueHorizontal, ctl::kBlemishWhiteBlueHorizontalWriteButton,
     ctl::kBlemishWhiteBlueHorizontalReadButton, "BMPXWB"},
    {2, ctl::kBlemishWhiteBlueVertical, ctl::kBlemishWhiteBlueVerticalWriteButton,
     ctl::kBlemishWhiteBlueVerticalReadButton, "BMPYWB"},
};

// Only button presses are routed here; every other page event gets an empty id list.
Ids ColourBlemish::Owned(PageEvent event) const {
    return event == PageEvent::ButtonAction ? Ids(kButtons) : Ids();
}

std::string ColourBlemish::ResultText(int code) {
    // For example code 7 gives "Error6 - Timeout", while 8 or -1 gives an empty string.
    if (code < 0 || code >= static_cast<int>(std::size(kResultTexts))) return {};
    return kResultTexts[code];
}

void ColourBlemish::ButtonAction(int ctrlId) {
    switch (ctrlId) {
        // Each of these is handled completely, and the colour and position tables are never
        // searched for it.
        case ctl::kBlemishControlDetectButton: RunAndReport("BMRCW"); return;
        case ctl::kBlemishControlStoreButton: RunAndReport("BMS"); return;
        case ctl::kBlemishControlResultReadButton: ReadResult(); return;
        default: break;
    }
    // An id that matches no table entry falls through both loops and does nothing.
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
    // Sends the mnemonic with the value 1 and allows up to 10 s. "Completed" is shown only when
    // the set succeeds.
    if (ctx_.Set(mnemonic, 1, kDetectTimeoutMs)) {
        ctx_.Message(kCompleted, "", MsgIcon::Information);
    }
}

void ColourBlemish::ReadResult() {
    int code = 0;
    // A failed query leaves the result text as it was.
    if (ctx_.Query("BMR", code)) ctx_.SetText(ctl::kBlemishControlResult, ResultText(code));
}

void ColourBlemish::ReadCompensationNumber(const Colour& colour) {
    int count = 0;
    if (ctx_.Query(colour.countMnemonic, count, kCountTimeoutMs)) {
        ctx_.SetText(colour.countField, std::to_string(count));
    }
}

// The index is the edit's number, not its text, and it is passed to the colour's clear mnemonic
// under the 4 s position time-out.
void ColourBlemish::Clear(const Colour& colour) {
    const int index = ctx_.EditNumber(colour.indexField);
    ctx_.SetText(colour.clearMnemonic, std::to_string(index), kPositionTimeoutMs);
    if (!colour.rereadAfterClear) return;
    for (const Position& position : kPositions) {
        // This matches by address, which works because ButtonAction passes references into
        // kColours itself; a copy of a Colour would match nothing. Green, for example, rereads its
        // two positions.
        if (&kColours[position.colour] == &colour) ReadPosition(position);
    }
}

void ColourBlemish::ReadPosition(const Position& position) {
    const int indexField = kColours[position.colour].indexField;
    const ControlState* index = ctx_.Model().Find(indexField);
    const std::string text = index != nullptr ? index->text : std::string();
    // Built from the index edit's text, for example index text "3" with red horizontal gives
    // "BMPXWR?3\r\n".
    const std::string line = std::string(position.mnemonic) + "?" +
                             IndexText(text, ctx_.EditNumber(indexField)) + "\r\n";
    int value = 0;
    // No answer leaves the field and its binding untouched.
    if (!ctx_.Request(line, value)) return;
    ctx_.StoreAndShow(position.field, value);
    // The field then counts as already sent, so the value just read back is not sent again.
    ctx_.MarkAllSent();
}

void ColourBlemish::WritePosition(const Position& position) {
    const int index = ctx_.EditNumber(kColours[position.colour].indexField);
    const int value = ctx_.EditNumber(position.field);
    // Sends "index,value" as numbers, for example "2,640", under the 4 s position time-out.
    ctx_.SetText(position.mnemonic, std::to_string(index) + "," + std::to_string(value),
                 kPositionTimeoutMs);
}

}  // namespace zz
