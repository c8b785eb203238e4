/*
 * Default report for an error that is no std::exception.
 */
#include "widgets/guard.h"

#include "platform/messages.h"

namespace widgets {

void ReportUnknownError() { platform::ShowErrorMessage("Erro desconhecido"); }

}  // namespace widgets
