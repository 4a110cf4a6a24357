/*
 * Maps blocker and major to "error", minor to "warning", and info to the caller's word; the return
 * after the switch covers a value outside the enum.
 */
#include "report/DiagnosticLevel.h"

namespace kestrivane {

std::string_view diagnosticLevel(Severity severity, std::string_view lowestLevel) {
  switch (severity) {
    case Severity::blocker:
    case Severity::major:
      return "error";
    case Severity::minor:
      return "warning";
    case Severity::info:
      return lowestLevel;
  }
  return lowestLevel;
}

}  // namespace kestrivane
