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
#include "transport/SharedLibrary.h"

namespace zz {

class ClSerialChannel {
public:
    static constexpr int kReadTimeoutMs = 10;
    static constexpr int kWriteTimeoutMs = 500;

    // folder: where the libraries are looked for (the settings' Camera Link folder).
    ClSerialChannel(MessageSink& sink, std::string folder);
    virtual ~ClSerialChannel();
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
    virtual bool SetBaudRate(int rate) = 0;

    bool IsInitialised() const { return initialised_; }
    // One library read of count bytes (a byte kept by WaitForByte comes first); 0 on failure.
    int Read(char* buffer, int count, int timeoutMs);
    // One library write of the whole buffer; false when no port is initialised or it failed.
    bool Write(const char* bytes, int count, int timeoutMs);
    // Waits inside the library up to timeoutMs for one byte and keeps it for the next Read, so
    // nothing is lost; true when a byte is there.
    bool WaitForByte(int timeoutMs);
    void Close();

protected:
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
