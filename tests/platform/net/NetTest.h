#pragma once

#include "platform/net/HttpTransfer.h"
#include "support/sandbox/WithSandbox.h"

namespace Kiln::Testing {

class NetTest : public WithSandbox<RuntimeTest> {
public:
    /// False when the transfer has not ended in time.
    bool RunToTheEnd(const HttpTransfer& transfer) {
        return RunUntil([&] { return transfer.IsDone(); });
    }

protected:
    HttpResult Fetch(HttpRequest request) {
        HttpTransfer transfer(std::move(request));
        EXPECT_TRUE(RunUntil([&] { return transfer.IsDone(); }));
        return transfer.Result();
    }
};

/// Runs each test stepped on the virtual clock, and with I/O threads in real time.
class NetTestOnBothClocks : public NetTest, public testing::WithParamInterface<bool> {
protected:
    NetTestOnBothClocks() {
        if (GetParam()) options.timeSource = nullptr;
    }
};

inline std::string ClockName(const testing::TestParamInfo<bool>& isThreaded) {
    return isThreaded.param ? "Threaded" : "Stepped";
}

}  // namespace Kiln::Testing
