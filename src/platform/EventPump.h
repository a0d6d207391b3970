#pragma once
// "Dispatch pending window messages": long passes call it between camera requests so painting
// and the engine's timer go on. The GUI pumps Qt's event loop; headless callers do nothing.
namespace zz {

class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void DispatchPending() = 0;
    // A long pass's turn between two requests. A view may skip it while its last pass turn is
    // less than a frame old: painting after every row costs more than the row's time on the
    // wire, and no one sees more than a frame.
    virtual void PassTurn() { DispatchPending(); }
};

class NullEventPump : public EventPump {
public:
    void DispatchPending() override {}
};

}  // namespace zz
