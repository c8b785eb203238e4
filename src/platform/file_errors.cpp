#include "platform/file_errors.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/text.h"

namespace platform {

EInOutError FileError(int errorNumber, const std::string& path) {
    // strerror speaks the locale's language, in UTF-8 like the file names.
    return EInOutError(Latin1(std::strerror(errorNumber)) + ": " + Latin1(path));
}

std::string FileFailureReason(int errorNumber, const std::string& path) {
    switch (errorNumber) {
        case ENOENT: {
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            std::error_code error;
            if (!folder.empty() && !std::filesystem::is_directory(folder, error))
                return Latin1("a pasta \"" + folder.string() + "\" não existe");
            return Latin1("o arquivo não existe");
        }
        case EACCES:
        case EPERM:
            return Latin1("sem permissão de acesso ao arquivo ou à sua pasta");
        case EROFS:
            return Latin1("o disco só permite leitura");
        case ENOSPC:
        case EDQUOT:
            return Latin1("não há espaço livre no disco");
        case EISDIR:
            return Latin1("o nome é de uma pasta, não de um arquivo");
        case ENOTDIR:
            return Latin1("uma parte do caminho não é uma pasta");
        case EBUSY:
        case ETXTBSY:
            return Latin1("o arquivo está em uso");
        default:
            return Latin1(std::strerror(errorNumber));
    }
}

}  // namespace platform
