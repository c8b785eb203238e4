// cadhomeo-admin check: the engine's own validation (the one gfix -v uses)
// of the main and the tutorial database. A damaged file can take the
// engine, and the process it runs in, down with it: each database is
// validated by a child cadhomeo-admin, so that such an end is a verdict too.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ostream>
#include <sstream>

#include "admin/admin_error.h"
#include "admin/engine_database.h"
#include "admin/subcommands.h"
#include "platform/text.h"

namespace admin {

namespace {

// Exit statuses of the child.
constexpr int kSound = 0;
// The parent recognises only 0 and 3. Any other exit status, 1 included, leaves the verdict
// NotChecked.
constexpr int kDamaged = 3;
constexpr int kNotChecked = 1;

// A validation still running after this is stopped and reported.
constexpr std::chrono::minutes kValidationBound{10};

// Sound and Damaged come only from a validation that ran; NotChecked covers every case where it
// could not run or could not be judged.
enum class Verdict { Sound, Damaged, NotChecked };

struct Outcome {
    Verdict verdict = Verdict::NotChecked;
    std::string report;  // what the validation (or its end) said, UTF-8
};

// Accepts only the two Portuguese names, unlike restore, which also takes "main" and a location.
EngineDatabase DatabaseNamed(const Installation& installation, const std::string& which) {
    if (which == "principal") return MainEngineDatabase(installation);
    if (which == "tutorial") return TutorialEngineDatabase(installation);
    throw UsageError(std::string("uso: cadhomeo-admin ") + kValidateOneCommand + " principal|tutorial");
}

// The validation in this process. Damage is reported by the engine as the
// task's failure, with its summary of errors.
Outcome Validate(const EngineDatabase& database) {
    Outcome outcome;
    // For an embedded database a missing file is reported before the engine is loaded. A server's
    // file is left for the service to find.
    if (database.embedded()) {
        if (::access(database.database.c_str(), F_OK) != 0) {
            outcome.report = "o arquivo " + database.database + " não existe";
            return outcome;
        }
    }
    fb::Library& library = LibraryFor(database);
    fb::Service service;
    try {
        service = fb::Service::attach(library, database.host, ServiceAttachParams());
    } catch (const fb::Error& e) {
        // The report tells a server that cannot be reached apart from a service that refused.
        outcome.report = (e.isConnectionLost() ? "não foi possível comunicar com o servidor " + database.host + ": "
                                               : std::string("o serviço de validação não pôde ser usado: ")) +
                         platform::Utf8(e.what());
        return outcome;
    }
    std::ostringstream lines;
    try {
        // The lines read before any failure are kept, so a damaged database's report includes
        // them.
        service.startValidation(database.database);
        std::string line;
        while (service.nextLine(line)) lines << platform::Utf8(line) << "\n";
        service.detach();
        // Sound only when the whole task, detach included, finished without an engine error.
        outcome.verdict = Verdict::Sound;
        outcome.report = lines.str();
    } catch (const fb::Error& e) {
        // A dropped connection during validation is NotChecked, not Damaged.
        if (e.isConnectionLost()) {
            outcome.report = "a conexão com o servidor " + database.host + " caiu: " + platform::Utf8(e.what());
            return outcome;
        }
        // Any other engine error counts as damage, since the engine reports damage as the task's
        // failure.
        outcome.verdict = Verdict::Damaged;
        outcome.report = lines.str() + platform::Utf8(e.what()) + "\n";
    }
    return outcome;
}

// The signals an engine that fails on a damaged page ends with, said in
// Portuguese (the system's names are English).
std::string SignalName(int signal) {
    // The number is always given; only the listed signals get a Portuguese description as well.
    const std::string number = "sinal " + std::to_string(signal);
    switch (signal) {
        case SIGSEGV: return number + ", acesso inválido à memória";
        case SIGBUS: return number + ", erro de barramento";
        case SIGABRT: return number + ", abortado";
        case SIGFPE: return number + ", erro aritmético";
        case SIGILL: return number + ", instrução inválida";
        case SIGKILL: return number + ", encerrado à força";
        default: return number;
    }
}

AdminError ChildFailure(int errorNumber) {
    return AdminError("não foi possível iniciar a validação em outro processo: " +
                      platform::Utf8(platform::FileFailureReason(errorNumber, "")));
}

// Runs "self --validate-one which" and reads its report; its end by a
// signal, or a validation that does not end, is the verdict damaged.
Outcome ValidateInChild(const std::string& self, const std::string& which) {
    Outcome outcome;
    int pipeEnds[2];
    // O_CLOEXEC keeps the pipe out of programs started elsewhere. The child's own copies made by
    // dup2 do not carry the flag, so they survive execv.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw ChildFailure(errno);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        throw ChildFailure(errno);
    }
    // The child sends both stdout and stderr into the pipe, so everything it prints becomes the
    // report.
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        // Runs this same program with the hidden subcommand. If execv returns, the child exits
        // with 127, which the parent reports as failing to run it.
        const char* argv[] = {self.c_str(), kValidateOneCommand, which.c_str(), nullptr};
        ::execv(self.c_str(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string output;
    // The deadline is fixed before reading starts, so time spent waiting in poll counts toward the
    // ten minutes.
    const auto deadline = std::chrono::steady_clock::now() + kValidationBound;
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd fd{pipeEnds[0], POLLIN, 0};
        // Waits at most one second at a time, so the deadline is rechecked at least that often.
        const int ready = ::poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        // A timeout, or any poll failure, goes back to the deadline check.
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // End of file can arrive only because the parent closed its own write end right after the
        // fork.
        if (got <= 0) break;  // the child closed its end: it has ended
        output.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipeEnds[0]);
    // A child stopped by the deadline still has to be reaped by the waitpid below.
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    // Retried on EINTR so the child is always reaped and its status read.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.report = output;
    // The timeout is checked first, because a child killed here also shows as ended by a signal.
    if (timedOut) {
        outcome.verdict = Verdict::Damaged;
        outcome.report += "a validação não terminou em " + std::to_string(kValidationBound.count()) +
                          " minutos e foi interrompida\n";
    } else if (WIFSIGNALED(status)) {
        outcome.verdict = Verdict::Damaged;
        outcome.report += "o motor do Firebird terminou de forma anormal ao ler o arquivo (" +
                          SignalName(WTERMSIG(status)) + ")\n";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == kSound) {
        outcome.verdict = Verdict::Sound;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == kDamaged) {
        outcome.verdict = Verdict::Damaged;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        outcome.report += "não foi possível executar " + self + "\n";
    }
    return outcome;
}

void Indented(std::ostream& out, const std::string& text) {
    // Blank lines are dropped and every other line is indented by two spaces under its database's
    // heading.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) out << "  " << line << "\n";
}

}  // namespace

// The hidden command run in the child: its output is read back as the report, and its exit status
// carries the verdict.
int ValidateOneCommand(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2)
        throw UsageError(std::string("uso: cadhomeo-admin ") + kValidateOneCommand + " principal|tutorial");
    const Installation installation = LoadInstallation();
    const Outcome outcome = Validate(DatabaseNamed(installation, args[1]));
    out << outcome.report << std::flush;
    // The switch covers every verdict; NotChecked falls through to kNotChecked.
    switch (outcome.verdict) {
        case Verdict::Sound: return kSound;
        case Verdict::Damaged: return kDamaged;
        case Verdict::NotChecked: break;
    }
    return kNotChecked;
}

// Both databases are always checked, even after the first fails; the command fails if either is
// not Sound.
int CheckCommand(const std::vector<std::string>& args, const CommandContext& context, std::ostream& out) {
    if (args.size() != 1) throw UsageError("uso: cadhomeo-admin check");
    const Installation installation = LoadInstallation();
    bool allSound = true;
    for (const char* which : {"principal", "tutorial"}) {
        const EngineDatabase database = DatabaseNamed(installation, which);
        out << "verificando o " << database.title << " " << platform::Utf8(database.location) << "\n" << std::flush;
        // Without a known path to this executable, the validation runs in this process, so an
        // engine crash would end the command itself.
        const Outcome outcome = context.selfExecutable.empty() ? Validate(database)
                                                               : ValidateInChild(context.selfExecutable, which);
        Indented(out, outcome.report);
        switch (outcome.verdict) {
            case Verdict::Sound: out << "  resultado: o " << database.title << " está íntegro\n"; break;
            case Verdict::Damaged:
                allSound = false;
                out << "  resultado: o " << database.title
                    << " está DANIFICADO: restaure a última cópia de segurança (cadhomeo-admin restore)\n";
                break;
            case Verdict::NotChecked:
                allSound = false;
                out << "  resultado: o " << database.title << " NÃO PÔDE SER VERIFICADO\n";
                break;
        }
    }
    return allSound ? kExitSuccess : kExitFailure;
}

}  // namespace admin
