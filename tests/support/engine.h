#pragma once
// The two engines a test's database may be opened by: the embedded one, in
// the test's own process, or the server on 127.0.0.1:3050. Tests of code that
// must behave alike on both run once with each.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/database.h"

namespace testsupport {

enum class Engine { Embedded, Server };

// "Embedded" or "Server": the name a parameterised case carries.
const char* EngineName(Engine engine);
std::string EngineParamName(const ::testing::TestParamInfo<Engine>& info);

// Both engines, as the values of a parameterised test.
inline auto BothEngines() { return ::testing::Values(Engine::Embedded, Engine::Server); }

// A fresh database on either engine.
class EngineDatabase {
public:
    // Null with the reason in `skipReason` when the server is not there:
    // tests then GTEST_SKIP() << skipReason. scripts: as for EmbeddedDatabase.
    static std::unique_ptr<EngineDatabase> make(Engine engine, std::string& skipReason,
                                                const std::vector<std::string>& scripts = {});

    // The file, on the side of the engine that opens it.
    const std::string& path() const;
    // What a connection's Database parameter holds.
    const std::string& location() const;
    fb::Attachment attach() const;

private:
    EngineDatabase() = default;
    std::unique_ptr<EmbeddedDatabase> embedded_;
    std::unique_ptr<ServerDatabase> server_;
};

// A parameterised test run on each engine, with a fresh database of its own.
class EngineTest : public ::testing::TestWithParam<Engine> {
protected:
    // Makes db_ on the test's engine with the scripts. False, the test
    // marked skipped, when the server is not there: SetUp then returns.
    bool makeDatabase(const std::vector<std::string>& scripts = {});

    std::unique_ptr<EngineDatabase> db_;
};

}  // namespace testsupport
