// Failed file operations are told in Portuguese, with the file they are about.
#include "platform/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/text.h"
#include "support/tempdir.h"

namespace {

TEST(FileError, NamesTheFileAndSaysWhyInPortuguese) {
    testsupport::TempDir dir;
    const std::string file = dir.file("MIRANTEX.INI");
    // An error without a sentence of its own, as EXDEV is here, is told by its number.
    const struct {
        int error;
        platform::FileAction action;
        const char* expected;  // UTF-8, with %s for the file
    } cases[] = {
        {EISDIR, platform::FileAction::Read, "Não foi possível ler o arquivo \"%s\": o nome é de uma pasta, não de um arquivo."},
        {EACCES, platform::FileAction::Read,
         "Não foi possível ler o arquivo \"%s\": sem permissão de acesso ao arquivo ou à sua pasta."},
        {ENOENT, platform::FileAction::Create, "Não foi possível criar o arquivo \"%s\": o arquivo não existe."},
        {EIO, platform::FileAction::Read, "Não foi possível ler o arquivo \"%s\": erro de leitura ou gravação no disco."},
        {EXDEV, platform::FileAction::Read, "Não foi possível ler o arquivo \"%s\": erro 18 do sistema."},
    };
    for (const auto& c : cases) {
        std::string expected = c.expected;
        // The file's path replaces %s before the sentence is compared.
        expected.replace(expected.find("%s"), 2, file);
        const std::string text = platform::FileError(c.error, file, c.action).what();
        // what() returns Latin-1, so the UTF-8 expectation is converted before comparing.
        EXPECT_EQ(text, platform::Latin1(expected));
        // Nothing of the system's English text.
        EXPECT_EQ(text.find(std::strerror(c.error)), std::string::npos) << text;
    }
}

// The same sentence for any operation, in UTF-8 for a terminal.
TEST(FileError, AnyOperationIsToldTheSameWay) {
    testsupport::TempDir dir;
    const std::string folder = dir.file("ação/dados");
    // FileFailureText leaves the text in UTF-8, so it is compared with the UTF-8 literal as it
    // stands, with "ação" in the folder path included.
    const std::string text = platform::FileFailureText("criar a pasta", ENOSPC, folder);
    EXPECT_EQ(text, "Não foi possível criar a pasta \"" + folder + "\": não há espaço livre no disco.");
    EXPECT_EQ(text.find(std::strerror(ENOSPC)), std::string::npos) << text;
}

TEST(FileError, AMissingFolderIsNamed) {
    testsupport::TempDir dir;
    const std::string file = dir.file("dados/Fornec.txt");
    // Only the temporary folder exists, so the reason names the missing parent "dados" instead of
    // the file, and it comes in Latin-1.
    EXPECT_EQ(platform::FileFailureReason(ENOENT, file),
              platform::Latin1("a pasta \"" + dir.file("dados") + "\" não existe"));
}

}  // namespace
