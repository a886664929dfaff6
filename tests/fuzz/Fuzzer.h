#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kiln::Testing {

/// One kind of outside data. A crash, a sanitiser's report, a hang or an exception that leaves `Feed` is a finding.
class Fuzzer {
public:
    /// Each fuzzing program defines this.
    static std::unique_ptr<Fuzzer> Create();

    virtual ~Fuzzer() = default;

    /// Sound inputs, from which the search starts.
    virtual std::vector<std::string> Seeds() = 0;

    /// True when the input was accepted, as every seed must be.
    virtual bool Feed(const std::string& input) = 0;
};

/// Ends the run with a finding unless `holds`.
void Require(bool holds, std::string_view promise);

/// A fuzzer that runs inside one of the tests' fixtures. Error lines are the expected answer to most inputs.
template <class Fixture>
class FuzzerIn : public Fuzzer, protected Fixture {
public:
    FuzzerIn() { this->Start(); }
    ~FuzzerIn() override { this->Stop(); }

    bool Feed(const std::string& input) final {
        const bool accepted = Take(input);
        this->TakeErrors();
        this->TakeLog();
        this->hostCalls.clear();
        return accepted;
    }

private:
    virtual bool Take(const std::string& input) = 0;
    void TestBody() final {}
};

}  // namespace Kiln::Testing
