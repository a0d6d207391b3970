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
    std::vector<std::string> items(LineSources().begin(), LineSources().begin() + 17);
    items.push_back(otherGate);
    return items;
}

// A pulse generator can be started by anything but itself.
std::vector<std::string> PulseGeneratorInputs(int self) {
    std::vector<std::string> items = {"FrameActive", "ExposureActive", "FrameTriggerWait"};
    for (int n = 0; n < 4; ++n)
        if (n != self) items.push_back("PulseGenerator" + std::to_string(n));
    for (const char* s : {"UserOutput0", "UserOutput1", "UserOutput2", "UserOutput3", "Line4",
                          "Line5", "Line6", "Line7", "Line10", "Nand0Out", "Nand1Out"})
        items.push_back(s);
    return items;
}

struct PulseGeneratorIds {
    int length, start, end, repeat, clear, sync, source;
};

}  // namespace

// "User C": pulse generators, output lines, NAND gates, user outputs, counters, temperature.
PageSpec Page114() {
    PageBuilder p(114, "User C");
    const std::vector<std::string> falseTrue = {"False", "True"};

    const PulseGeneratorIds generators[4] = {
        {2296, 2304, 2312, 2321, 2329, 2335, 2345},
        {2298, 2306, 2314, 2323, 2330, 2336, 2346},
        {2300, 2308, 2316, 2325, 2332, 2337, 2347},
        {2302, 2310, 2319, 2327, 2334, 2338, 2348},
    };
    for (int n = 0; n < 4; ++n) {
        const PulseGeneratorIds& g = generators[n];
        p.Group("Pulse Generator " + std::to_string(n));
        p.EditWithOwnSpinner(g.length, "Length");
        p.EditWithOwnSpinner(g.start, "Start");
        p.EditWithOwnSpinner(g.end, "End");
        p.EditWithOwnSpinner(g.repeat, "Repeat");
        p.List(g.clear, "Clear", {"Off", "LevelHigh", "LevelLow", "RisingEdge", "FallingEdge"});
        p.List(g.sync, "Sync", {"AsyncMode", "SyncMode"});
        p.List(g.source, "Source", PulseGeneratorInputs(n));
    }

    p.Group("PG Clock PreScaler");
    p.Edit(2343, "Divider", 2344);

    // Each output line's source with its inverter beside it.
    p.Group("Line Source");
    const struct {
        int source, inverter;
        const char* line;
    } lines[4] = {{1356, 1361, "Line1 TTL Out1"},
                  {2907, 2908, "Line2 Opt Out1"},
                  {5139, 5140, "Line3 Opt Out2"},
                  {5141, 5142, "Line8 TTL Out2"}};
    for (const auto& line : lines) {
        p.List(line.source, line.line, LineSources()).Column("Source");
        p.List(line.inverter, line.line, falseTrue).Column("Inverter");
    }

    // First column selects the gate inputs, the second inverts them.
    p.Group("NAND");
    const struct {
        int input, inverter;
        const char* name;
        const char* other;
    } nandInputs[4] = {{2339, 2353, "Nand0 In1", "Nand1Out"},
                       {2340, 2354, "Nand0 In2", "Nand1Out"},
                       {2341, 2355, "Nand1 In1", "Nand0Out"},
                       {2342, 2356, "Nand1 In2", "Nand0Out"}};
    for (const auto& in : nandInputs) {
        p.List(in.input, in.name, NandInputs(in.other)).Column("Input");
        p.List(in.inverter, in.name, falseTrue).Column("Inverter");
    }

    p.Group("User Output");
    p.List(2868, "0", falseTrue);
    p.List(2869, "1", falseTrue);
    p.List(2871, "2", falseTrue);
    p.List(2873, "3", falseTrue);

    p.Group("Opt In Filter");
    p.List(2909, "Filter Time", {"Off", "10us", "100us", "500us", "1ms", "5ms", "10ms"});

    const struct {
        int source, reset, read, value;
        const char* event;
    } counters[3] = {{2810, 2811, 2814, 2812, "FrameTrigger"},
                     {2815, 2816, 2819, 2817, "ExposureStart"},
                     {2820, 2821, 2824, 2822, "SensorReadOut"}};
    for (int n = 0; n < 3; ++n) {
        const auto& c = counters[n];
        p.Group("Counter " + std::to_string(n));
        p.List(c.source, "Source", {"Off", c.event});
        p.Button(c.reset, "Reset");
        p.Button(c.read, "Read");
        p.ReadOnlyEdit(c.value, "Value");
    }

    // The reading is shown in degrees Celsius; "C" is the unit after the field.
    p.Group("Temperature");
    p.Button(1432, "Get");
    p.ReadOnlyEdit(1134, "C");
    return p.Take();
}

}  // namespace zz
