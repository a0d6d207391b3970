#pragma once
// What the three Camera Link serial library generations have in common: the list of choices of
// the last enumeration, the loaded library, the port reference and the load / init / read /
// write / close calls. Each generation names its own required entry points and enumerates,
// initialises and sets the baud rate its own way.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "transport/ClSerialApi.h"
#include "transport/PortChannel.h"
#include "transport/SharedLibrary.h"

namespace zz {

class ClSerialChannel : public PortChannel {
public:
    static constexpr int kReadTimeoutMs = 10;
    static constexpr int kWriteTimeoutMs = 500;

    // folder: where the libraries are looked for (the settings' Camera Link folder).
    ClSerialChannel(MessageSink& sink, std::string folder);
    ~ClSerialChannel() override;
    ClSerialChannel(const ClSerialChannel&) = delete;
    ClSerialChannel& operator=(const ClSerialChannel&) = delete;

    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& Folder() const { return folder_; }

    // Fills the choices afresh; returns their number. Never touches an initialised port.
    virtual int Enumerate() = 0;
    int ChoiceCount() const { return static_cast<int>(choices_.size()); }
    // The text of a choice, or "" outside the list.
    std::string Choice(int index) const;
    // Opens the port of choice index (closing a port that was open).
    virtual bool Init(int index) = 0;

    // The channel operations: a listing is an enumeration; an open is Init (after an
    // enumeration when the generation needs one and none has run) followed by the baud-rate
    // step, whose refusal leaves the port initialised and usable.
    int PortCount() override { return Enumerate(); }
    std::string PortName(int index) const override { return Choice(index); }
    bool Open(int index, int baudRate) override;
    bool IsConnected() const override { return initialised_; }
    bool HungUp() const override { return false; }
    int Read(char* buffer, int maxBytes) override { return Read(buffer, maxBytes, kReadTimeoutMs); }
    bool Write(const char* bytes, int count) override {
        return Write(bytes, count, kWriteTimeoutMs);
    }
    bool WaitForData(int timeoutMs) override { return WaitForByte(timeoutMs); }

    bool IsInitialised() const { return initialised_; }
    // One library read of count bytes (a byte kept by WaitForByte comes first); 0 on failure.
    int Read(char* buffer, int count, int timeoutMs);
    // One library write of the whole buffer; false when no port is initialised or it failed.
    bool Write(const char* bytes, int count, int timeoutMs);
    // Waits inside the library up to timeoutMs for one byte and keeps it for the next Read, so
    // nothing is lost; true when a byte is there.
    bool WaitForByte(int timeoutMs);
    void Close() override;

protected:
    // Init opens by the list of the last enumeration (the 2000 and 2001 generations).
    virtual bool InitNeedsChoices() const { return true; }

    // Loads pathOrName into lib only when it has every entry point in required: a library
    // lacking one counts as not loaded, and lib then stays empty.
    static bool OpenComplete(SharedLibrary& lib, const std::string& pathOrName,
                             std::initializer_list<const char*> required);
    // OpenComplete into library_, then resolves the four calls every generation has; false,
    // with nothing loaded, on any failure.
    bool LoadLibrary(const std::string& pathOrName, std::initializer_list<const char*> required);
    // Calls clSerialInit on the loaded library_; true on success. On failure the library is
    // released, as a generation's Init leaves nothing loaded when it fails.
    bool InitPort(int serialIndex);
    // A file in the folder when it is there, else the bare name for the loader's search.
    std::string LibraryPath(const std::string& fileName) const;

    MessageSink& sink_;
    std::string folder_;
    std::vector<std::string> choices_;
    SharedLibrary library_;
    cl::SerialRef serialRef_ = nullptr;
    bool initialised_ = false;

private:
    cl::SerialInitFn serialInit_ = nullptr;
    cl::SerialCloseFn serialClose_ = nullptr;
    cl::SerialReadFn serialRead_ = nullptr;
    cl::SerialWriteFn serialWrite_ = nullptr;
    bool hasLookahead_ = false;
    char lookahead_ = 0;
};

}  // namespace zz
