#include <csignal>

#include "data/firebird/status.h"

namespace fb::detail {

void RestoreTerminationSignals() noexcept {
    // The client library takes SIGINT and SIGTERM on its first attachment
    // and then only shuts its own connections down: the process would go on
    // running and could not be ended. They end the process as they do any
    // other; the server rolls back what was not committed.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

}  // namespace fb::detail
