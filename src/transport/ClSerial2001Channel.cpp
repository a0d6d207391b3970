#include "transport/ClSerial2001Channel.h"

#include <cstring>

namespace zz {

namespace {

constexpr cl::CLUINT32 kTextBufferSize = 128;

}  // namespace

ClSerial2001Channel::ClSerial2001Channel(MessageSink& sink, std::string folder,
                                         std::string libraryName)
    : ClSerialChannel(sink, std::move(folder)), libraryName_(std::move(libraryName)) {}

bool ClSerial2001Channel::Complete(const SharedLibrary& lib) {
    return HasAll(lib, {"clGetManufacturer", "clGetNumManufacturers", "clSelectManufacturer",
                        "clGetNumSerialPorts", "clGetSerialPortIdentifier", "clSerialInit",
                        "clSerialClose", "clSerialRead", "clSerialWrite",
                        "clGetSupportedBaudRates", "clSetBaudRate", "clGetErrorText"});
}

int ClSerial2001Channel::Enumerate() {
    choices_.clear();
    // A load of its own, released at the end; an initialised port keeps its own.
    SharedLibrary lib;
    if (!lib.Open(LibraryPath(libraryName_)) || !Complete(lib)) return 0;
    cl::GetNumManufacturersFn getNumManufacturers = nullptr;
    cl::GetManufacturerFn getManufacturer = nullptr;
    lib.Resolve("clGetNumManufacturers", getNumManufacturers);
    lib.Resolve("clGetManufacturer", getManufacturer);
    cl::CLUINT32 count = 0;
    if (getNumManufacturers(&count) != cl::kNoError) return 0;
    for (cl::CLUINT32 i = 0; i < count; ++i) {
        char name[kTextBufferSize] = {};
        cl::CLUINT32 size = kTextBufferSize;
        cl::CLUINT32 version = 0;
        (void)getManufacturer(i, name, &size, &version);
        choices_.emplace_back(name, strnlen(name, kTextBufferSize));
    }
    return ChoiceCount();
}

bool ClSerial2001Channel::Init(int index) {
    Close();
    if (index < 0 || index >= ChoiceCount()) return false;
    if (!library_.Open(LibraryPath(libraryName_)) || !Complete(library_) ||
        !ResolveCommon(library_)) {
        library_.Close();
        return false;
    }
    library_.Resolve("clSelectManufacturer", selectManufacturer_);
    library_.Resolve("clGetSupportedBaudRates", getSupportedBaudRates_);
    library_.Resolve("clSetBaudRate", setBaudRate_);
    if (selectManufacturer_(choices_[static_cast<size_t>(index)].c_str()) != cl::kNoError ||
        !InitPort(index)) {
        library_.Close();
        return false;
    }
    return true;
}

bool ClSerial2001Channel::SetBaudRate(int rate) {
    if (!IsInitialised()) return false;
    const cl::CLUINT32 bit = cl::BaudBit(rate);
    cl::CLUINT32 mask = 0;
    if (bit != 0 && getSupportedBaudRates_(serialRef_, &mask) == cl::kNoError &&
        (mask & bit) != 0) {
        (void)setBaudRate_(serialRef_, bit);  // the library's answer is not needed
        return true;
    }
    sink_.Show("Selected baud rate is not supported.", "", MsgIcon::Warning);
    return false;
}

}  // namespace zz
