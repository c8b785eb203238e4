/*
 * Turns an errno value and a path into Portuguese text. FileFailureReason picks the reason, and
 * FileFailureText wraps it in a full UTF-8 sentence. FileError converts that sentence to Latin-1
 * inside an EInOutError.
 */
#include "platform/file_errors.h"

#include <cerrno>
#include <filesystem>

#include "platform/text.h"

namespace platform {

EInOutError FileError(int errorNumber, const std::string& path, FileAction action) {
    // Any action other than Create is told as reading.
    const char* doing = action == FileAction::Create ? "criar o arquivo" : "ler o arquivo";
    return EInOutError(Latin1(FileFailureText(doing, errorNumber, path)));
}

std::string FileFailureText(const std::string& doing, int errorNumber, const std::string& path) {
    // The reason comes in Latin-1 and is turned to UTF-8, so the whole sentence is in one
    // encoding.
    return "Não foi possível " + doing + " \"" + path + "\": " + Utf8(FileFailureReason(errorNumber, path)) + ".";
}

std::string FileFailureReason(int errorNumber, const std::string& path) {
    switch (errorNumber) {
        case ENOENT: {
            // For a missing file, the folder is checked first. A path with no folder part, such as
            // "a.txt", or with an existing folder, is told as the file itself missing. Otherwise
            // the folder is named as missing.
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            std::error_code error;
            if (!folder.empty() && !std::filesystem::is_directory(folder, error))
                return Latin1("a pasta \"" + folder.string() + "\" não existe");
            return Latin1("o arquivo não existe");
        }
        case EACCES:
        // Refusals from permission bits and from the system are told alike.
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
        case EIO:
            return Latin1("erro de leitura ou gravação no disco");
        case ELOOP:
            return Latin1("o caminho tem atalhos (links) demais ou em círculo");
        case ENAMETOOLONG:
            return Latin1("o nome do arquivo é longo demais");
        case EMFILE:
        case ENFILE:
            return Latin1("há arquivos abertos demais");
        case ENOMEM:
            return Latin1("falta memória");
        case EAGAIN:
            return Latin1("o sistema está sem recursos livres no momento");
        // Any other number, zero or negative included, is told as "erro <n> do sistema".
        default:
            // The system's own text would be in English.
            return Latin1("erro " + std::to_string(errorNumber) + " do sistema");
    }
}

}  // namespace platform
