#pragma once
// "Dispatch pending window messages": long passes call it between camera requests so painting
// and the engine's timer go on. The GUI pumps Qt's event loop; headless callers do nothing.
namespace zz {

class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void DispatchPending() = 0;
};

class NullEventPump : public EventPump {
public:
    void DispatchPending() override {}
};

}  // namespace zz
