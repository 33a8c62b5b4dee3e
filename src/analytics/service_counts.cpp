/*
 * Holds the process-wide tally, created on the first Get call.
 */
#include "analytics/service_counts.h"

namespace game {

ServiceCounts& ServiceCounts::Get() {
  static ServiceCounts counts;
  return counts;
}

}  // namespace game
