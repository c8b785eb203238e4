#pragma once
// The tutorial database where the program looks for it, C:\MIRANTEX\TUTORIAL.BD
// under the drive C folder of the environment (MIRANTEX_DRIVE_C must name a
// folder of the test's), made fresh from db/tutorial.sql and dropped at the end.
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class TutorialDatabase {
public:
    // scripts: db/ files run after the schema ({"tutorial-demo.sql"}).
    explicit TutorialDatabase(const std::vector<std::string>& scripts = {});
    ~TutorialDatabase();
    TutorialDatabase(const TutorialDatabase&) = delete;
    TutorialDatabase& operator=(const TutorialDatabase&) = delete;

    const std::string& path() const { return path_; }
    // Stores a page (texts are Latin-1), as another workstation would.
    void addPage(const std::string& subject, int page, const std::string& text);
    // The stored pages of a subject by page number: number and text (null as "").
    std::vector<std::pair<int, std::string>> pages(const std::string& subject) const;

private:
    std::string path_;
};

}  // namespace testsupport
