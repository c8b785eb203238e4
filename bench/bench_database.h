#pragma once
// A throw-away database for the benchmark: made in a temporary folder,
// opened in-process or through the server on 127.0.0.1, dropped at the end.
#include <string>

#include "data/firebird/client.h"

namespace bench {

class BenchDatabase {
public:
    explicit BenchDatabase(bool server);
    ~BenchDatabase();  // drops the database and removes its folder
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    // What a connection's Database parameter holds.
    const std::string& location() const { return location_; }
    fb::Attachment attach() const;

private:
    std::string folder_;
    std::string location_;
};

// Creates COMPONEN: from db/schema.sql when the scripts are there, else from
// the declared fields of the component record set.
void CreateComponentTable(fb::Attachment& attachment);

// Fills COMPONEN with `rows` components of group HOM, with the lengths,
// gaps and occasional technical sheet of a pharmacy's registry.
void FillComponents(fb::Attachment& attachment, int rows);

}  // namespace bench
