/*
 * Writes the supplier names of a record set to a text file, one per CR LF line, and reads such a
 * file back into lines. Every failure to open, write, close or read is raised as EInOutError
 * through Fail, whose message names the file and the errno reason.
 */
#include "data/supplier_list.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "data/tdm.h"
#include "platform/errors.h"
#include "platform/file_errors.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace data {

const char* const kSuppliersByNameSelect = "Select * from FORNECED order by nome";

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr const char* kWriting = "gravar a lista de fornecedores no arquivo";
constexpr const char* kReading = "ler a lista de fornecedores do arquivo";

// The message names the file and says why, so that whoever installs the
// program can put it right.
[[noreturn]] void Fail(const char* doing, int errorNumber, const std::string& path) {
    throw platform::EInOutError(platform::Latin1(std::string("Não foi possível ") + doing + " \"" + path + "\": ") +
                                platform::FileFailureReason(errorNumber, path) + ".");
}

void WriteLines(const std::vector<std::string>& lines, const std::string& path) {
    // Binary mode writes "\r\n" exactly as given, with no translation on either platform.
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) Fail(kWriting, errno, path);
    for (const std::string& line : lines) {
        // A short write may leave errno at 0; EIO is reported then.
        if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size() ||
            std::fwrite("\r\n", 1, 2, file.get()) != 2)
            Fail(kWriting, errno ? errno : EIO, path);
    }
    // Cleared so that a failing fclose is not reported with an older errno; release keeps the
    // closer from closing the file a second time.
    errno = 0;
    if (std::fclose(file.release()) != 0) Fail(kWriting, errno ? errno : EIO, path);
}

}  // namespace

std::string SupplierListPath() { return platform::ProgramFile("dados\\Fornec.txt"); }

void WriteSupplierNames(RecordSet& forneced, const std::string& path) {
    forneced.reopen(kSuppliersByNameSelect);
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(forneced.recordCount()));
    // Every name is read before the file is opened, so a write failure only has to close the
    // record set.
    for (forneced.first(); !forneced.eof(); forneced.next()) names.push_back(forneced.fieldByName("NOME").asString());
    try {
        WriteLines(names, path);
    } catch (...) {
        forneced.close();
        throw;
    }
    forneced.close();
}

std::vector<std::string> ReadSupplierNames(const std::string& path) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) Fail(kReading, errno, path);
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
    if (std::ferror(file.get())) Fail(kReading, errno ? errno : EIO, path);
    // A line ends with CR LF, a lone CR or a lone LF; the last line counts
    // even without its end.
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // A CR followed by LF is one line end: "A\r\nB\rC\n" gives A, B and C, while "A\n\nB"
        // gives A, an empty line and B.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace data
