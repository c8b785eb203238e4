#pragma once
// Creating an installation's two databases from the SQL scripts in db/.
#include <string>
#include <vector>

#include "admin/installation.h"

namespace admin {

// Script files, in the scripts folder.
inline constexpr const char* kSchemaScript = "schema.sql";
inline constexpr const char* kDemoScript = "demo.sql";
inline constexpr const char* kTutorialSchemaScript = "tutorial.sql";
inline constexpr const char* kTutorialDemoScript = "tutorial-demo.sql";

// The folder of the scripts, ending with "/": the db/ folder beside the
// program when it holds the schema (an installation carries its own copy),
// otherwise the fallback (the source tree's db/ folder the command was built
// from). Throws AdminError when neither holds the schema.
std::string FindScriptsFolder(const std::string& programFolder, const std::string& fallback);

struct CreateOptions {
    bool demo = false;          // also load the demonstration data into empty databases
    std::string scriptsFolder;  // ends with "/"
};

struct DatabaseReport {
    std::string title;     // "main database", "tutorial database"
    std::string location;  // as the suite writes it
    std::string target;    // what Firebird was given: a file, or host:path
    bool created = false;
    bool demoLoaded = false;
    // Indexes of the schema script an existing database lacked, added now.
    std::vector<std::string> indexesAdded;
};

// Creates each database that does not exist yet and runs its schema script;
// with options.demo, loads the demonstration data into each database whose
// main table is empty. An existing database gets the indexes of its schema
// script that it lacks (an index changes no data); it is otherwise left as
// it is. A
// local location (no server address) is created by the embedded engine,
// with its folders; a server location through the server, which must know
// the suite's path as an alias. Throws AdminError or fb::Error; a database
// created here whose script fails is dropped again, so a second run starts
// clean.
std::vector<DatabaseReport> CreateDatabases(const Installation& installation, const CreateOptions& options);

}  // namespace admin
