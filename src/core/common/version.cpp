/*
 * Hands out the version text that the build supplies as TERMSIFT_VERSION.
 */
#include "core/common/version.h"

namespace termsift {

const char* ProgramVersion() {
  return TERMSIFT_VERSION;
}

}  // namespace termsift
