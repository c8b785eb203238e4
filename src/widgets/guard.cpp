#include "widgets/guard.h"

#include "platform/messages.h"

namespace widgets {

bool Guard(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        ReportError(e);
    } catch (...) {
        platform::ShowErrorMessage("Erro desconhecido");
    }
    return false;
}

}  // namespace widgets
