/*
 * Chooses the embedded or the server database for a test parameterised on Engine. EngineDatabase
 * holds exactly one of the two, and path, location and attach forward to whichever is set.
 * makeDatabase turns a missing server into a skipped test.
 */
#include "support/engine.h"

namespace testsupport {

const char* EngineName(Engine engine) { return engine == Engine::Embedded ? "Embedded" : "Server"; }

std::string EngineParamName(const ::testing::TestParamInfo<Engine>& info) { return EngineName(info.param); }

std::unique_ptr<EngineDatabase> EngineDatabase::make(Engine engine, std::string& skipReason,
                                                     const std::vector<std::string>& scripts) {
    auto db = std::unique_ptr<EngineDatabase>(new EngineDatabase);
    if (engine == Engine::Embedded) {
        db->embedded_ = std::make_unique<EmbeddedDatabase>(scripts);
        return db;
    }
    db->server_ = ServerDatabase::createOrSkipReason(skipReason, scripts);
    // When the server cannot be used, the half-built EngineDatabase is discarded and skipReason
    // says why.
    if (!db->server_) return nullptr;
    return db;
}

const std::string& EngineDatabase::path() const { return embedded_ ? embedded_->path() : server_->path(); }

const std::string& EngineDatabase::location() const {
    return embedded_ ? embedded_->location() : server_->location();
}

fb::Attachment EngineDatabase::attach() const { return embedded_ ? embedded_->attach() : server_->attach(); }

bool EngineTest::makeDatabase(const std::vector<std::string>& scripts) {
    std::string reason;
    db_ = EngineDatabase::make(GetParam(), reason, scripts);
    if (db_) return true;
    // GTEST_SKIP expands to a return with no value, so it is wrapped in a void lambda; it still
    // marks the current test skipped.
    [&reason] { GTEST_SKIP() << reason; }();  // GTEST_SKIP returns from a void function
    return false;
}

}  // namespace testsupport
