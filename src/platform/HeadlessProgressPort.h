#pragma once
// The progress window without a screen: remembers what it was told, so windowless callers (the
// CLI, tests) run the same progress steps as the desktop tool.
#include <string>
#include <vector>

#include "platform/ProgressWindowPort.h"

namespace zz {

class HeadlessProgressPort : public ProgressWindowPort {
public:
    void Create(ProgressOwner& /*over*/) override {
        visible_ = true;
        ++created;
        positions.clear();
    }
    void Destroy() override { visible_ = false; }
    bool IsVisible() const override { return visible_; }
    void SetText(const std::string& value) override { text = value; }
    void SetPosition(int percent) override { positions.push_back(percent); }

    // Every position of the current (or last) window, in order; the close adds 100.
    std::vector<int> positions;
    std::string text;
    int created = 0;

private:
    bool visible_ = false;
};

}  // namespace zz
