/*
 * Drives the 2001 edition's single library, in which grabber manufacturers are selected by name.
 * Enumerate loads a short-lived copy of the library and lists the manufacturer names. Init reloads
 * the library for the port, selects the manufacturer at the chosen position, and then opens the
 * serial index with the same number. Because Init reads from that list, it needs an enumeration
 * first, and the base Open runs one when the list is empty.
 */
#include "transport/ClSerial2001Channel.h"

#include "settings/SettingsStore.h"

namespace zz {

namespace {

// A library is used only when it has every entry point of its generation.
constexpr std::initializer_list<const char*> kRequired = {"clGetManufacturer",
                                                          "clGetNumManufacturers",
                                                          "clSelectManufacturer",
                                                          "clGetNumSerialPorts",
                                                          "clGetSerialPortIdentifier",
                                                          "clSerialInit",
                                                          "clSerialClose",
                                                          "clSerialRead",
                                                          "clSerialWrite",
                                                          "clGetSupportedBaudRates",
                                                          "clSetBaudRate",
                                                          "clGetErrorText"};

}  // namespace

ClSerial2001Channel::ClSerial2001Channel(MessageSink& sink, std::string folder,
                                         std::string libraryName)
    : ClSerialNamedLibraryChannel(sink, std::move(folder), std::move(libraryName)) {}

void ClSerial2001Channel::ApplySettings(const SettingsStore& store) {
    SetFolder(store.CameraLinkFolder());
    SetLibraryName(store.CameraLink2001Library());
}

int ClSerial2001Channel::Enumerate() {
    choices_.clear();
    SharedLibrary lib;
    // All twelve entry points are checked, so a library of another generation yields no
    // manufacturers even if it exports the enumeration calls.
    if (!OpenForEnumeration(lib, kRequired)) return 0;
    cl::GetNumManufacturersFn getNumManufacturers = nullptr;
    cl::GetManufacturerFn getManufacturer = nullptr;
    // Both names are among the entry points OpenForEnumeration has already found in lib.
    lib.Resolve("clGetNumManufacturers", getNumManufacturers);
    lib.Resolve("clGetManufacturer", getManufacturer);
    cl::CLUINT32 count = 0;
    if (getNumManufacturers(&count) != cl::kNoError) return 0;
    for (cl::CLUINT32 i = 0; i < count; ++i) {
        // Each manufacturer gets a zeroed 128-byte buffer; BufferText stops at 128 bytes when the
        // library writes no terminating zero.
        char name[kTextBufferSize] = {};
        cl::CLUINT32 size = kTextBufferSize;
        cl::CLUINT32 version = 0;
        (void)getManufacturer(i, name, &size, &version);
        choices_.push_back(BufferText(name));
    }
    return ChoiceCount();
}

bool ClSerial2001Channel::Init(int index) {
    Close();
    // The range check comes before the load, so an index outside the list never loads the library.
    if (index < 0 || index >= ChoiceCount()) return false;
    if (!LoadForPort(kRequired)) return false;
    cl::SelectManufacturerFn selectManufacturer = nullptr;
    library_.Resolve("clSelectManufacturer", selectManufacturer);
    // Selection is by name, not by index: the name read at enumeration is handed back, and if the
    // library rejects it Init fails with the library released.
    if (selectManufacturer(choices_[static_cast<size_t>(index)].c_str()) != cl::kNoError) {
        // Released here because InitPort, which releases the library on its own failures, is never
        // reached on this path.
        library_.Close();
        return false;
    }
    // The manufacturer's list position is also the serial index passed to clSerialInit.
    return InitPort(index);
}

bool ClSerial2001Channel::SetBaudRate(int rate) {
    return SetBaudRateFromMask(rate, "Selected baud rate is not supported.");
}

}  // namespace zz
