/*
 * Builds page 114 by looping over small id tables: four pulse generators, four output lines, four
 * NAND inputs and three counters, each row expanding into one group or one pair of columns. Helper
 * functions make the entry lists: LineSources returns one shared static list, and NandInputs and
 * PulseGeneratorInputs derive per-control lists from fixed names. The remaining groups are added
 * one call at a time, and Take returns the spec.
 */
#include "resources/PageBuilder.h"
#include "resources/Pages.h"

namespace zz {

namespace {

// Signals an output line can carry, in list order (the logic attaches the camera's signal codes).
const std::vector<std::string>& LineSources() {
    // clang-format off
    static const std::vector<std::string> items = {
        "FrameActive",     "ExposureActive",  "FVAL",            "FrameTriggerWait",
        "PulseGenerator0", "PulseGenerator1", "PulseGenerator2", "PulseGenerator3",
        "UserOutput0",     "UserOutput1",     "UserOutput2",     "UserOutput3",
        "Line4",           "Line5",           "Line6",           "Line7",
        "Line10",          "Nand0Out",        "Nand1Out",        "Low",
        "High"};
    // clang-format on
    return items;
}

// A NAND gate takes the first 17 line signals (up to "Line10") and the other gate's output.
std::vector<std::string> NandInputs(const std::string& otherGate) {
    // Keeps entries 0 to 16, FrameActive through Line10, dropping Nand0Out, Nand1Out, Low and
    // High; adding the other gate makes 18 entries.
    std::vector<std::string> items(LineSources().begin(), LineSources().begin() + 17);
    items.push_back(otherGate);
    return items;
}

// A pulse generator can be started by anything but itself.
std::vector<std::string> PulseGeneratorInputs(int self) {
    // Three fixed signals, three other generators and eleven more make 17 entries; FVAL, Low and
    // High are never offered.
    std::vector<std::string> items = {"FrameActive", "ExposureActive", "FrameTriggerWait"};
    for (int n = 0; n < 4; ++n)
        if (n != self) items.push_back("PulseGenerator" + std::to_string(n));
    for (const char* s : {"UserOutput0", "UserOutput1", "UserOutput2", "UserOutput3", "Line4",
                          "Line5", "Line6", "Line7", "Line10", "Nand0Out", "Nand1Out"})
        items.push_back(s);
    return items;
}

// The seven control ids of one pulse generator.
struct PulseGeneratorIds {
    int length, start, end, repeat, clear, sync, source;
};

}  // namespace

// "User C": pulse generators, output lines, NAND gates, user outputs, counters, temperature.
PageSpec Page114() {
    PageBuilder p(114, "User C");
    const std::vector<std::string> falseTrue = {"False", "True"};

    // Row n belongs to generator n; the loop below uses the same n for the group title and the
    // source list.
    const PulseGeneratorIds generators[4] = {
        {ctl::kPulseGenerator0Length, ctl::kPulseGenerator0Start, ctl::kPulseGenerator0End,
         ctl::kPulseGenerator0Repeat, ctl::kPulseGenerator0Clear, ctl::kPulseGenerator0Sync,
         ctl::kPulseGenerator0Source},
        {ctl::kPulseGenerator1Length, ctl::kPulseGenerator1Start, ctl::kPulseGenerator1End,
         ctl::kPulseGenerator1Repeat, ctl::kPulseGenerator1Clear, ctl::kPulseGenerator1Sync,
         ctl::kPulseGenerator1Source},
        {ctl::kPulseGenerator2Length, ctl::kPulseGenerator2Start, ctl::kPulseGenerator2End,
         ctl::kPulseGenerator2Repeat, ctl::kPulseGenerator2Clear, ctl::kPulseGenerator2Sync,
         ctl::kPulseGenerator2Source},
        {ctl::kPulseGenerator3Length, ctl::kPulseGenerator3Start, ctl::kPulseGenerator3End,
         ctl::kPulseGenerator3Repeat, ctl::kPulseGenerator3Clear, ctl::kPulseGenerator3Sync,
         ctl::kPulseGenerator3Source},
    };
    for (int n = 0; n < 4; ++n) {
        const PulseGeneratorIds& g = generators[n];
        p.Group("Pulse Generator " + std::to_string(n));
        // Unlike Edit, no spinner id is passed for these four fields.
        p.EditWithOwnSpinner(g.length, "Length");
        p.EditWithOwnSpinner(g.start, "Start");
        p.EditWithOwnSpinner(g.end, "End");
        p.EditWithOwnSpinner(g.repeat, "Repeat");
        p.List(g.clear, "Clear", {"Off", "LevelHigh", "LevelLow", "RisingEdge", "FallingEdge"});
        p.List(g.sync, "Sync", {"AsyncMode", "SyncMode"});
        // A fresh list per generator, since each one leaves out itself.
        p.List(g.source, "Source", PulseGeneratorInputs(n));
    }

    p.Group("PG Clock PreScaler");
    p.Edit(ctl::kPGClockPreScalerDivider, "Divider", ctl::kPGClockPreScalerDividerSpin);

    // Each output line's source with its inverter beside it.
    p.Group("Line Source");
    // Each row gives one output line's source list and inverter list, both labelled with the
    // line's name.
    const struct {
        int source, inverter;
        const char* line;
    } lines[4] = {{ctl::kLineSourceLine1TTLOut1Source, ctl::kLineSourceLine1TTLOut1Inverter,
                   "Line1 TTL Out1"},
                  {ctl::kLineSourceLine2OptOut1Source, ctl::kLineSourceLine2OptOut1Inverter,
                   "Line2 Opt Out1"},
                  {ctl::kLineSourceLine3OptOut2Source, ctl::kLineSourceLine3OptOut2Inverter,
                   "Line3 Opt Out2"},
                  {ctl::kLineSourceLine8TTLOut2Source, ctl::kLineSourceLine8TTLOut2Inverter,
                   "Line8 TTL Out2"}};
    for (const auto& line : lines) {
        // All 21 signals are offered, including Low and High.
        p.List(line.source, line.line, LineSources()).Column("Source");
        p.List(line.inverter, line.line, falseTrue).Column("Inverter");
    }

    // First column selects the gate inputs, the second inverts them.
    p.Group("NAND");
    // other names the opposite gate's output, which becomes the last input choice, so no gate can
    // take its own output.
    const struct {
        int input, inverter;
        const char* name;
        const char* other;
    } nandInputs[4] = {
        {ctl::kNANDNand0In1Input, ctl::kNANDNand0In1Inverter, "Nand0 In1", "Nand1Out"},
        {ctl::kNANDNand0In2Input, ctl::kNANDNand0In2Inverter, "Nand0 In2", "Nand1Out"},
        {ctl::kNANDNand1In1Input, ctl::kNANDNand1In1Inverter, "Nand1 In1", "Nand0Out"},
        {ctl::kNANDNand1In2Input, ctl::kNANDNand1In2Inverter, "Nand1 In2", "Nand0Out"}};
    for (const auto& in : nandInputs) {
        p.List(in.input, in.name, NandInputs(in.other)).Column("Input");
        p.List(in.inverter, in.name, falseTrue).Column("Inverter");
    }

    p.Group("User Output");
    // Each user output is a False/True list.
    p.List(ctl::kUserOutput0, "0", falseTrue);
    p.List(ctl::kUserOutput1, "1", falseTrue);
    p.List(ctl::kUserOutput2, "2", falseTrue);
    p.List(ctl::kUserOutput3, "3", falseTrue);

    p.Group("Opt In Filter");
    // Seven filter times, Off first.
    p.List(ctl::kOptInFilterFilterTime, "Filter Time",
           {"Off", "10us", "100us", "500us", "1ms", "5ms", "10ms"});

    // Each counter counts one event of its own, named in the last field.
    const struct {
        int source, reset, read, value;
        const char* event;
    } counters[3] = {{ctl::kCounter0Source, ctl::kCounter0ResetButton, ctl::kCounter0ReadButton,
                      ctl::kCounter0Value, "FrameTrigger"},
                     {ctl::kCounter1Source, ctl::kCounter1ResetButton, ctl::kCounter1ReadButton,
                      ctl::kCounter1Value, "ExposureStart"},
                     {ctl::kCounter2Source, ctl::kCounter2ResetButton, ctl::kCounter2ReadButton,
                      ctl::kCounter2Value, "SensorReadOut"}};
    for (int n = 0; n < 3; ++n) {
        const auto& c = counters[n];
        p.Group("Counter " + std::to_string(n));
        // The source list is Off plus the counter's event; counter 1 offers Off and ExposureStart.
        p.List(c.source, "Source", {"Off", c.event});
        p.Button(c.reset, "Reset");
        p.Button(c.read, "Read");
        // The count is shown in a read-only field beside the Reset and Read buttons.
        p.ReadOnlyEdit(c.value, "Value");
    }

    // The reading is shown in degrees Celsius; "C" is the unit after the field.
    p.Group("Temperature");
    // The Get button goes with the read-only reading below it.
    p.Button(ctl::kTemperatureGetButton, "Get");
    p.ReadOnlyEdit(ctl::kTemperatureC, "C");
    return p.Take();
}

}  // namespace zz
